#include "debugger/gui/RegistersWindowListView.h"

#include "core/ExpressionValue.h"
#include "core/IntegerText.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/VobjExpressionEvaluator.h"
#include "debugger/gui/RegistersWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestToolButton.h"

#include <QTreeWidgetItemIterator>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// The kind of location a register row reads: a CPU register by number, else memory.
int locationKind(bool isCpuRegister)
{
    return isCpuRegister ? MyMarker::RegisterSpace : 0;
}

} // namespace

QString Radix::format(std::uint64_t value, int size, int bitSize, bool isFloat) const
{
    ExpressionValue shown = ExpressionValue::fromUnsigned(value, size, bitSize);
    if (isFloat)
        shown.setKind(ExpressionValue::Floating);
    else if (m_radix == 10)
        shown.setKind(ExpressionValue::Signed);
    if (m_radix == 11)
        return shown.toString(10, true);
    return shown.toString(m_radix, false, m_radix == 1);
}

RegisterGroupListItem::RegisterGroupListItem(QTreeWidget *view, const QString &name) : TitleItemWithButtons(view)
{
    setText(0, name);
    if (KestToolButton *hide = columnButton(CloseButton))
        hide->setToolTip(QStringLiteral("Hide"));
}

// --- the list -----------------------------------------------------------------------------------

RegistersWindowListView::RegistersWindowListView(QWidget *parent) : BitFieldListView(parent)
{
    setViewFlags(2048);
}

SymbolicDebuggerInterface *RegistersWindowListView::debugger() const
{
    return dockHostOf(this)->currentDebugger();
}

QString RegistersWindowListView::rowsText() const
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(const_cast<RegistersWindowListView *>(this)); *it; ++it) {
        if (!bitFieldRow(*it))
            continue;
        rows << RegistersWindow::pathOf(*it) + QLatin1Char('=') + (*it)->text(1);
    }
    return rows.join(QStringLiteral("; "));
}

RegisterGroupListItem *RegistersWindowListView::findOrCreateGroupItem(const QString &name)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *group = dynamic_cast<RegisterGroupListItem *>(topLevelItem(i));
        if (!group)
            break;
        if (group->text(0) == name)
            return group;
    }
    return new RegisterGroupListItem(this, name);
}

void refreshGroup(QTreeWidgetItem *group)
{
    for (int i = 0; i < group->childCount(); ++i) {
        auto *reg = dynamic_cast<BitFieldListViewItem *>(group->child(i));
        if (reg && reg->access != BitFieldListViewItemBase::WriteOnly &&
            reg->access != BitFieldListViewItemBase::ReadSensitive)
            reg->read(false);
    }
}

void RegistersWindowListView::refreshAll()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        auto *group = dynamic_cast<RegisterGroupListItem *>(topLevelItem(i));
        if (!group)
            break;
        refreshGroup(group);
    }
}

BitFieldListViewItem *RegistersWindowListView::createRegisterItem(QTreeWidgetItem *parent, unsigned address, int size,
                                                                  const QString &name, int access)
{
    return new RegistersWindowListViewItem(this, parent, address, size, name, access);
}

BitFieldListItem *RegistersWindowListView::createBitFieldItem(QTreeWidgetItem *parent, int start, int size,
                                                              const QString &name, int access)
{
    return new RegistersWindowBitFieldListItem(parent, start, size, name, access);
}

// --- register rows ------------------------------------------------------------------------------

RegistersWindowListViewItem::RegistersWindowListViewItem(RegistersWindowListView *view, QTreeWidgetItem *parent,
                                                         unsigned address, int size, const QString &name, int access)
    : BitFieldListViewItem(parent, address, size, name, access), list(view)
{
    if (this->size == 0) {
        SymbolicDebuggerInterface *session = view->debugger();
        this->size = session ? session->wordSize() : 2;
    }
}

void RegistersWindowListViewItem::writeToTarget(unsigned address, int bytes, std::uint64_t newValue)
{
    if (SymbolicDebuggerInterface *session = list->debugger())
        session->writeValue(locationKind(isCpuRegister), address, 0, bytes, newValue, ~std::uint64_t(0));
}

bool RegistersWindowListViewItem::readFromTarget(std::uint64_t &read)
{
    SymbolicDebuggerInterface *session = list->debugger();
    return session && session->readValue(locationKind(isCpuRegister), start, 0, size, read);
}

bool RegistersWindowListViewItem::neverWrittenOnTarget()
{
    SymbolicDebuggerInterface *session = list->debugger();
    return session && !isCpuRegister && session->isNeverWritten(locationKind(isCpuRegister), start, 0, size);
}

QString RegistersWindowListViewItem::valueText() const
{
    return format(value, size, 0, isFloat);
}

std::uint64_t RegistersWindowListViewItem::parseValue(const QString &text) const
{
    if (m_radix == 10 && isFloat) {
        // As strtod reads it, the longest number at the start, but always with a decimal point:
        // the program's locale may use a comma.
        QByteArray bytes = text.trimmed().toLatin1();
        if (bytes.startsWith('+'))
            bytes.remove(0, 1);
        double number = 0;
        std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), number);
        if (size == 4) {
            const float single = float(number);
            std::uint32_t bits = 0;
            std::memcpy(&bits, &single, sizeof bits);
            return bits;
        }
        std::uint64_t bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        return bits;
    }
    return std::uint64_t(parseIntegerLiteral(text.trimmed().toStdString()));
}

void RegistersWindowListViewItem::setRadix(int radix)
{
    Radix::setRadix(radix);
    if (hasValue)
        setText(1, shownText());
}

// --- field rows ---------------------------------------------------------------------------------

RegistersWindowBitFieldListItem::RegistersWindowBitFieldListItem(QTreeWidgetItem *parent, int start, int size,
                                                                 const QString &name, int access)
    : BitFieldListItem(parent, start, size, name, access)
{
}

QString RegistersWindowBitFieldListItem::valueText() const
{
    if (size == 32)
        return format(value, 4, 0, false);
    return format(value, 0, size, false);
}

void RegistersWindowBitFieldListItem::setRadix(int radix)
{
    Radix::setRadix(radix);
    setText(1, shownText());
}
