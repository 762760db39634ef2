// The window holds no state of its own beyond its two widgets: the editor keeps the range's
// position, the debugger keeps the lines, and the location box follows the caret.
#include "debugger/gui/DisassemblyWindow.h"

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/DisassemblyCodeEdit.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"

#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

DisassemblyWindow::DisassemblyWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                                     QWidget *mainWindow, const QString &objectName)
    : KestDockWindow(caption, pixmap, commandName, mainWindow, objectName)
{
    locationBox_ = new SearchBox(this, QStringLiteral("DisassemblyLocateEdit:flat"), SearchBox::Embedded);
    // The user-interface description places the box in the strip under its name.
    GUIBuilder::registerObject(locationBox_);
    WidgetStrip *strip = toolStrip();
    if (GUIBuilder *builder = guiBuilder())
        builder->build(strip, QStringLiteral("DisassemblyWindowStrip"));

    editor_ = new DisassemblyCodeEdit(this, QString());
    contentsLayout()->addWidget(editor_, 100);
    setFocusProxy(editor_);

    connect(editor_, &CodeEdit::finished, this, &DisassemblyWindow::updateLocation);
    connect(locationBox_->lineEdit(), &QLineEdit::returnPressed, this, &DisassemblyWindow::locate);
    reset();
}

QString DisassemblyWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockLeftTop") : QStringLiteral("DockLeftTop");
}

QSize DisassemblyWindow::minimumSizeHint() const
{
    QSize size = KestDockWindow::minimumSizeHint();
    // A long line of the cache: the indent, three instruction words and a mnemonic with two
    // operands, beside the margin of addresses and marks.
    const QString line = QStringLiteral("    b240805a2001  MOV.W  #0x5a80, &0x0120");
    const QFontMetrics metrics(editor_->font());
    int wanted = metrics.horizontalAdvance(line) + metrics.horizontalAdvance(QStringLiteral("0F800")) + 48;
    if (const QScreen *shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width() / 4);
    size.setWidth(std::max(size.width(), wanted));
    return size;
}

CodeEdit *DisassemblyWindow::editor() { return editor_; }

QString DisassemblyWindow::locationText() const { return locationBox_->lineEdit()->text(); }

void DisassemblyWindow::showAddress(unsigned address, int flag)
{
    editor_->goToAddress(address, flag == 1);
}

void DisassemblyWindow::reset()
{
    editor_->reset();
    locationBox_->lineEdit()->setText(QStringLiteral("Location"));
}

QString DisassemblyWindow::locationOf(unsigned address, const QString &name, unsigned symbolAddress)
{
    if (name.isEmpty())
        return QStringLiteral("0x") + QString::number(address, 16);
    if (address == symbolAddress)
        return name;
    return name + QStringLiteral(" + 0x") + QString::number(address - symbolAddress, 16);
}

void DisassemblyWindow::updateLocation()
{
    SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger();
    if (!debugger)
        return;
    // Headers and source lines have no address: the next instruction's counts.
    unsigned address = SymbolicDebuggerInterface::noAddress;
    for (int line = editor_->caret().line; line < editor_->lineCount(); ++line) {
        address = debugger->addressOfLine(line + 1);
        if (address != SymbolicDebuggerInterface::noAddress)
            break;
    }
    if (address == SymbolicDebuggerInterface::noAddress)
        return;
    QString name;
    unsigned symbolAddress = SymbolicDebuggerInterface::noAddress;
    debugger->codeSymbolAt(address, name, symbolAddress);
    locationBox_->lineEdit()->setText(locationOf(address, name, symbolAddress));
}

void DisassemblyWindow::locate()
{
    DockHost *host = dockHostOf(this);
    if (SymbolicDebuggerInterface *debugger = host->currentDebugger()) {
        EvaluationContext context;
        const int frame = host->selectedFrameIndex();
        context.frame = frame >= 0 ? debugger->frame(frame) : nullptr;
        editor_->reading([&] {
            try {
                ExpressionValue value;
                if (debugger->evaluate(context, locationText(), value))
                    editor_->goToAddress(unsigned(value.toUInt64() & 0xFFFFFFFFu), false);
            } catch (const ParserException &) {
                // An entry that does not parse goes nowhere; the selected text invites a new one.
            }
        });
    }
    // The box loses its selection with the focus, so it is selected once the editor has it.
    editor_->setFocus();
    locationBox_->lineEdit()->selectAll();
}
