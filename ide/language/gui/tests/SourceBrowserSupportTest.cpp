// The navigator's list operations: a run of rows opened from a given one, each noted as open,
// and the stable sort of its symbols.
#include "ide/language/gui/SourceBrowserSupport.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(SourceBrowserSupport, ARunOpensFromTheRowThroughItsLaterSiblings)
{
    languageGuiTestApp();
    QTreeWidget tree;
    for (const char *heading : {"Functions", "Variables", "Classes", "Typedefs"}) {
        auto *row = new QTreeWidgetItem(&tree, {QLatin1String(heading)});
        new QTreeWidgetItem(row, {QStringLiteral("a")});
        new QTreeWidgetItem(row, {QStringLiteral("b")});
    }
    QHash<QString, QTreeWidgetItem *> open;
    auto text = [](QTreeWidgetItem *item) { return item->text(0); };
    expandItemRun(tree.topLevelItem(1), open, text);
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(tree.topLevelItem(i)->isExpanded()) << i;
    EXPECT_EQ(open.size(), 3);
    EXPECT_TRUE(open.contains(QStringLiteral("Typedefs")));

    // Inside a heading the run stays on its level.
    QHash<QString, QTreeWidgetItem *> inner;
    expandItemRun(tree.topLevelItem(0)->child(0), inner, text);
    EXPECT_EQ(inner.size(), 2);
    expandItemRun(nullptr, inner, text);
    EXPECT_EQ(inner.size(), 2);
}

TEST(SourceBrowserSupport, SymbolsTheOrderFindsEqualKeepTheirOrder)
{
    QList<QPair<QString, int>> symbols{{"main", 1}, {"init", 2}, {"main", 3}, {"add", 4}, {"init", 5}};
    sortSymbolsStable(symbols, [](const auto &a, const auto &b) { return a.first < b.first; });
    const QList<QPair<QString, int>> expected{{"add", 4}, {"init", 2}, {"init", 5}, {"main", 1}, {"main", 3}};
    EXPECT_EQ(symbols, expected);
}
