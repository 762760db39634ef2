// The merged template set (which file wins a name, what the lists find), configuration templates
// applied to a solution, and templated projects filled when a solution file is opened.
#include "project/model/StandardProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ProjectTemplatesTest : public ::testing::Test {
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
        system = std::make_unique<StandardProjectSystem>(dir.filePath(QStringLiteral("t/*.xml")), QStringList(),
                                                         QString());
    }
    void TearDown() override
    {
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
    // Opens a solution of the given project elements over the templates in t/.
    void open(const QByteArray &projects, TemplateNotFoundErrorHandler *chooser = nullptr)
    {
        const QString path = write(QStringLiteral("s.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\">"
                                                                + projects + "</solution>\n");
        system->expandTemplatedProjects(path, nullptr, chooser, nullptr);
    }
    ProjectElement *find(const char *name) { return system->findElementByName(system->root(), QString::fromUtf8(name)); }
    QString stored(ProjectElement *node, const char *configuration, const char *property)
    {
        ProjectElement *element = node ? system->findConfiguration(node, QString::fromUtf8(configuration)) : nullptr;
        return element ? element->attribute(QString::fromUtf8(property)) : QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<StandardProjectSystem> system;
};

}  // namespace

TEST(ProjectTemplateNodeListTest, KeepsNamesSortedAndFindsTheLastInserted)
{
    XMLElement first("first"), second("second"), other("other");
    ProjectTemplateNodeList list;
    list.insert(QStringLiteral("b"), &first);
    list.insert(QStringLiteral("B"), &other);
    list.insert(QStringLiteral("b"), &second);
    list.insert(QString(), &other);
    ASSERT_EQ(list.size(), 4);
    // Code-unit order: the empty name, upper case before lower case.
    EXPECT_EQ(list.at(0).name, QString());
    EXPECT_EQ(list.at(1).name, QStringLiteral("B"));
    EXPECT_EQ(list.find(QStringLiteral("b")), &second);
    EXPECT_EQ(list.find(QStringLiteral("B")), &other);
    EXPECT_EQ(list.find(QStringLiteral("a")), nullptr);
    EXPECT_EQ(list.find(QStringLiteral("c")), nullptr);
}

TEST_F(ProjectTemplatesTest, MergesTheListedFilesTheLaterWinning)
{
    const QString one = write(QStringLiteral("one.xml"),
                              "<templates><group><project template_name=\"X\" type=\"Library\"/>"
                              "<project template_name=\"OnlyOne\"/><project type=\"Unnamed\"/></group>"
                              "<configurations><configuration name=\"Debug\"/><anything name=\"Fast\"/>"
                              "</configurations></templates>");
    const QString two = write(QStringLiteral("two.xml"),
                              "<t><project template_name=\"X\" type=\"Executable\"/>"
                              "<configurations><c name=\"Debug\"><setting name=\"a\" value=\"2\"/></c></configurations></t>");
    write(QStringLiteral("bad.xml"), "<t><project template_name=\"Broken\"></t>");
    // An empty part, a part that matches nothing and a malformed file add nothing.
    ProjectTemplates set(one + QStringLiteral(";;") + dir.filePath(QStringLiteral("none*.xml")) + u';'
                         + dir.filePath(QStringLiteral("bad.xml")) + u';' + two);
    EXPECT_EQ(attributeText(set.findProjectTemplate(QStringLiteral("X")), "type"), QStringLiteral("Executable"));
    EXPECT_EQ(set.projectTemplateNames(), (QStringList{"OnlyOne", "X"}));
    // The unnamed template is indexed all the same.
    EXPECT_EQ(attributeText(set.findProjectTemplate(QString()), "type"), QStringLiteral("Unnamed"));
    EXPECT_EQ(set.projectNodes().size(), 4);
    EXPECT_EQ(set.findProjectTemplate(QStringLiteral("Broken")), nullptr);
    // Any child of "configurations" is a configuration template, whatever its tag.
    EXPECT_NE(set.findConfiguration(QStringLiteral("Fast")), nullptr);
    EXPECT_NE(set.findConfiguration(QStringLiteral("Debug"))->firstChild(), nullptr);

    // The wildcard form in reverse: each part's matches in their own order, the parts in theirs.
    ProjectTemplates reversed(two + u';' + one);
    EXPECT_EQ(attributeText(reversed.findProjectTemplate(QStringLiteral("X")), "type"), QStringLiteral("Library"));
}

TEST_F(ProjectTemplatesTest, FlavourChoosesTheDefaultTemplateFile)
{
    struct Case {
        bool host, gcc, cl;
        const char *file;
    };
    for (const Case &c : {Case{false, false, false, "project_templates"}, Case{true, false, false, "host_project_templates"},
                          Case{false, true, false, "gcc_project_templates"}, Case{true, true, false, "host_project_templates"},
                          Case{false, false, true, "host_project_templates"}}) {
        MacroSystem fresh;
        setMacroSystem(&fresh);
        EXPECT_EQ(projectTemplateFileList(QString(), c.host, c.gcc, c.cl), defaultProjectTemplateFiles());
        EXPECT_EQ(fresh.systemMacro(QStringLiteral("PROJECT_TEMPLATE_FILE")), QLatin1String(c.file));
        // A list given on the command line is taken as it is and defines nothing.
        MacroSystem untouched;
        setMacroSystem(&untouched);
        EXPECT_EQ(projectTemplateFileList(QStringLiteral("a.xml;b.xml"), c.host, c.gcc, c.cl), QStringLiteral("a.xml;b.xml"));
        EXPECT_EQ(untouched.systemMacro(QStringLiteral("PROJECT_TEMPLATE_FILE")), QString());
    }
    setMacroSystem(macros.get());
    EXPECT_EQ(defaultProjectTemplateFiles(),
              QStringLiteral("$(KestDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                             "$(TargetsDir)/*/project_templates*.xml;$(TargetsDir)/*/*/project_templates*.xml"));
}

TEST_F(ProjectTemplatesTest, ConfigurationTemplatesDefineOnceAndKeepDifferencesOnTheProject)
{
    write(QStringLiteral("t/c.xml"),
          "<t><configurations>"
          "<configuration name=\"Debug\"><s name=\"build_debug_information\" value=\"Yes\"/>"
          "<s name=\"skipped\" value=\"\"/><s name=\"inherited_configurations\" value=\"Base;;Loop\"/></configuration>"
          "<configuration name=\"DebugToo\"><s name=\"build_debug_information\" value=\"No\"/></configuration>"
          "<configuration name=\"Base\"><s name=\"c_preprocessor_definitions\" value=\"BASE\"/></configuration>"
          // Two templates that inherit each other: applying either must end.
          "<configuration name=\"Loop\"><s name=\"inherited_configurations\" value=\"Back\"/></configuration>"
          "<configuration name=\"Back\"><s name=\"inherited_configurations\" value=\"Loop;Debug\"/>"
          "<s name=\"back\" value=\"1\"/></configuration>"
          "</configurations></t>");
    open("<project Name=\"P\"/><project Name=\"Q\"/>");
    ProjectTemplates set(system->projectTemplateFiles());
    ProjectElement *solution = system->root();
    ProjectElement *p = find("P");
    ProjectElement *q = find("Q");

    EXPECT_FALSE(set.applyConfiguration(solution, p, QStringLiteral("Nope")));
    EXPECT_EQ(system->findConfiguration(solution, QStringLiteral("Nope")), nullptr);

    ASSERT_TRUE(set.applyConfiguration(solution, p, QStringLiteral("Debug")));
    EXPECT_EQ(stored(solution, "Debug", "build_debug_information"), QStringLiteral("Yes"));
    EXPECT_EQ(stored(solution, "Debug", "skipped"), QString());
    EXPECT_FALSE(system->findConfiguration(solution, QStringLiteral("Debug"))->hasAttribute(QStringLiteral("skipped")));
    EXPECT_EQ(stored(solution, "Debug", "inherited_configurations"), QStringLiteral("Base;;Loop"));
    EXPECT_EQ(stored(solution, "Base", "c_preprocessor_definitions"), QStringLiteral("BASE"));
    EXPECT_EQ(stored(solution, "Loop", "inherited_configurations"), QStringLiteral("Back"));
    EXPECT_EQ(stored(solution, "Back", "back"), QStringLiteral("1"));
    EXPECT_EQ(system->findConfiguration(p, QStringLiteral("Debug")), nullptr);

    // The second project brings an equal value: nothing on it; a different one: its own value.
    ASSERT_TRUE(set.applyConfiguration(solution, q, QStringLiteral("Debug")));
    EXPECT_EQ(system->findConfiguration(q, QStringLiteral("Debug")), nullptr);
    set.applyConfiguration(solution, q, QStringLiteral("Back"));
    EXPECT_EQ(system->findConfiguration(q, QStringLiteral("Back")), nullptr);
    write(QStringLiteral("t/c.xml"), "<t><configurations><c name=\"Debug\"><s name=\"build_debug_information\" "
                                     "value=\"No\"/></c></configurations></t>");
    ProjectTemplates changed(system->projectTemplateFiles());
    ASSERT_TRUE(changed.applyConfiguration(solution, q, QStringLiteral("Debug")));
    EXPECT_EQ(stored(solution, "Debug", "build_debug_information"), QStringLiteral("Yes"));
    EXPECT_EQ(stored(q, "Debug", "build_debug_information"), QStringLiteral("No"));
}

TEST_F(ProjectTemplatesTest, TemplatedProjectKeepsWhatTheSolutionFileHolds)
{
    write(QStringLiteral("src/a.c"), "int a;\n");
    write(QStringLiteral("src/b.h"), "\n");
    write(QStringLiteral("t/p.xml"),
          "<t><project template_name=\"App\" type=\"Executable\">"
          "<folder name=\"Source Files\" filter=\"c;h\"><file name=\"main.c\"/>"
          "<property name=\"build_quietly\" value=\"Yes\"/></folder>"
          "<folder name=\"Header Files\" filter=\"h\"/>"
          "<folder name=\"Dynamic\" path=\"src\" filter=\"*.c\" recurse=\"No\"/>"
          "<folder name=\"Chosen\" path=\"src\" choose=\"Yes\"/>"
          "<file name=\"copied.c\" source=\"$(KestDir)/x.c\"/>"
          "<file name=\"$(ProjectName).c\"/><file name=\"$(Literal).c\" expand=\"NO\"/>"
          "<file name=\"inline.c\"><![CDATA[int inline_text;]]></file>"
          "<property name=\"c_preprocessor_definitions\" value=\"FROM_TEMPLATE\"/>"
          "<property name=\"c_user_include_directories\" value=\"inc\"/>"
          "<property name=\"opt\" configuration=\"$(Configuration) Flash\" value=\"2\"/>"
          "<property name=\"no_value\"/>"
          "<solutionproperty name=\"solution_note\" value=\"$(SolutionName)\" expand=\"yes\"/>"
          "<solutionproperty name=\"solution_raw\" value=\"$(SolutionName)\"/>"
          "<configuration name=\"$(Configuration)\"/>"
          "<configuration name=\"Plain\"/>"
          "<unknown name=\"x\"/>"
          "</project></t>");
    open("<project Name=\"P\" template_name=\"App\" template_configurations=\"Debug;;Release\">"
         "<configuration Name=\"Common\" c_preprocessor_definitions=\"OWN\"/>"
         "<folder Name=\"Header Files\"><configuration Name=\"Common\" filter=\"hpp\"/><file file_name=\"own.h\"/>"
         "</folder><folder Name=\"Source Files\"><file file_name=\"extra.c\"/></folder></project>"
         "<project Name=\"N\" template_name=\"App\"/>");
    ProjectElement *p = find("P");
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->hasAttribute(QStringLiteral("template_name")));
    EXPECT_FALSE(p->hasAttribute(QStringLiteral("template_configurations")));
    EXPECT_EQ(stored(p, "Common", "project_type"), QStringLiteral("Executable"));
    // The file's own value and folder stay; the template adds a filter only where none is stored.
    EXPECT_EQ(stored(p, "Common", "c_preprocessor_definitions"), QStringLiteral("OWN"));
    EXPECT_EQ(stored(p, "Common", "c_user_include_directories"), QStringLiteral("inc"));
    ProjectElement *headers = system->findFolderChild(p, QStringLiteral("Header Files"));
    EXPECT_EQ(stored(headers, "Common", "filter"), QStringLiteral("hpp"));
    EXPECT_NE(system->findFileChild(headers, QStringLiteral("own.h")), nullptr);
    ProjectElement *sources = system->findFolderChild(p, QStringLiteral("Source Files"));
    EXPECT_EQ(stored(sources, "Common", "filter"), QStringLiteral("c;h"));
    EXPECT_EQ(stored(sources, "Common", "build_quietly"), QStringLiteral("Yes"));
    EXPECT_NE(system->findFileChild(sources, QStringLiteral("extra.c")), nullptr);
    EXPECT_NE(system->findFileChild(sources, QStringLiteral("main.c")), nullptr);
    // Files: a copied source adds nothing at load, names are expanded unless told not to be.
    EXPECT_EQ(system->findFileChild(p, QStringLiteral("copied.c")), nullptr);
    EXPECT_NE(system->findFileChild(p, QStringLiteral("P.c")), nullptr);
    EXPECT_NE(system->findFileChild(p, QStringLiteral("$(Literal).c")), nullptr);
    EXPECT_NE(system->findFileChild(p, QStringLiteral("inline.c")), nullptr);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("inline.c"))));
    // A dynamic folder is filled from the disk; one offered for choosing is not made.
    ProjectElement *dynamic = system->findFolderChild(p, QStringLiteral("Dynamic"));
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(system->isDynamicFolder(dynamic));
    EXPECT_EQ(system->countFiles(dynamic), 1);
    EXPECT_EQ(system->findFolderChild(p, QStringLiteral("Chosen")), nullptr);
    // "$(Configuration)" stands for each of the project's template configurations.
    EXPECT_EQ(stored(p, "Debug Flash", "opt"), QStringLiteral("2"));
    EXPECT_EQ(stored(p, "Release Flash", "opt"), QStringLiteral("2"));
    EXPECT_FALSE(p->findConfiguration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("no_value")));
    ProjectElement *solution = system->root();
    EXPECT_EQ(stored(solution, "Common", "solution_note"), QStringLiteral("s"));
    EXPECT_EQ(stored(solution, "Common", "solution_raw"), QStringLiteral("$(SolutionName)"));
    EXPECT_NE(system->findConfiguration(solution, QStringLiteral("Debug")), nullptr);
    EXPECT_NE(system->findConfiguration(solution, QStringLiteral("Release")), nullptr);
    EXPECT_NE(system->findConfiguration(solution, QStringLiteral("Plain")), nullptr);
    EXPECT_EQ(system->findConfiguration(solution, QStringLiteral("$(Configuration)")), nullptr);

    // Without template configurations the name stays literal, once, and no configuration is made
    // for a configuration element without a template.
    ProjectElement *n = find("N");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(stored(n, "$(Configuration) Flash", "opt"), QStringLiteral("2"));
    EXPECT_EQ(stored(n, "Common", "c_preprocessor_definitions"), QStringLiteral("FROM_TEMPLATE"));
    EXPECT_FALSE(system->hasModifiedElements(solution, true));
}

TEST_F(ProjectTemplatesTest, TemplateConfigurationsApplyTheirTemplatesAndInheritedLists)
{
    write(QStringLiteral("t/p.xml"),
          "<t><project template_name=\"App\" type=\"Library\">"
          "<configuration name=\"$(Configuration)\"/>"
          "<configuration name=\"$(Configuration) Flash\" inherited_configurations=\"$(Configuration);Flash\"/>"
          "</project><configurations>"
          "<c name=\"Debug\"><s name=\"build_debug_information\" value=\"Yes\"/></c>"
          "<c name=\"Flash\"><s name=\"linker_section_placement_file\" value=\"flash.xml\"/></c>"
          "<c name=\"Release\"><s name=\"build_debug_information\" value=\"No\"/></c>"
          "</configurations></t>");
    open("<project Name=\"P\" template_name=\"App\" template_configurations=\"Debug;Release\"/>");
    ProjectElement *solution = system->root();
    EXPECT_EQ(stored(solution, "Debug", "build_debug_information"), QStringLiteral("Yes"));
    EXPECT_EQ(stored(solution, "Release", "build_debug_information"), QStringLiteral("No"));
    EXPECT_EQ(stored(solution, "Debug Flash", "inherited_configurations"), QStringLiteral("Debug;Flash"));
    EXPECT_EQ(stored(solution, "Release Flash", "inherited_configurations"), QStringLiteral("Release;Flash"));
    EXPECT_EQ(stored(solution, "Flash", "linker_section_placement_file"), QStringLiteral("flash.xml"));
    EXPECT_EQ(system->inheritedConfigurations(solution, QStringLiteral("Debug Flash")),
              (QStringList{"Debug", "Flash"}));
}

TEST_F(ProjectTemplatesTest, TemplateImportsASolutionOnce)
{
    write(QStringLiteral("lib.kxp"), "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Lib\">"
                                     "<project Name=\"Shared\"/></solution>\n");
    write(QStringLiteral("t/p.xml"), "<t><project template_name=\"App\" type=\"Executable\">"
                                     "<import name=\"lib.kxp\"/></project></t>");
    open("<project Name=\"A\" template_name=\"App\"/><project Name=\"B\" template_name=\"App\"/>");
    int imports = 0;
    for (ProjectElement *child = system->root()->firstChildElement(); child; child = child->nextElement())
        imports += system->isSolution(child);
    EXPECT_EQ(imports, 1);
    EXPECT_NE(find("Shared"), nullptr);
}

TEST_F(ProjectTemplatesTest, PropertyGroupSelectionsKeepTheOneTheSolutionStores)
{
    const QString groups = write(QStringLiteral("groups.xml"),
                                 "<propertyGroups><group name=\"Board\" default=\"B1\">"
                                 "<groupEntry name=\"B1\"/>"
                                 "<groupEntry name=\"B2\"><property name=\"build_quietly\" value=\"Yes\"/></groupEntry>"
                                 "</group></propertyGroups>");
    write(QStringLiteral("t/p.xml"), "<t><project template_name=\"App\" type=\"Executable\">"
                                     "<propertygroup name=\"Board\" value=\"B2\"/>"
                                     "<propertygroup name=\"Missing\" value=\"X\"/>"
                                     "</project></t>");
    const QByteArray file = "<configuration Name=\"Common\" property_groups_file_path=\"" + groups.toUtf8() + "\"";
    open("<project Name=\"Chosen\" template_name=\"App\">" + file + "/></project>"
         "<project Name=\"Kept\" template_name=\"App\">" + file + " Board=\"B1\"/></project>");
    ProjectElement *chosen = find("Chosen");
    EXPECT_EQ(stored(chosen, "Common", "Board"), QStringLiteral("B2"));
    EXPECT_EQ(stored(chosen, "Common", "build_quietly"), QStringLiteral("Yes"));
    EXPECT_FALSE(chosen->findConfiguration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("Missing")));
    ProjectElement *kept = find("Kept");
    EXPECT_EQ(stored(kept, "Common", "Board"), QStringLiteral("B1"));
    EXPECT_FALSE(kept->findConfiguration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("build_quietly")));
}
