// The installation's own project templates, used as a user does: for every device the simulator
// runs, a solution of one project from each template builds with projmake, and the two
// executables run on the simulator with the output their sources print.
#include "cli/tests/CliTestSupport.h"
#include "core/XMLNode.h"
#include "project/memory/DeviceNames.h"
#include "project/solution/ProjectTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

const QString shippedTemplatesFile = QStringLiteral(TARVEX_ROOT_DIR "/targets/project_templates.xml");
const QStringList shippedTemplateKinds{QStringLiteral("C_Executable"), QStringLiteral("Assembly_Executable"),
                                       QStringLiteral("Library")};

// The files a template writes from its inline text, by name, at any depth of its folders.
void shippedTemplateTexts(const XMLElement *element, std::map<QString, QByteArray> &texts)
{
    for (XMLNode *child = element->firstChild(); child && child->isElement(); child = child->nextSibling()) {
        auto *inner = static_cast<const XMLElement *>(child);
        const QByteArray tag = inner->value();
        if (tag == "folder")
            shippedTemplateTexts(inner, texts);
        else if (tag == "file" && inner->firstChild() && !inner->firstChild()->isElement())
            texts[attributeText(inner, "name")] = QByteArray(inner->firstChild()->value());
    }
}

QString shippedTemplateProperty(const XMLElement *element, const char *name)
{
    for (XMLNode *child = element->firstChild(); child && child->isElement(); child = child->nextSibling()) {
        auto *inner = static_cast<const XMLElement *>(child);
        if (QByteArray(inner->value()) == "property" && attributeText(inner, "name") == QLatin1String(name))
            return attributeText(inner, "value");
    }
    return QString();
}

QStringList shippedDevices()
{
    return knownDeviceNames(deviceMapsDirectory(QStringLiteral(TARVEX_ROOT_DIR)));
}

}  // namespace

// Every installed device map has the three templates, listed in the wizard under the device,
// naming the device's map and identify string; nothing names a device the installation lacks.
TEST(ShippedTemplates, CoverEveryInstalledDeviceWithItsMap)
{
    const QStringList devices = shippedDevices();
    ASSERT_GE(devices.size(), 2);
    ProjectTemplates templates(shippedTemplatesFile);
    QStringList expected;
    for (const QString &device : devices)
        for (const QString &kind : shippedTemplateKinds)
            expected << device + QLatin1Char('_') + kind;
    QStringList names = templates.projectTemplateNames();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);

    for (const QString &device : devices)
        for (const QString &kind : shippedTemplateKinds) {
            SCOPED_TRACE((device + QLatin1Char(' ') + kind).toStdString());
            const XMLElement *element = templates.findProjectTemplate(device + QLatin1Char('_') + kind);
            ASSERT_TRUE(element);
            EXPECT_EQ(attributeText(element, "cpu_name"), device);
            EXPECT_TRUE(attributeText(element, "description").endsWith(device));
            EXPECT_EQ(attributeText(element, "type"), kind == QLatin1String("Library") ? "Library" : "Executable");
            EXPECT_EQ(shippedTemplateProperty(element, "msp430_identify_string"), device);
            // Kept as a macro reference, so a solution moves with the installation.
            const QString map = shippedTemplateProperty(element, "linker_memory_map_file");
            EXPECT_EQ(map, QStringLiteral("$(KestDir)/targets/msp430/") + device + QStringLiteral(".xml"));
            EXPECT_TRUE(QFileInfo::exists(QString(map).replace(QStringLiteral("$(KestDir)"), QStringLiteral(TARVEX_ROOT_DIR))));
            std::map<QString, QByteArray> texts;
            shippedTemplateTexts(element, texts);
            EXPECT_FALSE(texts.empty()) << "a new project starts with a source of its own";
        }
    ASSERT_TRUE(templates.findConfiguration(QStringLiteral("Debug")));
    ASSERT_TRUE(templates.findConfiguration(QStringLiteral("Release")));
}

// The templated-project route of a solution file, with the sources the templates write: the
// default template list finds the shipped file without being told.
TEST(ShippedTemplates, EachDevicesProjectsBuildAndItsExecutablesRunOnTheSimulator)
{
    ProjectTemplates templates(shippedTemplatesFile);
    for (const QString &device : shippedDevices()) {
        SCOPED_TRACE(device.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QByteArray solution = "<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"New\" target=\"9\" version=\"2\">\n"
                              "  <configuration Name=\"Common\" />\n";
        const QStringList projects{QStringLiteral("App"), QStringLiteral("Asm"), QStringLiteral("Lib")};
        for (int i = 0; i < projects.size(); ++i) {
            const XMLElement *element = templates.findProjectTemplate(device + QLatin1Char('_') + shippedTemplateKinds[i]);
            ASSERT_TRUE(element);
            std::map<QString, QByteArray> texts;
            shippedTemplateTexts(element, texts);
            ASSERT_TRUE(QDir(dir.path()).mkdir(projects[i]));
            for (const auto &[name, text] : texts) {
                QFile file(dir.path() + QLatin1Char('/') + projects[i] + QLatin1Char('/') + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(text);
            }
            solution += "  <project Name=\"" + projects[i].toUtf8() + "\" template_name=\"" + attributeText(element, "template_name").toUtf8()
                        + "\" template_configurations=\"Debug;Release\">\n"
                          "    <configuration Name=\"Common\" project_directory=\"" + projects[i].toUtf8() + "\" />\n"
                          "  </project>\n";
        }
        solution += "</solution>\n";
        {
            QFile file(dir.filePath(QStringLiteral("new.kxp")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(solution);
        }

        for (const char *configuration : {"Debug", "Release"}) {
            SCOPED_TRACE(configuration);
            const ToolRun built = runInstalledTool("projmake", dir.path(), {QStringLiteral("-config"), QLatin1String(configuration),
                                                                             QStringLiteral("-threadnum"), QStringLiteral("1"),
                                                                             QStringLiteral("new.kxp")});
            ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
            EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/Lib/Lib ") + QLatin1String(configuration) + QStringLiteral("/Lib.kxa")));
            EXPECT_TRUE(built.out.contains(QStringLiteral("Compiling 'library.c' from project 'Lib'")));
        }

        const std::map<QString, QString> printed{
            {QStringLiteral("App"), QStringLiteral("Hello from the MSP430\n1 squared is 1\n2 squared is 4\n3 squared is 9\n")},
            {QStringLiteral("Asm"), QStringLiteral("Hello from the MSP430\n")}};
        for (const auto &[project, output] : printed) {
            SCOPED_TRACE(project.toStdString());
            const ToolRun ran = runInstalledTool("tgtrun", dir.path(), {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                                                         QStringLiteral("-solution"), QStringLiteral("new.kxp"),
                                                                         QStringLiteral("-project"), project, QStringLiteral("-config"),
                                                                         QStringLiteral("Debug"), QStringLiteral("-serve")});
            EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
            EXPECT_EQ(ran.out, output) << ran.err.toStdString();
        }
    }
}
