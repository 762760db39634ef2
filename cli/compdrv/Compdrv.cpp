// compdrv's main flow: the same environment as projmake, one unsaved project filled from the
// command line, then one console build (or one preprocess) and an exit status that tells.
#include "cli/compdrv/Compdrv.h"

#include "cli/builder/ProjmakeBuilder.h"
#include "cli/compdrv/CompdrvArgParse.h"
#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "core/ToolDiagnostics.h"
#include "project/memory/MemoryMap.h"
#include "project/model/ProjectElement.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "target/MSP430ProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace {


// compdrv's build shows the tools' command lines and output only: no step headings.
class CompdrvBuilder : public ProjmakeBuilder {
public:
    using ProjmakeBuilder::ProjmakeBuilder;
    void beginStep(ProjectElement *, const QString &, const QString &, int) override {}
    void endStep(ProjectElement *, const QString &) override {}
    // Only build avoidance (-make) reads the records; a plain compile leaves none beside
    // the user's files.
    void recordCommandLines(const QString &recordPath, const QString &text) override
    {
        if (keepRecords)
            ProjmakeBuilder::recordCommandLines(recordPath, text);
    }
    bool keepRecords = false;
};

QString packagesDirectory(EnvironmentSettings &settings)
{
    if (PropertyValue *destination = settings.findSetting(QStringLiteral("Environment/Package/Destination Directory")))
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(destination))
            return settings.readValue(value);
    return QString();
}

// Copies the preprocessed text to standard output; false when it cannot be read.
bool copyToStdout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char block[1024];
    for (qint64 count; (count = file.read(block, sizeof block)) > 0;)
        std::fwrite(block, 1, size_t(count), stdout);
    std::fflush(stdout);
    return true;
}

// An executable starts in the run-time's start-up code, through the reset vector: both go
// first, in the code model of the project, as a project names them itself. A template that
// lists them already brings them once.
void addStartupFiles(ProjectSystem &system, ProjectElement *project, CompdrvArgParse &options)
{
    for (const char *name : {"reset", "crt0"}) {
        auto *node = new ProjectElement(QStringLiteral("file"));
        project->prependChild(node);
        node->setFileName(QStringLiteral("$(KestDir)/lib/") + QLatin1String(name) + QStringLiteral("$(CpuExt).kxo"),
                          true);
        if (options.sameFile(node))
            system.removeElement(node, true);
    }
}

// The files a template carries as text are the new project's own sources: written where the
// project has none of that name, never over a file that exists.
bool writeTemplateTexts(const CompdrvArgParse &options, ToolDiagnostics &diagnostics)
{
    for (const CompdrvArgParse::TemplateText &file : options.templateTexts) {
        if (QFileInfo::exists(file.path))
            continue;
        QDir().mkpath(QFileInfo(file.path).absolutePath());
        QFile out(file.path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(file.text) != file.text.size()
            || !out.flush()) {
            diagnostics.error() << "can't write " << file.path.toLocal8Bit().constData() << " of the template "
                                << options.templateName.toLocal8Bit().constData() << ": "
                                << out.errorString().toLocal8Bit().constData() << '\n';
            return false;
        }
        std::printf("%s: written from the template %s\n", QDir::current().relativeFilePath(file.path).toLocal8Bit().constData(),
                    options.templateName.toLocal8Bit().constData());
    }
    std::fflush(stdout);
    return true;
}

// The multiplier libraries address the device's multiplier block: one the device lacks, or
// the 32-bit one on a device with the 16-bit block, would compute wrong products silently.
bool multiplierFits(ProjectSystem &system, ProjectElement *project, ToolDiagnostics &diagnostics)
{
    const PropertyClass *choice = system.findPropertyClass(QStringLiteral("build_use_hardware_multiplier"));
    const QString wanted = choice ? system.propertyValue(project, choice, commonConfigurationName()) : QString();
    const bool wide = wanted == QLatin1String("32-Bit Multiplier");
    if (!wide && wanted != QLatin1String("16-Bit Multiplier"))
        return true;
    MemoryMap *map = system.projectMemoryMap(project, commonConfigurationName());
    if (!map)
        return true;  // a map made from the placement segments says nothing of the device
    const QString name = QString::fromUtf8(map->root() && map->root()->name() ? map->root()->name() : "");
    int bits = 0;
    if (map->findMemorySegment(QStringLiteral("MPY32")))
        bits = 32;
    else if (const MemoryMapElement *block = map->findMemorySegment(QStringLiteral("MPY")))
        bits = block->size() > 0x10 ? 32 : 16;
    if (bits == 0) {
        diagnostics.error() << name.toLocal8Bit().constData()
                            << " has no hardware multiplier: link without -mul16 or -mul32\n";
        return false;
    }
    if (wide && bits == 16) {
        diagnostics.error() << name.toLocal8Bit().constData() << " has the 16-bit hardware multiplier: use -mul16\n";
        return false;
    }
    return true;
}

int runCompdrv(int argc, char **argv, ToolDiagnostics &diagnostics)
{
    auto system = std::make_unique<MSP430ProjectSystem>(defaultProjectTemplateFiles(), QStringList());
    setProjectSystem(system.get());
    ProjectElement *solution = system->newSolution(QString(), QDir::currentPath());
    ProjectElement *project = system->newProject(solution, QString(), QDir::currentPath(), QString());

    CompdrvArgParse options(system.get(), solution, project, &diagnostics);
    auto setText = [&](const PropertyClass *propertyClass, const QString &text) {
        if (propertyClass)
            system->setPropertyValue(project, propertyClass, commonConfigurationName(), text);
    };
    setText(system->findPropertyClass(QStringLiteral("build_intermediate_directory")), QStringLiteral("."));
    setText(system->findPropertyClass(QStringLiteral("build_output_directory")), QStringLiteral("."));
    // double has 8 bytes unless -sd says otherwise, as for mcdriver and the compiler itself;
    // a new project's default (4 bytes) is not the driver's.
    setText(system->findPropertyClass(QStringLiteral("double_is_float")), QStringLiteral("No"));
    options.parseCommandLine(argc, argv);

    const PropertyClass *output = nullptr;
    if (options.compileOnly || options.preprocess) {
        setText(system->projectTypeClass(), QStringLiteral("Object file"));
        output = system->findPropertyClass(QStringLiteral("build_object_file_name"));
    } else if (options.archive) {
        setText(system->projectTypeClass(), QStringLiteral("Library"));
        output = system->libraryFileNameClass();
    } else {
        setText(system->projectTypeClass(), QStringLiteral("Executable"));
        output = system->executableFileNameClass();
        if (!options.noStartup)
            addStartupFiles(*system, project, options);
    }
    if (!options.outputFile.empty())
        setText(output, QString::fromLocal8Bit(options.outputFile.c_str()));
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No");
    setText(system->findPropertyClass(QStringLiteral("build_debug_information")), options.debug ? yes : no);
    setText(system->findPropertyClass(QStringLiteral("c_enforce_ansi_checking")), options.ansi ? yes : no);

    // The options define the project, they do not change an earlier one: recorded changes
    // would make every output look out of date to -make.
    system->clearPropertyChanges();

    if (!options.compileOnly && !options.preprocess && !options.archive && !options.showOnly) {
        QString map;
        if (!system->memoryMapFileName(project, commonConfigurationName(), map) && system->writeMemoryMap(project, commonConfigurationName()).isEmpty()) {
            const QString named = system->expandedPropertyValue(
                project, system->findPropertyClass(QStringLiteral("linker_memory_map_file")), commonConfigurationName());
            diagnostics.error() << "no memory map " << named.toLocal8Bit().constData()
                                << (options.device.isEmpty() ? "" : " for the device ")
                                << options.device.toLocal8Bit().constData()
                                << ": name a device with -mmcu=NAME (one of the maps in "
                                << installationDirectory().toLocal8Bit().constData()
                                << "/targets/msp430) or a memory map with -mmap=FILE\n";
            return 1;
        }
        if (!multiplierFits(*system, project, diagnostics))
            return 1;
    }

    if (!options.showOnly && !writeTemplateTexts(options, diagnostics))
        return 1;

    // Always rebuild and no build information, unless -make asks for build avoidance.
    unsigned flags = BuildFlags::ForceRebuild | BuildFlags::Quiet;
    if (!options.makeDependencies && options.make)
        flags = 0;

    CompdrvBuilder builder(-1, options.verbose || options.showOnly, options.showOnly, options.noStderr, nullptr, true);
    builder.keepRecords = options.make;
    int result = BuildUpToDate;
    if (options.preprocess) {
        if (!options.lastInputFile) {
            diagnostics.error() << "no input file to preprocess\n";
            return 1;
        }
        const QString path = system->preprocessCommand(options.lastInputFile, commonConfigurationName(), &builder);
        if (builder.failureCount() == 0 && !options.showOnly) {
            if (!copyToStdout(path))
                diagnostics.error() << "can't open preprocessed file " << path.toLocal8Bit().constData() << '\n';
            removeFile(path);
        }
    } else {
        // The builder is the idle hook too: its short sleep keeps the wait off the processor.
        Builder *builders[] = {&builder};
        result = system->build(project, commonConfigurationName(), 1, builders, &builder, flags, true, false);
    }
    std::fflush(stdout);
    const int failures = builder.failureCount();
    setProjectSystem(nullptr);
    system.reset();
    const int status = consoleBuildStatus(failures, result);
    return status != 0 || diagnostics.errorCount() != 0 ? 1 : 0;
}

}  // namespace

const ToolBoundaryTexts compdrvBoundaryTexts = {"error: {message}\n",
                                                "load error: bad XML file - {file}:{line}: {message}\n",
                                                "load error: {message}{file}\n", "Internal error detected\n"};

int compdrvMain(int argc, char **argv)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->defineSettings();
    defineSystemMacros(installationDirectory());
    definePackageDirectoryMacros(packagesDirectory(*settings));
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "compdrv");
    const int status = runAtToolBoundary(compdrvBoundaryTexts, [&] { return runCompdrv(argc, argv, diagnostics); });
    setProjectSystem(nullptr);
    settings.reset();
    setMacroSystem(nullptr);
    return status;
}
