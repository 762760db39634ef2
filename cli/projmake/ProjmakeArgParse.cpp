// Parses projmake's command line in two passes: the root user directory first, so that the
// settings read between the passes come from it, then everything else.
#include "cli/projmake/ProjmakeArgParse.h"

#include "cli/console/ProgramExit.h"

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/ToolDiagnostics.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const char *const projmakeUsageLines[] = {
    "",
    "Usage: Projmake [option] <project>.kxp",
    "",
    "  -batch                    batch build",
    "  -config 'name'            build in 'name' configuration",
    "  -clean                    remove output files as build occurs",
    "  -D 'macro'='value'        set the value of a global macro",
    "  -echo                     show command lines as they are executed",
    "  -nostderr                 redirect output from stderr to stdout",
    "  -order                    display build order",
    "  -packagesdir 'name'       set $(PackagesDir) to 'name'",
    "  -project 'name'           build/batch build 'name' project",
    "  -property 'name'='value'  set project property 'name' to 'value'",
    "  -rebuild                  always do the build step",
    "  -rootuserdir 'name'       set the root user data directory to 'name'",
    "  -show                     show command lines but don't execute them",
    "  -kestdir 'name'         set $(KestDir) to 'name'",
    "  -solution 'name'          build/batch build 'name' solution",
    "  -sproperty 'name'='value' set solution property 'name' to 'value'",
    "  -templatesfile 'path'     get project template files from 'path'",
    "  -time                     show time taken",
    "  -verbose                  show build information",
    "  -keepgoing                keep building when errors occur",
    "  -nounity                  disable unity project properties",
    "  -wait                     busy wait for thread completion",
    "  -threadnum 'n'            use 'n' threads for build",
    "  -host                     host build not target build",
    "  -gcc                      use gcc toolchain",
    "  -cl                       use cl toolchain",
    "",
    "Usage: Projmake [option] -template 'name' -project 'name'",
    "       Projmake [option] -type 'type' -project 'name'",
    "",
    "  -template 'name'          create the project from the template 'name'",
    "  -type     'type'          create the project from the project 'type'",
    "  -file     'name'          add file 'name' to template-created project",
    "  -property 'name'='value'  set project property 'name' to 'value'",
};

}  // namespace

ProjmakeArgParse::ProjmakeArgParse(ToolDiagnostics *diagnostics) : ArgParse(diagnostics)
{
    const int next = ArgParseOption::NextWord;
    const int flag = ArgParseOption::Switch;
    auto text = [](std::string *target) {
        return [target](const char *, const char *value) { *target = value; };
    };
    auto append = [](std::vector<std::string> *target) {
        return [target](const char *, const char *value) { target->push_back(value); };
    };
    auto set = [](bool *target) { return [target](const char *, const char *) { *target = true; }; };
    addOption("-batch", flag, set(&batch));
    addOption("-clean", flag, set(&clean));
    addOption("-config", next, text(&configuration));
    addOption("-D", next, [this](const char *, const char *value) {
        const char *equals = std::strchr(value, '=');
        if (equals)
            macros[std::string(value, equals)] = equals + 1;
        else
            macros[value] = std::string();
    });
    addOption("-echo", flag, set(&echo));
    addOption("-file", next, append(&files));
    addOption("-help", flag, set(&m_help));
    addOption("-host", flag, set(&host));
    addOption("-nostderr", flag, set(&nostderr));
    addOption("-order", flag, set(&order));
    addOption("-project", next, text(&projectName));
    addOption("-property", next, append(&projectProperties));
    addOption("-rebuild", flag, set(&rebuild));
    addOption("-show", flag, set(&show));
    addOption("-solution", next, text(&solutionName));
    addOption("-sproperty", next, append(&solutionProperties));
    addOption("-kestdir", next, text(&installationDirectory));
    addOption("-KestDir", next, text(&installationDirectory));
    addOption("-rootuserdir", next,
              [](const char *, const char *value) { setRootUserDirectory(QString::fromLocal8Bit(value)); }, 0);
    addOption("-packagesdir", next, text(&packagesDirectory));
    addOption("-template", next, text(&templateName));
    addOption("-templatesfile", next, text(&templatesFile));
    addOption("-time", flag, set(&time));
    addOption("-wait", flag, set(&wait));
    addOption("-type", next, text(&projectType));
    addOption("-verbose", flag, set(&verbose));
    addOption("-keepgoing", flag, set(&keepgoing));
    addOption("-nounity", flag, set(&nounity));
    addOption("-threadnum", next, [this](const char *, const char *value) { threadCount = std::atoi(value); });
    addOption("-gcc", flag, set(&gcc));
    addOption("-cl", flag, set(&cl));
}

ProjmakeArgParse::~ProjmakeArgParse() = default;

void ProjmakeArgParse::plainArgument(const char *word)
{
    solutionFile = word;
}

void ProjmakeArgParse::writeHelp(std::FILE *file)
{
    writeBanner(file, "Projmake");
    for (const char *line : projmakeUsageLines) {
        std::fputs(line, file);
        std::fputs("\n", file);
    }
    std::fflush(file);
}

void ProjmakeArgParse::showHelp()
{
    writeHelp(stderr);
    throw ProgramExit{0};
}

std::optional<int> ProjmakeArgParse::parseArguments(int argc, const char *const *argv)
{
    if (argc <= 1) {
        writeHelp(stderr);
        return 0;
    }
    parse(argc - 1, argv + 1, 0);
    if (diagnostics().errorCount() != 0)
        return 1;
    if (!m_settings) {
        m_settings = std::make_unique<EnvironmentSettings>();
        m_settings->defineSettings();
    }
    installationDirectory = ::installationDirectory().toStdString();
    if (PropertyValue *destination = m_settings->findSetting(QStringLiteral("Environment/Package/Destination Directory")))
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(destination))
            packagesDirectory = m_settings->readValue(value).toStdString();
    parse(argc - 1, argv + 1, 1);
    if (diagnostics().errorCount() != 0)
        return 1;
    if (m_help) {
        writeHelp(stderr);
        return 0;
    }
    const char *failure = nullptr;
    if (!solutionName.empty() && !projectName.empty())
        failure = "-solution and -project are exclusive.";
    else if (solutionFile.empty() && templateName.empty() && projectType.empty())
        failure = ".kxp file or -template or -type must be specified.";
    else if (configuration.empty())
        failure = "-config must be specified.";
    else if (!templateName.empty() && projectName.empty())
        failure = "-project must be specified with -template.";
    else if (!projectType.empty() && projectName.empty())
        failure = "-project must be specified with -type.";
    if (failure) {
        error() << failure << '\n';
        return 1;
    }
    return std::nullopt;
}

void ProjmakeArgParse::checkArguments(int argc, const char *const *argv)
{
    if (std::optional<int> status = parseArguments(argc, argv))
        throw ProgramExit{*status};
}

int ProjmakeArgParse::effectiveThreadCount() const
{
    const int count = threadCount > 0 ? threadCount : QThread::idealThreadCount();
    return std::clamp(count, 1, maxThreads);
}
