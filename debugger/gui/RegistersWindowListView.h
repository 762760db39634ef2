// The registers window's list and rows: group rows with their hide and select buttons,
// register rows read from and written to the target through the current debugger, and bit-field
// rows, each register and field shown in a display radix of its own.
#pragma once

#include "debugger/gui/BitFieldListView.h"
#include "kit/SpecialListItems.h"

#include <cstdint>

class Frame;
class SymbolicDebuggerInterface;

// A display radix of its own: the format codes 1 character, 2 binary, 8 octal, 10 signed
// decimal, 11 unsigned decimal, 16 hexadecimal.
class Radix {
public:
    virtual ~Radix() = default;
    virtual void setRadix(int radix) { m_radix = radix; }
    int radix() const { return m_radix; }
    // The value as an unsigned value of the size (or bit size), floating when asked.
    QString format(std::uint64_t value, int size, int bitSize, bool isFloat) const;

protected:
    int m_radix = 16;
};

class RegisterGroupListItem : public TitleItemWithButtons {
public:
    RegisterGroupListItem(QTreeWidget *view, const QString &name);
};

class RegistersWindowListView : public BitFieldListView {
    Q_OBJECT
    // "CPU/PC=0x1100; Port1/P1DIR=not reset; ...": every register and field row with what its
    // value column shows, for a test that reads the window as the user sees it.
    Q_PROPERTY(QString rowsText READ rowsText)
public:
    explicit RegistersWindowListView(QWidget *parent = nullptr);

    QString rowsText() const;

    RegisterGroupListItem *findOrCreateGroupItem(const QString &name);
    void refreshAll();

    // What the rows read and write through: the current debugger and the selected frame.
    SymbolicDebuggerInterface *debugger() const;

protected:
    BitFieldListViewItem *createRegisterItem(QTreeWidgetItem *parent, unsigned address, int size, const QString &name,
                                             int access) override;
    BitFieldListItem *createBitFieldItem(QTreeWidgetItem *parent, int start, int size, const QString &name,
                                         int access) override;
};

class RegistersWindowListViewItem : public BitFieldListViewItem, public Radix {
public:
    RegistersWindowListViewItem(RegistersWindowListView *view, QTreeWidgetItem *parent, unsigned address, int size,
                                const QString &name, int access);

    void writeToTarget(unsigned address, int size, std::uint64_t value) override;
    bool readFromTarget(std::uint64_t &value) override;
    bool neverWrittenOnTarget() override;
    QString valueText() const override;
    std::uint64_t parseValue(const QString &text) const override;
    void setRadix(int radix) override;

private:
    RegistersWindowListView *list;
};

class RegistersWindowBitFieldListItem : public BitFieldListItem, public Radix {
public:
    RegistersWindowBitFieldListItem(QTreeWidgetItem *parent, int start, int size, const QString &name, int access);

    QString valueText() const override;
    void setRadix(int radix) override;
};

// Group refresh: every register that may be read without force.
void refreshGroup(QTreeWidgetItem *group);
