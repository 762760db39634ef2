// The built-in tools as commands over a project tree and a fake main window: large runs
// confirmed, the preprocessor through the tool builder with stub programs that record their
// arguments, editors reloaded on a newer output, the disassembler's and browser's rules, web
// searches with encoded queries, and the providers of the description.
#include "CommandsTestSupport.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/tools/InternalBuildTool.h"
#include "project/model/StandardProjectSystem.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/commands/tools/ToolKestBuilder.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/FileType.h"
#include "project/tests/ProjectTestSupport.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class RecordingLog : public ToolLog {
public:
    void clear() override { events << QStringLiteral("clear"); }
    ToolLogGroup *beginGroup(const QString &heading, unsigned flags, int index) override
    {
        events << QStringLiteral("group %1 %2 %3").arg(heading).arg(flags, 0, 16).arg(index);
        return nullptr;
    }
    void endGroup(const QString &status, const QString &detail) override
    {
        events << QStringLiteral("end [%1] [%2]").arg(status, detail);
    }
    void addMessage(const QString &text, unsigned flags) override
    {
        events << QStringLiteral("message %1 %2").arg(flags, 0, 16).arg(text);
    }
    void addError(const QString &text) override { events << QStringLiteral("error ") + text; }
    void processOutput(const QString &line, bool fromStderr) override
    {
        events << QStringLiteral("output %1 %2").arg(int(fromStderr)).arg(line);
    }
    void addSuccess(const QString &text, unsigned, const QDateTime &, int processed) override
    {
        events << QStringLiteral("success %1 %2").arg(text).arg(processed);
    }
    void revealCurrentItem() override {}

    QStringList events;
};

class FakeWindow : public InternalToolHost {
public:
    ProjectElement *currentNode() override { return node; }
    QString currentConfiguration() override { return QStringLiteral("Debug"); }
    bool confirm(const QString &caption, const QString &heading, const QString &text) override
    {
        questions << caption + QLatin1Char('|') + heading + QLatin1Char('|') + text;
        return answer;
    }
    ToolLog *addOutputLog(DiagnosticParser *parser, const QString &caption) override
    {
        parsers.emplace_back(parser);
        calls << QStringLiteral("addOutputLog ") + caption;
        return &toolLog;
    }
    void showOutputLog(ToolLog *log) override { calls << (log == &toolLog ? "showOutputLog" : "showOutputLog ?"); }
    void processEvents() override { ++eventPumps; }

    FileType *fileTypeFor(const QString &path) override { return registry.find(path); }
    QString outputFilePath(ProjectElement *file, const QString &configuration) override
    {
        return outputDirectory + QLatin1Char('/') + projectSystem()->elementBaseName(file, configuration)
               + QStringLiteral(".kxo");
    }
    bool focusOpenEditor(const QString &path) override
    {
        calls << QStringLiteral("focus ") + path;
        return openEditors.contains(path);
    }
    ProjectElement *activeProject() override { return project; }
    void showDisassembly(FileType *type, const QString &path, ProjectElement *node) override
    {
        calls << QStringLiteral("disassemble %1 %2 %3").arg(type->name(), path, node ? node->tagName() : "-");
    }
    bool canPreprocess(ProjectElement *, const QString &) override { return preprocessable; }
    QString preprocess(ProjectElement *file, const QString &configuration, Builder *builder) override
    {
        const QString name = projectSystem()->elementLeafName(file, configuration);
        preprocessed << name;
        if (!program.isEmpty())
            builder->runCommand(outputDirectory, {program, name, QStringLiteral("two words")}, QString());
        return preprocessOutput;
    }
    ToolLog *buildLog() override { return &mainLog; }
    bool openTextFile(const QString &path, QDateTime *loadedTime) override
    {
        calls << QStringLiteral("openText ") + path;
        if (loadedTime)
            *loadedTime = editorLoadedTime;
        return true;
    }
    void reloadTextFile(const QString &path) override { calls << QStringLiteral("reload ") + path; }
    bool formatOpenDocument(const QString &path) override
    {
        formatted << path;
        return true;
    }
    bool openBinaryFile(const QString &path) override
    {
        calls << QStringLiteral("openBinary ") + path;
        return true;
    }
    bool openUrl(const QString &url) override
    {
        calls << QStringLiteral("openUrl ") + url;
        return true;
    }
    bool activeEditorSearchText(QString *text) override
    {
        *text = editorText;
        return hasEditor;
    }
    bool externalBrowserShowURL(const QString &url) override
    {
        calls << QStringLiteral("browser ") + url;
        return true;
    }

    ProjectElement *node = nullptr;
    ProjectElement *project = nullptr;
    bool answer = false;
    bool preprocessable = true;
    QString program;
    QString preprocessOutput;
    QString outputDirectory;
    QDateTime editorLoadedTime;
    QStringList openEditors;
    bool hasEditor = false;
    QString editorText;
    QStringList questions;
    QStringList calls;
    QStringList formatted;
    QStringList preprocessed;
    int eventPumps = 0;
    RecordingLog mainLog;
    RecordingLog toolLog;
    FileTypeRegistry registry{nullptr};
    std::vector<std::unique_ptr<DiagnosticParser>> parsers;
};

// A flavour that can check and analyse C files: each one becomes a step with one command.
class CheckingProjectSystem : public ProjectSystem {
public:
    bool canCheckSyntax(ProjectElement *node, const QString &) override { return isC(node); }
    void syntaxCheckCommand(ProjectElement *node, const QString &configuration, Builder *builder) override
    {
        step(QStringLiteral("Checking Syntax "), QStringLiteral("-fsyntax-only"), node, configuration, builder);
    }
    bool canAnalyzeCode(ProjectElement *node, const QString &) override { return isC(node); }
    void codeAnalysisCommand(ProjectElement *node, const QString &configuration, Builder *builder) override
    {
        step(QStringLiteral("Analyzing "), QStringLiteral("--analyze"), node, configuration, builder);
    }

private:
    bool isC(ProjectElement *node) { return node->fileNameAttribute().endsWith(QLatin1String(".c")); }
    void step(const QString &heading, const QString &option, ProjectElement *node, const QString &configuration,
              Builder *builder)
    {
        ASSERT_TRUE(builder);
        builder->beginStep(node, heading + node->displayName(), configuration, 0);
        builder->runCommand(QString(), {QStringLiteral("true"), option, node->fileNameAttribute()}, QString());
        builder->endStep(node, configuration);
    }
};

class ToolsTest : public ProjectFixture {
protected:
    std::unique_ptr<ProjectSystem> makeSystem() override { return std::make_unique<CheckingProjectSystem>(); }

    QApplication &app = commandsTestApp();

    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(dir.path()));
        setRootUserDirectory(QString());
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_TEST_DATA "/providers.xml")));
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        solution->setLocation(dir.path() + QStringLiteral("/app.kxp"));
        window.project = project;
        window.outputDirectory = dir.path();
    }

    void TearDown() override
    {
        settings.reset();
        builder.reset();
        setRootUserDirectory(QString());
        qunsetenv("TARVEX_ROOT_USER_DIR");
        ProjectFixture::TearDown();
    }

    ProjectElement *addFiles(int count)
    {
        ProjectElement *last = nullptr;
        for (int i = 0; i < count; ++i) {
            last = add(folder, "file", "");
            last->setFileName(QStringLiteral("src/f%1.c").arg(added++));
        }
        return last;
    }

    QString writeFile(const QString &name, const QByteArray &text, bool executable = false)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return f.fileName();
    }

    void showCommandLines(bool on)
    {
        settings->setting(EnvironmentSettings::BuildShowCommandLines)->setValue(on ? "Yes" : "No");
    }

    QTemporaryDir dir;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<EnvironmentSettings> settings;
    FakeWindow window;
    int added = 0;
};

TEST_F(ToolsTest, PreprocessorConfirmsTwentyFilesAndTheDisassemblerNever)
{
    PreprocessorTool preprocessor(&window, QIcon(), nullptr, QStringLiteral("Tool.Preprocessor"));
    DisassemblerTool disassembler(&window, QIcon(), nullptr, QStringLiteral("Tool.Disassembler"));
    ToolAction *command = preprocessor.action();
    ASSERT_TRUE(command);
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Tool.Preprocessor")), command);
    EXPECT_EQ(command->text(), QStringLiteral("Preprocess"));
    EXPECT_FALSE(command->isEnabled());

    ProjectElement *last = addFiles(19);  // 20 with the fixture's own file
    ToolAction::setContext(&preprocessor, folder, QStringLiteral("Debug"));
    EXPECT_TRUE(command->isEnabled());
    command->activate();
    ASSERT_EQ(window.questions.size(), 1);
    EXPECT_EQ(window.questions[0],
              QStringLiteral("Tool|Confirm tool execution|This action will run on at least 20 items.  Proceed?"));
    EXPECT_TRUE(window.preprocessed.isEmpty());
    // A refusal keeps the node for the next activation.
    EXPECT_EQ(preprocessor.targetNode(), folder);

    ToolAction::setContext(&disassembler, folder, QStringLiteral("Debug"));
    disassembler.execute();
    EXPECT_EQ(window.questions.size(), 1);

    system->removeElement(last, true);
    window.questions.clear();
    command->activate();
    EXPECT_TRUE(window.questions.isEmpty());
    EXPECT_EQ(window.preprocessed.size(), 19);
    // After a run the tool lets its node go and is enabled by that.
    EXPECT_EQ(preprocessor.targetNode(), nullptr);
    EXPECT_FALSE(command->isEnabled());

    // Without a node the explorer's is taken; with none there either, nothing runs.
    window.preprocessed.clear();
    window.node = file;
    preprocessor.execute();
    EXPECT_EQ(window.preprocessed, QStringList({QStringLiteral("a.c")}));
    window.node = nullptr;
    window.preprocessed.clear();
    preprocessor.execute();
    EXPECT_TRUE(window.preprocessed.isEmpty());
}

TEST_F(ToolsTest, ToolBuilderRunsStubProgramsIntoTheLog)
{
    const QString record = dir.filePath(QStringLiteral("argv.txt"));
    window.program = writeFile(QStringLiteral("stub-cpp"),
                               "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + QFile::encodeName(record)
                                   + "'\necho \"$1:3: error: bad\"\necho later >&2\nexit 1\n",
                               true);
    PreprocessorTool tool(&window, QIcon(), nullptr, QStringLiteral("Tool.Preprocessor"));

    struct Case {
        bool showCommandLines;
        const char *program;
        QStringList expected;
    };
    const QString program = window.program;
    const QString missing = dir.filePath(QStringLiteral("no-such-program"));
    const Case cases[] = {
        {false, nullptr, {"output 0 a.c:3: error: bad", "output 0 later"}},
        {true,
         nullptr,
         {QStringLiteral("message 100000 Command line: %1 a.c two words").arg(program),
          QStringLiteral("message 100000 Working directory: ") + dir.path(), "output 0 a.c:3: error: bad",
          "output 0 later"}},
        {false, "missing", {QStringLiteral("error Error starting process ") + missing}},
    };
    for (const Case &c : cases) {
        showCommandLines(c.showCommandLines);
        window.program = c.program ? missing : program;
        window.mainLog.events.clear();
        ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
        tool.execute();
        EXPECT_EQ(window.mainLog.events, c.expected);
    }
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), QByteArray("[a.c]\n[two words]\n"));
    EXPECT_GE(window.eventPumps, 3);

    // The step protocol opens and closes a group and logs errors.
    ToolKestBuilder steps(&window.mainLog, &window, &tool);
    window.mainLog.events.clear();
    steps.beginStep(file, QStringLiteral("Compiling"), QStringLiteral("Debug"), 0x2000);
    steps.logError(QStringLiteral("broken"));
    steps.endStep(file, QStringLiteral("Debug"));
    EXPECT_FALSE(steps.poll());
    EXPECT_EQ(window.mainLog.events, QStringList({"group Compiling 2000 -1", "error broken", "end [] []"}));
}

TEST_F(ToolsTest, PreprocessorReloadsAnEditorOnlyWhenTheOutputChanged)
{
    PreprocessorTool tool(&window, QIcon(), nullptr, QStringLiteral("Tool.Preprocessor"));
    window.preprocessOutput = writeFile(QStringLiteral("a_PP.c"), "int x;\n");
    const QDateTime onDisk = QFileInfo(window.preprocessOutput).lastModified();
    const struct {
        QDateTime loaded;
        bool reloads;
    } cases[] = {{onDisk, false}, {onDisk.addSecs(-5), true}, {QDateTime(), false}};
    for (const auto &c : cases) {
        window.calls.clear();
        window.editorLoadedTime = c.loaded;
        ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
        tool.execute();
        QStringList expected{QStringLiteral("openText ") + window.preprocessOutput};
        if (c.reloads)
            expected << QStringLiteral("reload ") + window.preprocessOutput;
        EXPECT_EQ(window.calls, expected);
    }
    // Nothing produced: nothing opened.
    window.preprocessOutput.clear();
    window.calls.clear();
    ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
    tool.execute();
    EXPECT_TRUE(window.calls.isEmpty());
    // A flavour that cannot preprocess the node leaves the tool disabled.
    window.preprocessable = false;
    ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
    EXPECT_FALSE(tool.action()->isEnabled());
}

TEST_F(ToolsTest, DisassemblerNeedsAReadableFileOfADisassemblableType)
{
    BinaryFileType binary(nullptr);  // view and edit only
    FileType object(QStringLiteral("Object File"), true, ViewAction | DisassembleAction, DisassembleAction, false,
                    nullptr);
    window.registry.add(QStringLiteral("kxo"), &object);
    window.registry.add(QStringLiteral("bin"), &binary);
    DisassemblerTool tool(&window, QIcon(), nullptr, QStringLiteral("Tool.Disassembler"));

    // The node's output file decides: missing, then present.
    ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
    EXPECT_FALSE(tool.action()->isEnabled());
    const QString output = writeFile(QStringLiteral("a.kxo"), "obj");
    ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
    EXPECT_EQ(tool.fileName(), output);
    EXPECT_TRUE(tool.action()->isEnabled());
    tool.execute();
    EXPECT_EQ(window.calls, QStringList({"focus " + output, "disassemble Object File " + output + " file"}));
    // An editor that shows the file already is focused instead.
    window.openEditors << output;
    window.calls.clear();
    ToolAction::setContext(&tool, file, QStringLiteral("Debug"));
    tool.execute();
    EXPECT_EQ(window.calls, QStringList({"focus " + output}));

    // Locations: a type without disassembly and an unknown type never make it applicable,
    // and asking anyway does nothing.
    const struct {
        QString path;
        bool applicable;
    } cases[] = {
        {output, true},
        {writeFile(QStringLiteral("image.bin"), "raw"), false},
        {writeFile(QStringLiteral("notes.txt"), "text"), false},
        {dir.filePath(QStringLiteral("gone.kxo")), false},
    };
    window.openEditors.clear();
    for (const auto &c : cases) {
        ToolAction::setContext(&tool, nullptr, QString());
        tool.setLocation(Bookmark(QUrl::fromLocalFile(c.path).toString(), 1, 1, QString(), 0));
        EXPECT_EQ(tool.canExecute(), c.applicable) << c.path.toStdString();
        window.calls.clear();
        tool.execute();
        const bool shown = !window.calls.filter(QStringLiteral("disassemble")).isEmpty();
        EXPECT_EQ(shown, c.applicable || c.path.endsWith(QLatin1String(".kxo"))) << c.path.toStdString();
    }
    // The location's disassembly is for the explorer's active project.
    EXPECT_TRUE(window.calls.last().endsWith(QLatin1String(" project")));
}

TEST_F(ToolsTest, SystemBrowserOpensOnlyALocationWithoutANode)
{
    DefaultBrowserTool tool(&window, QIcon(), nullptr, QStringLiteral("Tool.SystemWebBrowser"));
    const QString page = QStringLiteral("https://www.drevik.example/docs/a b.html");
    tool.setTarget(file, QStringLiteral("Debug"));
    tool.setLocation(Bookmark(page, 0, 0, QString(), 0));
    EXPECT_FALSE(tool.canExecute());
    ToolAction::setContext(&tool, nullptr, QString());
    EXPECT_FALSE(tool.canExecute());
    tool.setLocation(Bookmark(page, 0, 0, QString(), 0));
    EXPECT_TRUE(tool.canExecute());
    tool.execute();
    EXPECT_EQ(window.calls, QStringList({"openUrl https://www.drevik.example/docs/a%20b.html"}));
}

TEST_F(ToolsTest, EditorToolsOpenTheLocationOrTheNodesFile)
{
    CodeEditorTool text(&window, QIcon(), nullptr, QStringLiteral("Tool.CodeEditor"));
    BinaryEditorTool binary(&window, QIcon(), nullptr, QStringLiteral("Tool.BinaryEditor"));
    const QString source = system->elementAbsFilePath(file, QStringLiteral("Debug"));
    ToolAction::setContext(&text, project, QStringLiteral("Debug"));
    EXPECT_FALSE(text.canExecute());
    ToolAction::setContext(&text, folder, QStringLiteral("Debug"));
    EXPECT_TRUE(text.action()->isEnabled());
    text.execute();
    ToolAction::setContext(&binary, file, QStringLiteral("Debug"));
    binary.execute();
    binary.setLocation(Bookmark(QUrl::fromLocalFile(QStringLiteral("/tmp/x.bin")).toString(), 0, 0, QString(), 0));
    binary.execute();
    EXPECT_EQ(window.calls, QStringList({"openText " + source, "openBinary " + source, "openBinary /tmp/x.bin"}));
}

TEST_F(ToolsTest, WebSearchFillsTheQueryWithTheEncodedSelection)
{
    const struct {
        const char *query;
        QString text;
        const char *url;
    } cases[] = {
        {"https://s.example/?q=%1&lang=en", QStringLiteral("a b&c#d?e=f"),
         "https://s.example/?q=a%20b%26c%23d%3Fe%3Df&lang=en"},
        {"https://s.example/?q=%1", QStringLiteral("100%1"), "https://s.example/?q=100%251"},
        {"https://s.example/?q=%1", QStringLiteral("\u00e9t\u00e9"), "https://s.example/?q=%C3%A9t%C3%A9"},
        {"https://s.example/plain", QStringLiteral("x"), "https://s.example/plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WebSearchTool::queryUrl(QLatin1String(c.query), c.text), QLatin1String(c.url)) << c.query;

    std::vector<std::unique_ptr<WebSearchTool>> tools;
    builder->loadSearchProviders(&window, nullptr, tools);
    ASSERT_EQ(tools.size(), 4u);
    WebSearchTool &find = *tools[0];
    EXPECT_EQ(find.queryTemplate(), QStringLiteral("https://search.example/?q=%1&lang=en"));
    EXPECT_TRUE(find.action()->isEnabled());
    // No editor, or an editor with nothing selected and no word at the caret: nothing.
    find.execute();
    window.hasEditor = true;
    find.action()->activate();
    EXPECT_TRUE(window.calls.isEmpty());
    window.editorText = QStringLiteral("P1OUT & 0x01");
    find.action()->activate();
    EXPECT_EQ(window.calls, QStringList({"browser https://search.example/?q=P1OUT%20%26%200x01&lang=en"}));
}

TEST_F(ToolsTest, SearchProvidersStoreTheirTextsBeforeTheirCommands)
{
    std::vector<std::unique_ptr<WebSearchTool>> tools;
    builder->loadSearchProviders(&window, nullptr, tools);
    QStringList names;
    for (const auto &tool : tools)
        names << tool->objectName();
    // Two items of one name give two commands; a nameless item one without a name.
    EXPECT_EQ(names, QStringList({"Find", "Plain", "", "Find"}));
    EXPECT_EQ(builder->text(QStringLiteral("Find.text")), QStringLiteral("Found Again"));
    EXPECT_EQ(builder->text(QStringLiteral("Find.menu")), QStringLiteral("Find &It"));
    EXPECT_EQ(builder->text(QStringLiteral("Find.menu.more")), QStringLiteral("deeper"));
    EXPECT_EQ(builder->text(QStringLiteral("Find.menu.extra")), QStringLiteral("side"));
    EXPECT_FALSE(builder->hasText(QStringLiteral("Find.menu.extra.deepest")));
    EXPECT_FALSE(builder->hasText(QStringLiteral("Ignored.text")));
    EXPECT_EQ(builder->text(QStringLiteral(".text")), QStringLiteral("Nameless"));
    // The first command read its texts before the second item replaced them.
    EXPECT_EQ(tools[0]->action()->text(), QStringLiteral("Find It"));
    EXPECT_EQ(tools[3]->action()->text(), QStringLiteral("Found Again"));
    EXPECT_EQ(tools[1]->queryTemplate(), QStringLiteral("https://plain.example/"));
    EXPECT_EQ(GUIBuilder::findObject(QStringLiteral("Plain")), tools[1]->action());
}

TEST_F(ToolsTest, ShippedDescriptionOffersWebSearches)
{
    builder.reset();  // the first builder alive is the one commands read
    GUIBuilder::clearDictionary();
    builder = std::make_unique<GUIBuilder>();
    ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    std::vector<std::unique_ptr<WebSearchTool>> tools;
    builder->loadSearchProviders(&window, nullptr, tools);
    ASSERT_FALSE(tools.empty());
    for (const auto &tool : tools) {
        EXPECT_FALSE(tool->action()->text().isEmpty()) << tool->objectName().toStdString();
        EXPECT_TRUE(tool->queryTemplate().startsWith(QLatin1String("https://")));
        EXPECT_TRUE(tool->queryTemplate().contains(QLatin1String("%1")));
    }
}

TEST_F(ToolsTest, BuildToolsMakeTheirLogOnceAndClearItEveryRun)
{
    CodeAnalyzerTool analyzer(&window, QIcon(), nullptr, QStringLiteral("Tool.CodeAnalyzer"));
    SyntaxCheckerTool checker(&window, QIcon(), nullptr, QStringLiteral("Tool.SyntaxChecker"));
    CodeFormatterTool formatter(&window, QIcon(), nullptr, QStringLiteral("Tool.CodeFormatter"));
    EXPECT_EQ(checker.logTitle(), QStringLiteral("Syntax Checker"));
    EXPECT_EQ(checker.message(), QStringLiteral("Checking Syntax"));
    EXPECT_EQ(formatter.logTitle(), QStringLiteral("Code Formatter"));
    EXPECT_EQ(formatter.message(), QStringLiteral("Formatting Code"));
    EXPECT_EQ(analyzer.builder(), nullptr);

    // Applicable only with a node that has a qualifying file under it.
    ToolAction::setContext(&analyzer, nullptr, QString());
    EXPECT_FALSE(analyzer.action()->isEnabled());
    ProjectElement *empty = add(project, "folder", "empty");
    ToolAction::setContext(&analyzer, empty, QStringLiteral("Debug"));
    EXPECT_FALSE(analyzer.action()->isEnabled());
    ToolAction::setContext(&analyzer, folder, QStringLiteral("Debug"));
    EXPECT_TRUE(analyzer.action()->isEnabled());

    analyzer.action()->activate();
    ToolKestBuilder *first = analyzer.builder();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->log(), &window.toolLog);
    ASSERT_EQ(window.parsers.size(), 1u);
    EXPECT_TRUE(dynamic_cast<StandardDiagnosticParser *>(window.parsers[0].get()));
    analyzer.execute();
    EXPECT_EQ(analyzer.builder(), first);
    EXPECT_EQ(window.calls, QStringList({"addOutputLog Code Analyzer", "showOutputLog", "showOutputLog"}));
    EXPECT_EQ(window.toolLog.events.count(QStringLiteral("clear")), 2);
    EXPECT_TRUE(window.toolLog.events.last().startsWith(QLatin1String("success Finished Analyzing")));
}

TEST_F(ToolsTest, SyntaxCheckAndAnalysisRunTheFlavoursStepOnEachFileItCanHandle)
{
    ProjectElement *header = add(folder, "file", "");
    header->setFileName(QStringLiteral("src/b.h"));
    add(folder, "file", "")->setFileName(QStringLiteral("src/c.c"));
    CodeAnalyzerTool analyzer(&window, QIcon(), nullptr, QStringLiteral("Tool.CodeAnalyzer"));
    SyntaxCheckerTool checker(&window, QIcon(), nullptr, QStringLiteral("Tool.SyntaxChecker"));
    const struct {
        InternalBuildTool *tool;
        const char *heading;
    } cases[] = {{&checker, "Checking Syntax "}, {&analyzer, "Analyzing "}};
    for (const auto &c : cases) {
        window.toolLog.events.clear();
        ToolAction::setContext(c.tool, header, QStringLiteral("Debug"));
        EXPECT_FALSE(c.tool->action()->isEnabled()) << c.heading;
        ToolAction::setContext(c.tool, folder, QStringLiteral("Debug"));
        ASSERT_TRUE(c.tool->action()->isEnabled()) << c.heading;
        c.tool->action()->activate();
        EXPECT_EQ(c.tool->processedCount(), 2) << c.heading;
        const QString group = QStringLiteral("group ") + QLatin1String(c.heading);
        const QStringList steps = window.toolLog.events.filter(QRegularExpression(QStringLiteral("^group .* 0 -1$")));
        EXPECT_EQ(steps, QStringList({group + QStringLiteral("a.c 0 -1"), group + QStringLiteral("c.c 0 -1")}))
            << window.toolLog.events.join(QLatin1Char('\n')).toStdString();
    }
}

// The file types come from the standard project system, which every toolchain flavour extends.
class FormatterToolTest : public ToolsTest {
protected:
    std::unique_ptr<ProjectSystem> makeSystem() override
    {
        return std::make_unique<StandardProjectSystem>(QString(), QStringList(), QString());
    }
};

TEST_F(FormatterToolTest, TakesCAndHeaderFilesAndFormatsThemInTheirEditor)
{
    CodeFormatterTool formatter(&window, QIcon(), nullptr, QStringLiteral("Tool.CodeFormatter"));
    const struct {
        const char *name;
        bool applies;
    } cases[] = {{"src/b.h", true}, {"src/c.cpp", true}, {"src/d.s43", false}, {"src/e.asm", false},
                 {"src/f.txt", false}};
    for (const auto &c : cases) {
        ProjectElement *node = add(folder, "file", "");
        node->setFileName(QLatin1String(c.name));
        ToolAction::setContext(&formatter, node, QStringLiteral("Debug"));
        EXPECT_EQ(formatter.action()->isEnabled(), c.applies) << c.name;
    }
    window.formatted.clear();
    // The folder holds a.c, b.h and c.cpp among the others.
    ToolAction::setContext(&formatter, folder, QStringLiteral("Debug"));
    formatter.execute();
    const QString base = system->elementAbsFilePath(file, QStringLiteral("Debug")).section(QLatin1Char('/'), 0, -2);
    const QStringList expected{base + QStringLiteral("/a.c"), base + QStringLiteral("/b.h"), base + QStringLiteral("/c.cpp")};
    EXPECT_EQ(window.formatted, expected);
    QStringList opened;
    for (const QString &path : expected)
        opened << QStringLiteral("openText ") + path;
    EXPECT_EQ(window.calls.filter(QStringLiteral("openText")), opened);
    EXPECT_EQ(formatter.processedCount(), 3);
    EXPECT_GE(window.eventPumps, 6);
}

} // namespace
