#include "debugger/gui/MemoryWindow.h"

#include "core/DebugMarkerType.h"

#include "core/ExpressionValue.h"
#include "core/HException.h"
#include "core/ParserException.h"
#include "core/ProductIdentity.h"
#include "core/SaveFile.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/MemoryWindowView.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/help/gui/TextLogWidget.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitValidators.h"
#include "kit/WidgetStrip.h"
#include "objfile/CodeBuffer.h"
#include "objfile/LoadFile.h"
#include "project/model/ProjectElement.h"

#include <QActionGroup>
#include <QDomElement>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

const QList<int> radixCodes = {2, 8, 10, 11, 16};
const QList<int> dataSizes = {1, 2, 4};

// An integer attribute of the session, or the default when it is not one of the codes.
int validCode(const QDomElement &element, const char *name, const QList<int> &codes, int fallback)
{
    bool ok = false;
    const int value = element.attribute(QLatin1String(name)).toInt(&ok);
    return ok && codes.contains(value) ? value : fallback;
}

QList<int> periodCodes()
{
    QList<int> codes;
    for (const auto &[ms, text] : MemoryWindow::refreshPeriods())
        codes << ms;
    return codes;
}

} // namespace

const QList<QPair<int, QString>> &MemoryWindow::refreshPeriods()
{
    static const QList<QPair<int, QString>> periods = {
        {0, QStringLiteral("No Auto Refresh")},
        {500, QStringLiteral("Refresh Twice a Second")},
        {1000, QStringLiteral("Refresh Every Second")},
        {2000, QStringLiteral("Refresh Every Two Seconds")},
        {3000, QStringLiteral("Refresh Every Three Seconds")},
        {4000, QStringLiteral("Refresh Every Four Seconds")},
        {5000, QStringLiteral("Refresh Every Five Seconds")},
        {10000, QStringLiteral("Refresh Every Ten Seconds")},
        {60000, QStringLiteral("Refresh Every Minute")},
    };
    return periods;
}

MemoryWindow::MemoryWindow(const QString &caption, const QPixmap &pixmap, const QString &commandName,
                           QWidget *mainWindow, const QString &objectName)
    : DisplayWindow(caption, pixmap, commandName, mainWindow, objectName, true), timer(new QTimer(this))
{
    memoryView = new MemoryWindowView(this);
    // "memory-view-1" for "Memory1Window": each of the four can be found by name.
    const QString number = commandName.mid(6, 1);
    memoryView->setObjectName(number.size() == 1 && number.at(0).isDigit() ? QStringLiteral("memory-view-") + number
                                                                           : QStringLiteral("memory-view"));
    menu = new KestPopupMenu(this);

    // The option groups, in the order of the context menu.
    radixGroup = makeOptions({{"Binary", "&Binary", 2},
                              {"Octal", "&Octal", 8},
                              {"Unsigned Decimal", "&Unsigned Decimal", 10},
                              {"Signed Decimal", "&Signed Decimal", 11},
                              {"Hexadecimal", "&Hexadecimal", 16}},
                             menu, &MemoryWindow::setRadix);
    menu->addSeparator();
    widthGroup = makeOptions({{"8 Bits", "&8 Bits", 1}, {"16 Bits", "1&6 Bits", 2}, {"32 Bits", "&32 Bits", 4}}, menu,
                             &MemoryWindow::sizeInBytesSelected);
    menu->addSeparator();
    modeGroup = makeOptions({{"View Data and Text", "View Data &and Text", 0},
                             {"View Data Only", "View &Data Only", 1},
                             {"View Text Only", "View &Text Only", 2}},
                            menu, &MemoryWindow::setViewMode);
    menu->addSeparator();
    accessByWidthAction = new KestAction(QStringLiteral("Access Memory By Display Width"),
                                         QStringLiteral("Access Memory By Display &Width"), QKeySequence(), this,
                                         QStringLiteral("Access Memory By Display Width"), true);
    connect(accessByWidthAction, &QAction::toggled, this, &MemoryWindow::accessByDisplaySizeToggled);
    menu->addAction(accessByWidthAction);
    QMenu *orderMenu = menu->addMenu(QStringLiteral("Add&ress Order"));
    orderGroup = makeOptions({{"Addresses Increment From Address", "Addresses &Increment From Address", 0},
                              {"Addresses Decrement From Address", "Addresses &Decrement From Address", 1},
                              {"Addresses Increment To Address", "Addresses I&ncrement To Address", 3},
                              {"Addresses Decrement To Address", "Addresses D&ecrement To Address", 2}},
                             orderMenu, &MemoryWindow::setAddressOrder);
    autoEvaluateAction = new KestAction(QStringLiteral("Auto Evaluate"), QStringLiteral("Auto &Evaluate"),
                                        QKeySequence(), this, QStringLiteral("Auto Evaluate"), true);
    menu->addAction(autoEvaluateAction);
    refreshMenu = menu->addMenu(QStringLiteral("Auto &Refresh"));
    for (const auto &[ms, text] : refreshPeriods()) {
        QAction *item = refreshMenu->addAction(text);
        item->setCheckable(true);
        item->setData(ms);
        item->setChecked(ms == 0);
        connect(item, &QAction::triggered, this, [this, ms = ms] { setRefreshPeriod(ms); });
    }
    menu->addSeparator();
    makeFileActions();

    // The tool strip.
    WidgetStrip *strip = toolStrip();
    const QFont fixed = TextLogWidget::fixedPitchFont();
    const int spaceWidth = QFontMetrics(fixed).horizontalAdvance(QLatin1Char(' '));
    strip->addSpacing(4);
    spaceContainer = new QWidget(strip);
    auto *spaceLayout = new QHBoxLayout(spaceContainer);
    spaceLayout->setContentsMargins(0, 0, 0, 0);
    spaceLayout->setSpacing(0);
    spaceLayout->addWidget(new QLabel(QStringLiteral("Memory: "), spaceContainer));
    spaceCombo = new KestComboBox(spaceContainer, QStringLiteral("MemorySpaceCombo:flat"));
    spaceCombo->setEditable(false);
    spaceCombo->setFocusPolicy(Qt::NoFocus);
    spaceCombo->setToolTip(QStringLiteral("The memory space to view"));
    spaceLayout->addWidget(spaceCombo);
    spaceLayout->addSpacing(5);
    strip->addWidget(spaceContainer);
    spaceContainer->hide();
    auto field = [&](const char *label, const char *name, const char *tip, bool fixedWidth) {
        strip->addWidget(new QLabel(QString::fromLatin1(label), strip));
        auto *edit = new KestLineEdit(strip, QString::fromLatin1(name));
        edit->setFont(fixed);
        edit->setToolTip(QString::fromLatin1(tip));
        if (fixedWidth)
            edit->setFixedWidth(11 * spaceWidth + 8);
        else
            edit->setMinimumWidth(11 * spaceWidth + 8);
        strip->addWidget(edit, fixedWidth ? 0 : 1);
        strip->addSpacing(5);
        return edit;
    };
    addressEdit = field("Address: ", "memory-address-line-edit:flat", "The address to view", false);
    sizeEdit = field("Size: ", "memory-size-line-edit:flat", "The number of bytes to view (optional)", true);
    sizeEdit->setPlaceholderText(QStringLiteral("Auto"));
    columnsEdit = field("Columns: ", "memory-columns-line-edit:flat", "The number of columns to view (optional)", true);
    columnsEdit->setPlaceholderText(QStringLiteral("Auto"));
    columnsEdit->setValidator(new ColumnValidator(0, 256, columnsEdit));
    radixButton = optionButton(nullptr, QString());
    radixButton->setMenu(new QMenu(radixButton));
    radixButton->menu()->addActions(radixGroup->actions());
    strip->addSpacing(5);
    widthButton = optionButton(nullptr, QString());
    widthButton->setMenu(new QMenu(widthButton));
    widthButton->menu()->addActions(widthGroup->actions());
    strip->addSpacing(5);
    modeButton = optionButton(nullptr, QString());
    modeButton->setMenu(new QMenu(modeButton));
    modeButton->menu()->addActions(modeGroup->actions());
    strip->addSpacing(5);
    orderButton = optionButton(orderMenu, QString());
    strip->addStretch(0);
    strip->addSpacing(8);
    refreshButton = optionButton(refreshMenu, QStringLiteral("Refresh"));
    refreshButton->setIcon(commandIconSet(QStringLiteral("refresh")));
    refreshButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    refreshButton->setPopupMode(QToolButton::MenuButtonPopup);
    strip->addSpacing(5);

    contentsLayout()->addWidget(memoryView, 100);
    setFocusProxy(memoryView);

    connect(addressEdit, &QLineEdit::returnPressed, this, &MemoryWindow::addressUpdated);
    connect(sizeEdit, &QLineEdit::returnPressed, this, &MemoryWindow::sizeUpdated);
    connect(sizeEdit, &QLineEdit::editingFinished, this, &MemoryWindow::sizeUpdated);
    connect(sizeEdit, &QLineEdit::textEdited, this, &MemoryWindow::requestEvaluate);
    connect(columnsEdit, &QLineEdit::editingFinished, this, &MemoryWindow::columnsUpdated);
    connect(spaceCombo, qOverload<int>(&QComboBox::activated), this, &MemoryWindow::addressSpaceChanged);
    connect(memoryView, &MemoryWindowView::entryChanged, this, &MemoryWindow::entryChanged);
    connect(memoryView, &MemoryWindowView::adjustStartAddress, this, &MemoryWindow::adjustAddress);
    connect(memoryView, &MemoryWindowView::delayedRefreshRequired, this, &MemoryWindow::delayedRefresh);
    connect(refreshButton, &QToolButton::clicked, this, &MemoryWindow::evaluate);
    connect(timer, &QTimer::timeout, this, [this] {
        if (singleShotRefresh) {
            // The view grew and wants more cells: the whole range again.
            singleShotRefresh = false;
            timer->stop();
            evaluate();
        } else if (autoEvaluate() || pending || memoryView->usedCount() == 0) {
            evaluate();
        } else {
            readVisibleCells();
        }
    });
    followMainWindowSignal(mainWindow, SIGNAL(invalidateMemoryWindows()), this, SLOT(invalidate()));

    setViewMode(0);
    showOption(widthGroup, widthButton, 1);
    showOption(radixGroup, radixButton, memoryView->radix());
    showOption(orderGroup, orderButton, memoryView->addressOrder());
    setRefreshPeriod(0);
    memoryView->setMessage(QStringLiteral("Target not connected"));
}

MemoryWindow::~MemoryWindow() = default;

QActionGroup *MemoryWindow::makeOptions(const QList<OptionAction> &options, QMenu *into,
                                        void (MemoryWindow::*slot)(int))
{
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    for (const OptionAction &option : options) {
        auto *action = new KestAction(QString::fromLatin1(option.text), QString::fromLatin1(option.menuText),
                                      QKeySequence(), group, QString::fromLatin1(option.text), true);
        action->setData(option.code);
        group->addAction(action);
        into->addAction(action);
        connect(action, &QAction::toggled, this, [this, slot, code = option.code](bool on) {
            if (on && !showingOption)
                (this->*slot)(code);
        });
    }
    return group;
}

QToolButton *MemoryWindow::optionButton(QMenu *popup, const QString &tip)
{
    auto *button = new QToolButton(toolStrip());
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    if (popup)
        button->setMenu(popup);
    button->setToolTip(tip);
    toolStrip()->addWidget(button);
    return button;
}

QAction *MemoryWindow::action(const QString &name) const
{
    for (QAction *candidate : findChildren<QAction *>())
        if (candidate->objectName() == name)
            return candidate;
    return nullptr;
}

QString MemoryWindow::defaultDockSite(const QString &perspective) const
{
    return windowTitle().remove(QLatin1Char('&')) == QLatin1String("Memory 1") && perspective == QLatin1String("Debug")
               ? QStringLiteral("*DockBottom")
               : QStringLiteral("DockBottom");
}

// --- fields -------------------------------------------------------------------------------------

QString MemoryWindow::addressText() const { return addressEdit->text(); }
QString MemoryWindow::sizeText() const { return sizeEdit->text(); }
QString MemoryWindow::columnsText() const { return columnsEdit->text(); }
int MemoryWindow::columns() const { return columnsEdit->text().toInt(); }
QString MemoryWindow::addressSpace() const { return spaceCombo->count() ? spaceCombo->currentText() : QString(); }
bool MemoryWindow::autoEvaluate() const { return autoEvaluateAction->isChecked(); }
int MemoryWindow::radix() const { return memoryView->radix(); }

void MemoryWindow::setAddressText(const QString &text) { addressEdit->setText(text); }
void MemoryWindow::setSizeText(const QString &text) { sizeEdit->setText(text); }
void MemoryWindow::setColumnsText(const QString &text) { columnsEdit->setText(text); }
void MemoryWindow::setAutoEvaluate(bool on) { autoEvaluateAction->setChecked(on); }

void MemoryWindow::selectAddressSpace(const QString &name)
{
    const int index = spaceCombo->findText(name, Qt::MatchExactly);
    if (index >= 0)
        spaceCombo->setCurrentIndex(index);
}

void MemoryWindow::setAddress(unsigned address)
{
    addressEdit->setText(QStringLiteral("0x") + QString::number(address, 16).toUpper());
}

void MemoryWindow::setSize(unsigned bytes)
{
    sizeEdit->setText(QString::number(bytes));
}

void MemoryWindow::showOption(QActionGroup *group, QToolButton *button, int code)
{
    for (QAction *action : group->actions()) {
        if (action->data().toInt() != code)
            continue;
        // The group follows the action's signals; only the window's own reaction is held back.
        showingOption = true;
        action->setChecked(true);
        showingOption = false;
        button->setText(action->text());
        button->setToolTip(action->text());
        return;
    }
}

// --- the host -----------------------------------------------------------------------------------

bool MemoryWindow::isConnected() const
{
    return dockHostOf(this)->isTargetConnected();
}

Frame *MemoryWindow::currentFrame() const
{
    SymbolicDebuggerInterface *session = debugger();
    const int index = dockHostOf(this)->selectedFrameIndex();
    return session && index >= 0 ? session->frame(index) : nullptr;
}

// --- evaluation ---------------------------------------------------------------------------------

std::uint64_t MemoryWindow::evaluateExpression(Frame *frame, const QString &text)
{
    SymbolicDebuggerInterface *session = debugger();
    if (text.trimmed().isEmpty() || !session)
        return 0;
    EvaluationContext context;
    context.frame = frame ? frame : currentFrame();
    ExpressionValue value;
    try {
        if (!session->evaluate(context, text, value))
            return 0;
        value.resolve();
    } catch (const ParserException &) {
        return 0;
    }
    return value.toUInt64() & 0xFFFFFFFFu;
}

QString MemoryWindow::registerHolding(Frame *frame, const QString &text)
{
    SymbolicDebuggerInterface *session = debugger();
    const QString trimmed = text.trimmed();
    if (!session || !trimmed.startsWith(QLatin1Char('&')))
        return QString();
    EvaluationContext context;
    context.frame = frame ? frame : currentFrame();
    try {
        return session->registerHolding(context, trimmed.mid(1));
    } catch (const ParserException &) {
        return QString();
    }
}

void MemoryWindow::evaluate()
{
    pending = false;
    // A range question is open: a timer tick must not ask again.
    if (askingRange)
        return;
    if (!isConnected() || addressText().isEmpty()) {
        reset();
        return;
    }
    Frame *frame = currentFrame();
    const QString where = registerHolding(frame, addressText());
    inRegister = !where.isEmpty();
    if (inRegister) {
        // A variable the compiler keeps in a register has no memory to show.
        reset();
        memoryView->setMessage(QStringLiteral("%1 lives in register %2").arg(addressText().mid(1).trimmed(), where));
        return;
    }
    const unsigned address = unsigned(evaluateExpression(frame, addressText()));
    std::uint64_t bytes = evaluateExpression(frame, sizeText());
    if (checkRange(address, bytes)) {
        startAt = address;
        size = bytes;
        readDisplay();
    }
}

bool MemoryWindow::checkRange(unsigned address, std::uint64_t &bytes)
{
    SymbolicDebuggerInterface *session = debugger();
    const QString caption = windowTitle().remove(QLatin1Char('&'));
    if (session) {
        const unsigned block = session->memoryBlockSizeAt(addressSpace(), address);
        if (block == 0) {
            // A repeating refresh would ask again on every tick.
            stopRepeatingRefresh();
            askingRange = true;
            KestMessageBox::ask(KestMessageBox::Critical, this, QStringLiteral("Target System"),
                                caption + QStringLiteral(" address error"),
                                QString::asprintf("Address 0x%08x not in a valid memory range", address), KestDialog::Ok);
            askingRange = false;
            return false;
        }
        // Nothing past the memory block is shown; the view holds one cell per element.
        bytes = std::min<std::uint64_t>(bytes, block);
    }
    bytes = std::min<std::uint64_t>(bytes, maximumDisplaySize);
    if (bytes <= 4096)
        return true;
    askingRange = true;
    const int answer = KestMessageBox::ask(
        KestMessageBox::Warning, this, QStringLiteral("Target System"), QStringLiteral("Excessive size in ") + caption,
        QStringLiteral("You have requested a display of %1 bytes in %2.  Are you sure you want to go ahead?")
            .arg(qulonglong(bytes))
            .arg(caption),
        KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
    askingRange = false;
    return answer == KestDialog::Yes;
}

void MemoryWindow::stopRepeatingRefresh()
{
    if (period > 0)
        setRefreshPeriod(0);
    timer->stop();
}

void MemoryWindow::rangeToRead(unsigned &first, unsigned &bytes) const
{
    first = unsigned(startAt);
    std::uint64_t count = size;
    if (count == 0)
        count = std::uint64_t(std::max(0, memoryView->visibleCapacity())) * unsigned(bytesPerElement);
    const int order = memoryView->addressOrder();
    if (order == 1 || order == 3) {
        // The element at the start address is the last one read; nothing below address 0.
        const std::uint64_t end = startAt + unsigned(bytesPerElement);
        if (count > end)
            count = end;
        first = unsigned(end - count);
    }
    bytes = unsigned(count);
}

void MemoryWindow::readDisplay()
{
    SymbolicDebuggerInterface *session = debugger();
    if (!isConnected() || !session || session->memoryBlockSizeAt(addressSpace(), unsigned(startAt)) == 0) {
        reset();
        return;
    }
    if (addressText().isEmpty()) {
        reset();
        return;
    }
    // The address named a variable in a register: no memory to read; evaluated again, it says
    // where the variable lives now (or reads its memory once it has some).
    if (inRegister) {
        evaluate();
        return;
    }
    unsigned first = 0;
    unsigned bytes = 0;
    rangeToRead(first, bytes);
    memoryView->beginUpdate();
    try {
        session->readMemoryElements(addressSpace(), first, bytes, unsigned(bytesPerElement),
                                    accessByWidthAction->isChecked(), this);
        // Only a window that read the target becomes the current one: an empty one refreshed at
        // a stop must not take Locate Memory from the window the user set up.
        emit becameCurrent(this);
    } catch (const MemoryAccessException &) {
        memoryView->clear();
        memoryView->setMessage(QStringLiteral("Memory secured or not readable"), true);
    }
    memoryView->endUpdate();
}

void MemoryWindow::readVisibleCells()
{
    SymbolicDebuggerInterface *session = debugger();
    int first = 0;
    int last = 0;
    if (!isConnected() || !session || !memoryView->visibleCellRange(first, last)) {
        evaluate();
        return;
    }
    const unsigned element = memoryView->elementSize();
    const unsigned address = memoryView->startAddress() + unsigned(first) * element;
    readingVisible = true;
    memoryView->beginUpdate();
    try {
        session->readMemoryElements(addressSpace(), address, unsigned(last - first + 1) * element, element,
                                    accessByWidthAction->isChecked(), this);
    } catch (const MemoryAccessException &) {
        memoryView->clear();
        memoryView->setMessage(QStringLiteral("Memory secured or not readable"), true);
    }
    memoryView->endUpdate();
    readingVisible = false;
}

void MemoryWindow::beginDump(unsigned first, int addressDigits, unsigned elementSize, unsigned &count)
{
    // Cells in sight of the cells shown: they are stored into the cells as they stand.
    if (readingVisible)
        return;
    // With no size the view takes as many cells as it shows, which is what was asked for.
    unsigned cells = size == 0 ? 0 : count;
    memoryView->prepareCells(first, addressDigits > 0 ? addressDigits : 8, elementSize, cells, columns());
    count = std::min(count, cells);
}

void MemoryWindow::dumpEntry(unsigned address, unsigned value)
{
    memoryView->storeCell(address, value);
}

// --- slots --------------------------------------------------------------------------------------

void MemoryWindow::update(unsigned address)
{
    std::uint64_t bytes = size;
    if (!checkRange(address, bytes))
        return;
    setAddress(address);
    startAt = address;
    readDisplay();
}

void MemoryWindow::update(unsigned address, unsigned bytes)
{
    std::uint64_t checked = bytes;
    if (!checkRange(address, checked))
        return;
    setAddress(address);
    setSize(bytes);
    startAt = address;
    size = checked;
    readDisplay();
}

void MemoryWindow::update(const QString &address, const QString &bytes)
{
    const int colon = address.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        addressEdit->setText(address.left(colon));
        selectAddressSpace(address.mid(colon + 1));
    } else {
        addressEdit->setText(address);
    }
    sizeEdit->setText(bytes);
    evaluate();
}

void MemoryWindow::adjustAddress(int delta)
{
    const std::int64_t moved = std::int64_t(startAt) + delta;
    update(unsigned(std::clamp<std::int64_t>(moved, 0, 0xFFFFFFFF)));
}

void MemoryWindow::delayedRefresh()
{
    if (timer->isActive())
        return;
    singleShotRefresh = true;
    timer->start(1000);
}

void MemoryWindow::sizeInBytesSelected(int bytes)
{
    if (bytes == bytesPerElement)
        return;
    const int c = columns();
    if (c != 0)
        columnsEdit->setText(QString::number(int(double(bytesPerElement) / double(bytes) * double(c))));
    bytesPerElement = bytes;
    showOption(widthGroup, widthButton, bytes);
    readDisplay();
}

void MemoryWindow::addressUpdated()
{
    addressEdit->deselect();
    addressEdit->setCursorPosition(int(addressEdit->text().size()));
    evaluate();
}

void MemoryWindow::sizeUpdated()
{
    if (pending)
        evaluate();
}

void MemoryWindow::columnsUpdated()
{
    const int c = columns();
    if (!columnsEdit->text().isEmpty() && c == 0)
        columnsEdit->clear();
    memoryView->setColumns(c);
}

void MemoryWindow::requestEvaluate()
{
    pending = true;
}

void MemoryWindow::accessByDisplaySizeToggled(bool)
{
    readDisplay();
}

void MemoryWindow::addressSpaceChanged(int)
{
    evaluate();
}

void MemoryWindow::entryChanged(unsigned address, unsigned &value)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return;
    try {
        session->writeMemoryValue(addressSpace(), address, value, bytesPerElement, accessByWidthAction->isChecked());
        // Read back into a dump of one element: the view shows what the target holds now.
        struct EntryDumper : MemoryDump {
            unsigned value = 0;
            bool received = false;
            void beginDump(unsigned, int, unsigned, unsigned &) override {}
            void dumpEntry(unsigned, unsigned entry) override
            {
                value = entry;
                received = true;
            }
        } dumper;
        session->readMemoryElements(addressSpace(), address, unsigned(bytesPerElement), unsigned(bytesPerElement),
                                    accessByWidthAction->isChecked(), &dumper);
        if (dumper.received)
            value = dumper.value;
    } catch (const MemoryAccessException &) {
        memoryView->clear();
        memoryView->setMessage(QStringLiteral("Memory secured or not readable"), true);
    }
}

void MemoryWindow::setRadix(int code)
{
    showOption(radixGroup, radixButton, code);
    memoryView->setRadix(code);
}

void MemoryWindow::setViewMode(int mode)
{
    showOption(modeGroup, modeButton, mode);
    memoryView->setViewMode(mode);
}

void MemoryWindow::setAddressOrder(int order)
{
    showOption(orderGroup, orderButton, order);
    const int previous = memoryView->addressOrder();
    memoryView->setAddressOrder(order);
    if ((previous & 1) != (order & 1))
        evaluate();
}

void MemoryWindow::setDataSize(int bytes)
{
    for (QAction *action : widthGroup->actions())
        if (action->data().toInt() == bytes)
            action->setChecked(true);
}

void MemoryWindow::setRefreshPeriod(int ms)
{
    for (QAction *item : refreshMenu->actions())
        item->setChecked(item->data().toInt() == ms);
    period = ms;
    if (timer->isActive() && !singleShotRefresh) {
        if (ms == 0)
            timer->stop();
        else
            timer->setInterval(ms);
    } else if (ms != 0) {
        singleShotRefresh = false;
        timer->start(ms);
    }
    QString tip = QStringLiteral("Refresh");
    for (const auto &[code, text] : refreshPeriods())
        if (code == ms && ms > 0)
            tip = text;
    refreshButton->setToolTip(tip);
    refreshButton->setIcon(commandIconSet(ms > 0 ? QStringLiteral("auto-step") : QStringLiteral("refresh")));
}

void MemoryWindow::refresh()
{
    if (isConnected()) {
        memoryView->setMessage(addressText().isEmpty() ? QStringLiteral("No address range selected")
                                                       : QStringLiteral("Program running"));
        if (autoEvaluate() || pending)
            evaluate();
        else
            readDisplay();
    } else {
        memoryView->setMessage(QStringLiteral("Target not connected"));
        reset();
        showStatus();
    }
}

void MemoryWindow::targetExecuting()
{
    DisplayWindow::targetExecuting();
    memoryView->noteTargetRan();
}

void MemoryWindow::reset()
{
    memoryView->clear();
}

void MemoryWindow::contextMenuEvent(QContextMenuEvent *event)
{
    menu->clearAccelerators();
    const bool connected = isConnected();
    const bool selection = memoryView->hasSelection();
    exportAction->setEnabled(connected);
    for (QAction *item : rangeFileActions)
        item->setEnabled(connected);
    for (QAction *item : selectionFileActions)
        item->setEnabled(connected && selection);
    menu->popup(event->globalPos());
    event->accept();
}

// --- ranges to and from files -------------------------------------------------------------------

namespace {

struct ImageFormat {
    const char *extension;
    const char *menuText;
    void (MemoryWindow::*save)();
    void (MemoryWindow::*saveSelection)();
    void (MemoryWindow::*load)();
};

const ImageFormat imageFormats[] = {
    {"bin", "&Binary File", &MemoryWindow::saveToBinary, &MemoryWindow::saveSelectionToBinary,
     &MemoryWindow::loadFromBinary},
    {"srec", "&Motorola S-Record File", &MemoryWindow::saveToSRecord, &MemoryWindow::saveSelectionToSRecord,
     &MemoryWindow::loadFromSRecord},
    {"hex", "&Intel Hex File (.hex)", &MemoryWindow::saveToIntelHex, &MemoryWindow::saveSelectionToIntelHex,
     &MemoryWindow::loadFromIntelHex},
    {"txt", "&TI Hex File (.txt)", &MemoryWindow::saveToTIHex, &MemoryWindow::saveSelectionToTIHex,
     &MemoryWindow::loadFromTIHex},
    {"lst", "&Hex File (.lst)", &MemoryWindow::saveToHex, &MemoryWindow::saveSelectionToHex,
     &MemoryWindow::loadFromHex},
};

std::unique_ptr<LoadFileInterface> createReader(const QByteArray &extension, const QString &path)
{
    if (extension == "bin")
        return std::make_unique<BinaryLoadFile>(path);
    if (extension == "srec")
        return std::make_unique<SRecordLoadFile>(path);
    if (extension == "hex")
        return std::make_unique<IntelHexLoadFile>(path);
    if (extension == "txt")
        return std::make_unique<TIHexLoadFile>(path);
    if (extension == "lst")
        return std::make_unique<HexLoadFile>(path);
    return nullptr;
}

} // namespace

QString MemoryWindow::chooseFile(const QByteArray &extension, bool save)
{
    QFileDialog dialog(this);
    dialog.setObjectName(save ? QStringLiteral("saveAs file dialogChoose a file")
                              : QStringLiteral("load file dialogChoose a file"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.") + QString::fromLatin1(extension));
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void MemoryWindow::makeFileActions()
{
    exportAction = new KestAction(QStringLiteral("Export To Binary Editor"), QStringLiteral("E&xport To Binary Editor"),
                                  QKeySequence(), this, QStringLiteral("MemoryExportToBinaryEditor"));
    connect(exportAction, &QAction::triggered, this, &MemoryWindow::exportToBinary);
    menu->addAction(exportAction);
    QMenu *saveMenu = menu->addMenu(QStringLiteral("Sa&ve As"));
    QMenu *selectionMenu = menu->addMenu(QStringLiteral("Save Se&lection As"));
    QMenu *loadMenu = menu->addMenu(QStringLiteral("&Load From"));
    auto add = [this](QMenu *into, const char *prefix, const ImageFormat &format, void (MemoryWindow::*slot)()) {
        const QString text = QString::fromLatin1(format.menuText);
        auto *item = new KestAction(QString(text).remove(QLatin1Char('&')), text, QKeySequence(), this,
                                    QLatin1String(prefix) + QString::fromLatin1(format.extension));
        connect(item, &QAction::triggered, this, slot);
        into->addAction(item);
        return item;
    };
    for (const ImageFormat &format : imageFormats) {
        rangeFileActions << add(saveMenu, "MemorySaveAs.", format, format.save);
        selectionFileActions << add(selectionMenu, "MemorySaveSelectionAs.", format, format.saveSelection);
        rangeFileActions << add(loadMenu, "MemoryLoadFrom.", format, format.load);
    }
}

bool MemoryWindow::readRange(unsigned first, unsigned bytes, QByteArray &into)
{
    SymbolicDebuggerInterface *session = debugger();
    if (!session)
        return false;
    into = QByteArray(qsizetype(bytes), '\0');
    bool read = false;
    try {
        read = bytes == 0 ||
               session->readMemory(addressSpace(), first, bytes, reinterpret_cast<std::uint8_t *>(into.data())) >= bytes;
    } catch (const MemoryAccessException &) {
        read = false;
    }
    // Bytes that were never read must not reach a file as if they were memory.
    if (!read)
        dockHostOf(this)->showError(QStringLiteral("Memory secured or not readable"));
    return read;
}

void MemoryWindow::saveRange(const QByteArray &extension)
{
    unsigned first = 0;
    unsigned bytes = 0;
    rangeToRead(first, bytes);
    saveAs(extension, first, bytes);
}

void MemoryWindow::saveSelection(const QByteArray &extension)
{
    if (!memoryView->hasSelection())
        return;
    const unsigned first = memoryView->selectionFirst();
    const unsigned last = memoryView->selectionLast();
    saveAs(extension, first, std::uint64_t(last) - first + 1);
}

void MemoryWindow::saveAs(const QByteArray &extension, std::uint64_t first, std::uint64_t bytes)
{
    QString name = chooseFile(extension, true);
    if (name.isEmpty())
        return;
    // Only the file's own name decides: a dot in a folder name is no extension.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QLatin1Char('.') + QString::fromLatin1(extension);
    const QFileInfo info(name);
    if (info.exists() && !info.isWritable()) {
        KestMessageBox::ask(KestMessageBox::Warning, this, productTitle(), info.fileName() + QStringLiteral(" read-only"),
                            name + QStringLiteral("\n\nThis file exists and is not writable. Please use a different filename."),
                            KestDialog::Ok);
        return;
    }
    QByteArray buffer;
    if (!readRange(unsigned(first), unsigned(std::min<std::uint64_t>(bytes, maximumDisplaySize)), buffer))
        return;
    bool written = false;
    if (extension == "bin") {
        // The old file stays whole when the new one cannot be written.
        OutputSaveFile file(name);
        written = file.open(QIODevice::WriteOnly) && file.write(buffer) == buffer.size() && file.commit();
    } else if (std::unique_ptr<CodeBuffer> writer = createCodeBuffer(QString::fromLatin1(extension), name)) {
        writer->setAddress(unsigned(first));
        for (const char byte : std::as_const(buffer))
            writer->putByte(std::uint8_t(byte));
        writer->finish(0);
        written = writer->ok();
    }
    if (!written)
        dockHostOf(this)->showError(QStringLiteral("Cannot write %1").arg(name));
}

void MemoryWindow::loadFrom(const QByteArray &extension)
{
    const QString name = chooseFile(extension, false);
    SymbolicDebuggerInterface *session = debugger();
    if (name.isEmpty() || !session)
        return;
    try {
        std::unique_ptr<LoadFileInterface> reader = createReader(extension, name);
        if (!reader)
            return;
        if (!reader->hasLoadAddress())
            reader->setLoadAddress(unsigned(startAt));
        for (const auto &section : reader->sections().program)
            session->writeMemory(addressSpace(), section->address(), unsigned(section->size()), section->data(false));
        // The window shows what the target holds now, not the bytes from before the load.
        readDisplay();
    } catch (const HException &error) {
        dockHostOf(this)->showError(QString::fromStdString(error.message()));
    } catch (const MemoryAccessException &) {
        dockHostOf(this)->showError(QStringLiteral("Memory secured or not readable"));
    }
}

void MemoryWindow::exportToBinary()
{
    unsigned first = 0;
    unsigned bytes = 0;
    rangeToRead(first, bytes);
    QByteArray buffer;
    if (readRange(first, bytes, buffer))
        dockHostOf(this)->openBinaryData(buffer);
}

// --- projects and the session -------------------------------------------------------------------

void MemoryWindow::start(ProjectElement *project, const QString &configuration)
{
    DisplayWindow::start(project, configuration);
    const QString name = project ? project->displayName() : QString();
    if (!current) {
        records.push_back(std::make_unique<MemoryWindowState>());
        current = records.back().get();
        current->name = name;
    } else if (current->name.isEmpty()) {
        current->name = name;
    }
    switched(project, configuration);
}

void MemoryWindow::switched(ProjectElement *project, const QString &)
{
    storeCurrentState();
    const QString name = project ? project->displayName() : QString();
    MemoryWindowState *found = nullptr;
    for (const auto &record : records)
        if (record->name == name) {
            found = record.get();
            break;
        }
    if (found) {
        current = found;
        applyCurrentState();
    } else {
        records.push_back(std::make_unique<MemoryWindowState>());
        current = records.back().get();
        current->name = name;
    }
    SymbolicDebuggerInterface *session = debugger();
    const QStringList names = session ? session->memorySpaceNames() : QStringList();
    if (!names.isEmpty()) {
        spaceContainer->show();
        const QString remembered = spaceCombo->currentText();
        spaceCombo->clear();
        spaceCombo->addItems(names);
        selectAddressSpace(remembered);
    } else {
        spaceContainer->hide();
        spaceCombo->clear();
    }
    memoryView->clear();
    size = 0;
    pending = true;
}

void MemoryWindow::storeCurrentState()
{
    if (!current)
        return;
    current->addressText = addressText();
    current->sizeText = sizeText();
    current->columnsText = columnsText();
    current->addressSpace = addressSpace();
    current->radix = memoryView->radix();
    current->dataSize = bytesPerElement;
    current->autoEvaluate = autoEvaluate() ? 1 : 0;
    current->refreshPeriod = period;
    current->viewMode = memoryView->viewMode();
    current->addressOrder = memoryView->addressOrder();
}

void MemoryWindow::applyCurrentState()
{
    if (!current)
        return;
    const MemoryWindowState state = *current;
    memoryView->beginUpdate();
    // The width first: a change of width rescales the columns shown, and the record's columns
    // are already those of its width.
    setDataSize(state.dataSize);
    setAddressText(state.addressText);
    setSizeText(state.sizeText);
    setColumnsText(state.columnsText);
    memoryView->setColumns(columns());
    selectAddressSpace(state.addressSpace);
    setRadix(state.radix);
    setAutoEvaluate(state.autoEvaluate != 0);
    setRefreshPeriod(state.refreshPeriod);
    setViewMode(state.viewMode);
    showOption(orderGroup, orderButton, state.addressOrder);
    memoryView->setAddressOrder(state.addressOrder);
    memoryView->endUpdate();
}

void MemoryWindow::clearSessionState()
{
    current = nullptr;
    records.clear();
}

QStringList MemoryWindow::sessionAttributeOrder(const QString &tag) const
{
    if (tag != QLatin1String("MemoryWindow"))
        return {};
    return {QStringLiteral("name"),     QStringLiteral("addressText"),   QStringLiteral("sizeText"),
            QStringLiteral("columnsText"), QStringLiteral("addressSpace"), QStringLiteral("radix"),
            QStringLiteral("dataSize"), QStringLiteral("autoEvaluate"),  QStringLiteral("refreshPeriod"),
            QStringLiteral("viewMode"), QStringLiteral("addressOrder")};
}

void MemoryWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    storeCurrentState();
    for (const auto &record : records) {
        QDomElement child = document.createElement(QStringLiteral("MemoryWindow"));
        child.setAttribute(QStringLiteral("name"), record->name);
        child.setAttribute(QStringLiteral("addressText"), record->addressText);
        child.setAttribute(QStringLiteral("sizeText"), record->sizeText);
        child.setAttribute(QStringLiteral("columnsText"), record->columnsText);
        child.setAttribute(QStringLiteral("addressSpace"), record->addressSpace);
        child.setAttribute(QStringLiteral("radix"), record->radix);
        child.setAttribute(QStringLiteral("dataSize"), record->dataSize);
        child.setAttribute(QStringLiteral("autoEvaluate"), record->autoEvaluate);
        child.setAttribute(QStringLiteral("refreshPeriod"), record->refreshPeriod);
        child.setAttribute(QStringLiteral("viewMode"), record->viewMode);
        child.setAttribute(QStringLiteral("addressOrder"), record->addressOrder);
        element.appendChild(child);
    }
}

void MemoryWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        auto record = std::make_unique<MemoryWindowState>();
        record->name = child.attribute(QStringLiteral("name"));
        record->addressText = child.attribute(QStringLiteral("addressText"));
        record->sizeText = child.attribute(QStringLiteral("sizeText"));
        record->columnsText = child.attribute(QStringLiteral("columnsText"));
        record->addressSpace = child.attribute(QStringLiteral("addressSpace"));
        // Only the codes the window knows: a data size of 0 would divide every cell index.
        record->radix = validCode(child, "radix", radixCodes, 16);
        record->dataSize = validCode(child, "dataSize", dataSizes, 1);
        record->autoEvaluate = validCode(child, "autoEvaluate", {0, 1}, 0);
        record->refreshPeriod = validCode(child, "refreshPeriod", periodCodes(), 0);
        record->viewMode = validCode(child, "viewMode", {0, 1, 2}, 0);
        record->addressOrder = validCode(child, "addressOrder", {0, 1, 2, 3}, 0);
        records.push_back(std::move(record));
    }
    if (!records.empty()) {
        current = records.front().get();
        applyCurrentState();
    }
}

// --- the group ----------------------------------------------------------------------------------

MemoryWindowGroup::MemoryWindowGroup(QObject *parent) : QObject(parent) {}

void MemoryWindowGroup::addWindow(MemoryWindow *window)
{
    all.append(window);
    if (!current)
        current = window;
    connect(window, &MemoryWindow::becameCurrent, this, [this](MemoryWindow *w) { current = w; });
}

QList<MemoryWindow *> MemoryWindowGroup::windows() const
{
    QList<MemoryWindow *> list;
    for (const QPointer<MemoryWindow> &window : all)
        if (window)
            list << window.data();
    return list;
}

MemoryWindow *MemoryWindowGroup::currentMemoryWindow() const
{
    if (current)
        return current;
    const QList<MemoryWindow *> list = windows();
    return list.isEmpty() ? nullptr : list.front();
}

void MemoryWindowGroup::showMemory(const QString &address, const QString &size)
{
    if (MemoryWindow *window = currentMemoryWindow()) {
        window->update(address, size);
        dockHostOf(window)->showWindow(window);
    }
}

void MemoryWindowGroup::showMemory(unsigned address, unsigned size)
{
    if (MemoryWindow *window = currentMemoryWindow()) {
        window->update(address, size);
        dockHostOf(window)->showWindow(window);
    }
}
