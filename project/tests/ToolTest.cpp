// Tools over a project tree with a fake main window and log: confirmation of large runs,
// whole-name patterns, files excluded from the build, the log a run writes, external tools
// running real commands, and the tools file.
#include "ProjectTestSupport.h"

#include "core/PunctuationProvider.h"
#include "project/build/DiagnosticParser.h"
#include "project/tools/Tool.h"
#include "properties/XmlPP.h"

#include <QDir>
#include <QDomDocument>
#include <QThread>
#include <QTemporaryDir>

namespace {

class FakeGroup : public ToolLogGroup {
public:
    explicit FakeGroup(QStringList &events) : m_events(events) {}
    void setProgressTotal(int total) override { m_events << QStringLiteral("total %1").arg(total); }
    void step() override { m_events << QStringLiteral("step"); }

private:
    QStringList &m_events;
};

class FakeLog : public ToolLog {
public:
    void clear() override
    {
        events.clear();
        events << QStringLiteral("clear");
    }
    ToolLogGroup *beginGroup(const QString &heading, unsigned flags, int buildIndex) override
    {
        events << QStringLiteral("group %1 %2 %3").arg(heading).arg(flags, 0, 16).arg(buildIndex);
        return &m_group;
    }
    void endGroup(const QString &, const QString &) override { events << QStringLiteral("end"); }
    void addMessage(const QString &text, unsigned flags) override
    {
        events << QStringLiteral("message %1 %2").arg(flags, 0, 16).arg(text);
    }
    void addError(const QString &text) override { events << QStringLiteral("error ") + text; }
    void processOutput(const QString &line, bool fromStderr) override
    {
        events << QStringLiteral("output %1 %2").arg(fromStderr).arg(line);
    }
    void addSuccess(const QString &text, unsigned flags, const QDateTime &, int processed) override
    {
        events << QStringLiteral("success %1 %2 %3").arg(text).arg(flags, 0, 16).arg(processed);
    }
    void revealCurrentItem() override { events << QStringLiteral("reveal"); }

    QStringList events;

private:
    FakeGroup m_group{events};
};

class FakeHost : public ToolHost {
public:
    ProjectElement *currentNode() override { return node; }
    QString currentConfiguration() override { return configuration; }
    bool confirm(const QString &caption, const QString &heading, const QString &text) override
    {
        questions << caption + QLatin1Char('|') + heading + QLatin1Char('|') + text;
        return answer;
    }
    ToolLog *addOutputLog(DiagnosticParser *parser, const QString &caption) override
    {
        parsers.emplace_back(parser);
        logCaptions << caption;
        return &log;
    }
    void showOutputLog(ToolLog *) override { ++shown; }

    ProjectElement *node = nullptr;
    QString configuration = QStringLiteral("Debug");
    bool answer = true;
    QStringList questions;
    QStringList logCaptions;
    int shown = 0;
    FakeLog log;
    std::vector<std::unique_ptr<DiagnosticParser>> parsers;
};

class RecordingTool : public Tool {
public:
    RecordingTool(ToolHost *host, const QString &patterns) : Tool(host, nullptr, QStringLiteral("Tool.Record")), m_patterns(patterns)
    {
        setMessage(QStringLiteral("Checking\t  now"));
    }
    QString filePatterns() const override { return m_patterns; }
    void openLocation() override {}
    void runOn(ProjectElement *file) override
    {
        ran << projectSystem()->elementLeafName(file, configuration());
        countProcessed();
    }
    void useLog(ToolLog *log) { setOutputLog(log); }

    QStringList ran;

private:
    QString m_patterns;
};

// A toolchain flavour that tells tools how it compiles.
class FlavourSystem : public ProjectSystem {
public:
    void addCompilerArguments(ProjectElement *, const QString &, QStringList &arguments) override
    {
        arguments << QStringLiteral("-DA=1") << QStringLiteral("-DB=two words") << QStringLiteral("-Iinc")
                  << QStringLiteral("-isystem/sys") << QStringLiteral("-O2") << QStringLiteral("-I my inc");
    }
};

class ToolTest : public ProjectFixture {
protected:
    std::unique_ptr<ProjectSystem> makeSystem() override { return std::make_unique<FlavourSystem>(); }

    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        solution->setLocation(m_dir.path() + QStringLiteral("/app.kxp"));
    }

    void addFiles(int count, const char *suffix)
    {
        for (int i = 0; i < count; ++i) {
            ProjectElement *node = add(folder, "file", "");
            node->setFileName(QStringLiteral("src/f%1_%2%3").arg(m_added++).arg(i).arg(QLatin1String(suffix)));
        }
    }

    QTemporaryDir m_dir;
    int m_added = 0;
};

TEST_F(ToolTest, LargeRunsAreConfirmedFromTwentyFiles)
{
    FakeHost host;
    RecordingTool tool(&host, QStringLiteral("*.c"));
    addFiles(18, ".c");
    addFiles(5, ".h");
    tool.setTarget(folder, QStringLiteral("Debug"));
    EXPECT_TRUE(tool.isEnabled());
    EXPECT_EQ(tool.countItems(folder), 19);
    tool.execute();
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(tool.ran.size(), 19);

    addFiles(1, ".c");
    host.answer = false;
    tool.ran.clear();
    tool.execute();
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_EQ(host.questions[0], QStringLiteral("Tool|Confirm tool execution|This action will run on at least 20 items.  Proceed?"));
    EXPECT_TRUE(tool.ran.isEmpty());

    // A file excluded from the build is neither counted nor run.
    ProjectElement *excluded = system->firstChild(folder);
    store(excluded, "Debug", QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    tool.execute();
    EXPECT_EQ(host.questions.size(), 1);
    EXPECT_EQ(tool.ran.size(), 19);
    EXPECT_FALSE(tool.ran.contains(system->elementLeafName(excluded, QStringLiteral("Debug"))));
}

TEST_F(ToolTest, PatternsMatchWholeFileNames)
{
    struct Case {
        const char *patterns;
        const char *name;
        bool matches;
    };
    const Case cases[] = {
        {"*.c", "x.c", true},          {"*.c", "main.cpp", false}, {"*.c", "x.c.bak", false},
        {"*.C", "main.c", false},      {"", "anything", true},     {"*.c;*.h", "a.h", true},
        {";*.s;", "start.s", true},    {";;", "a.c", false},       {"a?.[ch]", "ab.h", true},
        {"main.*", "main.cpp", true},
    };
    FakeHost host;
    for (const Case &c : cases) {
        RecordingTool tool(&host, QString::fromUtf8(c.patterns));
        EXPECT_EQ(tool.matchesPatterns(QString::fromUtf8(c.name)), c.matches) << c.patterns << " " << c.name;
    }
}

TEST_F(ToolTest, ARunWritesItsGroupAndSummary)
{
    FakeHost host;
    host.node = folder;
    RecordingTool tool(&host, QString());
    tool.useLog(&host.log);
    // Without a target the explorer's node and configuration are taken.
    EXPECT_FALSE(tool.isEnabled());
    tool.execute();
    EXPECT_EQ(tool.targetNode(), folder);
    const PunctuationProvider &p = sharedPunctuationProvider();
    EXPECT_EQ(host.log.events,
              QStringList({QStringLiteral("group Checking\t  now %1 in configuration %2 24000 -1").arg(p.quoted(QStringLiteral("src")), p.quoted(QStringLiteral("Debug"))),
                           "total 1", "end", "success Finished Checking now 426000 1", "reveal"}));

    host.log.events.clear();
    tool.setTarget(file, QStringLiteral("Debug"));
    tool.execute();
    EXPECT_EQ(host.log.events, QStringList({"group Checking\t  now 0 -1", "end", "success Finished Checking now 426000 1", "reveal"}));

    // No node anywhere: nothing happens.
    host.node = nullptr;
    RecordingTool idle(&host, QString());
    idle.useLog(&host.log);
    host.log.events.clear();
    idle.execute();
    EXPECT_TRUE(host.log.events.isEmpty());
}

TEST_F(ToolTest, ExternalToolsRunTheirCommandPerFile)
{
    FakeHost host;
    ExternalTool tool(&host, QStringLiteral("Listing"),
                      QStringLiteral("/bin/sh -c \"echo $(InputFileName):3: error: bad; echo later >&2\""),
                      QStringLiteral("*.c"), true, nullptr, QStringLiteral("Tool.List"));
    tool.setText(QStringLiteral("List"));
    EXPECT_FALSE(tool.canExecute());
    tool.setTarget(file, QStringLiteral("Debug"));
    EXPECT_TRUE(tool.canExecute());
    tool.execute();
    tool.execute();
    EXPECT_EQ(host.logCaptions, QStringList({"List"}));  // the log is made once
    EXPECT_EQ(host.shown, 2);
    const QString directory = system->elementBaseDirectory(file);
    EXPECT_EQ(host.log.events,
              QStringList({"clear", "group Listing 0 -1", "group Listing a.c 0 -1",
                           "message 100000 Command line: /bin/sh -c echo a.c:3: error: bad; echo later >&2",
                           "message 100000 Working directory: " + directory, "output 0 a.c:3: error: bad",
                           "output 0 later", "end", "end", "success Finished Listing 426000 1", "reveal"}));
}

TEST_F(ToolTest, ExternalToolsSeeDefinesAndIncludesAndGoOnAfterAFailedStart)
{
    FakeHost host;
    addFiles(1, ".c");
    ExternalTool tool(&host, QStringLiteral("Showing"), QStringLiteral("/no/such/program $(DEFINES) | $(INCLUDES)"),
                      QStringLiteral("*.c"), true, nullptr, QStringLiteral("Tool.Show"));
    tool.setTarget(folder, QStringLiteral("Debug"));
    tool.execute();
    const QStringList errors = host.log.events.filter(QLatin1String("error "));
    EXPECT_EQ(errors, QStringList({"error Error starting process /no/such/program",
                                   "error Error starting process /no/such/program"}));
    EXPECT_EQ(host.log.events.filter(QLatin1String("step")).size(), 2);
    const QStringList lines = host.log.events.filter(QLatin1String("Command line"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("message 100000 Command line: /no/such/program -DA=1 \"-DB=two words\" | -Iinc -I/sys -I my inc"));
    EXPECT_EQ(tool.processedCount(), 2);
}

TEST_F(ToolTest, ToolsWithoutWaitOnlyStartTheirCommand)
{
    FakeHost host;
    const QString marker = m_dir.path() + QStringLiteral("/started");
    ExternalTool tool(&host, QStringLiteral("Starting"), QStringLiteral("/usr/bin/touch ") + marker, QString(), false,
                      nullptr, QStringLiteral("Tool.Start"));
    tool.setTarget(file, QStringLiteral("Debug"));
    tool.execute();
    EXPECT_EQ(host.log.events.filter(QLatin1String("output")), QStringList());
    EXPECT_EQ(host.log.events.size(), 9) << host.log.events.join('\n').toStdString();
    for (int i = 0; i < 100 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(marker));
}

TEST_F(ToolTest, ToolsFileItemsBecomeToolsWithTheirTexts)
{
    const QString path = m_dir.path() + QStringLiteral("/tools.xml");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<kit>\n"
              "  <tools>\n"
              "    <item name=\"Tool.Grep\" wait=\"No\">\n"
              "      <text>Grep</text>\n"
              "      <match> *.c;*.h \n</match>\n"
              "      <message>\n  Grepping\t</message>\n"
              "      <commands>grep -n TODO \"$(InputPath)\"</commands>\n"
              "      <key>Ctrl+G<alt>Ctrl+H</alt></key>\n"
              "    </item>\n"
              "    <other name=\"ignored\"/>\n"
              "    <item><message>Nameless</message></item>\n"
              "  </tools>\n"
              "  <group><tools><item name=\"Tool.Deep\" wait=\"YES\"/></tools></group>\n"
              "  <if host_os=\"win\"><tools><item name=\"Tool.Windows\"/></tools></if>\n"
              "</kit>\n");
    out.close();
    FakeHost host;
    ToolTextTable texts;
    std::vector<std::unique_ptr<ExternalTool>> tools;
    ASSERT_TRUE(loadExternalToolsFile(path, texts, &host, nullptr, tools));
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0]->objectName(), QStringLiteral("Tool.Grep"));
    EXPECT_FALSE(tools[0]->waits());
    EXPECT_EQ(tools[0]->filePatterns(), QStringLiteral("*.c;*.h"));
    EXPECT_EQ(tools[0]->message(), QStringLiteral("Grepping\t"));
    EXPECT_EQ(tools[0]->commands(), QStringLiteral("grep -n TODO \"$(InputPath)\""));
    EXPECT_EQ(tools[0]->text(), QStringLiteral("Grep"));
    EXPECT_EQ(texts.value(QStringLiteral("Tool.Grep.key")), QStringLiteral("Ctrl+G"));
    EXPECT_EQ(texts.value(QStringLiteral("Tool.Grep.key.alt")), QStringLiteral("Ctrl+H"));
    EXPECT_EQ(tools[1]->objectName(), QString());
    EXPECT_EQ(tools[1]->message(), QStringLiteral("Nameless"));
    EXPECT_EQ(texts.value(QStringLiteral(".message")), QStringLiteral("Nameless"));
    EXPECT_TRUE(tools[1]->waits());
    EXPECT_EQ(tools[2]->objectName(), QStringLiteral("Tool.Deep"));
    EXPECT_TRUE(tools[2]->waits());

    // The template's lint tool is for Windows hosts only.
    QFile templ(m_dir.path() + QStringLiteral("/template.xml"));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    templ.write(toolsFileTemplate().toUtf8());
    templ.close();
    ToolTextTable templateTexts;
    std::vector<std::unique_ptr<ExternalTool>> templateTools;
    ASSERT_TRUE(loadExternalToolsFile(templ.fileName(), templateTexts, &host, nullptr, templateTools));
    EXPECT_TRUE(templateTools.empty());
    QDomDocument windows;
    ASSERT_TRUE(windows.setContent(toolsFileTemplate().remove(QLatin1String("<if host_os=\"win\">")).remove(QLatin1String("</if>"))));
    loadExternalTools(windows, templateTexts, &host, nullptr, templateTools);
    ASSERT_EQ(templateTools.size(), 1u);
    EXPECT_EQ(templateTools[0]->filePatterns(), QStringLiteral("*.c;*.cpp"));
    EXPECT_EQ(templateTexts.value(QStringLiteral("Tool.PClint.menu")), QStringLiteral("&PC-lint (Unit Check)"));
    EXPECT_EQ(templateTexts.value(QStringLiteral("Tool.PClint.key")), QStringLiteral("Ctrl+L, Ctrl+P"));
    EXPECT_TRUE(templateTools[0]->commands().contains(QLatin1String("\"-format=%f:%l:%C:\\s%t:\\s%m [-e%n]\"")));
}

TEST_F(ToolTest, BuiltInToolsMayWorkOnAFileLocation)
{
    FakeHost host;
    RecordingTool tool(&host, QString());
    QList<bool> changes;
    QObject::connect(&tool, &Tool::enabledChanged, [&changes](bool on) { changes << on; });
    Bookmark location;
    location.location = QStringLiteral("file:///tmp/a.c");
    tool.setLocation(location);
    EXPECT_TRUE(tool.canExecute());
    location.location = QStringLiteral("https://www.drevik.example/a.c");
    tool.setLocation(location);
    EXPECT_FALSE(tool.canExecute());
    tool.setTarget(folder, QStringLiteral("Debug"));
    tool.setTarget(file, QStringLiteral("Debug"));
    tool.setTarget(nullptr, QString());
    EXPECT_EQ(changes, QList<bool>({true, false}));
    // An external tool needs a node: a location is not enough.
    ExternalTool external(&host, QString(), QString(), QString(), true, nullptr, QString());
    location.location = QStringLiteral("file:///tmp/a.c");
    external.setLocation(location);
    EXPECT_FALSE(external.canExecute());
}

TEST(TrimSpacesAndNewlinesTest, RemovesOnlySpacesAndLineFeeds)
{
    EXPECT_EQ(trimSpacesAndNewlines(QStringLiteral(" \n a b \n ")), QStringLiteral("a b"));
    EXPECT_EQ(trimSpacesAndNewlines(QStringLiteral("\ta\r")), QStringLiteral("\ta\r"));
    EXPECT_EQ(trimSpacesAndNewlines(QStringLiteral(" \n ")), QString());
}

} // namespace
