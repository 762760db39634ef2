#include "ide/shell/NavigationController.h"

#include "core/FilePath.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/LastExtension.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestStatusBar.h"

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

} // namespace

namespace {

// A diagnostic's place explains itself in the editor's popup once the caret is there.
void showDiagnosticOf(CodeEdit *editor, const Bookmark &link)
{
    if (link.kind >= Bookmark::Note && link.kind <= Bookmark::Fatal)
        editor->showDiagnosticPopup(link);
}

} // namespace

bool isObjectFileName(const QString &name)
{
    static const char *const suffixes[] = {".o", ".kxo", ".obj", ".elf", ".kxx", ".exe", ".a", ".kxa", ".lib"};
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&](const char *suffix) { return name.endsWith(QLatin1String(suffix)); });
}

NavigationController::NavigationController(std::unique_ptr<Host> host, DockHost &dock)
    : hostObject(std::move(host)), host(*hostObject), dock(dock)
{
}

NavigationController::~NavigationController() = default;

void NavigationController::goToBookmark(const Bookmark &link, const QString &text)
{
    QString path;
    if (!linkFile(link.location, path))
        path = link.location;
    if (CodeEdit *editor = host.openTextFile(FilePath(path), nullptr)) {
        editor->gotoLine(link.line, link.column, text);
        showDiagnosticOf(editor, link);
    }
}

void NavigationController::goToBookmarkWithSnapback(const Bookmark &link, const QString &text)
{
    waypointSnapPoint();
    goToBookmark(link, text);
    host.browserCommandsChanged();
}

void NavigationController::locateBookmark(const Bookmark &link)
{
    QString path;
    if (!linkFile(link.location, path) || lastExtension(path) == QLatin1String("kxp") ||
        (!link.location.isEmpty() && link.line <= 0 &&
         (link.location.endsWith(QLatin1String(".htm")) || link.location.endsWith(QLatin1String(".html"))))) {
        host.linkClicked(link.location);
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
    KestStatusBar *statusBar = host.statusBar();
    if (!statusBar)
        return;
    switch (link.kind) {
    case Bookmark::Find:
        statusBar->find(link.text);
        break;
    case Bookmark::Note:
        statusBar->note(link.text);
        break;
    case Bookmark::Warning:
        statusBar->warning(link.text);
        break;
    case Bookmark::Error:
    case Bookmark::Fatal:
        statusBar->error(link.text);
        break;
    default:
        statusBar->showMessage(link.text);
        break;
    }
}

CodeEdit *NavigationController::locateTextEditor(const FilePath &path, int column, int line)
{
    CodeEdit *editor = host.openTextFile(path, nullptr);
    if (editor && line > 0) {
        editor->beginEdit();
        editor->gotoLine(line, column > 0 ? column : -1);
        editor->endEdit();
    }
    return editor;
}

// --- Header switch ------------------------------------------------------------------------------

CodeEdit *NavigationController::openCompanionFile(WindowGroup *group)
{
    if (CodeEdit *editor = host.focusedCodeEdit()) {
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
                if (Edit *open = host.findOpenEditor(companion)) {
                    dock.focusEdit(open);
                    return dynamic_cast<CodeEdit *>(open);
                }
                return host.openTextFile(companion, group);
            }
            break;
        }
    }
    const GUIBuilder *builder = guiBuilder();
    if (KestStatusBar *statusBar = host.statusBar(); statusBar && builder)
        statusBar->showMessage(builder->text(QStringLiteral("messages.kest.cant_find_header")));
    return nullptr;
}

void NavigationController::goToHeader(WindowGroup *group)
{
    if (!group)
        if (CodeEdit *editor = host.focusedCodeEdit())
            group = enclosingWindowGroup(editor);
    openCompanionFile(group);
}

void NavigationController::goToHeaderOpposite()
{
    WindowGroup *target =
        host.focusedGroup() == host.editorGroup(false) ? host.editorGroup(true) : host.editorGroup(false);
    CodeEdit *editor = openCompanionFile(target);
    if (editor && target && enclosingWindowGroup(editor) != target) {
        target->addWidget(editor, WindowGroup::ActiveFocused);
        dock.focusWindow(editor);
    }
}

// --- Waypoints ----------------------------------------------------------------------------------

void NavigationController::waypointSnapPoint()
{
    CodeEdit *editor = host.focusedCodeEdit();
    HistoryManager *trail = host.waypoints();
    if (!editor || !trail || !trail->isEnabled())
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
    link.serial = ++waypointSerial;
    link.time = QDateTime::currentDateTime();
    const QUuid identifier = trail->insert(link);
    selectWaypoint(trail->links().value(identifier));
}

void NavigationController::selectWaypoint(const Bookmark &link)
{
    currentWaypoint = link;
    if (WaypointViewRole *view = findBrowsingRole<WaypointViewRole>(dock.mainWidget()))
        view->selectWaypoint(link);
}

void NavigationController::stepWaypoint(bool forward)
{
    HistoryManager *trail = host.waypoints();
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
        host.message(forward ? QStringLiteral("No more waypoints") : QStringLiteral("No previous waypoints"));
        return;
    }
    const bool recording = trail->isEnabled();
    trail->setEnabled(false);
    dock.locateBookmark(target);
    selectWaypoint(target);
    trail->setEnabled(recording);
}

// --- Go to symbol -------------------------------------------------------------------------------

void NavigationController::findSymbol()
{
    WindowGroup *left = host.editorGroup(false);
    QWidget *current = left ? left->currentWidget() : nullptr;
    if (!current)
        return;
    QWidget *popup = host.createGotoSymbolPopup(current);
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
