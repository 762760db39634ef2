// Solution files on disk: the canonical layout written back byte for byte, the load errors,
// load commands, saving and change detection, imports with macros and the project-name index,
// templated projects and dynamic folders.
#include "project/model/CommandLineSplit.h"
#include "project/model/StandardProjectSystem.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

class Recorder : public ProjectLoadProgressInterface {
public:
    void beginStage(const QString &text, int) override
    {
        stages.append(text);
        ++depth;
    }
    void endStage() override { --depth; }
    void addOutputLine(const QString &text) override { lines.append(text); }
    int nestingDepth() override { return depth; }
    void setProgress(int, int) override {}

    QStringList stages;
    QStringList lines;
    int depth = 0;
};

class SolutionFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "project_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<StandardProjectSystem>(dir.filePath(QStringLiteral("templates.xml")), QStringList(),
                                                         QString());
    }
    void TearDown() override
    {
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void open(const QString &path, TemplateNotFoundErrorHandler *chooser = nullptr)
    {
        system->expandTemplatedProjects(path, nullptr, chooser, &progress);
    }
    SolutionLoadError openFailure(const QString &path)
    {
        try {
            open(path);
        } catch (const SolutionLoadError &error) {
            return error;
        }
        ADD_FAILURE() << "no error for " << path.toStdString();
        return SolutionLoadError(QString(), QString());
    }
    ProjectElement *find(const char *name) { return system->findElementByName(system->root(), QString::fromUtf8(name)); }

    QTemporaryDir dir;
    Recorder progress;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
};

const QByteArray canonical = "<!DOCTYPE Kestrum_Project_File>\n"
                             "<solution Name=\"Main\" target=\"9\" version=\"2\">\n"
                             "  <configuration Name=\"Common\" macros=\"A=1;B=&quot;x &amp; y&quot;\" />\n"
                             "  <project Name=\"App\">\n"
                             "    <configuration\n"
                             "      Name=\"Common\"\n"
                             "      c_preprocessor_definitions=\"ALPHA;BETA;GAMMA=1\"\n"
                             "      project_directory=\"app\"\n"
                             "      project_type=\"Executable\" />\n"
                             "    <folder Name=\"src\">\n"
                             "      <configuration Name=\"Common\" filter=\"c;h\" />\n"
                             "      <file file_name=\"src/main.c\" />\n"
                             "    </folder>\n"
                             "  </project>\n"
                             "  <custom_tag note=\"kept\" />\n"
                             "</solution>\n";

TEST_F(SolutionFileTest, UnchangedSolutionSavesByteForByte)
{
    const QString path = write(QStringLiteral("main.kxp"), canonical);
    open(path);
    ASSERT_TRUE(system->hasSolution());
    EXPECT_FALSE(system->hasModifiedElements(system->root(), true));
    EXPECT_EQ(system->openSolutionPath(), path);
    ProjectElement *app = find("App");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(system->projectType(app, QStringLiteral("Debug")), QStringLiteral("Executable"));
    EXPECT_EQ(system->findConfiguration(app, QStringLiteral("Common"))->attribute(QStringLiteral("project_directory")),
              QStringLiteral("app"));
    EXPECT_EQ(system->propertyValue(app, system->macrosClass(), QStringLiteral("Common")),
              QStringLiteral("A=1;B=\"x & y\""));
    ASSERT_TRUE(system->saveSolution(system->root()));
    EXPECT_EQ(read(path), canonical);
    // A second load of the written file gives the same tree again.
    open(path);
    ASSERT_TRUE(system->saveSolutionCopy(system->root(), dir.filePath(QStringLiteral("copy.kxp"))));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("copy.kxp"))), canonical);
    EXPECT_EQ(system->root()->location().filePath(), path);
}

TEST_F(SolutionFileTest, EveryElementKindSurvivesASave)
{
    write(QStringLiteral("lib/lib.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Lib\"/>\n");
    QDir().mkpath(dir.filePath(QStringLiteral("gen")));
    const QByteArray text = "<!DOCTYPE Kestrum_Project_File>\n"
                            "<solution Name=\"All\" load_command=\"true\" target=\"9\" version=\"2\">\n"
                            "  <configuration Name=\"Common\" />\n"
                            "  <configuration Name=\"Debug\" inherited_configurations=\"Common\" />\n"
                            "  <import file_name=\"lib/lib.kxp\" macros=\"Board=X\" />\n"
                            "  <project Name=\"P\">\n"
                            "    <configuration Name=\"Common\" project_type=\"Library\" />\n"
                            "    <folder Name=\"dyn\" path=\"gen\" recurse=\"No\">\n"
                            "      <configuration Name=\"Common\" />\n"
                            "    </folder>\n"
                            "    <file file_name=\"a &amp; b.c\">\n"
                            "      <configuration Name=\"Debug\" build_exclude_from_build=\"Yes\" />\n"
                            "    </file>\n"
                            "    <extension kind=\"future\">\n"
                            "      <detail/>\n"
                            "    </extension>\n"
                            "  </project>\n"
                            "  <folder Name=\"Docs\">\n"
                            "    <file file_name=\"readme.txt\" />\n"
                            "  </folder>\n"
                            "</solution>\n";
    const QString path = write(QStringLiteral("all.kxp"), text);
    open(path);
    system->root()->setModified(true);
    ASSERT_TRUE(system->saveSolution(system->root()));
    EXPECT_EQ(read(path), text);
    open(path);
    ASSERT_TRUE(system->saveSolutionCopy(system->root(), dir.filePath(QStringLiteral("again.kxp"))));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("again.kxp"))), text);
}

TEST_F(SolutionFileTest, VersionAndTargetAreCompletedWithoutMarkingModified)
{
    const QString path = write(QStringLiteral("old.kxp"), "<!DOCTYPE Kestrum_Project_File>\n"
                                                          "<solution Name=\"Old\" version=\"1\">\n"
                                                          "  <folder Name=\"\" file_name=\"x\" />\n"
                                                          "</solution>\n");
    open(path);
    EXPECT_EQ(system->root()->attribute(QStringLiteral("version")), QStringLiteral("2"));
    EXPECT_FALSE(system->hasModifiedElements(system->root(), true));
    ASSERT_TRUE(system->saveSolution(system->root()));
    EXPECT_EQ(read(path), QByteArray("<!DOCTYPE Kestrum_Project_File>\n"
                                     "<solution Name=\"Old\" target=\"9\" version=\"2\">\n"
                                     "  <folder/>\n"
                                     "</solution>\n"));
}

struct BadFile {
    const char *text;  // null: the file is missing
    const char *message;
    bool hasPosition;
};

class SolutionLoadErrorTest : public SolutionFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SolutionLoadErrorTest, RefusedWithMessage)
{
    const BadFile bad = GetParam();
    const QString path = bad.text ? write(QStringLiteral("bad.kxp"), bad.text) : dir.filePath(QStringLiteral("none.kxp"));
    const SolutionLoadError error = openFailure(path);
    EXPECT_EQ(error.message, QString::fromUtf8(bad.message));
    EXPECT_EQ(error.fileName, path);
    EXPECT_EQ(error.hasPosition, bad.hasPosition);
    EXPECT_FALSE(system->hasSolution());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SolutionLoadErrorTest,
    ::testing::Values(BadFile{nullptr, " does not exist", false},
                      BadFile{"<!DOCTYPE Other_File>\n<solution Name=\"x\"/>\n", " not a solution file", false},
                      BadFile{"<solution Name=\"x\"/>\n", " not a solution file", false},
                      BadFile{"<!DOCTYPE Kestrum_Project_File>\n", " is a malformed solution file (bad XML)", false},
                      BadFile{"<!DOCTYPE Kestrum_Project_File>\n<project Name=\"p\"/>\n",
                              " is a malformed solution file (bad XML)", false},
                      BadFile{"<!DOCTYPE Kestrum_Project_File>\n<solution>\n<project></folder>\n</solution>\n",
                              "tagName mismatch", true}));

TEST_F(SolutionFileTest, ParserMessageCarriesItsLine)
{
    const QString path =
        write(QStringLiteral("bad.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution>\n<project></folder>\n</solution>\n");
    const SolutionLoadError error = openFailure(path);
    EXPECT_TRUE(error.hasPosition);
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_GT(error.line, 0);
    EXPECT_EQ(error.column, 0);
}

TEST_F(SolutionFileTest, ImportCyclesAreRefused)
{
    const QString self = write(QStringLiteral("self.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\">"
                                                           "<import file_name=\"self.kxp\"/></solution>\n");
    SolutionLoadError error = openFailure(self);
    EXPECT_EQ(error.message, QStringLiteral(" solution already loaded"));
    EXPECT_EQ(error.fileName, QFileInfo(self).absoluteFilePath());

    const QString first = write(QStringLiteral("a.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"A\">"
                                                         "<import file_name=\"sub/b.kxp\"/></solution>\n");
    write(QStringLiteral("sub/b.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"B\">"
                                       "<import file_name=\"../a.kxp\"/></solution>\n");
    error = openFailure(first);
    EXPECT_EQ(error.message, QStringLiteral(" solution already loaded"));
    EXPECT_EQ(error.fileName, QFileInfo(first).absoluteFilePath());
    EXPECT_FALSE(system->hasSolution());
}

TEST_F(SolutionFileTest, LoadCommandOutputAndFailure)
{
    const QString ok = write(QStringLiteral("ok.kxp"),
                             "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Ok\" load_command=\"sh -c &quot;echo "
                             "out; echo err 1&gt;&amp;2; pwd&quot;\"/>\n");
    open(ok);
    EXPECT_TRUE(system->hasSolution());
    EXPECT_TRUE(progress.stages.contains(QStringLiteral("Executing load commands")));
    EXPECT_TRUE(progress.stages.contains(QStringLiteral("Executing sh -c \"echo out; echo err 1>&2; pwd\"")));
    ASSERT_EQ(progress.lines.size(), 3);
    EXPECT_EQ(progress.lines[0], QStringLiteral("out"));
    EXPECT_EQ(QFileInfo(progress.lines[1]).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(progress.lines[2], QStringLiteral("err"));
    EXPECT_EQ(progress.depth, 0);

    const QString failing = write(QStringLiteral("fail.kxp"), "<!DOCTYPE Kestrum_Project_File>\n"
                                                              "<solution Name=\"F\" load_command=\"sh -c &quot;exit 3&quot;\"/>\n");
    const SolutionLoadError error = openFailure(failing);
    EXPECT_EQ(error.message, QStringLiteral("solution load command failed (3)"));
    EXPECT_EQ(progress.depth, 0);
}

class RefusingSystem : public StandardProjectSystem {
public:
    RefusingSystem() : StandardProjectSystem(QString(), {}, QString()) {}
    bool approveLoadCommand(const QString &, const QString &) override { return false; }
};

TEST_F(SolutionFileTest, RefusedLoadCommandDoesNotRun)
{
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString path = write(QStringLiteral("cmd.kxp"), "<!DOCTYPE Kestrum_Project_File>\n"
                                                          "<solution Name=\"C\" load_command=\"touch ran\"/>\n");
    system.reset();
    RefusingSystem refusing;
    EXPECT_THROW(refusing.expandTemplatedProjects(path, nullptr, nullptr, nullptr), SolutionLoadError);
    EXPECT_FALSE(QFile::exists(marker));
    setProjectSystem(nullptr);
}

class CountingSaveHandler : public ProjectFileSaveErrorHandler {
public:
    bool handleSaveError(ProjectElement *) override { return ++calls == 1; }
    int calls = 0;
};

TEST_F(SolutionFileTest, SaveFailureKeepsModifiedFlagsAndThrowsAfterOneRetry)
{
    const QString path = write(QStringLiteral("main.kxp"), canonical);
    open(path);
    ProjectElement *app = find("App");
    system->setPropertyValue(app, system->findPropertyClass(QStringLiteral("build_quietly")), QStringLiteral("Debug"),
                             QStringLiteral("No"));
    system->root()->setLocation(QStringLiteral("/nonexistent-directory-for-tests/main.kxp"));
    EXPECT_FALSE(system->saveSolution(system->root()));
    EXPECT_TRUE(system->hasModifiedElements(system->root(), false));
    CountingSaveHandler handler;
    try {
        system->saveModifiedSolutions(&handler);
        ADD_FAILURE() << "no SolutionSaveError";
    } catch (const SolutionSaveError &error) {
        EXPECT_EQ(error.root, system->root());
    }
    EXPECT_EQ(handler.calls, 1);
    system->root()->setLocation(path);
    system->saveModifiedSolutions(nullptr);
    EXPECT_FALSE(system->hasModifiedElements(system->root(), true));
    EXPECT_TRUE(read(path).contains("build_quietly=\"No\""));
}

TEST_F(SolutionFileTest, ExternalChangeIsNoticedUntilRecorded)
{
    const QString path = write(QStringLiteral("main.kxp"), canonical);
    open(path);
    EXPECT_FALSE(system->solutionFilesChanged());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(system->solutionFilesChanged());
    system->recordSolutionFileTimes();
    EXPECT_FALSE(system->solutionFilesChanged());
}

TEST_F(SolutionFileTest, ImportedSolutionsAndTheProjectIndex)
{
    write(QStringLiteral("shared/shared.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Shared\">"
                                               "<project Name=\"Lib\"/>"
                                               "<project Name=\"$(Board)_lib\" note=\"$(Speed) $(Unknown)\"/>"
                                               "</solution>\n");
    write(QStringLiteral("board/board.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Board\">"
                                             "<import file_name=\"../shared/shared.kxp\" macros=\"Board=X;Speed=8\"/>"
                                             "</solution>\n");
    const QString mainPath = write(QStringLiteral("main.kxp"), "<!DOCTYPE Kestrum_Project_File>\n"
                                                               "<solution Name=\"Main\">"
                                                               "<project Name=\"App\"/>"
                                                               "<import file_name=\"board/board.kxp\"/>"
                                                               "</solution>\n");
    open(mainPath);
    ProjectElement *root = system->root();
    EXPECT_EQ(root->projectIndex().keys(), (QStringList{"App", "Lib(Board,Shared)", "X_lib(Board,Shared)"}));
    ProjectElement *board = system->solutionMap().value(QStringLiteral("Board"));
    ProjectElement *shared = system->solutionMap().value(QStringLiteral("Shared"));
    ASSERT_TRUE(board && shared);
    EXPECT_TRUE(board->isImported());
    EXPECT_EQ(board->projectIndex().keys(), (QStringList{"Lib(Shared)", "X_lib(Shared)"}));
    EXPECT_EQ(shared->projectIndex().keys(), (QStringList{"Lib", "X_lib"}));
    EXPECT_EQ(find("X_lib")->attribute(QStringLiteral("note")), QStringLiteral("8 $(Unknown)"));
    EXPECT_EQ(system->solutionNames(), (QStringList{"Board", "Main", "Shared"}));
    EXPECT_EQ(system->projectNames(), root->projectIndex().keys());

    // The import is written back as it was read, macros included; the nested files are untouched.
    root->setModified(true);
    board->setModified(true);
    const QByteArray boardBefore = read(dir.filePath(QStringLiteral("board/board.kxp")));
    system->saveModifiedSolutions(nullptr);
    EXPECT_TRUE(read(mainPath).contains("<import file_name=\"board/board.kxp\" />"));
    const QByteArray boardAfter = read(dir.filePath(QStringLiteral("board/board.kxp")));
    EXPECT_NE(boardAfter, boardBefore);
    EXPECT_TRUE(boardAfter.contains("<import file_name=\"../shared/shared.kxp\" macros=\"Board=X;Speed=8\" />"));
    EXPECT_FALSE(boardAfter.contains("X_lib"));
    EXPECT_TRUE(board->isImported());
    EXPECT_EQ(board->attribute(QStringLiteral("file_name")), QStringLiteral("board/board.kxp"));
}

TEST_F(SolutionFileTest, ImportingTheSameFileTwiceGivesOneNestedSolution)
{
    write(QStringLiteral("lib/lib.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"LibS\">"
                                         "<project Name=\"Lib\"/></solution>\n");
    const QString mainPath = write(QStringLiteral("main.kxp"), "<!DOCTYPE Kestrum_Project_File>\n"
                                                               "<solution Name=\"Main\"/>\n");
    open(mainPath);
    ProjectElement *first = system->importSolution(system->root(), dir.filePath(QStringLiteral("lib/lib.kxp")),
                                                   nullptr, nullptr);
    ProjectElement *second = system->importSolution(system->root(), QStringLiteral("lib/lib.kxp"), nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->attribute(QStringLiteral("file_name")), QStringLiteral("lib/lib.kxp"));
    EXPECT_EQ(system->root()->projectIndex().keys(), QStringList{"Lib(LibS)"});
    EXPECT_TRUE(system->root()->isModified());
    // A solution that encloses the parent cannot be imported into it.
    EXPECT_THROW(system->importSolution(first, mainPath, nullptr, nullptr), SolutionLoadError);
}

class FixedChooser : public TemplateNotFoundErrorHandler {
public:
    bool chooseTemplate(ProjectTemplates *, const QString &, QString &name) override
    {
        name = QStringLiteral("Blinky");
        return true;
    }
};

TEST_F(SolutionFileTest, TemplatedProjects)
{
    write(QStringLiteral("templates.xml"),
          "<projects><project template_name=\"Blinky\" type=\"Library\">"
          "<configuration name=\"Debug\"/><configuration name=\"Release\"/><configuration name=\"Flash\"/>"
          "<property name=\"build_quietly\" value=\"No\" configuration=\"Release\"/>"
          "<property name=\"build_quietly\" value=\"No\" configuration=\"Flash\"/>"
          "<folder name=\"Source Files\" filter=\"c;h\"><file name=\"main.c\"/></folder>"
          "</project></projects>");
    const QByteArray text = "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"T\">"
                            "<project Name=\"P\" template_name=\"Blinky\" template_configurations=\"Debug;;Release\"/>"
                            "</solution>\n";
    const QString path = write(QStringLiteral("t.kxp"), text);
    open(path);
    ProjectElement *project = find("P");
    ASSERT_NE(project, nullptr);
    EXPECT_FALSE(project->hasAttribute(QStringLiteral("template_name")));
    EXPECT_EQ(system->projectType(project, QStringLiteral("Common")), QStringLiteral("Library"));
    EXPECT_NE(system->findConfiguration(system->root(), QStringLiteral("Release")), nullptr);
    // The template's configurations come whole: the project's list fills in "$(Configuration)"
    // and does not filter the names the template writes out.
    EXPECT_NE(system->findConfiguration(system->root(), QStringLiteral("Flash")), nullptr);
    EXPECT_NE(system->findConfiguration(project, QStringLiteral("Flash")), nullptr);
    EXPECT_NE(system->findConfiguration(project, QStringLiteral("Release")), nullptr);
    EXPECT_EQ(system->countFiles(project), 1);
    EXPECT_FALSE(system->hasModifiedElements(system->root(), true));
    // Unchanged, the file keeps naming the template.
    system->saveModifiedSolutions(nullptr);
    EXPECT_EQ(read(path), text);
    system->root()->setModified(true);
    system->saveModifiedSolutions(nullptr);
    const QByteArray saved = read(path);
    EXPECT_FALSE(saved.contains("template_name"));
    EXPECT_TRUE(saved.contains("file_name=\"main.c\""));

    const QString unnamed = write(QStringLiteral("u.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"U\">"
                                                           "<project Name=\"Q\" template_name=\"\"/></solution>\n");
    SolutionLoadError error = openFailure(unnamed);
    EXPECT_EQ(error.fileName, QStringLiteral("no template for project "));
    EXPECT_EQ(error.message, QStringLiteral("Q"));
    EXPECT_FALSE(system->hasSolution());
    FixedChooser chooser;
    open(unnamed, &chooser);
    EXPECT_EQ(system->projectType(find("Q"), QStringLiteral("Common")), QStringLiteral("Library"));

    const QString unknown = write(QStringLiteral("k.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"K\">"
                                                           "<project Name=\"R\" template_name=\"Nope\"/></solution>\n");
    error = openFailure(unknown);
    EXPECT_EQ(error.fileName, QStringLiteral("Nope"));
    EXPECT_EQ(error.message, QStringLiteral("project template not found"));
    EXPECT_FALSE(system->hasSolution());
}

TEST_F(SolutionFileTest, DynamicFoldersFollowTheDiskButNotDirectoryLinks)
{
    for (const char *name : {"src/a.c", "src/b.h", "src/test_x.c", "src/readme.txt", "src/sub/c.c", "src/test_dir/d.c"})
        write(QString::fromUtf8(name), "");
    ASSERT_EQ(::symlink(".", dir.filePath(QStringLiteral("src/loop")).toLocal8Bit().constData()), 0);
    const QString path = write(QStringLiteral("d.kxp"),
                               "<!DOCTYPE Kestrum_Project_File>\n"
                               "<solution Name=\"D\" target=\"9\" version=\"2\">\n"
                               "  <project Name=\"P\">\n"
                               "    <folder\n"
                               "      Name=\"Sources\"\n"
                               "      exclude=\"test_*\"\n"
                               "      filter=\"*.c;*.h\"\n"
                               "      path=\"src\"\n"
                               "      recurse=\"Yes\">\n"
                               "      <configuration Name=\"Debug\" build_quietly=\"No\" />\n"
                               "    </folder>\n"
                               "  </project>\n"
                               "</solution>\n");
    open(path);
    ProjectElement *folder = find("Sources");
    ASSERT_NE(folder, nullptr);
    QStringList names;
    std::function<void(ProjectElement *, const QString &)> walk = [&](ProjectElement *node, const QString &prefix) {
        for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
            if (child->isKind(ProjectElement::File))
                names.append(prefix + child->fileNameAttribute());
            else if (child->isKind(ProjectElement::Folder))
                walk(child, prefix + child->displayName() + QLatin1Char(':'));
        }
    };
    walk(folder, QString());
    EXPECT_EQ(names, (QStringList{"src/a.c", "src/b.h", "sub:src/sub/c.c"}));
    EXPECT_FALSE(system->hasModifiedElements(system->root(), true));
    const QByteArray before = read(path);
    system->root()->setModified(true);
    system->saveModifiedSolutions(nullptr);
    EXPECT_EQ(read(path), before);

    QString dynamicPath, filter, exclude;
    bool recurse = false;
    ASSERT_TRUE(system->dynamicFolderSettings(folder, dynamicPath, filter, recurse, exclude));
    EXPECT_EQ(dynamicPath, QStringLiteral("src"));
    EXPECT_TRUE(recurse);
    system->setDynamicFolderSettings(folder, QStringLiteral("src"), QStringLiteral("*.h"), false, QString());
    names.clear();
    walk(folder, QString());
    EXPECT_EQ(names, QStringList{"src/b.h"});
    system->removeDynamicFolderSettings(folder);
    EXPECT_FALSE(system->isDynamicFolder(folder));
    EXPECT_EQ(system->countFiles(folder), 1);
}

TEST_F(SolutionFileTest, PlacingFilesByExtension)
{
    const QString path = write(QStringLiteral("p.kxp"), canonical);
    open(path);
    ProjectElement *app = find("App");
    ProjectElement *src = find("src");
    EXPECT_EQ(system->populateDynamicFolder(app, QStringLiteral("x/MAIN.C"))->parentElement(), src);
    EXPECT_EQ(system->populateDynamicFolder(app, QStringLiteral("notes.txt"))->parentElement(), app);
    EXPECT_TRUE(app->isModified());
}

TEST_F(SolutionFileTest, NewSolutionAndProject)
{
    const QString directory = dir.filePath(QStringLiteral("fresh/deeper"));
    ProjectElement *root = system->newSolution(QStringLiteral("Fresh"), directory);
    EXPECT_TRUE(QFileInfo(directory).isDir());
    ProjectElement *project = system->newProject(root, QStringLiteral("One"), directory + QStringLiteral("/one"),
                                                 QStringLiteral("Staging"));
    EXPECT_EQ(system->projectNames(), QStringList{"One"});
    EXPECT_EQ(system->findConfiguration(project, QStringLiteral("Common"))->attribute(QStringLiteral("project_directory")),
              QStringLiteral("one"));
    system->saveModifiedSolutions(nullptr);
    EXPECT_EQ(read(directory + QStringLiteral("/Fresh.kxp")),
              QByteArray("<!DOCTYPE Kestrum_Project_File>\n"
                         "<solution Name=\"Fresh\" target=\"9\" version=\"2\">\n"
                         "  <project Name=\"One\">\n"
                         "    <configuration\n"
                         "      Name=\"Common\"\n"
                         "      project_directory=\"one\"\n"
                         "      project_type=\"Staging\" />\n"
                         "  </project>\n"
                         "</solution>\n"));
}

struct Split {
    const char *text;
    QStringList words;
};

class SplitCommandLineTest : public ::testing::TestWithParam<Split> {};

TEST_P(SplitCommandLineTest, Words)
{
    EXPECT_EQ(splitCommandLine(QString::fromUtf8(GetParam().text)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitCommandLineTest,
                         ::testing::Values(Split{"a \"b c\" \\\"d\\\"", {"a", "b c", "\"d\""}}, Split{"\"\"", {}},
                                           Split{"", {}}, Split{"  x   y  ", {"x", "y"}},
                                           Split{"a\\b \"q\\\"q\"", {"a\\b", "q\"q"}},
                                           Split{"tab\there", {"tab\there"}}));

}  // namespace
