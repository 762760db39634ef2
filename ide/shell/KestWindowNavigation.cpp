// Going to places: links from logs, find results, bookmarks and histories become a code editor
// at a line, a browser page or a status-bar message; next and previous step through the last
// location window (KestWindowWindows.cpp); the header switch finds a file's companion; waypoints replay the user's
// trail through the code; and the go-to-symbol popup.

#include "ide/shell/KestWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestStatusBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// The companions tried for a file, by its lower-cased last extension.
struct HeaderFamily {
    QStringList extensions;
    QStringList candidates;
};

const HeaderFamily headerFamilies[] = {
    {{"h", "hpp", "i", "inc"}, {".c", ".cpp", ".s", ".asm"}},
    {{"c", "cpp", "s", "asm"}, {".h", ".hpp"}},
};

// The quoted text a diagnostic names ("expected ';' before 'return'" names "return"): the
// text after "before" first, else the first quoted text.
QString quotedSubject(const QString &message)
{
    static const QRegularExpression before(QStringLiteral(".* before '(.*)'"),
                                           QRegularExpression::InvertedGreedinessOption);
    static const QRegularExpression quoted(QStringLiteral(".*'(.*)'"), QRegularExpression::InvertedGreedinessOption);
    for (const QRegularExpression *pattern : {&before, &quoted})
        if (const QRegularExpressionMatch match = pattern->match(message); match.hasMatch())
            return match.captured(1);
    return QString();
}

// The file a link names, when it names one: a plain path or a "file" address.
bool linkFile(const QString &location, QString &path)
{
    const QUrl url(location);
    if (url.isLocalFile()) {
        path = url.toLocalFile();
        return true;
    }
    if (!url.scheme().isEmpty())
        return false;
    path = location;
    return true;
}

// The waypoints in the order they were made.
QList<Bookmark> trailInOrder(const HistoryManager &trail)
{
    QList<Bookmark> links = trail.links().values();
    std::stable_sort(links.begin(), links.end(), [](const Bookmark &a, const Bookmark &b) { return a.serial < b.serial; });
    return links;
}

quint64 nextWaypointSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

bool isObjectFileName(const QString &name)
{
    static const char *const suffixes[] = {".o", ".kxo", ".obj", ".elf", ".kxx", ".exe", ".a", ".kxa", ".lib"};
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&](const char *suffix) { return name.endsWith(QLatin1String(suffix)); });
}

// --- Links to places ----------------------------------------------------------------------------

namespace {

// A diagnostic's place explains itself in the editor's popup once the caret is there.
void showDiagnosticOf(CodeEdit *editor, const Bookmark &link)
{
    if (link.kind >= Bookmark::Note && link.kind <= Bookmark::Fatal)
        editor->showDiagnosticPopup(link);
}

} // namespace

void KestWindow::goToBookmark(const Bookmark &link) { goToBookmark(link, QString()); }

void KestWindow::goToBookmark(const Bookmark &link, bool) { goToBookmark(link, QString()); }

void KestWindow::goToBookmark(const Bookmark &link, const QString &text)
{
    QString path;
    if (!linkFile(link.location, path))
        path = link.location;
    if (CodeEdit *editor = openTextFile(FilePath(path), 0, QString(), QPixmap(), nullptr)) {
        editor->gotoLine(link.line, link.column, text);
        showDiagnosticOf(editor, link);
    }
}

void KestWindow::goToBookmarkWithSnapback(const Bookmark &link) { goToBookmarkWithSnapback(link, QString()); }

void KestWindow::goToBookmarkWithSnapback(const Bookmark &link, const QString &text)
{
    waypointSnapPoint();
    goToBookmark(link, text);
    updateBrowserCommands();
}

void KestWindow::locateBookmark(const Bookmark &link)
{
    QString path;
    if (!linkFile(link.location, path) || lastExtension(path) == QLatin1String("kxp") ||
        (!link.location.isEmpty() && link.line <= 0 &&
         (link.location.endsWith(QLatin1String(".htm")) || link.location.endsWith(QLatin1String(".html"))))) {
        linkClicked(link.location);
        return;
    }
    const bool editable = !link.location.isEmpty() && !isObjectFileName(link.location) && QFileInfo::exists(path);
    if (editable) {
        if (CodeEdit *editor = locateTextEditor(FilePath(path), link.column, link.line)) {
            if (link.column > 0)
                editor->putCursorOn(link.column - 1, 0);
            if (link.kind >= Bookmark::Note && link.kind <= Bookmark::Fatal)
                if (const QString subject = quotedSubject(link.text); !subject.isEmpty())
                    editor->putCursorOn(subject);
            showDiagnosticOf(editor, link);
        }
        return;
    }
    if (!statusBarWidget)
        return;
    switch (link.kind) {
    case Bookmark::Success:
        statusBarWidget->find(link.text);
        break;
    case Bookmark::Note:
        statusBarWidget->note(link.text);
        break;
    case Bookmark::Warning:
        statusBarWidget->warning(link.text);
        break;
    case Bookmark::Error:
    case Bookmark::Fatal:
        statusBarWidget->error(link.text);
        break;
    default:
        statusBarWidget->showMessage(link.text);
        break;
    }
}

CodeEdit *KestWindow::locateTextEditor(const FilePath &path, int column, int line)
{
    CodeEdit *editor = openTextFile(path, 0, QString(), QPixmap(), nullptr);
    if (editor && line > 0) {
        editor->beginEdit();
        editor->gotoLine(line, column > 0 ? column : -1);
        editor->endEdit();
    }
    return editor;
}

// --- Header switch ------------------------------------------------------------------------------

void KestWindow::goToHeader() { goToHeader(static_cast<WindowGroup *>(nullptr)); }

CodeEdit *KestWindow::openCompanionFile(WindowGroup *group)
{
    if (CodeEdit *editor = activeCodeEdit(false)) {
        const QFileInfo file(editor->fileName().path());
        const QString extension = lastExtension(file.fileName()).toLower();
        for (const HeaderFamily &family : headerFamilies) {
            if (!family.extensions.contains(extension))
                continue;
            // Up to the last dot, as the extension that chose the family: "driver.uart.c" has
            // "driver.uart.h".
            const QString base = file.absolutePath() + QLatin1Char('/') + file.completeBaseName();
            for (const QString &candidate : family.candidates) {
                const FilePath companion(base + candidate);
                if (!QFileInfo::exists(companion.path()))
                    continue;
                if (Edit *open = findOpenEditor(companion)) {
                    focusEdit(open);
                    return dynamic_cast<CodeEdit *>(open);
                }
                return openTextFile(companion, 0, QString(), QPixmap(), group);
            }
            break;
        }
    }
    const GUIBuilder *builder = guiBuilder();
    if (statusBarWidget && builder)
        statusBarWidget->showMessage(builder->text(QStringLiteral("messages.kest.cant_find_header")));
    return nullptr;
}

void KestWindow::goToHeader(WindowGroup *group)
{
    if (!group)
        if (CodeEdit *editor = activeCodeEdit(false))
            group = enclosingWindowGroup(editor);
    openCompanionFile(group);
}

void KestWindow::goToHeaderOpposite()
{
    WindowGroup *target = windowGroupFor(false) == editLeftGroup ? editRightGroup : editLeftGroup;
    CodeEdit *editor = openCompanionFile(target);
    if (editor && target && enclosingWindowGroup(editor) != target) {
        target->addWidget(editor, WindowGroup::ActiveFocused);
        focusWindow(editor);
    }
}

// --- Waypoints ----------------------------------------------------------------------------------

void KestWindow::waypointSnapPoint()
{
    CodeEdit *editor = activeCodeEdit(false);
    HistoryManager *trail = history(History::Waypoints);
    if (!editor || !trail || !trail->isRecording())
        return;
    // A new trail starts from where the user went back to: the waypoints ahead of it go.
    if (!currentWaypoint.identifier.isNull() && trail->links().contains(currentWaypoint.identifier))
        for (const Bookmark &link : trailInOrder(*trail))
            if (link.serial > currentWaypoint.serial)
                trail->remove(link.identifier);
    const int line = editor->caret().line;
    Bookmark link(editor->fileName().path(), line + 1, editor->caret().column + 1, editor->buffer().lineText(line),
                  Bookmark::None);
    link.pinned = true;
    link.serial = nextWaypointSerial();
    link.time = QDateTime::currentDateTime();
    const QUuid identifier = trail->insert(link);
    emit trail->changed();
    selectWaypoint(trail->links().value(identifier));
}

void KestWindow::selectWaypoint(const Bookmark &link)
{
    currentWaypoint = link;
    if (WaypointViewRole *view = findBrowsingRole<WaypointViewRole>(this))
        view->selectWaypoint(link);
}

void KestWindow::stepWaypoint(bool forward)
{
    HistoryManager *trail = history(History::Waypoints);
    Bookmark target;
    if (trail) {
        const QList<Bookmark> links = trailInOrder(*trail);
        qsizetype at = -1;
        for (qsizetype i = 0; i < links.size(); ++i)
            if (links[i].identifier == currentWaypoint.identifier)
                at = i;
        // Without a current waypoint, back starts from the newest.
        const qsizetype next = forward ? (at < 0 ? links.size() : at + 1) : (at < 0 ? links.size() - 1 : at - 1);
        if (next >= 0 && next < links.size())
            target = links[next];
    }
    if (target.location.isEmpty()) {
        // The message signal ends in showMessage.
        emit message(forward ? QStringLiteral("No more waypoints") : QStringLiteral("No previous waypoints"));
        return;
    }
    const bool recording = trail->isRecording();
    trail->setRecording(false);
    locateBookmark(target);
    selectWaypoint(target);
    trail->setRecording(recording);
}

void KestWindow::waypointBack() { stepWaypoint(false); }

void KestWindow::waypointForward() { stepWaypoint(true); }

// --- Go to symbol -------------------------------------------------------------------------------

void KestWindow::findSymbolClicked()
{
    QWidget *current = editLeftGroup ? editLeftGroup->currentWidget() : nullptr;
    if (!current)
        return;
    QWidget *popup = dialogSet->createGotoSymbolPopup(current);
    if (!popup)
        return;
    popup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint corner = current->mapToGlobal(current->rect().topRight());
    popup->move(corner.x() - 380, current->mapToGlobal(QPoint(0, 0)).y());
    popup->setFixedWidth(350);
    popup->show();
    popup->setFocus();
}
