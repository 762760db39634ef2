// The debugger's disassembly as editor text. The lines, their addresses and the range shown
// all belong to the debugger's disassembly cache; the editor only asks for the lines of the
// current range, marks lines by address and grows the range at the ends of the view.
#include "debugger/gui/DisassemblyCodeEdit.h"

#include "core/HException.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"

#include <QActionGroup>
#include <QContextMenuEvent>

namespace {

const char labelsKey[] = "Environment/Debugger/Disassembly Show Labels";
const char sourceKey[] = "Environment/Debugger/Disassembly Show Source";

// The main window's command as an entry of its own: the menu shows no shortcuts, and the
// command keeps its key everywhere else.
void addCommandEntry(QMenu *menu, const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    if (!command)
        return;
    QAction *item = menu->addAction(command->icon(), command->text());
    item->setObjectName(QLatin1String(name));
    item->setEnabled(command->isEnabled());
    QObject::connect(item, &QAction::triggered, command, [command] { command->activate(); });
}

} // namespace

DisassemblyCodeEdit::DisassemblyCodeEdit(QWidget *parent, const QString &title)
    : KestCodeEdit(parent, QStringLiteral("disassembly"), {}, DisassemblyDocument)
{
    if (!title.isEmpty())
        setWindowTitle(title);
    setWindowIcon(QIcon(commandIcon(QStringLiteral("tool-disassembler"))));
    setFileName(FilePath(QStringLiteral("disassembly")), false);
    setParser(&parser_);
    setReadOnlyMode(ReadOnlyDocument, true);
    // The margin shows each instruction's address instead of a line number.
    setLineNumberMode(5);
}

DisassemblyCodeEdit::~DisassemblyCodeEdit()
{
    // The buffer may still scan with the parser while the base class goes.
    setParser(nullptr);
}

QString DisassemblyCodeEdit::addressExpression(unsigned address)
{
    return QStringLiteral("0x") + QString::number(address, 16);
}

int DisassemblyCodeEdit::addressBreakpointState(const QWidget *editor, int address, const FilePath &file,
                                                bool *alternative)
{
    if (address == -1)
        return -1;
    BreakpointWindowInterface *window = KestEditorWindows::of(editor).breakpoints;
    if (!window)
        return 1;
    bool trace = false;
    const int state = window->breakpointStateForExpression(file, -1, addressExpression(unsigned(address)), trace);
    if (alternative)
        *alternative = trace;
    return state;
}

bool DisassemblyCodeEdit::setRunToAddressBreakpoint(SymbolicDebuggerInterface *session, unsigned address)
{
    return session->createExpressionBreakpoint(EvaluationContext(), addressExpression(address), QString(), 0, true,
                                               true, QString(), QString())
           != nullptr;
}

void DisassemblyCodeEdit::showFailure(const QString &text)
{
    dockHostOf(this)->showError(text);
}

bool DisassemblyCodeEdit::reading(const std::function<void()> &request)
{
    try {
        request();
        return true;
    } catch (const MemoryAccessException &failure) {
        showFailure(failure.message().isEmpty() ? QStringLiteral("Memory secured or not readable") : failure.message());
    } catch (const HException &failure) {
        showFailure(QString::fromStdString(failure.message()));
    }
    return false;
}

void DisassemblyCodeEdit::goToAddress(unsigned address, bool showProgramCounter)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    session->centerDisassemblyAt(address);
    programCounter_ = address;
    cursorAddress_ = address;
    showProgramCounter_ = showProgramCounter;
    addressGiven_ = true;
    stale_ = true;
    reload();
    position();
}

int DisassemblyCodeEdit::lineOf(SymbolicDebuggerInterface *session, unsigned address)
{
    // An address outside every block makes the debugger build one, which reads the target.
    int line = -1;
    reading([&] { line = session->lineOfAddress(address); });
    return line;
}

void DisassemblyCodeEdit::fetchLines()
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session || !addressGiven_)
        return;
    QStringList lines;
    for (int line = 0; line < buffer().lineCount(); ++line)
        lines.append(buffer().lineText(line));
    QStringList fetched = lines;
    reading([&] { session->disassemblyLines(fetched); });
    if (fetched != lines)
        setLines(fetched);
    stale_ = false;
}

void DisassemblyCodeEdit::reload()
{
    stale_ = true;
    if (isVisible())
        fetchLines();
}

void DisassemblyCodeEdit::position()
{
    SymbolicDebuggerInterface *session = debugger();
    if (stale_ || !addressGiven_ || !session)
        return;
    // Marking a line scrolls to it; where the view goes is the caret's business alone.
    const int top = topLine();
    const int marked = showProgramCounter_ ? lineOf(session, programCounter_) : -1;
    setMarkedLine(marked > 0 ? marked : 0);
    setTopLine(top);
    const int line = lineOf(session, cursorAddress_);
    if (line > 0) {
        moveCaretTo({line - 1, 0});
        ensureCaretVisible(true);
    }
    update();
}

void DisassemblyCodeEdit::reset()
{
    showProgramCounter_ = false;
    addressGiven_ = false;
    setMarkedLine(0);
    setLines({});
    stale_ = true;
}

void DisassemblyCodeEdit::refresh()
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    session->clearDisassemblyCache();
    reload();
    position();
}

void DisassemblyCodeEdit::showEvent(QShowEvent *event)
{
    KestCodeEdit::showEvent(event);
    const int state = ideState();
    if (stale_ && addressGiven_ && (state == DockHost::Running || state == DockHost::Stopped) && debugger()) {
        fetchLines();
        position();
    }
}

void DisassemblyCodeEdit::settingChanged(const QString &key)
{
    KestCodeEdit::settingChanged(key);
    if (key == QLatin1String(labelsKey) || key == QLatin1String(sourceKey))
        refresh();
}

// ---- Growing at the ends

void DisassemblyCodeEdit::extend(bool upwards)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session || extending_ || !addressGiven_)
        return;
    const unsigned bound = upwards ? session->disassemblyStart() : session->disassemblyEnd();
    const unsigned caretAddress = session->addressOfLine(caret_.line + 1);
    if (session->extendDisassemblyRange(upwards) == bound)
        return;
    extending_ = true;
    if (caretAddress != SymbolicDebuggerInterface::noAddress)
        cursorAddress_ = caretAddress;
    const int top = topLine();
    const int count = lineCount();
    setMarkedLine(0);
    reload();
    // Lines that came in above push the shown ones down by as many.
    setTopLine(upwards ? top + lineCount() - count : top);
    position();
    extending_ = false;
}

void DisassemblyCodeEdit::nextLine()
{
    if (topLine() >= lineCount() - visibleLines() - 1)
        extend(false);
}

void DisassemblyCodeEdit::prevLine()
{
    if (topLine() == 0 && caret_.line == 0)
        extend(true);
}

void DisassemblyCodeEdit::reloadDisassembly()
{
    reload();
    position();
}

void DisassemblyCodeEdit::lineUp()
{
    prevLine();
    KestCodeEdit::lineUp();
}

void DisassemblyCodeEdit::pageUp()
{
    prevLine();
    KestCodeEdit::pageUp();
}

void DisassemblyCodeEdit::lineDown()
{
    KestCodeEdit::lineDown();
    if (caret_.line == lineCount() - 1)
        nextLine();
}

void DisassemblyCodeEdit::pageDown()
{
    KestCodeEdit::pageDown();
    nextLine();
}

void DisassemblyCodeEdit::provideLines()
{
    // Asked while painting: the new lines come once the paint is over, as marking a line
    // repaints at once.
    if (ideState() != DockHost::Stopped || extensionQueued_)
        return;
    extensionQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            extensionQueued_ = false;
            if (ideState() == DockHost::Stopped)
                nextLine();
        },
        Qt::QueuedConnection);
}

void DisassemblyCodeEdit::changeMode(int index)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    const QStringList modes = session->disassemblyModes();
    if (index < 0 || index >= modes.size())
        return;
    session->setDisassemblyMode(modes[index]);
    reload();
    position();
}

// ---- The editor's hooks

int DisassemblyCodeEdit::lineAddressOf(int line) const
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return -1;
    const unsigned address = session->addressOfLine(line + 1);
    return address == SymbolicDebuggerInterface::noAddress ? -1 : int(address);
}

int DisassemblyCodeEdit::lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const
{
    if (alternative)
        *alternative = false;
    if (!debugger())
        return 1;
    return addressBreakpointState(this, lineAddressOf(line), FilePath(), alternative);
}

void DisassemblyCodeEdit::requestBreakpointState(int line, int state)
{
    const int address = lineAddressOf(line);
    if (address == -1)
        return;
    if (BreakpointWindowInterface *window = KestEditorWindows::of(this).breakpoints)
        window->setBreakpoint(unsigned(address), state);
    update();
}

bool DisassemblyCodeEdit::setRunToCursorBreakpoint()
{
    SymbolicDebuggerInterface *session = debugger();
    const int address = lineAddressOf(caret_.line);
    if (!session || address == -1)
        return false;
    try {
        return setRunToAddressBreakpoint(session, unsigned(address));
    } catch (const DebuggerBreakpointFailure &failure) {
        showFailure(failure.message());
        return false;
    }
}

bool DisassemblyCodeEdit::setNextStatementAtCursor()
{
    SymbolicDebuggerInterface *session = debugger();
    const int address = lineAddressOf(caret_.line);
    return session && address != -1 && session->setProgramCounter(unsigned(address));
}

std::unique_ptr<KestPopupMenu> DisassemblyCodeEdit::createContextMenu()
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return nullptr;
    auto menu = std::make_unique<KestPopupMenu>(this, QStringLiteral("DisassemblyContextMenu"));
    addCommandEntry(menu.get(), "BreakpointToggle");
    if (ideState() == DockHost::Stopped) {
        addCommandEntry(menu.get(), "Debug.RunToCursor");
        addCommandEntry(menu.get(), "Debug.SetNextStatement");
    }
    const QStringList modes = session->disassemblyModes();
    if (!modes.isEmpty()) {
        auto *modeMenu = new KestPopupMenu(menu.get(), QStringLiteral("DisassemblyModeMenu"));
        modeMenu->setTitle(QStringLiteral("Disassembl&y Mode"));
        const QString current = session->disassemblyMode();
        for (int i = 0; i < modes.size(); ++i) {
            QAction *item = modeMenu->addAction(modes[i]);
            item->setCheckable(true);
            item->setChecked(modes[i] == current);
            connect(item, &QAction::triggered, this, [this, i] { changeMode(i); });
        }
        menu->addMenu(modeMenu);
    }
    QAction *refreshItem = menu->addAction(QStringLiteral("Refresh"));
    connect(refreshItem, &QAction::triggered, this, &DisassemblyCodeEdit::refreshDisassembly);
    menu->clearAccelerators();
    return menu;
}

void DisassemblyCodeEdit::showContextMenu(QContextMenuEvent *event)
{
    std::unique_ptr<KestPopupMenu> menu = createContextMenu();
    if (!menu)
        return;
    menu->exec(event->globalPos());
}
