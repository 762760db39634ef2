// The symbol browser over an object-file view of records: grouping by section, file and class,
// the cycle, the search that flattens and highlights, the columns, the numeric size order, the
// property rows of each class, the program kept across rebuilds and the lazy rebuild.
#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/gui/MemoryWindow.h"
#include "debugger/gui/SymbolsWindow.h"
#include "core/FilePath.h"
#include "core/FindParameters.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/CodeTextBuffer.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/PageDialog.h"
#include "kit/SearchBox.h"
#include "kit/tests/KitTestApp.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include "properties/PropertyValueList.h"
#include "testing/FakeDebugger.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct Sym {
    const char *name;
    std::uint32_t value, size;
    int kind;
    const char *section, *file;
    int line = 0;
};

class SymbolProgram : public ObjectFileInterface {
public:
    QString name = QStringLiteral("/tmp/out/DbgDemo.kxx");
    std::vector<Sym> symbols;
    std::size_t next = 0;
    std::uint32_t codeSize() override { return 0; }
    std::uint32_t dataSize() override { return 0; }
    std::uint32_t constSize() override { return 0; }
    void rewindSymbols() override { next = 0; }
    SymbolInformation *nextSymbol() override
    {
        if (next >= symbols.size())
            return nullptr;
        const Sym &s = symbols[next++];
        return new SymbolInformation(s.value, s.size, s.line, s.kind, false, QString::fromLatin1(s.file),
                                     QString::fromLatin1(s.name), QStringLiteral("int"),
                                     QString::fromLatin1(s.section));
    }
    void segments(std::vector<SegmentInformation *> &) override {}
    void sections(std::vector<SectionInformation *> &) override {}
    QString fileName() override { return name; }
};

// A session with several programs loaded, each with its own symbols.
class LoadedDebugger : public FakeDebugger {
public:
    QStringList names;
    std::map<QString, SymbolProgram *> programs;
    QStringList loadedFileNames() override { return names; }
    ObjectFileInterface *objectFileInterface(const QString &name) override
    {
        return programs.count(name) ? programs[name] : nullptr;
    }
};

class RecordingWatches : public WatchWindowInterface {
public:
    QString file, expression;
    int line = 0;
    bool shown = false;
    void addWatch(const FilePath &path, int at, const QString &text, bool show) override
    {
        file = path.path();
        line = at;
        expression = text;
        shown = show;
    }
    void removeWatch(const QString &) override {}
    void quickWatch(QWidget *, const FilePath &, int, const QString &) override {}
};

class RecordingBreakpoints : public BreakpointWindowInterface {
public:
    QString file, expression;
    int line = 0;
    int breakpointState(const FilePath &, int, bool *) override { return -1; }
    void setBreakpointState(const FilePath &, int, int) override {}
    void addExpressionBreakpoint(const FilePath &path, int at, const QString &text) override
    {
        file = path.path();
        line = at;
        expression = text;
    }
    void editBreakpoint(const FilePath &, int) override {}
};

class SymbolsHost : public QWidget, public DockHost, public KestEditorWindowsHost {
public:
    RecordingWatches watches;
    RecordingBreakpoints breakpoints;
    MemoryWindowInterface *memory = nullptr;
    QList<FindParameters> searches;
    QStringList exported;
    QString exportName;
    KestEditorWindows editorWindows() const override
    {
        KestEditorWindows windows;
        windows.watches = const_cast<RecordingWatches *>(&watches);
        windows.breakpoints = const_cast<RecordingBreakpoints *>(&breakpoints);
        windows.memory = memory;
        return windows;
    }
    void findInFiles(const FindParameters &options) override { searches << options; }
    QWidget *mainWidget() const override { return const_cast<SymbolsHost *>(this); }
    std::unique_ptr<CodeEdit> editor;
    CodeEdit *newTextEditor(const QString &pattern) override
    {
        exportName = pattern;
        editor = std::make_unique<CodeEdit>(nullptr);
        return editor.get();
    }
    ObjectFileInterface *program = nullptr;
    SymbolicDebuggerInterface *debugger = nullptr;
    int ideState() const override { return debugger ? Stopped : Idle; }
    SymbolicDebuggerInterface *currentDebugger() override { return debugger; }
    QString opened;
    int openedLine = 0;
    unsigned disassembly = 0;
    ObjectFileInterface *activeExecutableInterface() override { return program; }
    CodeEdit *openDebugSourceFile(const FilePath &path, int line) override
    {
        opened = path.path();
        openedLine = line;
        return nullptr;
    }
    void locateDisassembly(unsigned address) override { disassembly = address; }
};

using S = SymbolInformation;

class SymbolsWindowTest : public ::testing::Test {
protected:
    SymbolsWindowTest()
    {
        kitTestApp();
        program.symbols = {{".text", 0x4400, 0x200, S::Section, ".text", ""},
                           {".text", 0x4800, 0x10, S::Section, ".text", ""},
                           {"main", 0x4400, 0x40, S::Function, ".text", "/src/main.c", 12},
                           {"Delay", 0x4440, 0x9, S::Function, ".text", "/src/util.c", 3},
                           {"counter", 0x200, 0xA, S::Variable, ".bss", "/src/main.c", 4},
                           {"__stack", 0x400, 0, S::Label, "", ""},
                           {"BAUD", 9600, 0, S::Equate, "", ""}};
        host = std::make_unique<SymbolsHost>();
        host->program = &program;
        window = new SymbolsWindow(QStringLiteral("S&ymbol Browser"), QPixmap(), QStringLiteral("SymbolBrowserWindow"),
                                   host.get(), QStringLiteral("$ide_symbols_window"), ShellContext());
        host->show();
        window->show();
    }
    QStringList topTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->listView()->topLevelItemCount(); ++i)
            texts << window->listView()->topLevelItem(i)->text(0);
        return texts;
    }
    QTreeWidgetItem *top(const QString &text) const
    {
        for (int i = 0; i < window->listView()->topLevelItemCount(); ++i)
            if (window->listView()->topLevelItem(i)->text(0) == text)
                return window->listView()->topLevelItem(i);
        return nullptr;
    }
    static QStringList childTexts(QTreeWidgetItem *item)
    {
        QStringList texts;
        for (int i = 0; item && i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    QStringList headers() const
    {
        QStringList texts;
        for (int i = 0; i < window->listView()->columnCount(); ++i)
            texts << window->listView()->headerItem()->text(i);
        return texts;
    }

    SymbolProgram program;
    std::unique_ptr<SymbolsHost> host;
    SymbolsWindow *window = nullptr;
};

TEST_F(SymbolsWindowTest, GroupingBySectionJoinsSameNamedSectionsAndCatchesTheRestUnderNoSection)
{
    EXPECT_TRUE(window->programBox()->isHidden()) << "one program needs no choice";
    EXPECT_EQ(window->programBox()->currentText(), QStringLiteral("DbgDemo.kxx"));
    EXPECT_EQ(topTexts(), (QStringList{"(No section)", ".bss", ".text"}));
    EXPECT_EQ(childTexts(top(".text")), (QStringList{"Delay", "main"})) << "sorted by name, case ignored";
    EXPECT_EQ(childTexts(top("(No section)")), (QStringList{"__stack", "BAUD"}));
    EXPECT_TRUE(window->listView()->rootIsDecorated());
}

TEST_F(SymbolsWindowTest, FileGroupsStayClosedTypeGroupsOpenAndTheCycleRunsInItsOrder)
{
    window->groupBySourceFile();
    EXPECT_EQ(topTexts(), (QStringList{"(Unknown)", "main.c", "util.c"}));
    EXPECT_FALSE(top("main.c")->isExpanded());
    EXPECT_EQ(childTexts(top("main.c")), (QStringList{"counter", "main"}));
    window->groupByType();
    EXPECT_EQ(topTexts(), (QStringList{"Equates", "Functions", "Labels", "Sections", "Variables"}));
    EXPECT_TRUE(top("Functions")->isExpanded());
    EXPECT_EQ(childTexts(top("Sections")), (QStringList{".text", ".text"}));
    EXPECT_FALSE(window->listView()->rootIsDecorated());

    window->groupBySection();
    QList<int> cycle;
    for (int i = 0; i < 4; ++i) {
        window->cycleGroupByType();
        cycle << window->grouping();
        EXPECT_TRUE(window->groupingAction(window->grouping())->isChecked());
    }
    EXPECT_EQ(cycle, (QList<int>{SymbolsWindow::SortAlphabetically, SymbolsWindow::GroupBySourceFile,
                                 SymbolsWindow::GroupByType, SymbolsWindow::GroupBySection}));
}

TEST_F(SymbolsWindowTest, TypingASearchFlattensIgnoresCaseAndHighlightsClearingRestoresTheGroups)
{
    window->searchBox()->setFocus();
    QTest::keyClicks(window->searchBox()->lineEdit(), QStringLiteral("AI"));
    EXPECT_EQ(topTexts(), (QStringList{"main"}));
    auto *item = dynamic_cast<KestListViewItem *>(window->listView()->topLevelItem(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->highlightStart(), 1);
    EXPECT_EQ(item->highlightLength(), 2);
    window->searchBox()->lineEdit()->clear();
    EXPECT_EQ(topTexts(), (QStringList{"(No section)", ".bss", ".text"}));
}

TEST_F(SymbolsWindowTest, ColumnsNoneLeavesNameAllGivesTheFiveInTheirOrderAndSizeSortsAsANumber)
{
    EXPECT_EQ(headers(), (QStringList{"Name", "Range", "Size"}));
    window->noColumns();
    EXPECT_EQ(headers(), (QStringList{"Name"}));
    window->columnAction(SymbolsWindow::TypeField)->setChecked(true);
    window->columnAction(SymbolsWindow::ValueField)->setChecked(true);
    EXPECT_EQ(headers(), (QStringList{"Name", "Value", "Type"}));
    window->allColumns();
    EXPECT_EQ(headers(), (QStringList{"Name", "Value", "Range", "Size", "Section", "Type"}));
    EXPECT_EQ(window->listView()->headerItem()->textAlignment(3) & Qt::AlignRight, int(Qt::AlignRight));

    window->groupByNone();
    window->listView()->sortItems(3, Qt::AscendingOrder);
    QStringList bySize;
    for (int i = 0; i < window->listView()->topLevelItemCount(); ++i)
        if (window->listView()->topLevelItem(i)->text(0) == "Delay" ||
            window->listView()->topLevelItem(i)->text(0) == "counter")
            bySize << window->listView()->topLevelItem(i)->text(0);
    EXPECT_EQ(bySize, (QStringList{"Delay", "counter"})) << "9 before 10";
}

TEST_F(SymbolsWindowTest, GoToDefinitionNeedsASourceFileAndOpensItsLine)
{
    window->groupByNone();
    const auto select = [this](const QString &name) {
        for (int i = 0; i < window->listView()->topLevelItemCount(); ++i)
            if (window->listView()->topLevelItem(i)->text(0) == name)
                window->listView()->setCurrentItem(window->listView()->topLevelItem(i));
    };
    select("BAUD");
    EXPECT_FALSE(window->goToDefinitionAction()->isEnabled());
    select("main");
    ASSERT_TRUE(window->goToDefinitionAction()->isEnabled());
    window->goToDefinitionAction()->trigger();
    EXPECT_EQ(host->opened, QStringLiteral("/src/main.c"));
    EXPECT_EQ(host->openedLine, 12);
    window->locateDisassembly();
    EXPECT_EQ(host->disassembly, 0x4400u);
}

TEST_F(SymbolsWindowTest, ThreeLoadedProgramsListTheLastAndAChosenOneSurvivesTheSearch)
{
    SymbolProgram boot, app, lib;
    boot.symbols = {{"reset", 0x1000, 2, S::Function, ".boot", ""}};
    app.symbols = {{"main", 0x4400, 0x40, S::Function, ".text", ""}, {"maxim", 0x4440, 2, S::Function, ".text", ""}};
    lib.symbols = {{"memcpy", 0x8000, 0x20, S::Function, ".text", ""}};
    LoadedDebugger debugger;
    debugger.names = {"/o/boot.kxx", "/o/app.kxx", "/o/lib.kxx"};
    debugger.programs = {{"/o/boot.kxx", &boot}, {"/o/app.kxx", &app}, {"/o/lib.kxx", &lib}};
    host->debugger = &debugger;
    window->invalidate();
    ASSERT_EQ(window->programBox()->count(), 3);
    EXPECT_FALSE(window->programBox()->isHidden());
    EXPECT_EQ(window->programBox()->currentText(), QStringLiteral("lib.kxx"));
    EXPECT_EQ(childTexts(top(".text")), (QStringList{"memcpy"}));

    window->programBox()->setCurrentIndex(1);
    emit window->programBox()->activated(1);
    EXPECT_EQ(childTexts(top(".text")), (QStringList{"main", "maxim"}));
    QTest::keyClicks(window->searchBox()->lineEdit(), QStringLiteral("ma"));
    EXPECT_EQ(window->programBox()->currentText(), QStringLiteral("app.kxx")) << "typing keeps the chosen program";
    EXPECT_EQ(topTexts(), (QStringList{"main", "maxim"}));
    debugger.names.removeAt(1);
    window->invalidate();
    EXPECT_EQ(window->programBox()->currentText(), QStringLiteral("lib.kxx")) << "a program gone falls back to the last";
}

TEST(SymbolsWindowProperties, LabelsShowNoSizeSectionsNoFileAndEquatesTheirValue)
{
    const auto names = [](const SymbolInformation &symbol) {
        QStringList list;
        for (const auto &row : SymbolsWindow::propertyRows(symbol))
            list << row.first;
        return list;
    };
    const S label(0x400, 0, 0, S::Label, false, "", "__stack", "", "");
    const S section(0x4400, 0x200, 0, S::Section, false, "", ".text", "", ".text");
    const S equate(9600, 0, 0, S::Equate, false, "/src/a.h", "BAUD", "", "");
    const S function(0x4400, 0x40, 12, S::Function, false, "/src/main.c", "main", "int()", ".text");
    const S variable(0x200, 0, 4, S::Variable, false, "/src/main.c", "flag", "char", ".bss");
    EXPECT_EQ(names(label), (QStringList{"(Name)", "Section", "Data Address", "File Name", "Type"}));
    EXPECT_EQ(names(section), (QStringList{"(Name)", "Section", "Data Range", "Data Size", "Type"}));
    EXPECT_EQ(names(equate), (QStringList{"(Name)", "Value", "File Name", "Data Size", "Type"}));
    EXPECT_EQ(names(function), (QStringList{"(Name)", "Section", "Code Range", "File Name", "Code Size", "Type"}));
    EXPECT_EQ(names(variable), (QStringList{"(Name)", "Section", "Data Address", "File Name", "Data Size", "Type"}));
}

TEST_F(SymbolsWindowTest, AnEmptyProgramShowsNoSymbolsAndExportWithoutAProgramDoesNothing)
{
    host->program = nullptr;
    window->update();
    EXPECT_EQ(window->listView()->topLevelItemCount(), 0);
    EXPECT_TRUE(window->programBox()->currentText().isEmpty());
    window->exportAsText(); // no host editor is asked for and nothing breaks
}

TEST_F(SymbolsWindowTest, AHiddenWindowRebuildsWhenShown)
{
    window->hide();
    program.symbols.push_back({"late", 0x4500, 2, S::Function, ".text", ""});
    window->invalidate();
    EXPECT_FALSE(window->isUpToDate());
    EXPECT_FALSE(childTexts(top(".text")).contains("late"));
    window->show();
    EXPECT_TRUE(window->isUpToDate());
    EXPECT_TRUE(childTexts(top(".text")).contains("late"));
}

} // namespace

namespace {

QString menuText(const char *name)
{
    KestAction *command = GUIBuilder::findCommand(QLatin1String(name));
    return command ? command->menuText() : QString::fromLatin1(name);
}

class SymbolsCommandsTest : public SymbolsWindowTest {
protected:
    SymbolsCommandsTest()
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        commands = std::make_unique<Actions>(host.get());
        window->groupByNone();
    }
    ~SymbolsCommandsTest() override
    {
        delete window;
        commands.reset();
        GUIBuilder::clearDictionary();
    }
    SymbolsListViewItem *select(const QString &name)
    {
        for (int i = 0; i < window->listView()->topLevelItemCount(); ++i)
            if (window->listView()->topLevelItem(i)->text(0) == name) {
                window->listView()->setCurrentItem(window->listView()->topLevelItem(i));
                return dynamic_cast<SymbolsListViewItem *>(window->listView()->topLevelItem(i));
            }
        return nullptr;
    }
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<Actions> commands;
};

TEST_F(SymbolsCommandsTest, TheContextMenuOffersTheSearchesWatchMemoryDisassemblyBreakpointAndProperties)
{
    SymbolsListViewItem *item = select(QStringLiteral("counter"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(window->findInProjectAction()->isEnabled());
    EXPECT_EQ(window->contextMenuTexts(item),
              (QStringList{"Go To &Definition", "", "Find in &Project", "Find in &Solution", "",
                           menuText("DebugAddToWatch"), menuText("DebugLocateMemory"), "Go To Disassembly",
                           menuText("SetExpressionBreakpoint"), "", "Pr&operties"}));
    EXPECT_EQ(GUIBuilder::findCommand(QStringLiteral("SetExpressionBreakpoint"))->textArgument(),
              QStringLiteral("\"counter\""));

    // A group row is no symbol: the searches go off.
    window->groupBySection();
    window->listView()->setCurrentItem(window->listView()->topLevelItem(0));
    EXPECT_FALSE(window->findInProjectAction()->isEnabled());
    EXPECT_FALSE(window->findInSolutionAction()->isEnabled());
}

TEST_F(SymbolsCommandsTest, WatchBreakpointAndSearchesGetTheSymbolsNameAndItsSource)
{
    select(QStringLiteral("counter"));
    window->addToWatch();
    EXPECT_EQ(host->watches.expression, QStringLiteral("counter"));
    EXPECT_EQ(host->watches.file, QStringLiteral("/src/main.c"));
    EXPECT_EQ(host->watches.line, 4);
    EXPECT_FALSE(host->watches.shown) << "without a session the watch window stays as it is";
    window->setExpressionBreakpoint();
    EXPECT_EQ(host->breakpoints.expression, QStringLiteral("counter"));
    EXPECT_TRUE(host->breakpoints.file.isEmpty());
    EXPECT_EQ(host->breakpoints.line, -1);

    window->findInProjectAction()->trigger();
    window->findInSolutionAction()->trigger();
    ASSERT_EQ(host->searches.size(), 2);
    EXPECT_EQ(host->searches[0].findText, QStringLiteral("counter"));
    EXPECT_EQ(host->searches[0].flags, quint32(FindParameters::WholeWord | FindParameters::MatchCase));
    EXPECT_EQ(host->searches[0].fileTypes, QStringLiteral("*.*"));
    EXPECT_EQ(host->searches[0].context, int(FindParameters::CurrentProject));
    EXPECT_EQ(host->searches[1].context, int(FindParameters::EntireSolution));
}

TEST_F(SymbolsCommandsTest, LocateMemoryShowsTheSymbolsRangeInTheCurrentMemoryWindow)
{
    MemoryWindowGroup group;
    auto *memory = new MemoryWindow(QStringLiteral("Memory &1"), QPixmap(), QStringLiteral("Memory1Window"), host.get(),
                                    QStringLiteral("$ide_memory_window"));
    group.addWindow(memory);
    host->memory = &group;
    select(QStringLiteral("counter"));
    window->locateMemory();
    EXPECT_EQ(memory->addressText().toLower(), QStringLiteral("0x200"));
    EXPECT_EQ(memory->sizeText(), QStringLiteral("10"));
}

TEST_F(SymbolsCommandsTest, PropertiesOpenTheSymbolsRowsReadOnlyInThePropertiesDialog)
{
    select(QStringLiteral("main"));
    QString title;
    QStringList rows;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<SimplePropertiesDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        dialog->reject();
    });
    window->properties();
    EXPECT_EQ(title, QStringLiteral("Symbol Properties [main]"));
    for (const auto &row : SymbolsWindow::propertyRows(select(QStringLiteral("main"))->symbol()))
        rows << row.first;
    EXPECT_EQ(rows, (QStringList{"(Name)", "Section", "Code Range", "File Name", "Code Size", "Type"}));
}

TEST_F(SymbolsCommandsTest, ClassesHaveTheirIconsGlobalAndLocalApartAndExportLinesUpTheColumns)
{
    for (int kind : {S::Variable, S::Label, S::Equate, S::Function, S::Section})
        EXPECT_FALSE(SymbolsListViewItem::classPixmap(kind, false).isNull()) << kind;
    EXPECT_TRUE(SymbolsListViewItem::classPixmap(S::SourceFile, false).isNull());
    EXPECT_NE(SymbolsListViewItem::classPixmap(S::Function, false).toImage(),
              SymbolsListViewItem::classPixmap(S::Function, true).toImage());
    EXPECT_FALSE(select(QStringLiteral("main"))->pixmap(0).isNull());

    window->exportAsText();
    ASSERT_NE(host->editor, nullptr);
    EXPECT_TRUE(host->exportName.endsWith(QStringLiteral(".txt")));
    const CodeTextBuffer &text = host->editor->buffer();
    const QStringList printed = window->lines();
    ASSERT_EQ(text.lineCount(), int(printed.size()));
    ASSERT_EQ(text.lineCount(), window->listView()->topLevelItemCount());
    // The printer pads every column to its widest text, so the flat list's lines are equally long.
    for (int i = 0; i < text.lineCount(); ++i) {
        EXPECT_EQ(text.lineText(i), printed[i]);
        EXPECT_EQ(text.lineText(i).size(), printed[0].size()) << text.lineText(i).toStdString();
        EXPECT_TRUE(text.lineText(i).startsWith(window->listView()->topLevelItem(i)->text(0)));
    }
}

} // namespace

namespace {

TEST(SymbolsWindowSettings, GroupingAndColumnsAreKeptForTheNextRunAndFollowTheOptionsDialog)
{
    kitTestApp();
    QTemporaryDir home;
    setRootUserDirectory(home.path());
    SymbolProgram program;
    program.symbols = {{"main", 0x4400, 0x40, S::Function, ".text", "/src/main.c", 12}};
    SymbolsHost host;
    host.program = &program;
    const auto makeWindow = [&host](EnvironmentSettings *settings) {
        ShellContext context;
        context.settings = [settings] { return settings; };
        return new SymbolsWindow(QStringLiteral("S&ymbol Browser"), QPixmap(), QStringLiteral("SymbolBrowserWindow"),
                                 &host, QStringLiteral("$ide_symbols_window"), std::move(context));
    };
    {
        auto settings = std::make_unique<EnvironmentSettings>();
        SymbolsWindow *window = makeWindow(settings.get());
        const PropertyValueList *page = settings->page(QStringLiteral("Windows"));
        ASSERT_NE(page, nullptr);
        QStringList shortTexts;
        for (int i = 0; i < page->count(); ++i)
            if (page->at(i)->propertyClass()->group() == QLatin1String("Symbol Browser"))
                shortTexts << page->at(i)->propertyClass()->shortText();
        EXPECT_EQ(shortTexts, (QStringList{"Sort Criteria", "Value Field", "Range Field", "Size Field",
                                           "Section Field", "Data Type Field"}));
        EXPECT_EQ(window->displaySetting(SymbolsWindow::RangeField)->value(), QStringLiteral("Show"));
        EXPECT_EQ(window->displaySetting(SymbolsWindow::ValueField)->value(), QStringLiteral("Hide"));
        window->groupByType();
        window->noColumns();
        window->columnAction(SymbolsWindow::SectionField)->setChecked(true);
        EXPECT_EQ(window->groupingSetting()->value(), QStringLiteral("Group By Type"));
        ASSERT_TRUE(settings->saveSettings());
        delete window;
    }
    auto settings = std::make_unique<EnvironmentSettings>();
    SymbolsWindow *window = makeWindow(settings.get());
    window->show();
    EXPECT_EQ(window->grouping(), int(SymbolsWindow::GroupByType));
    EXPECT_TRUE(window->groupingAction(SymbolsWindow::GroupByType)->isChecked());
    EXPECT_EQ(window->listView()->columnCount(), 2);
    EXPECT_EQ(window->listView()->headerItem()->text(1), QStringLiteral("Section"));

    // What the options dialog changes, the window follows.
    settings->findSetting(QStringLiteral("Environment/Symbol Browser/Display Value"))->setValue(QStringLiteral("Show"));
    EXPECT_EQ(window->listView()->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_TRUE(window->columnAction(SymbolsWindow::ValueField)->isChecked());
    settings->findSetting(QStringLiteral("Environment/Symbol Browser/Grouping"))
        ->setValue(QStringLiteral("Group By Source File"));
    EXPECT_EQ(window->grouping(), int(SymbolsWindow::GroupBySourceFile));
    delete window;
    settings.reset();
    setRootUserDirectory(QString());
}

} // namespace

// In a dock site of 250 pixels the names keep room for a name: the fields are as wide as what
// they show, and the name column takes the rest.
TEST_F(SymbolsWindowTest, InANarrowSiteTheNamesTakeWhatTheFieldsLeave)
{
    window->resize(250, 300);
    window->groupByNone();
    QApplication::processEvents();
    QTreeWidget *list = window->listView();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(list->topLevelItem(i)->text(0)));
    EXPECT_GE(list->columnWidth(0), widest) << "a name is cut: " << list->columnWidth(0) << " < " << widest;
    for (int column = 1; column < list->columnCount(); ++column)
        EXPECT_EQ(list->header()->sectionResizeMode(column), QHeaderView::ResizeToContents) << column;
}
