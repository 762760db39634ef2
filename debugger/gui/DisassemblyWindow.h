// The disassembly window: the target's code around the program counter in a disassembly
// editor, with a location box in its tool strip that names the symbol at the caret and takes
// an address expression to go to. The main window reaches it as its DisassemblyWindowInterface.
#pragma once

#include "ide/shell/DebugWindows.h"
#include "ide/shell/KestDockWindow.h"

class DisassemblyCodeEdit;
class SearchBox;

class DisassemblyWindow : public KestDockWindow, public DisassemblyWindowInterface {
    Q_OBJECT
public:
    DisassemblyWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                      const QString &objectName);

    QString defaultDockSite(const QString &perspective) const override;
    // Wide enough for an instruction's line whole: its address, its words and its mnemonic with
    // operands; at most a quarter of the screen, so a small screen keeps its editor.
    QSize minimumSizeHint() const override;

    DisassemblyCodeEdit *disassemblyEditor() const { return editor_; }
    SearchBox *locationBox() const { return locationBox_; }
    // What the location box shows.
    QString locationText() const;

    // DisassemblyWindowInterface
    QWidget *window() override { return this; }
    CodeEdit *editor() override;
    void showAddress(unsigned address, int flag) override;
    void reset() override;

    // The location text of an address: the symbol's name, with " + 0x" and the offset when the
    // address lies inside it, else "0x" and the address.
    static QString locationOf(unsigned address, const QString &name, unsigned symbolAddress);

public slots:
    void updateLocation();
    void locate();

private:
    SearchBox *locationBox_;
    DisassemblyCodeEdit *editor_;
};
