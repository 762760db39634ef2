// A template applied to a project the new-project wizard makes: what is made at once and what
// is collected for the user, what finish writes, links and prunes, and names that would write
// outside the project directory.
#include "project/model/StandardProjectSystem.h"
#include "project/solution/ProjectTemplateExpansion.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ProjectTemplateExpansionTest : public ::testing::Test {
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
        system = std::make_unique<StandardProjectSystem>(QString(), QStringList(), QString());
    }
    void TearDown() override
    {
        expansion.reset();
        templates.reset();
        system.reset();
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
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A new solution S in dir/S with project P at dir/S/P, made from the template "T" of `xml`.
    ProjectElement *create(const QByteArray &xml)
    {
        templates = std::make_unique<ProjectTemplates>(write(QStringLiteral("templates.xml"), xml));
        solution = system->newSolution(QStringLiteral("S"), dir.filePath(QStringLiteral("S")));
        expansion = std::make_unique<ProjectTemplateExpansion>(
            system.get(), templates.get(), templates->findProjectTemplate(QStringLiteral("T")), macros.get());
        return expansion->createProject(solution, QStringLiteral("P"), dir.filePath(QStringLiteral("S/P")));
    }
    QString stored(ProjectElement *node, const char *configuration, const char *property)
    {
        ProjectElement *element = node ? system->findConfiguration(node, QString::fromUtf8(configuration)) : nullptr;
        return element ? element->attribute(QString::fromUtf8(property)) : QStringLiteral("<none>");
    }
    // The names of the node's folder and file children, in order.
    QStringList children(ProjectElement *node)
    {
        QStringList names;
        for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement())
            if (system->isFolder(child))
                names << child->attribute(QStringLiteral("Name")) + u'/';
            else if (system->isFile(child))
                names << child->fileNameAttribute();
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
    std::unique_ptr<ProjectTemplates> templates;
    std::unique_ptr<ProjectTemplateExpansion> expansion;
    ProjectElement *solution = nullptr;
};

}  // namespace

TEST_F(ProjectTemplateExpansionTest, ValuedPropertiesApplyAtOnceAndOfferNothing)
{
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\">"
                                     "<property name=\"c_preprocessor_definitions\" value=\"A=1\"/>"
                                     "<property name=\"heap_size\" value=\"256\" configuration=\"Debug\"/>"
                                     "<solutionproperty name=\"solution_note\" value=\"$(SolutionName)x\" expand=\"YES\"/>"
                                     "</project></t>");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(stored(project, "Common", "project_type"), QStringLiteral("Executable"));
    EXPECT_EQ(stored(project, "Common", "c_preprocessor_definitions"), QStringLiteral("A=1"));
    EXPECT_EQ(stored(project, "Debug", "heap_size"), QStringLiteral("256"));
    EXPECT_EQ(stored(solution, "Common", "solution_note"), QStringLiteral("Sx"));
    EXPECT_TRUE(expansion->chosenProperties().isEmpty());
    EXPECT_TRUE(expansion->fileEntries().empty());
    EXPECT_TRUE(expansion->configurationEntries().empty());
}

TEST_F(ProjectTemplateExpansionTest, CollectsChoicesFilesAndConfigurations)
{
    ProjectElement *project = create(
        "<t><project template_name=\"T\" type=\"Library\">"
        "<property name=\"heap_size\" value=\"128\" choose=\"yes\"/><property name=\"stack_size\"/>"
        "<folder name=\"Source Files\" filter=\"c;h\"><file name=\"main.c\"><![CDATA[int main(void){return 0;}\n]]></file>"
        "<file name=\"$(ProjectName).h\"><![CDATA[]]></file><file name=\"$(ProjectName)_raw.h\" expand=\"NO\"/></folder>"
        "<folder name=\"Lib\" path=\"lib\" choose=\"\"/><folder name=\"Sys\" path=\"sys\" recurse=\"no\"/>"
        "<file name=\"$(ProjectDir)/link.h\"/>"
        "<configuration name=\"Debug\"/><configuration name=\"Release\"/></project></t>");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(stored(project, "Common", "heap_size"), QStringLiteral("128"));
    EXPECT_EQ(expansion->chosenProperties(), (QStringList{"heap_size", "stack_size"}));
    struct Expected {
        const char *name;
        int kind;
    };
    const Expected expected[] = {{"main.c", 0}, {"P.h", 0}, {"$(ProjectName)_raw.h", 1}, {"Lib", 2}};
    auto &files = expansion->fileEntries();
    ASSERT_EQ(files.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(files[i].name, QLatin1String(expected[i].name)) << i;
        EXPECT_EQ(files[i].kind, expected[i].kind) << i;
    }
    EXPECT_EQ(files[4].kind, 1);
    EXPECT_TRUE(files[4].name.endsWith(QLatin1String("/S/P/link.h"))) << files[4].name.toStdString();
    // A dynamic folder that is not offered is made at once; only the presence of "recurse" counts.
    ProjectElement *sys = system->findFolderChild(project, QStringLiteral("Sys"));
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->attribute(QStringLiteral("path")), QStringLiteral("sys"));
    EXPECT_EQ(sys->attribute(QStringLiteral("recurse")), QStringLiteral("Yes"));
    EXPECT_EQ(system->findFolderChild(project, QStringLiteral("Lib")), nullptr);
    ASSERT_EQ(expansion->configurationEntries().size(), 2u);
    EXPECT_EQ(expansion->configurationEntries()[1].name(), QStringLiteral("Release"));
    ASSERT_EQ(expansion->createdFolders().size(), 1u);

    // Going back and creating again starts from nothing.
    system->removeElement(project, true);
    project = expansion->createProject(solution, QStringLiteral("P2"), dir.filePath(QStringLiteral("S/P2")));
    EXPECT_EQ(expansion->fileEntries().size(), 5u);
    EXPECT_EQ(expansion->configurationEntries().size(), 2u);
    EXPECT_EQ(expansion->chosenProperties().size(), 2);
}

TEST_F(ProjectTemplateExpansionTest, FinishWritesCopiesLinksAndPrunes)
{
    const QString source = write(QStringLiteral("pkg/startup.s"), "; start-up\n");
    const QByteArray xml = "<t><project template_name=\"T\" type=\"Executable\">"
                           "<folder name=\"Source Files\" filter=\"c;h;\">"
                           "<file name=\"main.c\" action=\"open\"><![CDATA[int main(void)\n{\n    return 0;\n}\n]]></file>"
                           "<folder name=\"Deep\"><file name=\"deep.c\"><![CDATA[x]]></file></folder></folder>"
                           "<folder name=\"System Files\"><file name=\"startup.s\" source=\"" + source.toUtf8()
                           + "\"/></folder>"
                           "<folder name=\"Empty\"><folder name=\"Inner\"/></folder>"
                           "<folder name=\"Holder\"><folder name=\"Lib\" path=\"lib\" choose=\"\"/></folder>"
                           "<folder name=\"Unticked\"><file name=\"gone.c\"><![CDATA[y]]></file></folder>"
                           "<file name=\"notes.h\"><![CDATA[// notes\n]]></file>"
                           "<file name=\"TODO.\"><![CDATA[later\n]]></file>"
                           "<file name=\"/usr/include/stdio.h\"/>"
                           "<property name=\"heap_size\" value=\"64\" configuration=\"Release\"/>"
                           "<configuration name=\"Debug\"/><configuration name=\"Release\"/></project>"
                           "<configurations><c name=\"Debug\"><s name=\"debug_flag\" value=\"Yes\"/></c></configurations></t>";
    ProjectElement *project = create(xml);
    ASSERT_NE(project, nullptr);
    QStringList opened;
    expansion->setOpenFile([&](const QString &path) { opened << path; });
    for (TemplateFileEntry &entry : expansion->fileEntries())
        if (entry.name == QLatin1String("deep.c") || entry.name == QLatin1String("gone.c"))
            entry.checked = false;
    expansion->configurationEntries()[1].checked = false;
    expansion->finish(solution, project);

    const QString projectDir = dir.filePath(QStringLiteral("S/P"));
    EXPECT_EQ(read(projectDir + QStringLiteral("/main.c")), QByteArray("int main(void)\n{\n    return 0;\n}\n"));
    EXPECT_EQ(read(projectDir + QStringLiteral("/startup.s")), QByteArray("; start-up\n"));
    EXPECT_FALSE(QFile::exists(projectDir + QStringLiteral("/deep.c")));
    EXPECT_EQ(opened, QStringList{projectDir + QStringLiteral("/main.c")});
    // A file below the project goes into the folder whose filter takes its extension; a folder
    // that received a chosen dynamic folder stays, the others with nothing ticked go.
    // A name ending in a dot has no extension, which no filter takes.
    EXPECT_EQ(children(project), (QStringList{"Source Files/", "System Files/", "Holder/", "TODO."}));
    EXPECT_EQ(children(system->findFolderChild(project, QStringLiteral("Source Files"))),
              (QStringList{"main.c", "notes.h", "/usr/include/stdio.h"}));
    ProjectElement *lib = system->findFolderChild(system->findFolderChild(project, QStringLiteral("Holder")),
                                                  QStringLiteral("Lib"));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->attribute(QStringLiteral("recurse")), QStringLiteral("No"));
    // Debug came from its template; the unticked Release took the project's values with it.
    EXPECT_EQ(stored(solution, "Debug", "debug_flag"), QStringLiteral("Yes"));
    EXPECT_EQ(system->findConfiguration(project, QStringLiteral("Release")), nullptr);
    EXPECT_TRUE(expansion->refusedFiles().isEmpty());
}

// The installed templates are read-only; the project's copy is the user's to edit.
TEST_F(ProjectTemplateExpansionTest, ACopiedTemplateFileIsWritable)
{
    const QString source = write(QStringLiteral("pkg/locked.s"), "; locked\n");
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\">"
                                     "<file name=\"locked.s\" source=\"" + source.toUtf8() + "\"/></project></t>");
    ASSERT_NE(project, nullptr);
    expansion->finish(solution, project);
    const QString copy = dir.filePath(QStringLiteral("S/P/locked.s"));
    EXPECT_EQ(read(copy), QByteArray("; locked\n"));
    EXPECT_TRUE(QFileInfo(copy).permission(QFileDevice::WriteOwner));
}

TEST_F(ProjectTemplateExpansionTest, NamesOutsideTheProjectDirectoryAreRefused)
{
    const QString victim = write(QStringLiteral("S/victim.c"), "keep me\n");
    const QString absolute = dir.filePath(QStringLiteral("elsewhere/abs.c"));
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\">"
                                     "<file name=\"../victim.c\"><![CDATA[overwritten]]></file>"
                                     "<file name=\"src/../../victim.c\"><![CDATA[overwritten]]></file>"
                                     "<file name=\"" + absolute.toUtf8() + "\"><![CDATA[written]]></file>"
                                     "<file name=\"src/ok.c\"><![CDATA[fine]]></file></project></t>");
    ASSERT_NE(project, nullptr);
    expansion->finish(solution, project);
    EXPECT_EQ(read(victim), QByteArray("keep me\n"));
    EXPECT_FALSE(QFile::exists(absolute));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("S/P/src/ok.c"))), QByteArray("fine"));
    const QStringList refused = expansion->refusedFiles();
    ASSERT_EQ(refused.size(), 3);
    EXPECT_TRUE(refused[0].contains(QLatin1String("'../victim.c'"))) << refused[0].toStdString();
    EXPECT_TRUE(refused[1].contains(QLatin1String("'src/../../victim.c'")));
    EXPECT_TRUE(refused[2].contains(absolute));
    // The project names only the file that was written.
    EXPECT_EQ(children(project), QStringList{"src/ok.c"});
}

TEST_F(ProjectTemplateExpansionTest, CopyingAFileOntoItselfLeavesItIntact)
{
    const QString inProject = write(QStringLiteral("S/P/own.c"), "original\n");
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\">"
                                     "<file name=\"own.c\" source=\"" + inProject.toUtf8() + "\"/></project></t>");
    ASSERT_NE(project, nullptr);
    expansion->finish(solution, project);
    EXPECT_EQ(read(inProject), QByteArray("original\n"));
    EXPECT_EQ(children(project), QStringList{"own.c"});
}

TEST(PathInsideDirectoryTest, ComparesCleanAbsolutePaths)
{
    struct Case {
        const char *path, *directory;
        bool inside;
    };
    for (const Case &c : {Case{"/a/b/c.c", "/a/b", true}, Case{"/a/b/../c.c", "/a/b", false},
                          Case{"/a/bc/d.c", "/a/b", false}, Case{"/a/b", "/a/b", false},
                          Case{"/a/b/x/./y.c", "/a/b/", true}, Case{"/A/b/c.c", "/a/b", false}})
        EXPECT_EQ(pathIsInsideDirectory(QLatin1String(c.path), QLatin1String(c.directory)), c.inside) << c.path;
}

TEST_F(ProjectTemplateExpansionTest, ARemovedProjectLeavesTheNameIndex)
{
    // The wizard's Back removes the project it made; the name must be free again at once.
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\"/></t>");
    ASSERT_EQ(system->findProject(solution, QStringLiteral("P")), project);
    system->removeElement(project, true);
    EXPECT_EQ(system->findProject(solution, QStringLiteral("P")), nullptr);
    EXPECT_FALSE(system->projectNames().contains(QStringLiteral("P")));
}

TEST_F(ProjectTemplateExpansionTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    // Without a GUI the replace question takes its default answer, No: the file keeps what the
    // user wrote, and the project names it all the same.
    const QString mine = write(QStringLiteral("S/P/main.c"), "mine\n");
    ProjectElement *project = create("<t><project template_name=\"T\" type=\"Executable\">"
                                     "<file name=\"main.c\"><![CDATA[template]]></file></project></t>");
    ASSERT_NE(project, nullptr);
    expansion->finish(solution, project);
    EXPECT_EQ(read(mine), QByteArray("mine\n"));
    EXPECT_EQ(children(project), QStringList{"main.c"});
    EXPECT_TRUE(expansion->writtenFiles().isEmpty());
}
