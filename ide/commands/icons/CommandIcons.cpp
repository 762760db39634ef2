// Icons are looked up by key in a table built on first use; the PNG bytes stay in the resource
// data until a command asks for the picture, so creating the command set decodes nothing it
// does not show.
#include "ide/commands/icons/CommandIcons.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <QtDebug>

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
    "close-all-windows", "download", "step-into", "reset", "attach", "execute", "verify", "go",
    "go-large", "go-large-disabled", "go-large-active", "continue", "continue-large",
    "continue-large-disabled", "continue-large-active", "step-over", "restart", "break",
    "break-large", "break-large-disabled", "break-large-active", "stop", "stop-large",
    "stop-large-disabled", "stop-large-active", "step-out", "auto-step", "run-to-cursor",
    "next-statement", "frame-up", "frame-down", "set-next-statement", "watch-add", "quick-watch",
    "locate-memory", "set-zero", "set-one", "increment", "decrement", "negate", "invert",
    "breakpoint-delete", "breakpoint-delete-all", "breakpoints-disable", "breakpoints-enable",
    "breakpoint", "breakpoint-toggle-enable", "breakpoint-next", "breakpoint-previous",
    "breakpoint-group", "scc-configure", "scc-compare", "package-install", "package-remove",
    "package", "download-packages", "select-in-explorer", "scc-commit", "scc-update", "scc-revert",
    "scc-add", "scc-remove", "scc-resolved", "tool-disassembler", "tool-code-editor",
    "tool-binary-editor", "tool-web-browser",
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
    static IconCache *instance = new IconCache;
    return *instance;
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

QIcon commandIconSet(const QString &key) { return QIcon(commandIcon(key)); }

QIcon commandIconPair(const QString &normal, const QString &disabled)
{
    QIcon icon;
    icon.addPixmap(commandIcon(normal), QIcon::Normal, QIcon::Off);
    icon.addPixmap(commandIcon(disabled), QIcon::Disabled, QIcon::Off);
    return icon;
}

QIcon runControlIconSet(const QString &small, const QString &large, const QString &largeDisabled,
                        const QString &largeActive)
{
    QIcon icon;
    icon.addPixmap(commandIcon(small), QIcon::Normal, QIcon::Off);
    icon.addPixmap(commandIcon(large), QIcon::Normal, QIcon::Off);
    icon.addPixmap(commandIcon(largeDisabled), QIcon::Disabled, QIcon::Off);
    icon.addPixmap(commandIcon(largeActive), QIcon::Active, QIcon::Off);
    return icon;
}

const QStringList &commandIconKeys() { return cache().keys; }

int commandIconDecodeCount() { return cache().decoded; }
