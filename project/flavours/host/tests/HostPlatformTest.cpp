// A host flavour's solution that names no Platform (as File > New Project writes it) is of the
// flavour's own platform: its configurations are the ones a build can choose, and $(Platform)
// is the flavour's name. A solution of another platform offers none of its configurations.
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/GCCProjectSystem.h"
#include "project/flavours/host/tests/HostFlavourTestSupport.h"
#include "project/model/ProjectElement.h"
#include "properties/MacroSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Flavour {
    const char *platform;
    std::function<std::unique_ptr<ProjectSystem>()> make;
};

const Flavour flavours[] = {
    {"W32_GCC",
     [] {
         return std::make_unique<GCCProjectSystem>(QString(), QStringLiteral(".exe"), QStringList{QString()}, QString(),
                                                   QStringLiteral("$(GCCDIR)"), true, false);
     }},
    {"W32", [] { return std::make_unique<CLBuildSystem>(QString(), QString()); }},
};

// The solution's own Common line, then a project and the two configurations the host
// templates give.
QString solutionText(const QString &common)
{
    return QStringLiteral("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"S\" version=\"2\">\n") + common
           + QStringLiteral("  <project Name=\"P\">\n    <configuration Name=\"Common\" project_type=\"Executable\" />\n"
                            "    <file file_name=\"main.c\" />\n  </project>\n"
                            "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
                            "  <configuration Name=\"Release\" build_debug_information=\"No\" />\n</solution>\n");
}

} // namespace

TEST(HostPlatform, ASolutionWithoutPlatformIsOfTheFlavoursOwn)
{
    ensureApplication();
    for (const Flavour &flavour : flavours) {
        SCOPED_TRACE(flavour.platform);
        MacroSystem macros;
        setMacroSystem(&macros);
        std::unique_ptr<ProjectSystem> system = flavour.make();
        EXPECT_EQ(system->platformName(), QLatin1String(flavour.platform));
        const struct {
            QString common;
            QStringList configurations;
        } cases[] = {
            {QString(), {QStringLiteral("Debug"), QStringLiteral("Release")}},
            {QStringLiteral("  <configuration Name=\"Common\" Platform=\"%1\" />\n").arg(QLatin1String(flavour.platform)),
             {QStringLiteral("Debug"), QStringLiteral("Release")}},
            // Nothing of another platform is offered; the list falls back to Common alone.
            {QStringLiteral("  <configuration Name=\"Common\" Platform=\"MSP430\" />\n"), {QStringLiteral("Common")}},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.common.toStdString());
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("S.kxp"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(solutionText(c.common).toUtf8());
            file.close();
            system->expandTemplatedProjects(path, nullptr, nullptr, nullptr);
            ASSERT_TRUE(system->hasSolution());
            EXPECT_EQ(system->configurationNames(system->root(), ProjectSystem::WithVisible), c.configurations);
            ProjectElement *project = system->findProject(system->root(), QStringLiteral("P"));
            ASSERT_NE(project, nullptr);
            if (c.common.isEmpty()) {
                EXPECT_EQ(system->nodePlatform(project), QLatin1String(flavour.platform));
                EXPECT_EQ(system->propertyValue(project, system->findPropertyClass(QStringLiteral("Platform")),
                                                QStringLiteral("Debug")),
                          QLatin1String(flavour.platform));
            }
            system->closeSolution();
        }
        system.reset();
        setMacroSystem(nullptr);
    }
}
