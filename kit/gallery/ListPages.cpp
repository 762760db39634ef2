#include "ListPages.h"

#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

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

}  // namespace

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
