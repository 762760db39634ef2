// A listing's lines are looked up exactly in its own table (line + 1, as the table counts from
// 1); breakpoints set from it are address rows of the path "disassembly".
#include "debugger/gui/DisassemblyCodeEdit2.h"

#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/DisassemblyCodeEdit.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"

DisassemblyCodeEdit2::DisassemblyCodeEdit2(QWidget *parent, const QString &title,
                                           std::unique_ptr<AddressMap> lineTable, Qt::WindowFlags flags)
    : KestCodeEdit(parent, title, flags, DisassemblyDocument), lineTable_(std::move(lineTable))
{
    setWindowIcon(QIcon(commandIcon(QStringLiteral("tool-disassembler"))));
    setWindowTitle(title);
    setFileName(FilePath(title), false);
    setParser(&parser_);
    setReadOnlyMode(ReadOnlyDocument, true);
    setLineNumberMode(5);
}

DisassemblyCodeEdit2::~DisassemblyCodeEdit2()
{
    setParser(nullptr);
}

void DisassemblyCodeEdit2::setListing(const QStringList &lines, std::unique_ptr<AddressMap> lineTable)
{
    lineTable_ = std::move(lineTable);
    setLines(lines);
}

int DisassemblyCodeEdit2::lineAddressOf(int line) const
{
    if (!lineTable_)
        return -1;
    const AddressMap::Entry *entry = lineTable_->findValue(line + 1);
    return entry ? int(entry->address) : -1;
}

void DisassemblyCodeEdit2::locateAddress(unsigned address)
{
    if (!lineTable_)
        return;
    if (const AddressMap::Entry *entry = lineTable_->findAddress(address))
        setMarkedLine(int(entry->value));
}

int DisassemblyCodeEdit2::lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const
{
    if (alternative)
        *alternative = false;
    if (!debugger())
        return 1;
    return DisassemblyCodeEdit::addressBreakpointState(this, lineAddressOf(line), FilePath(listingPath()), alternative);
}

void DisassemblyCodeEdit2::requestBreakpointState(int line, int state)
{
    const int address = lineAddressOf(line);
    if (address == -1)
        return;
    if (BreakpointWindowInterface *window = KestEditorWindows::of(this).breakpoints)
        window->setBreakpoint(FilePath(listingPath()), -1, DisassemblyCodeEdit::addressExpression(unsigned(address)),
                              state);
    update();
}

bool DisassemblyCodeEdit2::setRunToCursorBreakpoint()
{
    SymbolicDebuggerInterface *session = debugger();
    const int address = lineAddressOf(caret_.line);
    if (!session || address == -1)
        return false;
    try {
        return DisassemblyCodeEdit::setRunToAddressBreakpoint(session, unsigned(address));
    } catch (const DebuggerBreakpointFailure &failure) {
        dockHostOf(this)->showError(failure.message());
        return false;
    }
}

bool DisassemblyCodeEdit2::setNextStatementAtCursor()
{
    SymbolicDebuggerInterface *session = debugger();
    const int address = lineAddressOf(caret_.line);
    return session && address != -1 && session->setProgramCounter(unsigned(address));
}
