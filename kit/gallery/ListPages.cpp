#include "ListPages.h"

#include "kit/AdornedListViewItem.h"
#include "kit/DebuggerListItems.h"
#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestToolButton.h"
#include "kit/SpecialListItems.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

KestListView *symbolView(QWidget *page)
{
    auto *view = new KestListView(page, QStringLiteral("gallery-symbols"), {}, KestListView::BoxFrame);
    view->setColumnCount(4);
    view->setHeaderLabels({QStringLiteral("Name"), QStringLiteral(">Address"), QStringLiteral(">Size"),
                           QStringLiteral("Type")});
    view->headerItem()->setTextAlignment(1, Qt::AlignRight);
    view->headerItem()->setTextAlignment(2, Qt::AlignRight);
    view->setAllColumnsShowFocus(true);
    view->setViewFlags(KestListView::AlternatingRows | KestListView::RowSeparators | KestListView::ColumnSeparators);
    view->setRootIsDecorated(false);
    view->suspendSorting();

    auto *title = new KestListViewItem(view, QStringList{QStringLiteral("blink.kxx")});
    title->setItemStyle(KestListViewItem::TitleRow);
    title->setSortGroup(0);
    struct Symbol {
        const char *name, *address, *size, *type;
        bool checked;
    };
    const struct {
        const char *heading;
        int group;
        Symbol symbols[4];
    } groups[] = {
        {"Functions", 1, {{"main", "0xc000", "48", "int (void)", true},
                          {"uart_init", "0xc030", "36", "void (unsigned)", false},
                          {"uart_putc", "0xc054", "22", "void (char)", true},
                          {"timer_isr", "0xc06a", "18", "interrupt", false}}},
        {"Variables", 2, {{"tick_count", "0x0200", "2", "unsigned", false},
                          {"uart_buffer", "0x0202", "32", "char[32]", true},
                          {"led_state", "0x0222", "1", "unsigned char", false},
                          {"baud_divisor", "0x0224", "2", "const unsigned", false}}},
    };
    for (const auto &g : groups) {
        auto *heading = new KestListViewItem(view, QStringList{QString::fromLatin1(g.heading)});
        heading->setItemStyle(KestListViewItem::GradientHeading);
        heading->setSortGroup(g.group);
        for (const Symbol &s : g.symbols) {
            auto *row = new KestListViewItem(heading, QStringList{QString::fromLatin1(s.name), QString::fromLatin1(s.address),
                                                                  QString::fromLatin1(s.size), QString::fromLatin1(s.type)});
            row->setCheckable(true);
            row->setChecked(s.checked);
            // The search text "uart" is marked where it occurs.
            const int at = row->text(0).indexOf(QStringLiteral("uart"));
            if (at >= 0)
                row->setHighlight(at, 4, QColor(255, 0, 0));
        }
        heading->setExpanded(true);
    }
    view->setSorting(0, true);
    view->header()->resizeSection(0, 190);
    view->header()->resizeSection(1, 70);
    view->header()->resizeSection(2, 50);
    // One selected row shows the selection look.
    view->setCurrentItem(view->topLevelItem(1)->child(2));
    return view;
}

KestListBox *matchList(QWidget *page)
{
    auto *list = new KestListBox(page, QStringLiteral("gallery-matches"));
    new ListBoxTitle(list, QStringLiteral("Symbols"));
    const struct {
        const char *text, *badge;
        int start;
    } matches[] = {{"uart_init", "blink.c", 0}, {"uart_putc", "uart.c", 0}, {"set_uart_baud", "uart.c", 4}};
    for (const auto &m : matches) {
        MatchData match;
        match.text = QString::fromLatin1(m.text);
        match.badge = QString::fromLatin1(m.badge);
        match.start = m.start;
        match.length = 4;
        new MatchListBoxItem(list, match);
    }
    new ListBoxSeparator(list);
    new ListBoxTitle(list, QStringLiteral("Files"));
    MatchData file;
    file.text = QStringLiteral("uart.c");
    file.length = 4;
    new MatchListBoxItem(list, file);
    list->setCurrentRow(2);
    return list;
}

// The execution counts and trace of a short run, as the debugger would report them: the page
// that shows the lists, as a debugger window would.
class GalleryDebugger : public QWidget, public DebuggerRowSource {
public:
    QString addressText(unsigned address) override { return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0')); }
    QString locationText(unsigned address, bool data) override
    {
        return data ? QStringLiteral("tick_count") : address < 0xc030 ? QStringLiteral("main") : QStringLiteral("uart_init");
    }
    unsigned executionCountMaximum() override { return 4200; }
};

// A property row whose value is picked from a drop-down list.
class ChoiceRow : public AdornedListViewItem {
public:
    ChoiceRow(QTreeWidget *view, QTreeWidgetItem *after, const QString &name, const QString &value)
        : AdornedListViewItem(view, after)
    {
        setText(0, name);
        setText(1, value);
    }
    void addAdornments() override { addDropDownButton(); }

protected:
    void editProperty() override
    {
        const QStringList choices{QStringLiteral("None"), QStringLiteral("Size"), QStringLiteral("Speed"),
                                  QStringLiteral("Debug")};
        showChoiceList(choices, int(choices.indexOf(text(1))));
    }
    void setValue() override { setText(1, chosenValue()); }
};

KestListView *usageView(QWidget *page)
{
    auto *view = new KestListView(page, QStringLiteral("gallery-usage"), {}, KestListView::BoxFrame);
    view->setColumnCount(1);
    view->setHeaderHidden(true);
    auto *title = new TitleItemWithButtons(view);
    title->setText(0, QStringLiteral("Memory"));
    title->columnButton(TitleItemWithButtons::CloseButton);
    title->columnButton(TitleItemWithButtons::PinnedButton);
    title->columnButton(TitleItemWithButtons::PlusButton);
    auto *flash = new MeterListViewItem(view, title, QStringLiteral("Flash"), QStringLiteral("6,210 of 16,384 bytes"),
                                        QStringLiteral("Code 5,120 · Constants 1,090"), 16384);
    flash->addSegment(0, 5120, Qt::blue);
    flash->addSegment(5120, 1090, Qt::green);
    auto *ram = new MeterListViewItem(view, flash, QStringLiteral("RAM"), QStringLiteral("412 of 512 bytes"), QString(), 512);
    ram->setIndented(true);
    ram->addSegment(0, 300, Qt::red);
    ram->addSegment(300, 112, Qt::green);
    auto *folders = new SimpleFolderItem(view, ram, QStringLiteral("Sources"), true);
    auto *src = new SimpleFolderItem(folders, nullptr, QStringLiteral("src"), false);
    new SimpleFolderItem(folders, src, QStringLiteral("include"), false);
    new KestListViewItem(src, QStringList{QStringLiteral("main.c")});
    src->setExpanded(true);
    return view;
}

KestListView *countView(QWidget *page)
{
    auto *view = new KestListView(page, QStringLiteral("gallery-counts"), {}, KestListView::BoxFrame);
    view->setColumnCount(3);
    view->setHeaderLabels({QStringLiteral("Count"), QStringLiteral("Share"), QStringLiteral("Function")});
    view->setAllColumnsShowFocus(true);
    auto *main = new TopLevelCountItem(view, 4200, QStringLiteral("main"));
    new EListViewItem(main, 0xc000, 2100, QStringLiteral("mov.w #0x5a80, &0x0120"));
    new EListViewItem(main, 0xc006, 2100, QStringLiteral("jmp $-4"));
    new TopLevelCountItem(view, 1350, QStringLiteral("uart_putc"));
    new TopLevelCountItem(view, 0, QStringLiteral("uart_init"));
    main->setExpanded(true);
    view->setSorting(0, false);
    view->header()->resizeSection(0, 60);
    view->header()->resizeSection(1, 120);
    return view;
}

KestListView *propertyView(QWidget *page)
{
    auto *view = new KestListView(page, QStringLiteral("gallery-properties"), {}, KestListView::BoxFrame);
    view->setColumnCount(2);
    view->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    view->setViewFlags(KestListView::RowSeparators | KestListView::ColumnSeparators);
    auto *level = new ChoiceRow(view, nullptr, QStringLiteral("Optimization"), QStringLiteral("Size"));
    auto *model = new ChoiceRow(view, level, QStringLiteral("Code Model"), QStringLiteral("None"));
    new ChoiceRow(view, model, QStringLiteral("Debug Information"), QStringLiteral("Debug"));
    view->header()->resizeSection(0, 150);
    QObject::connect(view, &QTreeWidget::currentItemChanged, view, &KestListView::updateAdornments);
    view->setCurrentItem(level);
    return view;
}

KestListView *traceView(QWidget *page)
{
    auto *view = new KestListView(page, QStringLiteral("gallery-trace"), {}, KestListView::BoxFrame);
    view->setColumnCount(6);
    view->setHeaderLabels({QStringLiteral("Timestamp"), QStringLiteral("Code"), QStringLiteral("Description"),
                           QStringLiteral("Address"), QStringLiteral("Symbol"), QStringLiteral("Entry")});
    view->setAllColumnsShowFocus(true);
    QTreeWidgetItem *after = nullptr;
    const struct {
        int kind;
        const char *time, *text;
        int address, ticks;
    } entries[] = {{1, "1200", "c01a timer started", 0xc01a, 0},
                   {TListViewItem::ExceptionStart, "1260", "TIMER0_A0", 0xc040, 0},
                   {TListViewItem::DataWrite, "1262", "tick_count", 0x0200, 0},
                   {TListViewItem::ExceptionEnd, "1300", "TIMER0_A0", 0xc05a, 40},
                   {TListViewItem::Sleep, "1301", "LPM0", -1, 12500}};
    unsigned sequence = 0;
    for (const auto &e : entries) {
        auto *row = new TListViewItem(e.kind, view, after, ++sequence, QString::fromLatin1(e.time), e.address,
                                      QString::fromLatin1(e.text));
        row->setTickCount(e.ticks);
        after = row;
    }
    for (int column = 0; column < 5; ++column)
        view->resizeColumnToContents(column);
    // Room for the ticks badges after the codes.
    view->setColumnWidth(1, 130);
    return view;
}

}  // namespace

QWidget *listItemsPage()
{
    auto *page = new GalleryDebugger;
    page->setObjectName(QStringLiteral("listitems-page"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("Meters, title with buttons, folders")), 0, 0);
    grid->addWidget(usageView(page), 1, 0, 3, 1);
    grid->addWidget(caption(QStringLiteral("Execution counts")), 0, 1);
    grid->addWidget(countView(page), 1, 1);
    grid->addWidget(caption(QStringLiteral("Properties with a drop-down")), 2, 1);
    grid->addWidget(propertyView(page), 3, 1);
    grid->addWidget(caption(QStringLiteral("Trace")), 4, 0, 1, 2);
    grid->addWidget(traceView(page), 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *listViewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("listview-page"));
    auto *grid = new QGridLayout(page);
    grid->addWidget(caption(QStringLiteral("Symbols, sorted by name")), 0, 0);
    grid->addWidget(symbolView(page), 1, 0, 3, 1);
    grid->addWidget(caption(QStringLiteral("Empty list")), 0, 1);
    auto *empty = new KestListView(page, QStringLiteral("gallery-empty"), {}, KestListView::BoxFrame);
    empty->setColumnCount(2);
    empty->setHeaderLabels({QStringLiteral("Breakpoint"), QStringLiteral("Condition")});
    empty->setEmptyText(QStringLiteral("No breakpoints"));
    grid->addWidget(empty, 1, 1);
    grid->addWidget(caption(QStringLiteral("Matches")), 2, 1);
    grid->addWidget(matchList(page), 3, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return page;
}
