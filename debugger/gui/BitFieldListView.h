// A two-column list of registers and their bit fields: every row keeps its value and marks
// values that changed since the last update, a register's value is edited as text, a plain bit
// field as a number and an enumerated one by choosing a name. Writing a field puts it into its
// register and writes the register. The list never talks to the debugger: the registers
// window's rows supply reading and writing.
#pragma once

#include "kit/AdornedListViewItem.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QPersistentModelIndex>
#include <QStringList>

#include <cstdint>
#include <vector>

class BitFieldListViewItem;
struct RegisterDescription;

// The value part every row kind shares.
class BitFieldListViewItemBase {
public:
    enum Access { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2, ReadSensitive = 3 };
    // The fill of a value that changed.
    static constexpr int changedFill = 3856;

    BitFieldListViewItemBase(unsigned start, int size, int access) : start(start), size(size), access(access) {}
    virtual ~BitFieldListViewItemBase() = default;

    // Stores the value, marks whether it (or whether it is set at all) changed since the last
    // one and shows it.
    virtual void setValue(std::uint64_t value);
    virtual void writeValue(std::uint64_t value) = 0;
    virtual QString name() const = 0;

    // The row itself, and the text of its value column.
    virtual KestListViewItem *listItem() = 0;
    virtual QString valueColumnText() const = 0;
    // The register row this field belongs to; the row itself for a register.
    virtual BitFieldListViewItem *registerRow() = 0;

    // What the value column shows: the value, or that the register holds none since reset.
    QString shownText() const { return notReset ? notResetText() : valueColumnText(); }
    static QString notResetText() { return QStringLiteral("not reset"); }

    QString addressText() const { return QString::number(start, 16); }
    QString offsetText() const { return QString::number(start); }
    QString sizeText() const { return QString::number(size); }
    QString accessText() const;
    bool isChanged() const { return changed; }

    static const QPixmap &changedPixmap();
    static const QPixmap &unchangedPixmap();

    unsigned start;
    int size;
    int start2 = 0;
    int size2 = 0;
    std::uint64_t value = 0;
    bool hasValue = false;
    int access;
    QString description;
    bool isCpuRegister = false;
    bool isFloat = false;
    // The target says nothing wrote the register since its reset and it has no reset value:
    // the value read is only the fill of the target's memory.
    bool notReset = false;

private:
    bool changed = false;
    bool shownNotReset = false;
    int markedInRun = -1;
};

// The register value with bits start .. start+size-1 replaced by the field's value; a field of
// 32 bits or more is the whole value.
std::uint64_t insertBitField(std::uint64_t registerValue, int start, int size, std::uint64_t fieldValue,
                             int start2 = 0, int size2 = 0);
// The field's bits of a register value (the second part above the first).
std::uint64_t extractBitField(std::uint64_t registerValue, int start, int size, int start2 = 0, int size2 = 0);

class BitFieldListViewItem : public KestListViewItem, public BitFieldListViewItemBase {
public:
    BitFieldListViewItem(QTreeWidgetItem *parent, unsigned address, int size, const QString &name, int access);

    virtual void writeToTarget(unsigned address, int size, std::uint64_t value) = 0;
    virtual bool readFromTarget(std::uint64_t &value) = 0;
    // Asked after each read: whether the target holds no value of the program's there.
    virtual bool neverWrittenOnTarget() { return false; }
    virtual QString valueText() const;
    virtual std::uint64_t parseValue(const QString &text) const;

    // Unless read-only: written, then a write-only or read-sensitive row takes the written
    // value and every other row is read again.
    void writeValue(std::uint64_t value) override;
    QString name() const override { return text(0); }
    KestListViewItem *listItem() override { return this; }
    QString valueColumnText() const override { return valueText(); }
    BitFieldListViewItem *registerRow() override { return this; }

    // A write-only or read-sensitive register is read only when forced; a failed read keeps
    // the old value.
    void read(bool force);
    void updateBitFields();

    QPixmap decorationPixmap(int column, int index) const override;
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
};

class BitFieldListItem : public KestListViewItem, public BitFieldListViewItemBase {
public:
    BitFieldListItem(QTreeWidgetItem *parent, int start, int size, const QString &name, int access);

    virtual QString valueText() const;
    void writeValue(std::uint64_t value) override;
    QString name() const override { return text(0); }
    KestListViewItem *listItem() override { return this; }
    QString valueColumnText() const override { return valueText(); }
    BitFieldListViewItem *registerRow() override;
};

class BitFieldControllerListItem : public AdornedListViewItem, public BitFieldListViewItemBase {
    Q_OBJECT
public:
    BitFieldControllerListItem(QTreeWidgetItem *parent, int start, int size, const QString &name, int access,
                               const QStringList &names, const std::vector<std::uint32_t> &values);

    void writeValue(std::uint64_t value) override;
    QString name() const override { return text(0); }
    KestListViewItem *listItem() override { return this; }
    QString valueColumnText() const override { return QString::number(value); }
    BitFieldListViewItem *registerRow() override;

    const QStringList &names() const { return enumerationNames; }
    // The enumeration entry of the value; empty when none matches.
    QString valueName() const;

    void addAdornments() override;
    QPixmap decorationPixmap(int column, int index) const override;

protected slots:
    void setValue() override;
    void editProperty() override;

private:
    using BitFieldListViewItemBase::setValue;
    QStringList enumerationNames;
    std::vector<std::uint32_t> enumerationValues;
};

class BitFieldListView : public KestListView {
    Q_OBJECT
public:
    explicit BitFieldListView(QWidget *parent = nullptr, const QString &name = QString());

    // The register row with its field rows under the parent.
    BitFieldListViewItem *addRegister(QTreeWidgetItem *parent, const RegisterDescription &description);
    // Widens the name column (never narrows it) to show the row's name and its children's.
    void fitNameColumn(QTreeWidgetItem *row);

    // The target ran: the next value of each row is compared afresh, and its mark then lasts
    // until the target runs again (a stop reads the registers more than once).
    void noteTargetRan() { ++runs; }
    int runCount() const { return runs; }

    // Opens the value cell of the row for typing.
    void editValue(QTreeWidgetItem *item);
    // The tip of the row at a point of the viewport; empty when none.
    QString tipText(QTreeWidgetItem *item) const;

signals:
    void itemRenamed(QTreeWidgetItem *item, int column, const QString &text);

public slots:
    void onItemRenamed(QTreeWidgetItem *item, int column, const QString &text);
    void itemPressed(QTreeWidgetItem *item, int column);

protected:
    virtual BitFieldListViewItem *createRegisterItem(QTreeWidgetItem *parent, unsigned address, int size,
                                                     const QString &name, int access) = 0;
    virtual BitFieldControllerListItem *createControllerItem(QTreeWidgetItem *parent, int start, int size,
                                                             const QString &name, int access, const QStringList &names,
                                                             const std::vector<std::uint32_t> &values);
    virtual BitFieldListItem *createBitFieldItem(QTreeWidgetItem *parent, int start, int size, const QString &name,
                                                 int access);
    // The text typed into a row: a register parses it itself, a field as an integer literal.
    virtual void applyEditedText(BitFieldListViewItemBase *row, const QString &text);

    bool viewportEvent(QEvent *event) override;
    void commitData(QWidget *editor) override;

private:
    QPersistentModelIndex editing;
    int runs = 0;
};

// A row of the list as its value part, or null.
BitFieldListViewItemBase *bitFieldRow(QTreeWidgetItem *item);
