// The rows of the debugger's trace and execution-count windows: a trace entry with its kind's
// picture, an address and location filled in when first shown and a "ticks" badge; a function's
// total with a bar scaled to the largest total; an instruction's count. What they need of the
// running debugger comes through DebuggerRowSource: the window that shows the list is one (or
// holds the list among its children).
#pragma once

#include "kit/KestListViewItem.h"

#include <QString>

class DebuggerRowSource {
public:
    virtual ~DebuggerRowSource() = default;
    // The debugger's text of a code address ("0x" and the target's width of digits).
    virtual QString addressText(unsigned address) = 0;
    // What the trace shows beside an address: the location of the code there, or for a data
    // access (`data` set) of the data.
    virtual QString locationText(unsigned address, bool data) = 0;
    // The largest total of the execution count window, which the function bars scale to.
    virtual unsigned executionCountMaximum() = 0;
};

class QTreeWidget;

// The source of the window that shows the list: its nearest ancestor that is one (the list
// itself included), or null (no debugger window, so nothing to ask).
DebuggerRowSource *debuggerRowSourceOf(const QTreeWidget *list);

// A trace entry. Kind 1 texts may carry a code word before the description.
class TListViewItem : public KestListViewItem {
public:
    enum Kind {
        Sample = 1, Error = 2, ExceptionStart = 8, ExceptionEnd = 16, Sleep = 128, Instrumentation = 512,
        DataRead = 2048, DataWrite = 4096
    };
    // `address` -1 means the entry has none; `timestamp` is column 0's text.
    TListViewItem(int kind, QTreeWidget *list, QTreeWidgetItem *after, unsigned sequence, const QString &timestamp,
                  int address, const QString &text);

    int kind() const { return m_kind; }
    unsigned sequence() const { return m_sequence; }
    int address() const { return m_address; }
    void setTickCount(int ticks);
    int tickCount() const { return m_ticks; }

    QVariant data(int column, int role) const override;
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    QPixmap decorationPixmap(int column, int index) const override;

    // The picture of a kind (512 is the pinned picture; kinds without their own share one).
    static QPixmap kindPixmap(int kind);
    // The "%1 ticks" text of a badge.
    static QString ticksText(int ticks);

private:
    void fillLocation() const;

    int m_kind;
    unsigned m_sequence;
    int m_address;
    int m_ticks = 0;
    mutable bool m_locationFilled = false;
    mutable QString m_addressText;
    mutable QString m_locationText;
};

// A function of the execution count window: its total, a bar, its name.
class TopLevelCountItem : public KestListViewItem {
public:
    TopLevelCountItem(QTreeWidget *parent, unsigned count, const QString &text);

    unsigned count() const { return m_count; }
    // A new total, shown in column 0.
    void setCount(unsigned count);
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // The bar's length in a cell of width `width`: never less than one pixel.
    static int barLength(unsigned count, unsigned maximum, int width);

private:
    unsigned m_count;
};

// A counted instruction below its function: the count, the disassembly, the address.
class EListViewItem : public KestListViewItem {
public:
    EListViewItem(QTreeWidgetItem *parent, unsigned address, int count, const QString &text);

    unsigned address() const { return m_address; }
    int count() const { return m_count; }
    QVariant data(int column, int role) const override;
    // Higher addresses first in an ascending sort, so the window's descending sort lists them
    // in address order.
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;

private:
    unsigned m_address;
    int m_count;
    mutable bool m_addressFilled = false;
    mutable QString m_addressText;
};
