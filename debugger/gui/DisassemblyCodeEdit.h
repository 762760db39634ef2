// The disassembly window's editor: the debugger's current disassembly range as read-only text,
// the execution line marked, the caret on an address, breakpoint icons from the breakpoint
// window's address rows, and a range that grows by 256 bytes when the view reaches either end.
// Every operation that needs the debugger does nothing (or gives a neutral answer) without one.
#pragma once

#include "debugger/gui/DisassemblyCodeEditParser.h"
#include "ide/editor/kest/KestCodeEdit.h"

#include <functional>
#include <memory>

class KestPopupMenu;
class SymbolicDebuggerInterface;

class DisassemblyCodeEdit : public KestCodeEdit {
    Q_OBJECT
public:
    DisassemblyCodeEdit(QWidget *parent, const QString &title);
    ~DisassemblyCodeEdit() override;

    // Centres the range on the address and puts the caret there; with the flag the address is
    // also the execution line.
    void goToAddress(unsigned address, bool showProgramCounter);
    // Fetches the range's lines when the editor is visible (else it stays stale until shown).
    void reload();
    // Marks the execution line and puts the caret on its address; nothing while stale.
    void position();
    // No execution line any more, and no text: the session that showed it has ended.
    void reset();

    bool isStale() const { return stale_; }
    unsigned programCounter() const { return programCounter_; }
    unsigned cursorAddress() const { return cursorAddress_; }
    bool showsProgramCounter() const { return showProgramCounter_; }

    int lineAddressOf(int line) const override;
    int lineBreakpointState(int line, const CodeTextLine *record, bool *alternative) const override;
    bool setRunToCursorBreakpoint() override;
    bool setNextStatementAtCursor() override;
    void showContextMenu(QContextMenuEvent *event) override;
    // The context menu as it pops up; null without a debugger.
    std::unique_ptr<KestPopupMenu> createContextMenu();
    // Reached when the view shows lines past the end of the text.
    void provideLines() override;

    // "0x" and the address in hexadecimal: the expression of an address breakpoint row.
    static QString addressExpression(unsigned address);
    // What every editor over disassembly asks of its address rows: the breakpoint window's
    // state of the row at an address (-1 without an address, 1 without a window), and a
    // temporary hardware breakpoint there (DebuggerBreakpointFailure when it cannot be set).
    static int addressBreakpointState(const QWidget *editor, int address, const FilePath &file, bool *alternative);
    static bool setRunToAddressBreakpoint(SymbolicDebuggerInterface *session, unsigned address);
    // Runs a request that may read the target; a failure to read is shown, and false.
    bool reading(const std::function<void()> &request);
    void showFailure(const QString &text);

public slots:
    void refresh();
    void refreshDisassembly() { refresh(); }
    void settingChanged(const QString &key) override;
    void nextLine() override;
    void prevLine() override;
    void lineUp() override;
    void pageUp() override;
    void lineDown() override;
    void pageDown() override;
    void changeMode(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void requestBreakpointState(int line, int state) override;
    void reloadDisassembly() override;

private:
    // Grows the range by 256 bytes, keeping the caret on its instruction and the view on its
    // lines; nothing at either end of the address space.
    void extend(bool upwards);
    void fetchLines();
    int lineOf(SymbolicDebuggerInterface *session, unsigned address);

    DisassemblyCodeEditParser parser_;
    unsigned programCounter_ = 0;
    unsigned cursorAddress_ = 0;
    bool showProgramCounter_ = false;
    bool stale_ = true;
    // Whether an address was given since construction or the last reset; until then there is
    // nothing to show.
    bool addressGiven_ = false;
    bool extending_ = false;
    bool extensionQueued_ = false;
};
