// The user's commands on the rows of a variable view: radix and pointer display, the data
// operations and typed values that change the target, deleting watches, showing a row's memory,
// the properties dialog, the context menu and the value tip.
#include "debugger/gui/VariableView.h"

#include "core/ParserException.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/PageDialog.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "kit/WidgetStrip.h"

#include <QActionGroup>
#include <QHelpEvent>
#include <QInputDialog>
#include <QMouseEvent>
#include <QToolButton>
#include <QTimer>
#include <QToolTip>

namespace {

struct ActionRow {
    KestAction *VariableView::*member;
    const char *text;
    const char *menuText;
    const char *status;
    const char *icon;
};

// clang-format off
const ActionRow actionRows[] = {
    {&VariableView::binaryAction, "Binary", "&Binary", "Show the selected item as binary.", "radix-binary"},
    {&VariableView::octalAction, "Octal", "&Octal", "Show the selected item as octal.", "radix-octal"},
    {&VariableView::decimalAction, "Decimal", "&Decimal", "Show the selected item as decimal.", "radix-decimal"},
    {&VariableView::unsignedAction, "Unsigned", "&Unsigned", "Show as the selected item as unsigned decimal.", "radix-unsigned"},
    {&VariableView::hexadecimalAction, "Hexadecimal", "&Hexadecimal", "Show the selected item as hexadecimal.", "radix-hexadecimal"},
    {&VariableView::characterAction, "Character", "&Character", "Show the selected item as a character.", "radix-character"},
    {&VariableView::stringAction, "String", "&String", "Show the selected pointer item as a null terminated string.", "pointer-string"},
    {&VariableView::arrayAction, "Array", "A&rray", "Show the selected pointer item as an array.", "pointer-array"},
    {&VariableView::valueAction, "Value", "Va&lue", "Show the value of the selected pointer item.", "pointer-value"},
    {&VariableView::listAction, "List", "L&ist", "Show the selected pointer item as a list.", "pointer-list"},
    {&VariableView::deleteAllWatchesAction, "Delete All Watches", "Delete &All Watches", nullptr, "delete"},
};
// clang-format on

struct RadixRow {
    KestAction *VariableView::*member;
    int code;
};
const RadixRow radixRows[] = {
    {&VariableView::characterAction, FormatCharacter}, {&VariableView::binaryAction, FormatBinary},
    {&VariableView::octalAction, FormatOctal},         {&VariableView::decimalAction, FormatDecimal},
    {&VariableView::unsignedAction, FormatUnsignedDecimal}, {&VariableView::hexadecimalAction, FormatHexadecimal},
};

KestAction *viewCommand(const char *name)
{
    return GUIBuilder::findCommand(QLatin1String(name));
}

QToolButton *viewStripButton(WidgetStrip *strip, QAction *action)
{
    auto *button = new QToolButton(strip);
    button->setAutoRaise(true);
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    button->setDefaultAction(action);
    strip->addWidget(button);
    return button;
}

QString escapedForTip(QString text)
{
    return text.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

void VariableView::createActions()
{
    for (const ActionRow &row : actionRows) {
        const bool checkable = row.member != &VariableView::deleteAllWatchesAction;
        auto *action = new KestAction(QLatin1String(row.text), commandIconSet(QLatin1String(row.icon)),
                                      QLatin1String(row.menuText), QKeySequence(), this, QString(), checkable);
        if (row.status)
            action->setStatusTip(QLatin1String(row.status));
        this->*row.member = action;
    }
    auto *radixGroup = new QActionGroup(this);
    auto *pointerGroup = new QActionGroup(this);
    for (KestAction *a : {binaryAction, octalAction, decimalAction, unsignedAction, hexadecimalAction, characterAction})
        radixGroup->addAction(a);
    for (KestAction *a : {stringAction, arrayAction, valueAction, listAction})
        pointerGroup->addAction(a);
    connect(binaryAction, &QAction::toggled, this, &VariableView::showAsBinary);
    connect(octalAction, &QAction::toggled, this, &VariableView::showAsOctal);
    connect(decimalAction, &QAction::toggled, this, &VariableView::showAsDecimal);
    connect(unsignedAction, &QAction::toggled, this, &VariableView::showAsUnsigned);
    connect(hexadecimalAction, &QAction::toggled, this, &VariableView::showAsHexadecimal);
    connect(characterAction, &QAction::toggled, this, &VariableView::showAsAscii);
    connect(stringAction, &KestAction::activated, this, &VariableView::showAsString);
    connect(arrayAction, &KestAction::activated, this, &VariableView::showAsArray);
    connect(valueAction, &KestAction::activated, this, &VariableView::showAsValue);
    connect(listAction, &KestAction::activated, this, &VariableView::showAsList);
    connect(deleteAllWatchesAction, &KestAction::activated, this, &VariableView::deleteAllWatches);

    // The shared commands act on the view that last had the focus.
    connectCommand("DebugSetToZero", &VariableView::dataSetToZero);
    connectCommand("DebugSetToOne", &VariableView::dataSetToOne);
    connectCommand("DebugIncrement", &VariableView::dataIncrement);
    connectCommand("DebugDecrement", &VariableView::dataDecrement);
    connectCommand("DebugInvert", &VariableView::dataInvert);
    connectCommand("DebugNegate", &VariableView::dataNegate);
    connectCommand("DebugLocateMemory", &VariableView::locateMemory);
    if (watchView)
        connectCommand("DebugDeleteWatch", &VariableView::deleteWatch);
}

void VariableView::connectCommand(const char *name, void (VariableView::*slot)())
{
    if (KestAction *shared = viewCommand(name))
        connect(shared, &KestAction::activated, this, [this, slot] {
            if (ownsCommands())
                (this->*slot)();
        });
}

bool VariableView::ownsCommands() const
{
    return hasFocus() || menuOpen;
}

VariableViewItem *VariableView::currentRow() const
{
    return static_cast<VariableViewItem *>(currentItem());
}

void VariableView::updateActions(VariableViewItem *row)
{
    const bool numeric = row && (row->value.kind() == ExpressionValue::Signed
                                 || row->value.kind() == ExpressionValue::Unsigned
                                 || row->value.kind() == ExpressionValue::Floating || row->childCount() > 0);
    for (const RadixRow &r : radixRows) {
        KestAction *action = this->*r.member;
        action->setEnabled(numeric);
        QSignalBlocker blocker(action);
        action->setChecked(row && row->itemRadix() == r.code);
    }
    if (!row)
        return;
    const bool p = row->pointerAsked || row->listSpecification();
    SymbolicDebuggerInterface *debugger = currentDebugger();
    stringAction->setEnabled(p);
    valueAction->setEnabled(p);
    arrayAction->setEnabled(p || row->arrayAsked);
    listAction->setEnabled(debugger && debugger->supportsListDisplay() && p);
    for (KestAction *a : {stringAction, arrayAction, valueAction, listAction}) {
        QSignalBlocker blocker(a);
        a->setChecked(false);
    }
    QSignalBlocker b1(stringAction), b2(arrayAction), b3(valueAction), b4(listAction);
    if (row->listSpecification())
        listAction->setChecked(true);
    else if (row->displayMode == VariableListBuilder::AsString)
        stringAction->setChecked(true);
    else if (row->displayMode == VariableListBuilder::Elements || row->arrayAsked)
        arrayAction->setChecked(true);
    else if (row->displayMode == VariableListBuilder::PointedTo)
        valueAction->setChecked(true);
}

void VariableView::addActionsTo(WidgetStrip *strip)
{
    for (KestAction *a : {binaryAction, octalAction, unsignedAction, hexadecimalAction, decimalAction, characterAction})
        viewStripButton(strip, a);
    strip->addSeparator();
    if (KestAction *locate = viewCommand("DebugLocateMemory"))
        viewStripButton(strip, locate);
    if (watchView)
        viewStripButton(strip, deleteAllWatchesAction);
}

// ---- Deleting

void VariableView::deleteWatch()
{
    del();
}

void VariableView::del()
{
    if (!watchView)
        return;
    VariableViewItem *row = currentRow();
    while (row && row->parentVariable())
        row = row->parentVariable();
    if (!row || row->text(0).isEmpty())
        return;
    const int index = indexOfTopLevelItem(row);
    deleteRow(row);
    sweepStale();
    QTreeWidgetItem *next = index > 0 ? topLevelItem(index - 1) : topLevelItem(0);
    if (next)
        setCurrentItem(next);
    ensurePlaceholderRow();
    updateActions(currentRow());
}

void VariableView::deleteAllWatches()
{
    if (!watchView)
        return;
    removeAllRows();
    ensurePlaceholderRow();
    updateActions(nullptr);
}

// ---- Data operations

void VariableView::dataOperation(const QString &text)
{
    VariableViewItem *row = currentRow();
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!row || !debugger || row->expression.isEmpty())
        return;
    ExpressionValue result;
    try {
        debugger->evaluate(rowContext(row), text, result);
    } catch (const ParserException &) {
    }
    refreshAllWindows();
}

void VariableView::refreshAllWindows()
{
    DockHost *host = dockHostOf(this);
    host->selectFrame(host->selectedFrameIndex());
    setFocus();
}

void VariableView::dataIncrement()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("++"));
}

void VariableView::dataDecrement()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("--"));
}

void VariableView::dataSetToZero()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("=0"));
}

void VariableView::dataSetToOne()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("=1"));
}

void VariableView::dataInvert()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("=~") + row->expression);
}

void VariableView::dataNegate()
{
    if (VariableViewItem *row = currentRow())
        dataOperation(row->expression + QStringLiteral("=-") + row->expression);
}

void VariableView::renamedItem(QTreeWidgetItem *item, int column, const QString &text)
{
    if (column != 1 || !item)
        return;
    auto *row = static_cast<VariableViewItem *>(item);
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        return;
    QString written = text;
    if (row->itemRadix() == FormatCharacter) {
        // The code of the first character; what has no single-byte code writes 0.
        const uint code = text.isEmpty() ? 0u : text.at(0).unicode();
        written = QString::number(code >= 256 ? 0u : code);
    } else {
        try {
            written = ExpressionValue::fromText(text.trimmed(), row->value).toString(10);
            if (row->value.kind() == ExpressionValue::String)
                written = text;
        } catch (const ParserException &) {
            written = text.trimmed();
        }
    }
    try {
        debugger->assign(rowContext(row), row->expression, written);
    } catch (const ParserException &) {
    }
    refreshAllWindows();
}

// ---- Radix and display

void VariableView::applyRadixToCurrent(int code, bool on)
{
    if (!on)
        return;
    if (VariableViewItem *row = currentRow())
        row->setRadix(code);
}

void VariableView::showAsBinary(bool on)
{
    applyRadixToCurrent(FormatBinary, on);
}

void VariableView::showAsOctal(bool on)
{
    applyRadixToCurrent(FormatOctal, on);
}

void VariableView::showAsDecimal(bool on)
{
    applyRadixToCurrent(FormatDecimal, on);
}

void VariableView::showAsUnsigned(bool on)
{
    applyRadixToCurrent(FormatUnsignedDecimal, on);
}

void VariableView::showAsHexadecimal(bool on)
{
    applyRadixToCurrent(FormatHexadecimal, on);
}

void VariableView::showAsAscii(bool on)
{
    applyRadixToCurrent(FormatCharacter, on);
}

void VariableView::showAsString()
{
    setDisplayMode(currentRow(), VariableListBuilder::AsString, 0, QString());
}

void VariableView::showAsValue()
{
    setDisplayMode(currentRow(), VariableListBuilder::PointedTo, 0, QString());
}

void VariableView::showAsArray()
{
    VariableViewItem *row = currentRow();
    if (!row)
        return;
    int n = std::max(row->elementCount, 1);
    if (!askElementCount(n))
        return;
    setDisplayMode(row, VariableListBuilder::Elements, n, QString());
}

void VariableView::showAsList()
{
    VariableViewItem *row = currentRow();
    if (!row)
        return;
    bool ok = false;
    const QString field = QInputDialog::getText(this, QStringLiteral("List display"), QStringLiteral("Name of next field"),
                                                QLineEdit::Normal, QStringLiteral("next"), &ok);
    if (ok)
        setDisplayMode(row, VariableListBuilder::Plain, 0, field);
}

// ---- Properties and memory

namespace {

struct PropertyRow {
    const char *name;
    int type;
    const char *group;
    const char *shortText;
    const char *description;
};
// clang-format off
const PropertyRow propertyRows[] = {
    {"name", PropertyClass::String, "Expression Properties", "(Name)", "The name of the expression."},
    {"expression", PropertyClass::String, "Expression Properties", "Expression", "The expression."},
    {"type", PropertyClass::String, "Expression Properties", "Type", "The type of the expression."},
    {"address", PropertyClass::String, "Expression Properties", "Address", "The address of the expression."},
    {"byteSize", PropertyClass::String, "Expression Properties", "Size In Bytes", "The size of the expression in bytes."},
    {"value", PropertyClass::String, "Expression Properties", "Value", "The value of the expression."},
    {"previousValue", PropertyClass::String, "Expression Properties", "Previous Value",
     "The previously displayed value of the expression."},
    {"filename", PropertyClass::String, "Context Properties", "Filename",
     "The filename context in which to evaluate the expression."},
    {"linenumber", PropertyClass::Integer, "Context Properties", "Line number",
     "The line number context in which to evaluate the expression."},
};
// clang-format on

// Made once and never changed: the dialog's values point at them.
const std::vector<std::unique_ptr<PropertyClass>> &variablePropertyClasses()
{
    static const std::vector<std::unique_ptr<PropertyClass>> classes = [] {
        std::vector<std::unique_ptr<PropertyClass>> made;
        for (const PropertyRow &row : propertyRows)
            made.push_back(std::make_unique<PropertyClass>(QLatin1String(row.name), row.type, QString(),
                                                           QLatin1String(row.group), QLatin1String(row.shortText),
                                                           QLatin1String(row.description)));
        return made;
    }();
    return classes;
}

} // namespace

QStringList VariableView::propertyTexts(VariableViewItem *row) const
{
    if (!row)
        return {};
    return {row->text(0),           row->expression,         row->typeName,
            row->text(2),           row->sizeText(),         row->text(1),
            row->previousValueText(), row->contextFile.path(), QString::number(row->contextLine)};
}

void VariableView::properties()
{
    VariableViewItem *row = currentRow();
    if (!row)
        return;
    const QStringList texts = propertyTexts(row);
    PropertyValueList values(true);
    const auto &classes = variablePropertyClasses();
    for (std::size_t i = 0; i < classes.size(); ++i) {
        auto *value = new SimplePropertyValue(classes[i].get(), texts.value(int(i)));
        value->setReadOnly(true);
        values.append(value);
    }
    SimplePropertiesDialog dialog(QStringLiteral("Set variable properties"), this, values, QStringLiteral("Variable"));
    dialog.setWindowTitle(QStringLiteral("Variable Properties"));
    dialog.exec();
}

void VariableView::locateMemory()
{
    VariableViewItem *row = currentRow();
    MemoryWindowInterface *memory = KestEditorWindows::of(this).memory;
    if (!row || !memory || row->text(2).isEmpty())
        return;
    // A register variable's location is the register's name: the memory window says so.
    const bool inMemory = row->text(2).startsWith(QLatin1String("0x"));
    memory->showMemory(inMemory ? row->text(2) : QLatin1Char('&') + row->expression, row->sizeText());
}

// ---- Context menu and tip

void VariableView::fillContextMenu(KestPopupMenu *menu)
{
    for (KestAction *a : {binaryAction, octalAction, decimalAction, hexadecimalAction, unsignedAction, characterAction})
        menu->addAction(a);
    menu->addSeparator();
    for (KestAction *a : {stringAction, arrayAction, valueAction, listAction})
        menu->addAction(a);
    menu->addSeparator();
    for (const char *name : {"DebugSetToZero", "DebugSetToOne", "DebugIncrement", "DebugDecrement", "DebugInvert",
                             "DebugNegate"})
        if (KestAction *a = viewCommand(name))
            menu->addAction(a);
    menu->addSeparator();
    if (KestAction *a = viewCommand("DebugLocateMemory")) {
        menu->addAction(a);
        a->setEnabled(KestEditorWindows::of(this).memory != nullptr);
    }
    if (watchView) {
        menu->addSeparator();
        menu->addAction(deleteAllWatchesAction);
        if (KestAction *a = viewCommand("DebugDeleteWatch"))
            menu->addAction(a);
    }
    menu->addSeparator();
    menu->addAction(commandIconSet(QStringLiteral("properties")), QStringLiteral("Pr&operties"), this, &VariableView::properties);
}

void VariableView::mousePressEvent(QMouseEvent *event)
{
    KestListView::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    if (!item)
        return;
    setCurrentItem(item);
    setFocus();
    auto *menu = new KestPopupMenu(this);
    contextMenu = menu;
    menuOpen = true;
    // The menu hides before its entry is triggered; the entry still belongs to this view.
    connect(menu, &QMenu::aboutToHide, this, [this] { QTimer::singleShot(0, this, [this] { menuOpen = false; }); });
    fillContextMenu(menu);
    menu->clearAccelerators();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPosition().toPoint());
}

QString VariableView::tipText(VariableViewItem *row) const
{
    if (!row || !anyExtendedTipFormatEnabled())
        return QString();
    QString values;
    if (row->state != VariableViewItem::NotEvaluated
        && (row->value.kind() == ExpressionValue::Signed || row->value.kind() == ExpressionValue::Unsigned))
        values = formatValueInAllRadixes(row->value);
    QString information;
    if (!row->expression.isEmpty()) {
        if (!row->text(2).isEmpty())
            information += tooltipRow(QStringLiteral("Address:"), escapedForTip(row->text(2)));
        const QString sizeText = row->sizeText();
        if (!sizeText.isEmpty() && sizeText != QLatin1String("0"))
            information += tooltipRow(QStringLiteral("Size:"), sizeText);
        if (!row->typeName.isEmpty())
            information += tooltipRow(QStringLiteral("Type:"), escapedForTip(row->typeName));
    }
    if (values.isEmpty() && information.isEmpty())
        return QString();
    return QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>") + row->expression.toHtmlEscaped()
        + QStringLiteral("</u>&nbsp;&nbsp;&nbsp;</b></center><p><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">")
        + values + (!values.isEmpty() && !information.isEmpty() ? QStringLiteral("<tr><td/><td/></tr>") : QString())
        + information + QStringLiteral("</table></p>");
}

bool VariableView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        auto *row = static_cast<VariableViewItem *>(itemAt(help->pos()));
        const QString tip = tipText(row);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), visualItemRect(row));
        return true;
    }
    return KestListView::viewportEvent(event);
}
