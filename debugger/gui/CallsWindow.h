// The call stack window: one row per frame of the stopped program with its function and
// parameters, and optional columns for the call address, the source location, the stack
// pointer, the frame's size and the stack used from it outwards. A frame is selected, its source
// opened or a breakpoint toggled at its line from here.
#pragma once

#include "core/FilePath.h"
#include "debugger/gui/DisplayWindow.h"
#include "ide/shell/DebugWindows.h"
#include "ide/shell/ShellContext.h"
#include "kit/KestListViewItem.h"

class KestAction;
class KestListView;
class SymbolicDebuggerInterface;

class CallStackItem : public KestListViewItem {
public:
    // The parameter text follows the call-stack settings read through `shell`.
    CallStackItem(KestListView *view, QTreeWidgetItem *after, int frameIndex, SymbolicDebuggerInterface *debugger,
                  const ShellContext &shell);

    int rtti() const { return frameIndex; }
    // Sets every column's text from the fields and the window's columns.
    void updateTexts(const class CallsWindow &window);
    void updatePixmap(const class CallsWindow &window);

    int frameIndex;
    QString program;
    FilePath file;
    int line = 0;
    QString function = QStringLiteral("(Unknown function)");
    QString parameters;
    unsigned callAddress = 0;
    unsigned stackPointer = 0;
    unsigned frameSize = 0;
    unsigned stackUsed = 0;
    bool located = false;
    bool selected = false;

private:
    SymbolicDebuggerInterface *debugger;
};

class CallsWindow : public DisplayWindow, public CallsWindowInterface {
    Q_OBJECT
    // What scripted runs read: each row's column texts joined with " | ", rows joined with "; ".
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    // The optional columns, in their order.
    enum OptionalColumn { CallAddress, File, StackPointer, FrameSize, StackUsed, OptionalCount };

    CallsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName, QWidget *mainWindow,
                const QString &objectName, ShellContext context);

    QString defaultDockSite(const QString &perspective) const override;
    KestListView *listView() const { return list; }
    const ShellContext &shellContext() const { return shell; }
    // The header index of an optional column; 0 when it is not shown.
    int columnIndex(OptionalColumn column) const { return columns[column]; }
    KestAction *goToSourceAction() const { return goToSourceCommand; }
    KestAction *switchToFrameAction() const { return switchToFrameCommand; }
    CallStackItem *itemOfFrame(int index) const;
    QString rowsText() const;

    // The frame icon over the breakpoint icon: the breakpoint's opaque pixels first, then the
    // frame icon's (all of them when it has no alpha channel), centred.
    static QPixmap overlayPixmap(const QPixmap &breakpoint, const QPixmap &frame);
    // The texts of the frame size and stack used columns.
    static QString sizeText(unsigned size, bool inBytes, int wordSize);

    // CallsWindowInterface.
    void invalidate() override { DisplayWindow::invalidate(); }
    void highlightFrame(int index) override { selectFrame(index); }

public slots:
    void refresh() override;
    void reset() override;
    void setUpColumns();
    void settingChanged();
    void selectFrame(int index);
    void switchToFrame();
    void goToSource();
    void toggleBreakpoint();
    void callContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int column);

private:
    friend class CallStackItem;
    ShellContext shell;
    KestListView *list;
    KestAction *goToSourceCommand;
    KestAction *switchToFrameCommand;
    int columns[OptionalCount] = {};
};
