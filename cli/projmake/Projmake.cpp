// projmake's main flow: reads the options, loads or creates the solution, applies property
// and macro overrides, builds with N console builders and turns the result into a status.
#include "cli/projmake/Projmake.h"

#include "cli/builder/ProjmakeBuilder.h"
#include "cli/projmake/ProjmakeArgParse.h"
#include "core/ApplicationPaths.h"
#include "core/PunctuationProvider.h"
#include "core/ToolDiagnostics.h"
#include "project/build/BuildRequest.h"
#include "project/flavours/host/CLBuildSystem.h"
#include "project/flavours/host/CLDiagnosticParser.h"
#include "project/flavours/host/GCCDiagnosticParser.h"
#include "project/flavours/host/GCCProjectSystem.h"
#include "project/flavours/native/VobjDiagnosticParser.h"
#include "project/model/ProjectElement.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "target/MSP430ProjectSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class ProjmakeProjectLoadProgress : public ProjectLoadProgressInterface {
public:
    void beginStage(const QString &text, int) override
    {
        ++m_depth;
        print(text);
    }
    void endStage() override { --m_depth; }
    void addOutputLine(const QString &text) override { print(text); }
    int nestingDepth() override { return m_depth; }
    void setProgress(int, int) override {}

private:
    void print(const QString &text)
    {
        std::printf("%s%s\n", QByteArray(2 * std::max(m_depth, 0), ' ').constData(), text.toLocal8Bit().constData());
    }
    int m_depth = 0;
};

void printList(const char *header, const QString &name, const QStringList &names)
{
    std::printf(header, name.toLocal8Bit().constData());
    for (const QString &entry : names)
        std::printf("%s\n", entry.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString fromStd(const std::string &text)
{
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

QPair<QString, QString> splitAssignment(const std::string &text)
{
    const QString assignment = fromStd(text);
    const int equals = assignment.indexOf(u'=');
    if (equals < 0)
        return {assignment, QString()};
    return {assignment.left(equals), assignment.mid(equals + 1)};
}

int runProjmake(ProjmakeArgParse &options)
{
    const QString configuration = fromStd(options.configuration);
    const QString templatesFile =
        projectTemplateFileList(fromStd(options.templatesFile), options.host, options.gcc, options.cl);
    // The GCC flavour builds for the workstation with its GCC installation; "$(GCCDIR)" names
    // the directory of its programs and is left for the user to define.
    std::unique_ptr<StandardProjectSystem> system;
    if (options.gcc)
        system = std::make_unique<GCCProjectSystem>(templatesFile, QStringLiteral(".exe"), QStringList{QString()},
                                                    QString(), QStringLiteral("$(GCCDIR)"), true, false);
    else if (options.cl)
        system = std::make_unique<CLBuildSystem>(templatesFile);
    else
        system = std::make_unique<MSP430ProjectSystem>(templatesFile, QStringList());
    setProjectSystem(system.get());

    unsigned flags = 0;
    if (options.clean)
        flags |= 0x7;
    if (options.rebuild)
        flags |= BuildFlags::ForceRebuild;
    if (options.order)
        flags |= BuildFlags::CleanOnly;
    if (!options.verbose)
        flags |= BuildFlags::Quiet;
    if (options.keepgoing)
        flags |= BuildFlags::KeepGoing;
    if (options.nounity)
        flags |= BuildFlags::DisableUnity;

    defineSystemMacros(fromStd(options.installationDirectory));
    definePackageDirectoryMacros(fromStd(options.packagesDirectory));
    for (const auto &[name, value] : options.macros)
        macroSystem()->setGlobalMacro(fromStd(name), fromStd(value));

    ProjmakeProjectLoadProgress progress;
    ProjectElement *target = nullptr;
    const QString projectName = fromStd(options.projectName);
    if (!options.solutionFile.empty()) {
        const QString path = QFileInfo(fromStd(options.solutionFile)).absoluteFilePath();
        system->expandTemplatedProjects(path, nullptr, nullptr, &progress);
        MSP430ProjectSystem::upgradeElement(system->root());
        // A misspelt property is otherwise ignored without a word: the build would use the
        // default and look right.
        if (auto *msp430 = dynamic_cast<MSP430ProjectSystem *>(system.get()))
            for (const QString &warning : msp430->misspeltPropertyWarnings(system->root()))
                std::printf("%s\n", warning.toLocal8Bit().constData());
        target = system->root();
        if (!projectName.isEmpty()) {
            target = system->findProject(system->root(), projectName);
            if (!target) {
                QStringList names = system->projectNames();
                names.sort();
                for (const QString &name : std::as_const(names))
                    if (name.startsWith(projectName)) {
                        target = system->findProject(system->root(), name);
                        break;
                    }
            }
            if (!target) {
                QStringList names = system->projectNames();
                names.sort();
                printList("can't find project '%s' supported projects:\n", projectName, names);
                return 1;
            }
        } else if (!options.solutionName.empty()) {
            const QString name = fromStd(options.solutionName);
            target = system->solutionMap().value(name);
            if (!target) {
                printList("can't find solution '%s' supported solutions:\n", name, system->solutionMap().keys());
                return 1;
            }
        }
    } else {
        if (!options.templateName.empty()) {
            // No template set is installed with this build.
            printList("can't find template '%s' installed templates:\n", fromStd(options.templateName), {});
            return 1;
        }
        const QString type = fromStd(options.projectType);
        const QStringList types = system->projectTypeClass()->enumerates();
        if (!types.contains(type)) {
            printList("can't find project type '%s' project types:\n", type, types);
            return 1;
        }
        ProjectElement *root = system->newSolution(projectName, QDir::currentPath());
        target = system->newProject(root, projectName, QDir::currentPath(), type);
        for (const std::string &file : options.files) {
            auto *node = new ProjectElement(QStringLiteral("file"));
            system->appendElement(target, node);
            node->setFileName(fromStd(file));
        }
    }

    for (const std::string &text : options.projectProperties) {
        const auto [name, value] = splitAssignment(text);
        if (const PropertyClass *propertyClass = system->findPropertyClass(name)) {
            system->setPropertyValue(target, propertyClass, configuration, value);
        } else if (PropertyValueGroupClass *group = system->propertyGroupEntry(target, configuration, name)) {
            system->setGroupPropertyValue(target, configuration, group, value);
        } else {
            std::printf("can't find property '%s' supported properties:\n", name.toLocal8Bit().constData());
            for (const PropertyClass *propertyClass : system->catalogue())
                std::printf("%s=%s\n", propertyClass->name().toLocal8Bit().constData(),
                            system->propertyValue(target, propertyClass, configuration).toLocal8Bit().constData());
            return 1;
        }
    }
    for (const std::string &text : options.solutionProperties) {
        const auto [name, value] = splitAssignment(text);
        if (const PropertyClass *propertyClass = system->findPropertyClass(name))
            system->setPropertyValue(system->root(), propertyClass, configuration, value);
    }
    const QStringList configurations = system->configurationNames(target, ProjectSystem::WithVisible);
    if (!configurations.contains(configuration)) {
        printList("can't find configuration '%s' supported configurations:\n", configuration, configurations);
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const int threads = std::min(options.effectiveThreadCount(), maxBuilders);
    std::vector<std::unique_ptr<DiagnosticParser>> parsers;
    std::vector<std::unique_ptr<ProjmakeBuilder>> builders;
    std::vector<Builder *> builderList;
    for (int i = 0; i < threads; ++i) {
        if (options.gcc)
            parsers.push_back(std::make_unique<GCCDiagnosticParser>());
        else if (options.cl)
            parsers.push_back(std::make_unique<CLDiagnosticParser>());
        else
            parsers.push_back(std::make_unique<VobjDiagnosticParser>());
        builders.push_back(std::make_unique<ProjmakeBuilder>(threads == 1 ? 0 : i + 1, options.echo, options.show,
                                                             options.nostderr, parsers.back().get(), options.wait));
        builderList.push_back(builders.back().get());
    }
    const int result = system->build(target, {.configuration = configuration,
                                              .threads = threads,
                                              .builders = builderList.data(),
                                              .idler = builders.front().get(),
                                              .flags = flags,
                                              .withDependencies = true,
                                              .batch = options.batch});
    if (options.time)
        std::printf("build time %d seconds\n", int(timer.elapsed() / 1000));
    std::fflush(stdout);

    int failures = 0;
    for (const auto &builder : builders)
        failures += builder->failureCount();
    builders.clear();
    setProjectSystem(nullptr);
    system.reset();
    return consoleBuildStatus(failures, result);
}

}  // namespace

const ToolBoundaryTexts projmakeBoundaryTexts = {"error: {message}\n",
                                                 "load error: bad XML file - {file}:{line}: {message}\n",
                                                 "load error: {message} {file}\n", "Internal error detected\n"};

int projmakeMain(int argc, char **argv)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    // Through /proc, so a start found on PATH or through a link still finds the installation.
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (installationDirectory() + QStringLiteral("/bin")).toLocal8Bit() + (path.isEmpty() ? QByteArray() : ":" + path));
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "projmake");
    ProjmakeArgParse options(&diagnostics);
    const int status = runAtToolBoundary(projmakeBoundaryTexts, [&] {
        options.checkArguments(argc, argv);
        return runProjmake(options);
    });
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
    return status;
}
