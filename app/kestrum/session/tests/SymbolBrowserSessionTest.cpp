// The symbol browser over the debug demo's executable as projmake links it: every symbol of
// the linker's map that belongs to a section is listed under that section at the map's
// address, a search narrows the list, and Go To Definition opens the symbol's source line.
#include "testing/IdeSession.h"

#include "debugger/SymbolInformation.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "debugger/gui/SymbolsWindow.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ExecutableHost : public QWidget, public DockHost {
public:
    ObjectFileInterface *program = nullptr;
    QString opened;
    int openedLine = 0;
    ObjectFileInterface *activeExecutableInterface() override { return program; }
    CodeEdit *openDebugSourceFile(const FilePath &path, int line) override
    {
        opened = path.path();
        openedLine = line;
        return nullptr;
    }
};

SymbolsListViewItem *findSymbol(QTreeWidgetItem *group, const QString &name)
{
    for (int i = 0; group && i < group->childCount(); ++i)
        if (auto *item = dynamic_cast<SymbolsListViewItem *>(group->child(i)); item && item->text(0) == name)
            return item;
    return nullptr;
}

TEST(SymbolBrowserSession, TheDemoSymbolsSitUnderTheirSectionsAtTheMapsAddresses)
{
    ideSessionApplication();
    DbgDemoBuild &build = DbgDemoBuild::shared();
    ASSERT_TRUE(build.built()) << build.output().toStdString();
    const QString executable = build.executable();
    QFile map(executable.left(executable.size() - 4) + QStringLiteral(".map"));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly)) << map.fileName().toStdString();
    const QString mapText = QString::fromUtf8(map.readAll());
    const QString byName = mapText.section(QStringLiteral("SYMBOLS BY NAME"), 1).section(QStringLiteral("SYMBOLS BY"), 0, 0);
    struct Entry {
        unsigned address;
        QString section, name;
    };
    QList<Entry> entries;
    static const QRegularExpression line(QStringLiteral("^ *([0-9a-f]+) ([A-Z][A-Z0-9_]*) +(\\S+) *$"),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(byName); m.hasNext();) {
        const auto match = m.next();
        entries.append({match.captured(1).toUInt(nullptr, 16), match.captured(2), match.captured(3)});
    }
    ASSERT_GT(entries.size(), 5);

    VobjProgramCache cache;
    VobjObjectFileInterface program(executable, &cache);
    ExecutableHost host;
    host.program = &program;
    host.show();
    auto *window = new SymbolsWindow(QStringLiteral("S&ymbol Browser"), QPixmap(), QStringLiteral("SymbolBrowserWindow"),
                                     &host, QStringLiteral("$ide_symbols_window"), ShellContext());
    window->show();
    EXPECT_EQ(window->programBox()->currentText(), QStringLiteral("DbgDemo.kxx"));
    QTreeWidget *list = window->listView();
    const auto group = [list](const QString &text) -> QTreeWidgetItem * {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == text)
                return list->topLevelItem(i);
        return nullptr;
    };
    int matched = 0;
    for (const Entry &entry : entries) {
        SymbolsListViewItem *item = findSymbol(group(entry.section), entry.name);
        if (!item)
            continue;
        ++matched;
        EXPECT_EQ(item->symbol().value(), entry.address) << entry.name.toStdString();
    }
    EXPECT_GE(matched, entries.size() / 2) << "most of the map's placed symbols are listed";
    ASSERT_NE(findSymbol(group(QStringLiteral("CODE")), QStringLiteral("_main")), nullptr);
    // A module's scope names the publics it defines or uses again: each symbol is listed once.
    QStringList codeNames;
    for (int i = 0; i < group(QStringLiteral("CODE"))->childCount(); ++i)
        codeNames << group(QStringLiteral("CODE"))->child(i)->text(0);
    EXPECT_EQ(codeNames.count(QStringLiteral("_main")), 1);
    EXPECT_EQ(codeNames.count(QStringLiteral("___dbgio_request")), 1);
    EXPECT_EQ(findSymbol(group(QStringLiteral("CODE")), QStringLiteral("_main"))->symbol().symbolClass(),
              int(SymbolInformation::Function));
    ASSERT_NE(findSymbol(group(QStringLiteral("IDATA0")), QStringLiteral("_global_int")), nullptr);

    QTest::keyClicks(window->searchBox()->lineEdit(), QStringLiteral("GLOBAL_IN"));
    QStringList found;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        found << list->topLevelItem(i)->text(0);
    EXPECT_EQ(found, (QStringList{"_global_int"}));
    auto *hit = dynamic_cast<KestListViewItem *>(list->topLevelItem(0));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->highlightStart(), 1);
    EXPECT_EQ(hit->highlightLength(), 9);
    list->setCurrentItem(list->topLevelItem(0));
    ASSERT_TRUE(window->goToDefinitionAction()->isEnabled());
    window->goToDefinition();
    EXPECT_TRUE(host.opened.endsWith(QStringLiteral("main.c"))) << host.opened.toStdString();
    EXPECT_EQ(host.openedLine, 12);
    delete window;
}

} // namespace
