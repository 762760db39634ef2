#include "debugger/gui/BitFieldListView.h"

#include "core/ExpressionValue.h"
#include "core/IntegerText.h"
#include "debugger/DisplayFormat.h"
#include "debugger/RegisterDescription.h"
#include "kit/KestLinearGradient.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

namespace {

QPixmap dotPixmap(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(2.5, 2.5, 7, 7));
    return pixmap;
}

QPixmap badgePixmap(const QTreeWidgetItem *item, const QString &text)
{
    QTreeWidget *view = item->treeWidget();
    QFont font = view ? view->font() : QFont();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    const bool active = view && view->isActiveWindow();
    const bool hovered = view && static_cast<const KestListViewItem *>(item)->isHovered();
    return KestLinearGradient::textPixmap(listItemGradient(active, item->isSelected(), hovered), text, font, 5, 0);
}

std::uint64_t maskOf(int bits)
{
    return bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
}

void initialiseRow(KestListViewItem *row, const QString &name, int access)
{
    row->setText(0, name);
    Qt::ItemFlags flags = row->flags() & ~Qt::ItemIsEditable;
    row->setFlags(flags);
    row->setEnlarged(true);
    row->setPixmap(0, BitFieldListViewItemBase::unchangedPixmap());
    (void)access;
}

} // namespace

// --- values -------------------------------------------------------------------------------------

std::uint64_t insertBitField(std::uint64_t registerValue, int start, int size, std::uint64_t fieldValue, int start2,
                             int size2)
{
    if (size >= 32)
        return fieldValue;
    const std::uint64_t mask = maskOf(size);
    std::uint64_t result = (registerValue & ~(mask << start)) | ((fieldValue & mask) << start);
    if (size2 != 0) {
        const std::uint64_t mask2 = maskOf(size2);
        result = (result & ~(mask2 << start2)) | (((fieldValue >> size) & mask2) << start2);
    }
    return result;
}

std::uint64_t extractBitField(std::uint64_t registerValue, int start, int size, int start2, int size2)
{
    if (size >= 32)
        return registerValue & 0xFFFFFFFFu;
    std::uint64_t value = (registerValue >> start) & maskOf(size);
    if (size2 != 0)
        value |= ((registerValue >> start2) & maskOf(size2)) << size;
    return value;
}

const QPixmap &BitFieldListViewItemBase::changedPixmap()
{
    static const QPixmap pixmap = dotPixmap(QColor(220, 40, 40));
    return pixmap;
}

const QPixmap &BitFieldListViewItemBase::unchangedPixmap()
{
    static const QPixmap pixmap = dotPixmap(QColor(190, 190, 190));
    return pixmap;
}

void BitFieldListViewItemBase::setValue(std::uint64_t newValue)
{
    KestListViewItem *row = listItem();
    auto *view = dynamic_cast<BitFieldListView *>(row->treeWidget());
    const int run = view ? view->runCount() : 0;
    if (hasValue && (newValue != value || notReset != shownNotReset))
        changed = true;
    else if (run != markedInRun)
        changed = false;
    markedInRun = run;
    row->setPixmap(0, changed ? changedPixmap() : unchangedPixmap());
    row->setColumnFill(1, changed ? changedFill : 0);
    value = newValue;
    hasValue = true;
    shownNotReset = notReset;
    row->setText(1, shownText());
}

QString BitFieldListViewItemBase::accessText() const
{
    switch (access) {
    case ReadWrite:
        return QStringLiteral("Read/Write");
    case ReadOnly:
        return QStringLiteral("ReadOnly");
    case WriteOnly:
        return QStringLiteral("WriteOnly");
    case ReadSensitive:
        return QStringLiteral("None");
    default:
        return {};
    }
}

BitFieldListViewItemBase *bitFieldRow(QTreeWidgetItem *item)
{
    return dynamic_cast<BitFieldListViewItemBase *>(item);
}

// --- register rows ------------------------------------------------------------------------------

BitFieldListViewItem::BitFieldListViewItem(QTreeWidgetItem *parent, unsigned address, int size, const QString &name,
                                           int access)
    : KestListViewItem(parent), BitFieldListViewItemBase(address, size, access)
{
    initialiseRow(this, name, access);
}

QString BitFieldListViewItem::valueText() const
{
    return QString::asprintf("0x%08X", unsigned(value & 0xFFFFFFFFu));
}

std::uint64_t BitFieldListViewItem::parseValue(const QString &text) const
{
    return std::uint64_t(parseIntegerLiteral(text.trimmed().toStdString()));
}

void BitFieldListViewItem::writeValue(std::uint64_t newValue)
{
    if (access == ReadOnly)
        return;
    writeToTarget(start, size, newValue);
    if (access == WriteOnly || access == ReadSensitive) {
        notReset = false;
        setValue(newValue);
        updateBitFields();
    } else {
        read(false);
    }
}

void BitFieldListViewItem::read(bool force)
{
    if (!force && (access == WriteOnly || access == ReadSensitive))
        return;
    std::uint64_t read = 0;
    if (!readFromTarget(read))
        return;
    notReset = neverWrittenOnTarget();
    setValue(read);
    updateBitFields();
}

void BitFieldListViewItem::updateBitFields()
{
    for (int i = 0; i < childCount(); ++i) {
        BitFieldListViewItemBase *field = bitFieldRow(child(i));
        if (!field)
            continue;
        field->notReset = notReset;
        field->setValue(extractBitField(value, int(field->start), field->size, field->start2, field->size2));
    }
}

QPixmap BitFieldListViewItem::decorationPixmap(int column, int index) const
{
    if (column != 0 || index != 0)
        return {};
    switch (access) {
    case ReadOnly:
        return badgePixmap(this, QStringLiteral("Read-Only"));
    case WriteOnly:
        return badgePixmap(this, QStringLiteral("Write-Only"));
    case ReadSensitive:
        return badgePixmap(this, QStringLiteral("Read-Sensitive"));
    default:
        return {};
    }
}

int BitFieldListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *row = dynamic_cast<const BitFieldListViewItem *>(other);
    if (row && row->parent() == parent())
        return start < row->start ? -1 : start > row->start ? 1 : 0;
    return KestListViewItem::compare(other, column, ascending);
}

// --- plain fields -------------------------------------------------------------------------------

BitFieldListItem::BitFieldListItem(QTreeWidgetItem *parent, int start, int size, const QString &name, int access)
    : KestListViewItem(parent), BitFieldListViewItemBase(unsigned(start), size, access)
{
    initialiseRow(this, name, access);
}

QString BitFieldListItem::valueText() const
{
    return QString::asprintf("0x%0*llX", (size + 3) / 4, static_cast<unsigned long long>(value));
}

BitFieldListViewItem *BitFieldListItem::registerRow()
{
    return dynamic_cast<BitFieldListViewItem *>(parent());
}

void BitFieldListItem::writeValue(std::uint64_t newValue)
{
    BitFieldListViewItem *reg = registerRow();
    if (!reg || access == ReadOnly)
        return;
    if (size < 32)
        newValue &= maskOf(size);
    // Split fields write only their first part.
    reg->writeValue(insertBitField(reg->value, int(start), size, newValue));
    setValue(size >= 32 ? newValue : newValue & 0xFFFFFFFFu);
}

// --- enumerated fields --------------------------------------------------------------------------

BitFieldControllerListItem::BitFieldControllerListItem(QTreeWidgetItem *parent, int start, int size,
                                                       const QString &name, int access, const QStringList &names,
                                                       const std::vector<std::uint32_t> &values)
    : AdornedListViewItem(parent), BitFieldListViewItemBase(unsigned(start), size, access), enumerationNames(names),
      enumerationValues(values)
{
    initialiseRow(this, name, access);
}

BitFieldListViewItem *BitFieldControllerListItem::registerRow()
{
    return dynamic_cast<BitFieldListViewItem *>(QTreeWidgetItem::parent());
}

void BitFieldControllerListItem::writeValue(std::uint64_t newValue)
{
    BitFieldListViewItem *reg = registerRow();
    if (!reg || access == ReadOnly)
        return;
    reg->writeValue(insertBitField(reg->value, int(start), size, newValue, start2, size2));
}

QString BitFieldControllerListItem::valueName() const
{
    if (!hasValue || notReset)
        return {};
    for (std::size_t i = 0; i < enumerationValues.size() && i < std::size_t(enumerationNames.size()); ++i)
        if (enumerationValues[i] == value)
            return enumerationNames[qsizetype(i)];
    return {};
}

void BitFieldControllerListItem::addAdornments()
{
    if (access != ReadOnly)
        addDropDownButton();
}

void BitFieldControllerListItem::editProperty()
{
    int current = -1;
    for (std::size_t i = 0; i < enumerationValues.size(); ++i)
        if (hasValue && !notReset && enumerationValues[i] == value)
            current = int(i);
    showChoiceList(enumerationNames, current);
}

void BitFieldControllerListItem::setValue()
{
    const int index = int(enumerationNames.indexOf(chosenValue()));
    if (index >= 0 && std::size_t(index) < enumerationValues.size())
        writeValue(enumerationValues[std::size_t(index)]);
}

QPixmap BitFieldControllerListItem::decorationPixmap(int column, int index) const
{
    if (column != 1 || index != 0)
        return {};
    const QString text = valueName();
    return text.isEmpty() ? QPixmap() : badgePixmap(this, text);
}

// --- the list -----------------------------------------------------------------------------------

BitFieldListView::BitFieldListView(QWidget *parent, const QString &name) : KestListView(parent, name)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    setSorting(-1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    connect(this, &BitFieldListView::itemRenamed, this, &BitFieldListView::onItemRenamed);
    connect(this, &QTreeWidget::itemPressed, this, &BitFieldListView::itemPressed);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { updateAdornments(current); });
}

BitFieldListViewItem *BitFieldListView::addRegister(QTreeWidgetItem *parent, const RegisterDescription &description)
{
    BitFieldListViewItem *reg =
        createRegisterItem(parent, description.address, description.size, description.name, description.access);
    reg->description = description.description;
    for (const BitFieldDescription &field : description.bitFields) {
        BitFieldListViewItemBase *row = nullptr;
        if (!field.enumerations.empty()) {
            QStringList names;
            std::vector<std::uint32_t> values;
            for (const EnumerationValue &entry : field.enumerations) {
                names << entry.name;
                values.push_back(entry.value);
            }
            row = createControllerItem(reg, field.start, field.size, field.name, description.access, names, values);
        } else if (field.size == 1) {
            row = createControllerItem(reg, field.start, field.size, field.name, description.access,
                                       {QStringLiteral("False"), QStringLiteral("True")}, {0, 1});
        } else {
            row = createBitFieldItem(reg, field.start, field.size, field.name, description.access);
        }
        row->description = field.description;
    }
    fitNameColumn(reg);
    return reg;
}

void BitFieldListView::fitNameColumn(QTreeWidgetItem *row)
{
    // The name column grows to show a register's whole name (and its fields', one level
    // deeper) at the first look; a column the user made wider stays so.
    int depth = 1;
    for (QTreeWidgetItem *up = row->parent(); up; up = up->parent())
        ++depth;
    const QFontMetrics metrics(font());
    int needed = indentation() * depth + metrics.horizontalAdvance(row->text(0));
    for (int i = 0; i < row->childCount(); ++i)
        needed = std::max(needed, indentation() * (depth + 1) + metrics.horizontalAdvance(row->child(i)->text(0)));
    // Room for the cell's margins and the item's own decoration.
    needed += 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + metrics.averageCharWidth() * 2;
    if (columnWidth(0) < needed)
        setColumnWidth(0, needed);
}

BitFieldControllerListItem *BitFieldListView::createControllerItem(QTreeWidgetItem *parent, int start, int size,
                                                                   const QString &name, int access,
                                                                   const QStringList &names,
                                                                   const std::vector<std::uint32_t> &values)
{
    return new BitFieldControllerListItem(parent, start, size, name, access, names, values);
}

BitFieldListItem *BitFieldListView::createBitFieldItem(QTreeWidgetItem *parent, int start, int size,
                                                       const QString &name, int access)
{
    return new BitFieldListItem(parent, start, size, name, access);
}

void BitFieldListView::editValue(QTreeWidgetItem *item)
{
    BitFieldListViewItemBase *row = bitFieldRow(item);
    if (!row || row->access == BitFieldListViewItemBase::ReadOnly)
        return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    editing = QPersistentModelIndex(indexFromItem(item, 1));
    setCurrentItem(item, 1);
    QTreeWidget::editItem(item, 1);
}

void BitFieldListView::commitData(QWidget *editor)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    const QPersistentModelIndex edited = editing;
    editing = QPersistentModelIndex();
    if (!line || !edited.isValid())
        return;
    // The row's value column is the row's to set: it hears of the text once the editor closed.
    const QString text = line->text();
    QTimer::singleShot(0, this, [this, edited, text] {
        if (QTreeWidgetItem *row = edited.isValid() ? itemFromIndex(edited) : nullptr) {
            row->setFlags(row->flags() & ~Qt::ItemIsEditable);
            emit itemRenamed(row, 1, text);
        }
    });
}

void BitFieldListView::onItemRenamed(QTreeWidgetItem *item, int, const QString &text)
{
    BitFieldListViewItemBase *row = bitFieldRow(item);
    if (!row)
        return;
    applyEditedText(row, text);
}

void BitFieldListView::applyEditedText(BitFieldListViewItemBase *row, const QString &text)
{
    if (row->access == BitFieldListViewItemBase::ReadOnly)
        return;
    // The editor opened on "not reset" and closed untouched: there is no value to write.
    if (row->notReset && text.trimmed() == BitFieldListViewItemBase::notResetText())
        return;
    if (auto *reg = dynamic_cast<BitFieldListViewItem *>(row))
        row->writeValue(reg->parseValue(text));
    else
        row->writeValue(std::uint64_t(parseIntegerLiteral(text.trimmed().toStdString())));
    if (row->hasValue)
        row->listItem()->setText(1, row->shownText());
}

void BitFieldListView::itemPressed(QTreeWidgetItem *item, int column)
{
    if (column == 1 && dynamic_cast<BitFieldListViewItem *>(item))
        editValue(item);
}

QString BitFieldListView::tipText(QTreeWidgetItem *item) const
{
    BitFieldListViewItemBase *row = bitFieldRow(item);
    if (!row || !anyExtendedTipFormatEnabled())
        return {};
    const QString title = row->name().toHtmlEscaped();
    QString subtitle;
    auto *reg = dynamic_cast<BitFieldListViewItem *>(item);
    if (reg && !reg->isCpuRegister) {
        subtitle = QStringLiteral("0x") + QString::number(reg->start, 16);
    } else if (!reg) {
        BitFieldListViewItem *owner = row->registerRow();
        subtitle = (owner ? owner->name().toHtmlEscaped() : QString()) + QStringLiteral("[") +
                   QString::number(int(row->start) + row->size - 1) + QStringLiteral(":") +
                   QString::number(row->start) + QStringLiteral("]");
    }
    QString values;
    if (row->hasValue && row->notReset) {
        values = BitFieldListViewItemBase::notResetText();
    } else if (row->hasValue) {
        ExpressionValue value = reg ? ExpressionValue::fromUnsigned(row->value, row->size)
                                    : ExpressionValue::fromUnsigned(row->value, 0, row->size);
        if (reg && row->isFloat)
            value.setKind(ExpressionValue::Floating);
        values = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">") +
                 formatValueInAllRadixes(value) + QStringLiteral("</table>");
    }
    QString descriptionRow;
    if (!row->description.isEmpty())
        descriptionRow = QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"left\"><p>") +
                         row->description.toHtmlEscaped() + QStringLiteral("</p></td></tr>");
    if (subtitle.isEmpty() && values.isEmpty() && descriptionRow.isEmpty())
        return {};
    QString tip = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">");
    if (!subtitle.isEmpty())
        tip += QStringLiteral("<tr><td width=\"50%\" align=\"left\"><b>&nbsp;<u>") + title +
               QStringLiteral("</u></b></td><td width=\"50%\" align=\"right\"><b>") + subtitle +
               QStringLiteral("</b>&nbsp;</td></tr>");
    else
        tip += QStringLiteral("<tr><td colspan=\"2\" width=\"100%\" align=\"center\"><b><u>") + title +
               QStringLiteral("</u></b></td></tr>");
    tip += QStringLiteral("<tr><td colspan=\"2\"></td></tr>");
    if (!values.isEmpty())
        tip += QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + values + QStringLiteral("</td></tr>");
    tip += descriptionRow + QStringLiteral("</table>");
    return tip;
}

bool BitFieldListView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QTreeWidgetItem *item = itemAt(help->pos());
        const QString text = tipText(item);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport(), visualItemRect(item));
        return true;
    }
    return KestListView::viewportEvent(event);
}
