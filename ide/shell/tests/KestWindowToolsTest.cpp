// The main window's file types, language scanners and built-in tools (construction steps 13 to
// 15), and the menu-bar population and services that follow construction: web-search and
// external tools, the open-with menu, output logs, call frames, combo boxes and execution marks.

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestComboAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/commands/tools/InternalBuildTool.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/CodeSyntaxChecker.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/KestToolHost.h"
#include "ide/shell/ShellFileTypes.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "ShellTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {


// Records the solutions the window is asked to load.
class LoadingWindow : public TestKestWindow {
public:
    void loadSolution(const FilePath &path) override { loaded << path.path(); }
    bool onFileLoadFor(FileType *type, const QString &path) { return onFileLoad(type, FilePath(path), nullptr); }
    void focusEdit(Edit *edit) override { focused << edit->fileName().path(); }
    QStringList focused;
    QStringList loaded;
};

struct WindowToolsFixture : ::testing::Test {
    ShellApp app;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<LoadingWindow> window;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(kShippedDescription));
        env = std::make_unique<KitSettings>();
    }
    void TearDown() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    LoadingWindow &make()
    {
        window = std::make_unique<LoadingWindow>();
        return *window;
    }
    QStringList actionNames(QMenu *menu) const
    {
        QStringList names;
        for (QAction *action : menu->actions())
            names << action->objectName();
        return names;
    }
};

template<typename T>
bool isA(FileType *type)
{
    return type && typeid(*type) == typeid(T);
}

TEST_F(WindowToolsFixture, RegistersTheFileTypeTable)
{
    TestKestWindow &w = make();
    FileTypeRegistry &types = w.fileTypes;
    struct Row {
        const char *file;
        bool (*kind)(FileType *);
        const char *name;
        bool binary;
        unsigned supported;
        unsigned defaults;
        bool flag;
    };
    const QString projectName = productName() + QStringLiteral(" Project File");
    const Row rows[] = {
        {"app.kxp", isA<ProjectFileType>, nullptr, false, 8, 8, true},
        {"index.htm", isA<HtmlFileType>, "HTML File", false, 4, 4, true},
        {"index.HTML", isA<HtmlFileType>, "HTML File", false, 4, 4, true},
        {"run.js", isA<JavaScriptFileType>, "JavaScript File", false, 20, 4, true},
        {"image.bin", isA<BinaryFileType>, "Binary File", true, 5, 1, false},
        {"board.xml", isA<FileType>, "XML File", false, 4, 4, true},
        {"Main.C", isA<CFileType>, "C source file", false, 4, 4, true},
        {"io.h", isA<HFileType>, "C include file", false, 4, 4, true},
        {"start.s", isA<AsmFileType>, "Assembly source file", false, 4, 4, true},
        {"start.S", isA<AsmFileType>, "Assembly source file", false, 4, 4, true},
        {"boot.asm", isA<AsmFileType>, "Assembly source file", false, 4, 4, true},
        {"regs.inc", isA<IncFileType>, "Assembly include file", false, 4, 4, true},
        {"lib.kxq", isA<PackageFileType>, "Package file", false, 1, 1, true},
        {"lib.kxr", isA<PackageFileType>, "Package file", false, 1, 1, true},
        {"blink.s43", isA<AsmFileType>, "Assembly source file", false, 4, 4, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        FileType *type = types.find(QLatin1String(row.file));
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(row.kind(type));
        EXPECT_EQ(type->name(), row.name ? QLatin1String(row.name) : projectName);
        EXPECT_EQ(type->isBinary(), row.binary);
        EXPECT_EQ(type->supportedActions(), row.supported);
        EXPECT_EQ(type->defaultActions(), row.defaults);
        EXPECT_EQ(type->flag(), row.flag);
        EXPECT_EQ(type->handler(), static_cast<FileTypeHandler *>(&w));
        // The editor's tab and the help's lists show the type's picture: the icon set has it.
        EXPECT_TRUE(commandIconKeys().contains(type->iconName())) << type->iconName().toStdString();
    }
    // Every registration has an object of its own.
    EXPECT_NE(types.find(QStringLiteral("a.htm")), types.find(QStringLiteral("a.html")));
    EXPECT_EQ(types.find(QStringLiteral("a.s")), types.find(QStringLiteral("a.S")));
    EXPECT_NE(types.find(QStringLiteral("a.s")), types.find(QStringLiteral("a.asm")));
    EXPECT_EQ(types.find(QStringLiteral("a.htm"))->iconName(), QStringLiteral("web-page"));
    if (!cplusplusEnabled()) {
        for (const char *file : {"a.cpp", "a.cxx", "a.cc", "a.hpp", "a.hxx"})
            EXPECT_EQ(types.find(QLatin1String(file)), nullptr) << file;
    }
    EXPECT_EQ(types.find(QStringLiteral("notes.txt")), nullptr);
}

TEST_F(WindowToolsFixture, FileTypeActionsReachTheWindow)
{
    LoadingWindow &w = make();
    FileTypeRegistry &types = w.fileTypes;
    QTemporaryDir dir;
    auto file = [&](const char *name) {
        QFile out(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x\n");
        return out.fileName();
    };
    const QString source = file("a.c");
    // Run, compile and build are handled only for a project element, and the actions carry none.
    FileType *c = types.find(source);
    EXPECT_FALSE(c->run(source, 0));
    EXPECT_FALSE(c->action6(source, 0));
    EXPECT_FALSE(c->action7(source, 0));
    EXPECT_FALSE(c->openSolution(source, 0));
    EXPECT_FALSE(c->disassemble(source, 0));
    // Editing answers whether an editor resulted.
    EXPECT_TRUE(c->defaultAction(source, 0));
    // A package opened by its default action is installed, not edited.
    EXPECT_TRUE(types.find(QStringLiteral("x.kxq"))->defaultAction(QStringLiteral("x.kxq"), 0));
    const QString binary = file("x.bin");
    EXPECT_TRUE(types.find(binary)->defaultAction(binary, 0));
    EXPECT_TRUE(types.find(binary)->edit(binary, 0));
    EXPECT_TRUE(dynamic_cast<FakeBinaryEdit *>(w.editorController().findOpenEditor(FilePath(binary))));
    // A solution file loads; no other type does.
    EXPECT_TRUE(types.find(QStringLiteral("x.kxp"))->defaultAction(QStringLiteral("/w/x.kxp"), 0));
    EXPECT_EQ(w.loaded, QStringList({"/w/x.kxp"}));
    EXPECT_FALSE(w.onFileLoadFor(c, source));
    EXPECT_EQ(w.loaded.size(), 1);
    // A web page views in the IDE's browser and edits as text; only editing is its default.
    const QString page = file("x.htm");
    FileType *pageType = types.find(page);
    EXPECT_TRUE(pageType->view(page, 0));
    EXPECT_TRUE(pageType->edit(page, 0));
    EXPECT_TRUE(dynamic_cast<CodeEdit *>(w.editorController().findOpenEditor(FilePath(page))));
}

TEST_F(WindowToolsFixture, RegistersTheScannersAndTheXmlChecker)
{
    make();
    ScannerRegistry &registry = ScannerRegistry::global();
    CodeEditParser *s = registry.parserForFileName(QStringLiteral("start.s"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(registry.parserForFileName(QStringLiteral("start.S")), s);
    EXPECT_EQ(registry.parserForFileName(QStringLiteral("blink.s43")), s);
    EXPECT_EQ(registry.parserForTitle(QStringLiteral("&Assembly Language")), s);
    EXPECT_NE(registry.parserForFileName(QStringLiteral("main.c")), nullptr);
    CodeSyntaxChecker *xml = registry.syntaxCheckerForFileName(QStringLiteral("app.kxp"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(registry.syntaxCheckerForTitle(QStringLiteral("&XML")), xml);
}

TEST_F(WindowToolsFixture, MakesTheEightBuiltInToolsInOrder)
{
    TestKestWindow &w = make();
    struct Row {
        const char *name;
        const std::type_info &type;
        bool icon;
        const char *text;
    };
    const Row rows[] = {
        {"Tool.Disassembler", typeid(DisassemblerTool), true, "Disassemble"},
        {"Tool.CodeEditor", typeid(CodeEditorTool), true, "Open With Code Editor"},
        {"Tool.BinaryEditor", typeid(BinaryEditorTool), true, "Open With Binary Editor"},
        {"Tool.SystemWebBrowser", typeid(DefaultBrowserTool), true, "Open With System Web Browser"},
        {"Tool.CodeAnalyzer", typeid(CodeAnalyzerTool), false, "Analyze Code"},
        {"Tool.Preprocessor", typeid(PreprocessorTool), false, "Preprocess"},
        {"Tool.SyntaxChecker", typeid(SyntaxCheckerTool), false, "Check Syntax"},
        {"Tool.CodeFormatter", typeid(CodeFormatterTool), false, "Format Code"},
    };
    const QList<Tool *> &tools = w.furniture().tools.tools;
    ASSERT_EQ(tools.size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(rows[i].name);
        Tool *tool = tools[i];
        EXPECT_EQ(tool->objectName(), QLatin1String(rows[i].name));
        EXPECT_EQ(typeid(*tool), rows[i].type);
        EXPECT_EQ(tool->parent(), &w);
        ToolAction *command = ToolAction::of(tool);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(GUIBuilder::findObject(QLatin1String(rows[i].name)), command);
        EXPECT_EQ(command->text(), QLatin1String(rows[i].text));
        EXPECT_EQ(!command->icon().isNull(), rows[i].icon);
    }
}

TEST_F(WindowToolsFixture, BuildsMenusWithToolsAndWebSearches)
{
    // One external tool in the user's tools file.
    QDir().mkpath(userSettingsDirectory());
    QFile toolsFile(userSettingsDirectory() + QStringLiteral("/tools.xml"));
    ASSERT_TRUE(toolsFile.open(QIODevice::WriteOnly));
    toolsFile.write("<tools>\n  <item name=\"Tool.Lint\">\n    <menu>&amp;Lint</menu>\n    <text>Lint</text>\n"
                    "    <match>*.c</match>\n    <commands>lint $(InputPath)</commands>\n  </item>\n</tools>\n");
    toolsFile.close();

    TestKestWindow &w = make();
    w.buildUserInterface();
    // The Tools menu of the description places the built-in tools by name.
    QMenu *toolsMenu = w.menuBar()->findChild<QMenu *>(QStringLiteral("Menu-Tools"));
    ASSERT_NE(toolsMenu, nullptr);
    const QStringList placed = actionNames(toolsMenu);
    for (const char *name : {"Tool.SyntaxChecker", "Tool.CodeAnalyzer", "Tool.Preprocessor", "Tool.Disassembler"})
        EXPECT_TRUE(placed.contains(QLatin1String(name))) << name;

    // One web search per provider, in the "On the Web" menu.
    auto *searchMenu = qobject_cast<QMenu *>(GUIBuilder::findObject(QStringLiteral("SearchWithMenu")));
    ASSERT_NE(searchMenu, nullptr);
    EXPECT_EQ(actionNames(searchMenu),
              QStringList({"WebSearchWikipedia", "WebSearchDuckDuckGo", "WebSearchCReference"}));
    EXPECT_EQ(searchMenu->actions().first()->iconText(), QStringLiteral("Search Wikipedia"));

    // The open-with menu: every visible tool, the built-in ones first.
    auto *openWith = qobject_cast<QMenu *>(GUIBuilder::findObject(QStringLiteral("OpenWithMenu")));
    ASSERT_NE(openWith, nullptr);
    QStringList expected;
    for (Tool *tool : w.furniture().tools.tools)
        expected << tool->objectName();
    expected << QStringLiteral("Tool.Lint");
    EXPECT_EQ(actionNames(openWith), expected);
    EXPECT_EQ(qobject_cast<QAction *>(GUIBuilder::findObject(QStringLiteral("Tool.Lint")))->iconText(),
              QStringLiteral("Lint"));
    // A hidden tool is left out; the menu always shows the last call.
    ToolAction::of(w.furniture().tools.tools.at(2))->setVisible(false);
    w.setSelectedProjectItem(nullptr);
    expected.removeAt(2);
    EXPECT_EQ(actionNames(openWith), expected);
}

TEST_F(WindowToolsFixture, WithoutToolbarDefinitionsOnlyTheMenuBarIsBuilt)
{
    const QString path = env->home.path() + QStringLiteral("/menus.xml");
    QFile description(path);
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write("<kest><definemenubar name=\"MainMenuBar\"><menu caption=\"&amp;File\">"
                      "<item name=\"FileSaveAll\"/></menu></definemenubar></kest>\n");
    description.close();
    builder.reset();
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(path));
    TestKestWindow &w = make();
    w.buildUserInterface();
    EXPECT_TRUE(w.findChildren<QToolBar *>().isEmpty());
    EXPECT_EQ(w.menuBar()->actions().size(), 1);
}

TEST_F(WindowToolsFixture, ToolHostAnswersFromTheWindow)
{
    LoadingWindow &w = make();
    auto *host = w.findChild<KestToolHost *>();
    ASSERT_NE(host, nullptr);
    for (Tool *tool : w.furniture().tools.tools)
        EXPECT_EQ(tool->parent(), &w);
    EXPECT_EQ(host->currentNode(), nullptr);
    EXPECT_EQ(host->currentConfiguration(), w.buildConfiguration());
    EXPECT_EQ(host->fileTypeFor(QStringLiteral("/src/main.c")), w.fileTypes.find(QStringLiteral("a.c")));

    // An editor that shows the file is focused instead of opening another.
    w.addDocument(QStringLiteral("main.c"));
    EXPECT_TRUE(host->focusOpenEditor(QStringLiteral("/fake/main.c")));
    EXPECT_FALSE(host->focusOpenEditor(QStringLiteral("/fake/other.c")));
    EXPECT_EQ(w.focused, QStringList({"/fake/main.c"}));

    // Web searches take the word at the caret of the active code editor; other documents give none.
    QString text;
    EXPECT_FALSE(host->activeEditorSearchText(&text));
    auto *editor = new CodeEdit;
    editor->buffer().appendLine(QStringLiteral("P1OUT |= BIT0;"));
    w.furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Active);
    ASSERT_EQ(w.activeDocument(), editor);
    EXPECT_TRUE(host->activeEditorSearchText(&text));
    EXPECT_EQ(text, QStringLiteral("P1OUT"));
}

// A log widget with the signals and the slot the window connects by name.
class FakeLog : public QWidget {
    Q_OBJECT
public:
    int listeners(const char *signal) const { return receivers(signal); }
    QStringList changes;
signals:
    void locateBookmark(const Bookmark &link);
    void message(const QString &text);
    void error(const QString &text);
    void warning(const QString &text);
    void note(const QString &text);
public slots:
    void fileLinesChanged(const FilePath &path, int line, int count)
    {
        changes << QStringLiteral("%1 %2 %3").arg(path.path()).arg(line).arg(count);
    }
};

TEST_F(WindowToolsFixture, OutputLogsAreConnectedToTheWindow)
{
    TestKestWindow &w = make();
    w.addOutputLog(nullptr, QStringLiteral("&Transcript"));
    FakeLog log;
    w.addOutputLog(&log, QStringLiteral("&Transcript"));
    for (const char *signal : {SIGNAL(locateBookmark(Bookmark)), SIGNAL(message(QString)), SIGNAL(error(QString)),
                               SIGNAL(warning(QString)), SIGNAL(note(QString))})
        EXPECT_EQ(log.listeners(signal), 1) << signal;
    emit w.fileLinesChanged(FilePath(QStringLiteral("/src/a.c")), 4, -2);
    EXPECT_EQ(log.changes, QStringList({"/src/a.c 4 -2"}));
    // A widget without those signals is taken without complaint.
    QWidget plain;
    w.addOutputLog(&plain, QStringLiteral("&Plain"));
}

TEST_F(WindowToolsFixture, FilterTableEntriesAndTheDefaultFilter)
{
    TestKestWindow &w = make();
    FileDialog *dialog = w.fileDialog;
    w.addFileFilter(KestWindow::filterPatterns(QStringLiteral("q;qh")), QStringLiteral("Q Files"), false);
    const auto filters = dialog->filters();
    EXPECT_EQ(filters.last().first, QStringLiteral("*.q;*.qh"));
    EXPECT_EQ(filters.last().second, QStringLiteral("Q Files (*.q;*.qh)"));
    // One item of a filter's list selects the filter.
    w.setFileDialogDefaultFilter(QStringLiteral("*.qh"));
    EXPECT_EQ(dialog->currentFilter(), int(filters.size()));
    EXPECT_EQ(w.property("fileDialogDefaultFilter").toString(), QStringLiteral("*.q;*.qh"));
    w.setFileDialogDefaultFilter(QStringLiteral("*.nothing"));
    EXPECT_EQ(dialog->currentFilter(), int(filters.size()));
}

TEST_F(WindowToolsFixture, CallFramesResetToNotRunningOnce)
{
    TestKestWindow &w = make();
    auto *frames = qobject_cast<KestComboAction *>(GUIBuilder::findObject(QStringLiteral("DebugCallFrame")));
    ASSERT_NE(frames, nullptr);
    QToolBar bar;
    frames->addTo(&bar);
    ASSERT_FALSE(frames->combos().isEmpty());
    KestComboBox *box = frames->combos().first();
    frames->insertItem(QStringLiteral("main()"));
    w.resetCallFrames();
    EXPECT_EQ(frames->count(), 0);
    EXPECT_EQ(box->emptyText(), QStringLiteral("Not running"));

    // The same text again asks for no repaint.
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    box->show();
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    box->installEventFilter(&counter);
    box->repaint();  // whatever was pending is painted now
    QCoreApplication::processEvents();
    counter.paints = 0;
    w.resetCallFrames();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    // A new text does repaint (the count above can see a paint).
    frames->setEmptyText(QStringLiteral("Stopped"));
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST(KestWindowServices, InsertStringListWithPixmap)
{
    ShellApp app;
    const struct {
        int index;
        QStringList expected;
    } cases[] = {
        {-1, {"a", "b", "c", "x", "y", "z"}},
        {1, {"a", "x", "y", "z", "b", "c"}},
        {0, {"x", "y", "z", "a", "b", "c"}},
    };
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    for (const auto &c : cases) {
        QComboBox combo;
        combo.addItems({"a", "b", "c"});
        KestWindow::insertStringListWithPixmap(&combo, pixmap, {"x", "y", "z"}, c.index);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, c.expected) << c.index;
        EXPECT_FALSE(combo.itemIcon(c.index < 0 ? 3 : c.index).isNull());
    }
}

TEST(KestWindowServices, ClearExecutionMarksKeepsOtherLineFlags)
{
    ShellApp app;
    CodeEdit editor;
    editor.buffer().appendLine(QStringLiteral("int a;"));
    editor.buffer().appendLine(QStringLiteral("int b;"));
    for (int i = 0; i < editor.buffer().lineCount(); ++i)
        editor.buffer().lineAt(i)->flags = 0x1fffffu;
    DebugController::clearExecutionMarks(&editor);
    for (int i = 0; i < editor.buffer().lineCount(); ++i)
        EXPECT_EQ(editor.buffer().lineAt(i)->flags, 0x1fffffu & ~0x8780u) << i;
    DebugController::clearExecutionMarks(nullptr);
}

} // namespace

#include "KestWindowToolsTest.moc"
