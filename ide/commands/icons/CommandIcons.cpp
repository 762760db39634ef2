// Icons are looked up by key in a table built on first use; the PNG bytes stay in the resource
// data until a picture is first painted, so creating the command set decodes nothing it does
// not show.
#include "ide/commands/icons/CommandIcons.h"

#include "ide/services/RunServices.h"

#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QtDebug>

#include <optional>

// Must be at global scope: it names the resource's initialiser, which a static library would
// otherwise leave out of the link.
static void initCommandIconResources() { Q_INIT_RESOURCE(commandicons); }

namespace {

const char *const kKeys[] = {
    "favourite", "swap-sides", "open-from-solution", "open-file", "open-solution",
    "solution-close", "save", "save-close", "save-all", "print", "print-preview", "page-setup",
    "exit", "read-only", "new-blank-file", "structure-view", "preview-view", "refresh",
    "find-in-files", "tag-red", "tag-yellow", "tag-green", "undo", "redo", "cut", "cut-append",
    "copy", "copy-append", "paste", "paste-all", "delete", "clipboard-clear", "rename",
    "insert-file", "suggestions", "tabify", "untabify", "uppercase", "lowercase", "switch-case",
    "indent", "outdent", "comment", "uncomment", "sort-ascending", "sort-descending",
    "visible-whitespace", "transpose-lines", "transpose-words", "align-left", "align-right",
    "align-center", "properties", "scroll-top", "scroll-middle", "scroll-bottom", "find",
    "find-symbol", "replace", "find-next", "find-previous", "find-selected", "find-mark-all",
    "go-to-line", "go-to-definition", "go-to-declaration", "find-references", "match-case",
    "match-word", "match-regexp", "function-next", "function-previous", "bold", "italic",
    "underline", "superscript", "subscript", "bullet-list", "numbered-list", "list-item",
    "horizontal-line", "macro-record", "macro-pause", "macro-stop", "macro-cancel", "macro-play",
    "full-screen", "toggle-docks", "web-browser", "new-file", "add-link", "existing-file",
    "new-project", "load-and-install", "new-folder", "reload", "build-solution", "build-project",
    "compile", "build-cancel", "build-and-debug", "build-and-run", "locate-next",
    "locate-previous", "dependencies", "configurations", "filter", "check-syntax", "compare-new",
    "compare-redo", "compare-next", "compare-previous", "compare-side-by-side",
    "compare-above-below", "compare-swap", "help", "faq", "keyboard", "sync-contents", "back",
    "back-disabled", "forward", "forward-disabled", "snap-point", "text-larger", "text-smaller",
    "bookmark", "bookmark-next", "bookmark-previous", "bookmark-clear", "bookmark-1", "bookmark-2",
    "bookmark-3", "bookmark-4", "bookmark-5", "bookmark-6", "bookmark-7", "bookmark-8",
    "bookmark-9", "script-run", "script-stop", "editor-next", "editor-previous", "close-window",
    "close-all-windows", "close-unedited-windows", "download", "step-into", "reset", "attach",
    "execute", "verify", "go",
    "go-large", "go-large-disabled", "go-large-active", "continue", "continue-large",
    "continue-large-disabled", "continue-large-active", "step-over", "restart", "break",
    "break-large", "break-large-disabled", "break-large-active", "stop", "stop-large",
    "stop-large-disabled", "stop-large-active", "step-out", "auto-step", "run-to-cursor",
    "next-statement", "frame-up", "frame-down", "set-next-statement", "watch-add", "quick-watch",
    "locate-memory", "set-zero", "set-one", "increment", "decrement", "negate", "invert",
    "radix-binary", "radix-octal", "radix-decimal", "radix-unsigned", "radix-hexadecimal",
    "radix-character", "pointer-string", "pointer-array", "pointer-value", "pointer-list",
    "breakpoint-delete", "breakpoint-delete-all", "breakpoints-disable", "breakpoints-enable",
    "breakpoint", "breakpoint-toggle-enable", "breakpoint-next", "breakpoint-previous",
    "breakpoint-group", "scc-configure", "scc-compare", "package-install", "package-remove",
    "package", "download-packages", "select-in-explorer", "scc-commit", "scc-update", "scc-revert",
    "scc-add", "scc-remove", "scc-resolved", "tool-disassembler", "tool-code-editor",
    "tool-binary-editor", "tool-web-browser", "file", "web-page", "solution", "c-source",
    "cpp-source", "header", "assembly", "include",
};

struct IconCache
{
    // A slot per key; the pixmap is null until its first use.
    QHash<QString, QPixmap> pixmaps;
    QStringList keys;
    int decoded = 0;

    IconCache()
    {
        initCommandIconResources();
        for (const char *key : kKeys) {
            keys.append(QString::fromLatin1(key));
            pixmaps.insert(keys.back(), QPixmap());
        }
    }
};

IconCache &cache()
{
    // Never destroyed: pixmaps must not outlive the application object's teardown order.
    return RunServices::run().use<IconCache>(RunServices::Forever);
}

} // namespace

const QPixmap &commandIcon(const QString &key)
{
    static const QPixmap none;
    IconCache &c = cache();
    const auto it = c.pixmaps.find(key);
    if (it == c.pixmaps.end()) {
        qWarning("No command icon named \"%s\"", qPrintable(key));
        return none;
    }
    if (it->isNull()) {
        QPixmap decoded;
        if (!decoded.load(QStringLiteral(":/commandicons/") + key, "PNG"))
            qWarning("Command icon \"%s\" cannot be decoded", qPrintable(key));
        ++c.decoded;
        *it = decoded;
    }
    return *it;
}

namespace {

// An icon set that names its pictures by key and makes the toolkit's icon of them the first time
// it is painted or asked for a pixmap.
class CommandIconEngine : public QIconEngine
{
public:
    struct Picture
    {
        QString key;
        QIcon::Mode mode;
    };

    explicit CommandIconEngine(QList<Picture> pictures) : m_pictures(std::move(pictures)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return m_pictures.isEmpty(); }
    QString key() const override { return QStringLiteral("CommandIconEngine"); }
    QIconEngine *clone() const override { return new CommandIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (!m_icon) {
            m_icon.emplace();
            // One picture only: the toolkit derives the other sizes and the disabled look.
            if (m_pictures.size() == 1)
                *m_icon = QIcon(commandIcon(m_pictures.first().key));
            else
                for (const Picture &picture : m_pictures)
                    m_icon->addPixmap(commandIcon(picture.key), picture.mode, QIcon::Off);
        }
        return *m_icon;
    }

    QList<Picture> m_pictures;
    std::optional<QIcon> m_icon;
};

QIcon lazyIcon(QList<CommandIconEngine::Picture> pictures)
{
    return QIcon(new CommandIconEngine(std::move(pictures)));
}

} // namespace

QIcon commandIconSet(const QString &key)
{
    if (!cache().pixmaps.contains(key)) {
        qWarning("No command icon named \"%s\"", qPrintable(key));
        return QIcon();
    }
    return lazyIcon({{key, QIcon::Normal}});
}

QIcon commandIconPair(const QString &normal, const QString &disabled)
{
    return lazyIcon({{normal, QIcon::Normal}, {disabled, QIcon::Disabled}});
}

QIcon runControlIconSet(const QString &small, const QString &large, const QString &largeDisabled,
                        const QString &largeActive)
{
    return lazyIcon({{small, QIcon::Normal},
                     {large, QIcon::Normal},
                     {largeDisabled, QIcon::Disabled},
                     {largeActive, QIcon::Active}});
}

const QStringList &commandIconKeys() { return cache().keys; }

int commandIconDecodeCount() { return cache().decoded; }
