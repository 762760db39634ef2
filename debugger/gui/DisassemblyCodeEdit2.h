// A fixed disassembly (of a program or object file) as read-only editor text. The table from
// line to address comes with the text, so the editor's addresses, breakpoint icons and cursor
// commands need no debugger range; the commands that act on the target still use the session's
// debugger.
#pragma once

#include "debugger/AddressMap.h"
#include "debugger/gui/DisassemblyCodeEditParser.h"
#include "ide/editor/kest/KestCodeEdit.h"

#include <memory>

class DisassemblyCodeEdit2 : public KestCodeEdit {
    Q_OBJECT
public:
    // The table holds (address, length, line from 1) per instruction line; null for none.
    DisassemblyCodeEdit2(QWidget *parent, const QString &title, std::unique_ptr<AddressMap> lineTable,
                         Qt::WindowFlags flags = {});
    ~DisassemblyCodeEdit2() override;

    const AddressMap *lineTable() const { return lineTable_.get(); }
    // New text with its table, as a listing that is made again brings them.
    void setListing(const QStringList &lines, std::unique_ptr<AddressMap> lineTable);

    int lineAddressOf(int line) const override;
    // The line of the instruction that holds the address becomes the marked line; an address
    // outside every instruction of the listing leaves the mark where it was.
    Q_INVOKABLE void locateAddress(unsigned address);
    int lineBreakpointState(int line, const CodeTextLine *record, bool *alternative) const override;
    bool setRunToCursorBreakpoint() override;
    bool setNextStatementAtCursor() override;

    // The path a listing's breakpoint rows carry.
    static QString listingPath() { return QStringLiteral("disassembly"); }

protected:
    void requestBreakpointState(int line, int state) override;

private:
    DisassemblyCodeEditParser parser_;
    std::unique_ptr<AddressMap> lineTable_;
};
