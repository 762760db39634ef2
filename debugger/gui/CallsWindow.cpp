#include "debugger/gui/CallsWindow.h"

#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/TextVariableView.h"
#include "debugger/gui/BreakpointIcons.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>

namespace {

struct OptionalColumnRow {
    const char *title;
    const char *setting;
};
const OptionalColumnRow optionalColumns[] = {
    {"Call Address", "Environment/Call Stack/Show Call Address"},
    {"File", "Environment/Call Stack/Show Call Location"},
    {"Stack Pointer", "Environment/Call Stack/Show Stack Pointer"},
    {"Frame Size", "Environment/Call Stack/Show Stack Usage"},
    {"Stack Used", "Environment/Call Stack/Show Cumulative Stack Usage"},
};

const char *const callStackSettings[] = {
    "Environment/Call Stack/Show Call Address",     "Environment/Call Stack/Show Call Location",
    "Environment/Call Stack/Show Stack Pointer",    "Environment/Call Stack/Show Stack Usage",
    "Environment/Call Stack/Show Cumulative Stack Usage", "Environment/Call Stack/Most Recent At Top",
    "Environment/Call Stack/Show Stack Usage In Bytes", "Environment/Call Stack/Show Cumulative Stack Usage In Bytes",
    "Environment/Call Stack/Show Parameter Names",  "Environment/Call Stack/Show Parameter Types",
    "Environment/Call Stack/Show Parameter Values",
};

bool callSetting(const ShellContext &shell, const char *key, bool fallback = false)
{
    return shell.settingOn(QLatin1String(key), fallback);
}

// An arrow pointing right: yellow for the program counter, green for the selected frame.
QPixmap frameArrow(const QColor &fill)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(fill);
    const QPolygon arrow({QPoint(2, 5), QPoint(8, 5), QPoint(8, 2), QPoint(14, 8), QPoint(8, 14), QPoint(8, 11),
                          QPoint(2, 11)});
    painter.drawPolygon(arrow);
    return pixmap;
}

const QPixmap &programCounterIcon()
{
    static const QPixmap icon = frameArrow(QColor(255, 221, 0));
    return icon;
}

const QPixmap &selectedFrameIcon()
{
    static const QPixmap icon = frameArrow(QColor(60, 190, 60));
    return icon;
}

const QPixmap &enabledBreakpointIcon()
{
    static const QPixmap icon = breakpointIcon(BreakpointIcon::Enabled).pixmap(16, 16);
    return icon;
}

} // namespace

// ---- Items

CallStackItem::CallStackItem(KestListView *view, QTreeWidgetItem *after, int index, SymbolicDebuggerInterface *source,
                             const ShellContext &shell)
    : KestListViewItem(view, after), frameIndex(index), debugger(source)
{
    if (!debugger)
        return;
    Frame *frame = debugger->frame(index);
    QString name;
    located = debugger->frameSourceLocation(frame, program, file, name, line, callAddress, stackPointer);
    if (!name.isEmpty())
        function = name;
    TextVariableView text(defaultDisplayRadix(), 0, callSetting(shell, "Environment/Call Stack/Show Parameter Types"),
                          callSetting(shell, "Environment/Call Stack/Show Parameter Names", true),
                          callSetting(shell, "Environment/Call Stack/Show Parameter Values", true),
                          callSetting(shell, "Environment/Debugger/Display Char Ptr As String", true), floatingPointFormat(),
                          false, false, false);
    try {
        debugger->frameParameters(frame, &text);
        parameters = text.text();
    } catch (const ParserException &) {
        parameters = text.text();
    }
}

void CallStackItem::updateTexts(const CallsWindow &window)
{
    QString head = function;
    if (!head.isEmpty())
        head += QLatin1Char('(') + parameters + QLatin1Char(')');
    setText(0, head);
    const int wordSize = debugger ? std::max(debugger->wordSize(), 1) : 2;
    if (int c = window.columnIndex(CallsWindow::CallAddress))
        setText(c, debugger ? debugger->addressText(callAddress) : QString());
    if (int c = window.columnIndex(CallsWindow::File))
        setText(c, file.isEmpty() ? QString() : QStringLiteral("%1 : %2").arg(file.fileName()).arg(line));
    if (int c = window.columnIndex(CallsWindow::StackPointer))
        setText(c, debugger ? debugger->dataAddressText(stackPointer) : QString());
    if (int c = window.columnIndex(CallsWindow::FrameSize))
        setText(c, CallsWindow::sizeText(frameSize, callSetting(window.shellContext(), "Environment/Call Stack/Show Stack Usage In Bytes"),
                                          wordSize));
    if (int c = window.columnIndex(CallsWindow::StackUsed))
        setText(c, CallsWindow::sizeText(
                       stackUsed, callSetting(window.shellContext(), "Environment/Call Stack/Show Cumulative Stack Usage In Bytes"), wordSize));
}

void CallStackItem::updatePixmap(const CallsWindow &window)
{
    if (file.isEmpty()) {
        setPixmap(0, QPixmap());
        return;
    }
    bool breakpoint = false;
    if (BreakpointWindowInterface *breakpoints = KestEditorWindows::of(&window).breakpoints) {
        bool extra = false;
        breakpoint = breakpoints->breakpointState(file, line, &extra) == 2;
    }
    // The combined icons are made once.
    static const QPixmap programCounterOnBreakpoint =
        CallsWindow::overlayPixmap(enabledBreakpointIcon(), programCounterIcon());
    static const QPixmap selectedOnBreakpoint = CallsWindow::overlayPixmap(enabledBreakpointIcon(), selectedFrameIcon());
    if (frameIndex == 0)
        setPixmap(0, breakpoint ? programCounterOnBreakpoint : programCounterIcon());
    else if (selected)
        setPixmap(0, breakpoint ? selectedOnBreakpoint : selectedFrameIcon());
    else
        setPixmap(0, breakpoint ? enabledBreakpointIcon() : QPixmap());
}

// ---- The window

CallsWindow::CallsWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                         QWidget *mainWindow, const QString &objectName, ShellContext context)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, false), shell(std::move(context))
{
    goToSourceCommand = new KestAction(QStringLiteral("Go To Source Code"), QStringLiteral("&Go To Source Code"),
                                       QKeySequence(), this, QStringLiteral("CallWindowGoToSourceAction"));
    switchToFrameCommand = new KestAction(QStringLiteral("Switch To Frame"), QStringLiteral("&Switch To Frame"),
                                          QKeySequence(), this, QStringLiteral("CallWindowSwitchToFrameAction"));
    connect(goToSourceCommand, &KestAction::activated, this, &CallsWindow::goToSource);
    connect(switchToFrameCommand, &KestAction::activated, this, &CallsWindow::switchToFrame);
    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("CallWindowStrip"));

    list = new KestListView(this, QStringLiteral("call-stack-list"));
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Function")});
    list->setSorting(-1);
    list->setRootIsDecorated(false);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setEmptyText(QStringLiteral("No calls"));
    contentsLayout()->addWidget(list, 100);
    setFocusProxy(list);
    setStatusListView(list, QStringLiteral("No selected context"));
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        callContextMenuRequested(list->itemAt(point), list->viewport()->mapToGlobal(point), 0);
    });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { switchToFrame(); });
    connect(list, &QTreeWidget::itemActivated, this, [this] { switchToFrame(); });
    for (const char *key : callStackSettings)
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(shell.setting(QLatin1String(key))))
            connect(value, &EnvironmentPropertyValue::changed, this, &CallsWindow::settingChanged);
    setUpColumns();
}

QString CallsWindow::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Debug") ? QStringLiteral("*DockBottomRight") : QStringLiteral("DockBottomRight");
}

QString CallsWindow::sizeText(unsigned size, bool inBytes, int wordSize)
{
    if (inBytes)
        return QStringLiteral("%1 bytes ").arg(size);
    return QStringLiteral("%1 words ").arg(size / unsigned(std::max(wordSize, 1)));
}

QPixmap CallsWindow::overlayPixmap(const QPixmap &breakpoint, const QPixmap &frame)
{
    const QImage under = breakpoint.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage over = frame.toImage();
    const bool overAlpha = over.hasAlphaChannel();
    const QImage top = over.convertToFormat(QImage::Format_ARGB32);
    const int width = std::max(under.width(), top.width());
    const int height = std::max(under.height(), top.height());
    QImage canvas(width, height, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    for (int y = 0; y < under.height(); ++y)
        for (int x = 0; x < under.width(); ++x)
            if (qAlpha(under.pixel(x, y)) == 255)
                canvas.setPixel(x, y, under.pixel(x, y));
    const int dx = (width - top.width()) / 2;
    const int dy = (height - top.height()) / 2;
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            if (!overAlpha || qAlpha(top.pixel(x, y)) == 255)
                canvas.setPixel(x + dx, y + dy, top.pixel(x, y));
    return QPixmap::fromImage(canvas);
}

void CallsWindow::setUpColumns()
{
    list->setHeaderHidden(!(callSetting(shell, "Environment/Call Stack/Show Call Location")
                            || callSetting(shell, "Environment/Call Stack/Show Call Address")
                            || callSetting(shell, "Environment/Call Stack/Show Stack Usage")
                            || callSetting(shell, "Environment/Call Stack/Show Cumulative Stack Usage")));
    QStringList titles{QStringLiteral("Function")};
    for (int c = 0; c < OptionalCount; ++c) {
        columns[c] = 0;
        if (callSetting(shell, optionalColumns[c].setting)) {
            columns[c] = int(titles.size());
            titles << QLatin1String(optionalColumns[c].title);
        }
    }
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    for (OptionalColumn c : {FrameSize, StackUsed})
        if (columns[c])
            list->headerItem()->setTextAlignment(columns[c], Qt::AlignRight | Qt::AlignVCenter);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *item = static_cast<CallStackItem *>(list->topLevelItem(i));
        item->updateTexts(*this);
        for (OptionalColumn c : {FrameSize, StackUsed})
            if (columns[c])
                item->setTextAlignment(columns[c], Qt::AlignRight | Qt::AlignVCenter);
    }
}

void CallsWindow::settingChanged()
{
    setUpColumns();
    if (dockHostOf(this)->ideState() == DockHost::Stopped)
        refresh();
}

CallStackItem *CallsWindow::itemOfFrame(int index) const
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *item = static_cast<CallStackItem *>(list->topLevelItem(i));
        if (item->frameIndex == index)
            return item;
    }
    return nullptr;
}

QString CallsWindow::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < list->columnCount(); ++column)
            cells << list->topLevelItem(i)->text(column).trimmed();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QStringLiteral("; "));
}

void CallsWindow::refresh()
{
    DockHost *host = dockHostOf(this);
    const int state = host->ideState();
    if (state != DockHost::Running && state != DockHost::Stopped)
        return;
    showStatus();
    list->clear();
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    if (state != DockHost::Stopped || !debugger)
        return;
    const int count = debugger->frameCount();
    const bool recentAtTop = callSetting(shell, "Environment/Call Stack/Most Recent At Top", true);
    QTreeWidgetItem *after = nullptr;
    QList<CallStackItem *> byFrame(count, nullptr);
    for (int n = 0; n < count; ++n) {
        const int index = recentAtTop ? n : count - 1 - n;
        auto *item = new CallStackItem(list, after, index, debugger, shell);
        byFrame[index] = item;
        after = item;
    }
    // Frame k's size reaches to the stack pointer of the frame that called it.
    for (int k = 0; k + 1 < count; ++k)
        byFrame[k]->frameSize = byFrame[k + 1]->stackPointer - byFrame[k]->stackPointer;
    unsigned used = 0;
    for (int k = count - 1; k >= 0; --k) {
        used += byFrame[k]->frameSize;
        byFrame[k]->stackUsed = used;
    }
    const int selected = host->selectedFrameIndex();
    for (CallStackItem *item : byFrame) {
        item->selected = item->frameIndex == selected;
        item->updateTexts(*this);
        item->updatePixmap(*this);
        for (OptionalColumn c : {FrameSize, StackUsed})
            if (columns[c])
                item->setTextAlignment(columns[c], Qt::AlignRight | Qt::AlignVCenter);
    }
    if (CallStackItem *item = itemOfFrame(selected))
        list->setCurrentItem(item);
}

void CallsWindow::reset()
{
    DisplayWindow::reset();
    list->clear();
}

void CallsWindow::selectFrame(int index)
{
    if (!isValid())
        refreshIfNeeded();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto *item = static_cast<CallStackItem *>(list->topLevelItem(i));
        const bool selected = item->frameIndex == index;
        if (selected != item->selected) {
            item->selected = selected;
            item->updatePixmap(*this);
        }
    }
    if (CallStackItem *item = itemOfFrame(index))
        list->setCurrentItem(item);
}

void CallsWindow::switchToFrame()
{
    if (auto *item = static_cast<CallStackItem *>(list->currentItem()))
        dockHostOf(this)->selectFrame(item->frameIndex);
}

void CallsWindow::goToSource()
{
    auto *item = static_cast<CallStackItem *>(list->currentItem());
    if (!item || item->file.isEmpty())
        return;
    FilePath path = item->file;
    if (SymbolicDebuggerInterface *debugger = dockHostOf(this)->currentDebugger())
        if (const FilePath found = debugger->locateSourceFile(item->file); !found.isEmpty())
            path = found;
    dockHostOf(this)->locateTextEditor(path, 1, item->line);
}

void CallsWindow::toggleBreakpoint()
{
    auto *item = static_cast<CallStackItem *>(list->currentItem());
    BreakpointWindowInterface *breakpoints = KestEditorWindows::of(this).breakpoints;
    if (!item || item->file.isEmpty() || !breakpoints)
        return;
    bool extra = false;
    const int state = breakpoints->breakpointState(item->file, item->line, &extra);
    breakpoints->setBreakpointState(item->file, item->line, state == 2 || state == 3 ? 1 : 2);
    item->updatePixmap(*this);
}

void CallsWindow::callContextMenuRequested(QTreeWidgetItem *item, const QPoint &point, int)
{
    if (!item)
        return;
    list->setCurrentItem(item);
    auto *menu = new KestPopupMenu(this);
    menu->addAction(goToSourceCommand);
    menu->addAction(switchToFrameCommand);
    menu->addSeparator();
    if (KestAction *toggle = GUIBuilder::findCommand(QStringLiteral("BreakpointToggle")))
        menu->addAction(toggle);
    menu->clearAccelerators();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(point);
}
