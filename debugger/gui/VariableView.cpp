// The rows of the variable view and the builder side: matching a debugger's report against the
// rows already shown, change marking, the stale sweep, lazy expansion and the column widths.
#include "debugger/gui/VariableView.h"

#include "core/ParserException.h"
#include "core/XMLNode.h"
#include "debugger/DisplayFormat.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLinearGradient.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

const char *const showAddressSetting = "Environment/Variable Window/Show Address Column";
const char *const showSizeSetting = "Environment/Variable Window/Show Size Column";
const char *const showTypeSetting = "Environment/Variable Window/Show Type Column";

bool isUnsignedNumber(const QString &text, qulonglong &number)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    bool ok = false;
    number = text.toULongLong(&ok);
    return ok;
}

// Children first, so a parent is deleted after the rows below it were looked at.
void collectStale(QTreeWidgetItem *item, QList<VariableViewItem *> &stale)
{
    for (int i = 0; i < item->childCount(); ++i)
        collectStale(item->child(i), stale);
    auto *row = static_cast<VariableViewItem *>(item);
    if (row->state == VariableViewItem::Stale)
        stale.append(row);
}

void markTreeStale(QTreeWidgetItem *item)
{
    static_cast<VariableViewItem *>(item)->state = VariableViewItem::Stale;
    for (int i = 0; i < item->childCount(); ++i)
        markTreeStale(item->child(i));
}

} // namespace

// ---- Rows

VariableViewItem::VariableViewItem(QTreeWidget *view, QTreeWidgetItem *after) : KestListViewItem(view, after) {}

VariableViewItem::VariableViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after) : KestListViewItem(parent, after)
{
}

VariableViewItem::VariableViewItem(QTreeWidgetItem *parent) : KestListViewItem(parent) {}

VariableViewItem::~VariableViewItem() = default;

QColor VariableViewItem::textColor(int column) const
{
    if (const int fill = columnFill(column)) {
        const QColor ink = KestLinearGradient(fill).textColor();
        if (ink.isValid())
            return ink;
    }
    return KestListViewItem::textColor(column);
}

VariableViewItem *VariableViewItem::parentVariable() const
{
    return static_cast<VariableViewItem *>(parent());
}

VariableView *VariableViewItem::variableView() const
{
    return qobject_cast<VariableView *>(treeWidget());
}

void VariableViewItem::reset()
{
    clearValueColumns();
    setText(NameColumn, QString());
    state = Unchanged;
    value = ExpressionValue();
    previousValue = ExpressionValue();
    radix = -1;
    contextFile = FilePath();
    contextLine = 0;
    expression.clear();
    typeName.clear();
    size = 0;
    pointerAsked = arrayAsked = false;
    displayMode = 0;
    elementCount = 0;
    setListNextField(QString());
    setExpanded(false);
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    setColumnFill(ValueColumn, 0);
}

void VariableViewItem::clearValueColumns()
{
    for (int column = ValueColumn; column <= TypeColumn; ++column)
        setText(column, QString());
}

void VariableViewItem::initialise(const FilePath &file, int line, const QString &name, const QString &expressionText,
                                  const ExpressionValue &newValue, const QString &type, int radixCode,
                                  const QString &address, int byteSize)
{
    contextFile = file;
    contextLine = line;
    setText(NameColumn, name);
    expression = expressionText;
    value = newValue;
    typeName = type;
    setText(TypeColumn, type);
    radix = radixCode;
    setText(AddressColumn, address);
    size = byteSize;
    setText(SizeColumn, QString::number(byteSize));
}

int VariableViewItem::itemRadix() const
{
    if (radix != -1)
        return radix;
    return value.kind() == ExpressionValue::Floating ? FormatDecimal : defaultDisplayRadix();
}

void VariableViewItem::updateValueText()
{
    if (text(NameColumn).isEmpty())
        return;
    setText(ValueColumn, formatValue(value, itemRadix()));
}

void VariableViewItem::markChanged()
{
    for (VariableViewItem *row = this; row; row = row->parentVariable()) {
        row->state = Changed;
        row->setColumnFill(ValueColumn, row->text(ValueColumn).isEmpty() ? 0 : changedFill);
    }
}

void VariableViewItem::markUnchanged()
{
    state = Unchanged;
    setColumnFill(ValueColumn, 0);
}

void VariableViewItem::setRadix(int code)
{
    radix = code;
    if (state != NotEvaluated)
        updateValueText();
    for (int i = 0; i < childCount(); ++i)
        static_cast<VariableViewItem *>(child(i))->setRadix(code);
}

void VariableViewItem::setListNextField(const QString &field)
{
    listNextField = field;
    if (field.isEmpty()) {
        m_listSpecification.reset();
        return;
    }
    m_listSpecification = std::make_unique<XMLElement>("List");
    m_listSpecification->setAttribute("Head", "*($(T)*)HEAD");
    m_listSpecification->setAttribute("Data", "*($(T))CURRENT");
    m_listSpecification->setAttribute("Next", ("(*($(T))CURRENT)." + field).toUtf8().constData());
}

void VariableViewItem::setValueEditable(bool editable)
{
    m_valueEditable = editable;
}

void VariableViewItem::setNameEditable(bool editable)
{
    m_nameEditable = editable;
}

QString VariableViewItem::previousValueText() const
{
    return previousValue.kind() == ExpressionValue::None ? QString() : formatValue(previousValue, itemRadix());
}

int VariableViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    // The entry row stays last in either direction; numbered elements sort as numbers.
    const QString mine = text(NameColumn);
    const QString theirs = other->text(NameColumn);
    if (mine.isEmpty() != theirs.isEmpty())
        return (mine.isEmpty() ? 1 : -1) * (ascending ? 1 : -1);
    qulonglong a = 0;
    qulonglong b = 0;
    if (isUnsignedNumber(mine, a) && isUnsignedNumber(theirs, b))
        return a < b ? -1 : a > b ? 1 : 0;
    Q_UNUSED(column);
    return KestListViewItem::compare(other, NameColumn, ascending);
}

VariableViewItem *VariableViewItem::findChildRow(const QString &expressionText)
{
    if (!m_indexValid || m_childIndex.size() != childCount()) {
        m_childIndex.clear();
        for (int i = 0; i < childCount(); ++i) {
            auto *row = static_cast<VariableViewItem *>(child(i));
            m_childIndex.insert(row->expression, row);
        }
        m_indexValid = true;
    }
    return m_childIndex.value(expressionText);
}

void VariableViewItem::indexChild(VariableViewItem *child)
{
    if (m_indexValid && !m_childIndex.contains(child->expression))
        m_childIndex.insert(child->expression, child);
    else
        m_indexValid = false;
}

// ---- The view

VariableView::VariableView(QWidget *parent, bool isWatch, ShellContext shellContext)
    : KestListView(parent), watchView(isWatch), shell(std::move(shellContext))
{
    setColumnCount(5);
    setHeaderLabels({QStringLiteral("Expression"), QStringLiteral("Value"), QStringLiteral("Address"),
                     QStringLiteral("Size"), QStringLiteral("Type")});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    setSorting(-1);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &VariableView::changeSortColumn);
    setItemMargin(1);
    setRootIsDecorated(true);
    setViewFlags(RowSeparators | ColumnSeparators);
    setUniformRowHeights(false);
    // Editing starts only from a click on an editable cell (clickedItem), never by the view.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The kit paints a cell's fill (the changed-value mark) only in whole-row painting.
    setAllColumnsShowFocus(true);
    // The list's own tips for cut-off cell texts stay off: the value tip (viewportEvent)
    // answers every tip event of the rows.

    const QFont enlarged = listItemFont(this, 0, false, false, true);
    unit = QFontMetrics(enlarged).horizontalAdvance(QLatin1Char(' ')) + 1;

    createActions();

    connect(this, &QTreeWidget::itemExpanded, this, &VariableView::itemExpanded);
    connect(this, &QTreeWidget::itemClicked, this, &VariableView::clickedItem);
    connect(this, &VariableView::itemRenamed, this, &VariableView::renamedItem);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { updateActions(static_cast<VariableViewItem *>(item)); });
    if (auto *mode = dynamic_cast<EnvironmentPropertyValue *>(
            shell.setting(QStringLiteral("Environment/Debugger/Default Variable Display Mode"))))
        connect(mode, &EnvironmentPropertyValue::changed, this, &VariableView::displayModeChanged);
    initialiseColumnWidths();
    updateActions(nullptr);
}

VariableView::~VariableView() = default;

void VariableView::changeSortColumn(int column)
{
    if (isSortingSuspended())
        return;
    if (sortingColumn() < 0)
        setSorting(column, true);
    else
        setSorting(header()->sortIndicatorSection(), header()->sortIndicatorOrder() == Qt::AscendingOrder);
}

SymbolicDebuggerInterface *VariableView::currentDebugger() const
{
    return dockHostOf(this)->currentDebugger();
}

Frame *VariableView::currentFrame() const
{
    DockHost *host = dockHostOf(this);
    SymbolicDebuggerInterface *debugger = host->currentDebugger();
    return debugger ? debugger->frame(host->selectedFrameIndex()) : nullptr;
}

EvaluationContext VariableView::rowContext(const VariableViewItem *row) const
{
    EvaluationContext rowContext;
    rowContext.frame = currentFrame();
    if (row) {
        rowContext.file = row->contextFile;
        rowContext.line = row->contextLine;
    }
    return rowContext;
}

int VariableView::defaultRadix() const
{
    return defaultDisplayRadix();
}

QList<VariableViewItem *> VariableView::topRows() const
{
    QList<VariableViewItem *> rows;
    rows.reserve(topLevelItemCount());
    for (int i = 0; i < topLevelItemCount(); ++i)
        rows.append(static_cast<VariableViewItem *>(topLevelItem(i)));
    return rows;
}

VariableViewItem *VariableView::findItem(const QString &expression)
{
    if (!topIndexValid || topIndex.size() != topLevelItemCount()) {
        topIndex.clear();
        for (VariableViewItem *row : topRows())
            if (!topIndex.contains(row->expression))
                topIndex.insert(row->expression, row);
        topIndexValid = true;
    }
    return topIndex.value(expression);
}

void VariableView::deleteRow(VariableViewItem *row)
{
    if (!row)
        return;
    if (VariableViewItem *parent = row->parentVariable())
        parent->forgetChildIndex();
    else
        topIndexValid = false;
    if (spareTopItem == row)
        spareTopItem = nullptr;
    if (currentParent == row)
        currentParent = row->parentVariable();
    // A parent being deleted takes the current parent with it.
    for (VariableViewItem *p = currentParent; p; p = p->parentVariable())
        if (p == row) {
            currentParent = row->parentVariable();
            break;
        }
    if (editing.isValid() && itemFromIndex(editing) == row)
        editing = QPersistentModelIndex();
    delete row;
}

void VariableView::removeAllRows()
{
    spareTopItem = nullptr;
    currentParent = nullptr;
    editing = QPersistentModelIndex();
    topIndex.clear();
    topIndexValid = false;
    KestListView::clear();
}

void VariableView::clear()
{
    removeAllRows();
}

// ---- Evaluation

void VariableView::evaluateInto(const EvaluationContext &evaluation, const QString &name, const QString &expression)
{
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!debugger)
        throw ParserException("");
    pendingPointerAsked = pendingArrayAsked = false;
    debugger->evaluateToText(evaluation, name, expression, this);
}

VariableViewItem *VariableView::createOrUpdateItem(const QString &name, const QString &expression,
                                                   const ExpressionValue &newValue, const QString &type,
                                                   const QString &address, int byteSize)
{
    VariableViewItem *row = nullptr;
    if (currentParent && currentParent->expression == expression)
        row = currentParent;
    else if (currentParent)
        row = currentParent->findChildRow(expression);
    else
        row = findItem(expression);

    if (row && row->text(0) == name && row->typeName == type && row->text(2) == address && row->size == byteSize) {
        if (row->state == VariableViewItem::NotEvaluated) {
            // A restored or reset row: its value is new, not changed.
            row->value = newValue;
            row->updateValueText();
            row->setValueEditable(true);
            row->markUnchanged();
        } else if (newValue == row->value) {
            if (!keepMarks)
                row->markUnchanged();
            else if (row->state == VariableViewItem::Stale)
                row->state = row->columnFill(1) ? VariableViewItem::Changed : VariableViewItem::Unchanged;
        } else {
            row->previousValue = row->value;
            row->value = newValue;
            row->updateValueText();
            row->markChanged();
        }
    } else if (row) {
        const bool typeChanged = row->typeName != type;
        row->setText(0, name);
        row->previousValue = row->value;
        row->value = newValue;
        row->typeName = type;
        row->setText(4, type);
        row->setText(2, address);
        row->size = byteSize;
        row->setText(3, QString::number(byteSize));
        row->setValueEditable(true);
        row->updateValueText();
        row->markChanged();
        if (typeChanged) {
            while (row->childCount() > 0)
                deleteRow(static_cast<VariableViewItem *>(row->child(row->childCount() - 1)));
        }
    } else {
        int radixCode = newTopItemRadix;
        if (currentParent) {
            radixCode = currentParent->radix;
            // Appending: placing after a given row would look it up, quadratic over a large array.
            row = new VariableViewItem(currentParent);
        } else if (spareTopItem) {
            row = spareTopItem;
            spareTopItem = nullptr;
            radixCode = row->radix == -1 ? newTopItemRadix : row->radix;
            row->reset();
            topIndexValid = false;
        } else {
            // The entry row into which the user types stays the last one.
            int at = topLevelItemCount();
            if (at > 0 && topLevelItem(at - 1)->text(0).isEmpty())
                --at;
            row = new VariableViewItem(this, at > 0 ? topLevelItem(at - 1) : nullptr);
        }
        row->initialise(context.file, context.line, name, expression, newValue, type, radixCode, address, byteSize);
        row->updateValueText();
        row->setValueEditable(true);
        if (VariableViewItem *parent = row->parentVariable())
            parent->indexChild(row);
        else if (topIndexValid && !topIndex.contains(expression))
            topIndex.insert(expression, row);
        else
            topIndexValid = false;
    }

    if (pendingPointerAsked) {
        row->pointerAsked = true;
        row->displayMode = pendingString ? VariableListBuilder::AsString : VariableListBuilder::Plain;
    }
    if (pendingArrayAsked) {
        row->displayMode = VariableListBuilder::Plain;
        row->elementCount = pendingCount;
        row->arrayAsked = true;
    }
    pendingPointerAsked = pendingArrayAsked = pendingString = false;
    return row;
}

void VariableView::markAllStale()
{
    currentParent = nullptr;
    pendingPointerAsked = pendingArrayAsked = false;
    for (int i = 0; i < topLevelItemCount(); ++i)
        markTreeStale(topLevelItem(i));
}

void VariableView::sweepStale()
{
    QList<VariableViewItem *> stale;
    for (int i = 0; i < topLevelItemCount(); ++i)
        collectStale(topLevelItem(i), stale);
    // Children come before their parents in the list; a parent's deletion takes them anyway,
    // so only rows whose ancestors stay are deleted one by one.
    QSet<VariableViewItem *> going(stale.begin(), stale.end());
    for (VariableViewItem *row : stale) {
        bool ancestorGoes = false;
        for (VariableViewItem *p = row->parentVariable(); p; p = p->parentVariable())
            if (going.contains(p)) {
                ancestorGoes = true;
                break;
            }
        if (!ancestorGoes)
            deleteRow(row);
    }
    currentParent = nullptr;
    updateActions(currentRow());
}

bool VariableView::beginStopComparison()
{
    keepMarks = !targetRan;
    targetRan = false;
    return !keepMarks;
}

void VariableView::beginUpdate()
{
    suspendSorting();
}

void VariableView::endUpdate()
{
    resumeSorting();
    updateActions(currentRow());
}

void VariableView::ensurePlaceholderRow()
{
    VariableViewItem *entry = nullptr;
    for (VariableViewItem *row : topRows())
        if (row->text(0).isEmpty()) {
            entry = row;
            break;
        }
    if (!entry) {
        QTreeWidgetItem *last = topLevelItemCount() ? topLevelItem(topLevelItemCount() - 1) : nullptr;
        entry = new VariableViewItem(this, last);
        topIndexValid = false;
    }
    entry->setNameEditable(true);
}

void VariableView::setDisplayMode(VariableViewItem *row, int mode, int count, const QString &nextField)
{
    if (!row)
        return;
    markTreeStale(row);
    if (row->pointerAsked)
        row->displayMode = mode;
    if (count != 0) {
        row->elementCount = std::min(count, maximumElements);
        row->displayMode = VariableListBuilder::Elements;
    }
    row->setListNextField(nextField);
    currentParent = row;
    try {
        evaluateInto(rowContext(row), row->text(0), row->expression);
    } catch (const ParserException &) {
        // The row stays as it was; the sweep below takes only what the evaluation left stale.
        row->state = VariableViewItem::Unchanged;
        for (int i = 0; i < row->childCount(); ++i)
            markTreeStale(row->child(i));
        sweepStale();
        return;
    }
    sweepStale();
    currentParent = nullptr;
    row->setExpanded(true);
}

bool VariableView::askElementCount(int &count)
{
    bool ok = false;
    const int n = QInputDialog::getInt(this, QStringLiteral("Array display"), QStringLiteral("Number of elements"),
                                       std::min(count, maximumElements), 1, maximumElements, 1, &ok);
    if (ok)
        count = n;
    return ok;
}

void VariableView::itemExpanded(QTreeWidgetItem *item)
{
    auto *row = static_cast<VariableViewItem *>(item);
    if (row->childCount() > 0 || (!row->pointerAsked && row->elementCount == 0))
        return;
    int n = row->elementCount;
    const PropertyValue *prompt = shell.setting(QStringLiteral("Environment/Debugger/Array Elements Prompt Size"));
    int promptSize = prompt ? prompt->toInt() : 0;
    if (promptSize <= 0)
        promptSize = 256;
    if (n > promptSize || n > maximumElements) {
        if (!askElementCount(n)) {
            // Nothing to show: the row closes again, so the next expansion asks again.
            QSignalBlocker blocker(this);
            row->setExpanded(false);
            return;
        }
    }
    setDisplayMode(row, row->displayMode == 0 ? VariableListBuilder::PointedTo : row->displayMode, n, QString());
}

// ---- Builder

void VariableView::setContext(const EvaluationContext &evaluation)
{
    context = evaluation;
}

int VariableView::pointerDisplayMode(const QString &expression, const QString &pointedType, const ExpressionValue &,
                                     int *count)
{
    VariableViewItem *row = nullptr;
    if (currentParent && currentParent->expression == expression)
        row = currentParent;
    else
        row = currentParent ? currentParent->findChildRow(expression) : findItem(expression);
    // A known row (a restored one too) keeps the display the user chose.
    if (row) {
        row->pointerAsked = true;
        if (count)
            *count = row->elementCount;
        return row->displayMode;
    }
    pendingPointerAsked = true;
    pendingString = (pointedType == QLatin1String("char") || pointedType == QLatin1String("const char"))
        && shell.settingOn(QStringLiteral("Environment/Debugger/Display Char Ptr As String"), true);
    return pendingString ? VariableListBuilder::AsString : VariableListBuilder::Plain;
}

int VariableView::arrayDisplayMode(const QString &expression, const QString &, int *count)
{
    VariableViewItem *row = nullptr;
    if (currentParent && currentParent->expression == expression)
        row = currentParent;
    else
        row = currentParent ? currentParent->findChildRow(expression) : findItem(expression);
    if (row) {
        row->arrayAsked = true;
        if (count) {
            if (row->elementCount == 0)
                row->elementCount = *count;
            *count = row->elementCount;
            pendingCount = *count;
        }
        return row->displayMode;
    }
    pendingArrayAsked = true;
    pendingCount = count ? *count : 0;
    return VariableListBuilder::Plain;
}

void VariableView::addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                           const QString &typeName, const QString &addressText)
{
    VariableViewItem *row = createOrUpdateItem(name, expression, value, typeName, addressText, value.size());
    if (row->pointerAsked) {
        row->setChildIndicatorPolicy(row->displayMode == VariableListBuilder::AsString
                                         ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                         : QTreeWidgetItem::ShowIndicator);
        if (row->displayMode == VariableListBuilder::AsString)
            row->setValueEditable(false);
    }
    if (row->arrayAsked)
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

VariableViewItem *VariableView::beginChildren(const QString &name, const QString &expression,
                                              const ExpressionValue &value, const QString &typeName,
                                              const QString &addressText, int size)
{
    VariableViewItem *previous = currentParent;
    currentParent = createOrUpdateItem(name, expression, value, typeName, addressText, size);
    return previous;
}

void VariableView::setCurrentParent(VariableViewItem *parent)
{
    currentParent = parent;
}

VariableViewItem *VariableView::beginArrayChildren(const QString &name, const QString &expression,
                                                   const ExpressionValue &value, const QString &typeName,
                                                   const QString &addressText, int size)
{
    VariableViewItem *previous = currentParent;
    VariableViewItem *row = createOrUpdateItem(name, expression, value, typeName, addressText, size);
    row->setValueEditable(false);
    if (size == 0)
        for (int i = 0; i < row->childCount(); ++i)
            markTreeStale(row->child(i));
    currentParent = row;
    return previous;
}

void VariableView::endArrayChildren(VariableViewItem *previous)
{
    if (currentParent && currentParent->size == 0) {
        QList<VariableViewItem *> stale;
        for (int i = 0; i < currentParent->childCount(); ++i)
            collectStale(currentParent->child(i), stale);
        for (VariableViewItem *row : stale)
            if (row->parentVariable() == currentParent)
                deleteRow(row);
        currentParent->sortChildren(0, Qt::AscendingOrder);
        currentParent->forgetChildIndex();
    }
    currentParent = previous;
}

XMLElement *VariableView::listSpecification(const QString &expression)
{
    VariableViewItem *row = currentParent ? (currentParent->expression == expression
                                                 ? currentParent
                                                 : currentParent->findChildRow(expression))
                                          : findItem(expression);
    return row ? row->listSpecification() : nullptr;
}

// ---- Editing in place

void VariableView::editCell(VariableViewItem *row, int column)
{
    if (!row || (column == 0 && !row->isNameEditable()) || (column == 1 && !row->isValueEditable())
        || (column != 0 && column != 1))
        return;
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    editing = QPersistentModelIndex(indexFromItem(row, column));
    editingColumn = column;
    setCurrentItem(row, column);
    QTreeWidget::editItem(row, column);
}

void VariableView::editCurrentExpression()
{
    editCell(currentRow(), VariableViewItem::NameColumn);
}

void VariableView::editCurrentValue()
{
    editCell(currentRow(), VariableViewItem::ValueColumn);
}

QString VariableView::rowsText() const
{
    QStringList rows;
    std::function<void(QTreeWidgetItem *)> visit = [&](QTreeWidgetItem *item) {
        auto *row = static_cast<VariableViewItem *>(item);
        if (row->text(VariableViewItem::NameColumn).isEmpty())
            return;
        rows << QStringLiteral("%1=%2 [%3]").arg(row->expression, row->text(VariableViewItem::ValueColumn)).arg(row->state);
        if (row->isExpanded())
            for (int i = 0; i < row->childCount(); ++i)
                visit(row->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        visit(topLevelItem(i));
    return rows.join(QStringLiteral(", "));
}

void VariableView::commitData(QWidget *editor)
{
    // The typed text goes to the owner of the row, which decides what the cell shows.
    auto *line = qobject_cast<QLineEdit *>(editor);
    QTreeWidgetItem *item = editing.isValid() ? itemFromIndex(editing) : nullptr;
    const int column = editingColumn;
    editing = QPersistentModelIndex();
    editingColumn = -1;
    if (!line || !item)
        return;
    // Editing starts only from editCell (no edit triggers), so the row may stay editable. The
    // owner may delete or reuse the row: it hears of the text once the editor has closed.
    const QPersistentModelIndex edited(indexFromItem(item, column));
    const QString text = line->text();
    QTimer::singleShot(0, this, [this, edited, column, text] {
        if (QTreeWidgetItem *row = edited.isValid() ? itemFromIndex(edited) : nullptr)
            emit itemRenamed(row, column, text);
    });
}

void VariableView::clickedItem(QTreeWidgetItem *item, int column)
{
    emit itemClickedAt(item, QCursor::pos(), column);
    if (item && (column == 0 || column == 1))
        editCell(static_cast<VariableViewItem *>(item), column);
}

// ---- Display mode

void VariableView::displayModeChanged()
{
    for (VariableViewItem *row : topRows())
        if (row->radix == -1)
            row->setRadix(-1);
}

// ---- Column widths

void VariableView::initialiseColumnWidths()
{
    const int a = shell.settingOn(QLatin1String(showAddressSetting), false) ? 10 * unit : 0;
    const int s = shell.settingOn(QLatin1String(showSizeSetting), false) ? 7 * unit : 0;
    const int t = shell.settingOn(QLatin1String(showTypeSetting), false) ? columnWidthOf(4, 15) : 0;
    updateColumnWidths(a, s, t);
}

int VariableView::columnWidthOf(int column, int units) const
{
    const int width = units * unit;
    if (column != 4)
        return width;
    // The type column shows the common C types whole ("unsigned int", "unsigned long *"), which a
    // count of spaces of a proportional font cuts short.
    const QFontMetrics metrics(listItemFont(this, 0, false, false, true));
    return std::max(width, metrics.horizontalAdvance(QStringLiteral("unsigned long int *")) + 2 * unit);
}

void VariableView::updateColumnWidths(int a, int s, int t)
{
    // The columns share the viewport's width exactly: a pixel more made the list scroll sideways.
    const int free = viewport()->width() - a - s - t;
    const int value = std::max(12 * unit, free / 2);
    const int expression = std::max(10 * unit, free - value);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    setColumnWidth(0, expression);
    setColumnWidth(1, value);
    setColumnWidth(2, a);
    setColumnWidth(3, s);
    setColumnWidth(4, t);
    header()->setSectionResizeMode(4, t > 0 ? QHeaderView::Interactive : QHeaderView::Fixed);
    setColumnHidden(2, a == 0);
    setColumnHidden(3, s == 0);
    setColumnHidden(4, t == 0);
}

void VariableView::updateColumnWidths()
{
    updateColumnWidths(isColumnHidden(2) ? 0 : columnWidth(2), isColumnHidden(3) ? 0 : columnWidth(3),
                       isColumnHidden(4) ? 0 : columnWidth(4));
}

void VariableView::updateColumn(int column, int units, const char *setting)
{
    const int width = shell.settingOn(QLatin1String(setting), false) ? columnWidthOf(column, units) : 0;
    setColumnHidden(column, width == 0);
    setColumnWidth(column, width);
    updateColumnWidths();
}

void VariableView::updateAddressColumn()
{
    updateColumn(2, 10, showAddressSetting);
}

void VariableView::updateSizeColumn()
{
    updateColumn(3, 7, showSizeSetting);
}

void VariableView::updateTypeColumn()
{
    updateColumn(4, 15, showTypeSetting);
}

void VariableView::resizeEvent(QResizeEvent *event)
{
    KestListView::resizeEvent(event);
    updateColumnWidths();
}
