// tgtrun's command line and main flow: two passes over the options, the environment the IDE
// would set up, then select, connect, erase, download, verify and start or serve.
#include "cli/tgtrun/Tgtrun.h"

#include "cli/tgtrun/ConsoleKeyboard.h"
#include "cli/tgtrun/TextTargetIOServerTerminal.h"
#include "cli/tgtrun/TgtrunDebugger.h"
#include "cli/tgtrun/TgtrunLoader.h"
#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/ExpressionValue.h"
#include "core/FilePath.h"
#include "core/HException.h"
#include "core/ParserException.h"
#include "core/PreciseSleep.h"
#include "core/PunctuationProvider.h"
#include "core/ToolDiagnostics.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/VobjLoadFile.h"
#include "debugger/VobjProgramCache.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjModule.h"
#include "project/model/ProjectElement.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValueList.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeGlobal.h"
#include "script/host/BuiltinScript.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/MSP430ProjectSystem.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"
#include "target/factory/MSP430TargetInterfaceFactory.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <iostream>
#include <cstdlib>
#include <cstring>

#include "project/memory/DeviceNames.h"

namespace {

QByteArray local(const QString &text)
{
    return text.toLocal8Bit();
}

// The file name of a solution path as the messages show it.
QString solutionLeafName(const QString &path)
{
    qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        cut = path.lastIndexOf(u':');
    return cut < 0 ? path : path.mid(cut + 1);
}

const struct {
    const char *synopsis;
    const char *description;
} usageRows[] = {
    {"-break 'symbol'", "Stop at symbol"},
    {"-config 'config'", "Use build configuration 'config'"},
    {"-connection 'name'", "Use the connection 'name'"},
    {"-debug", "Do debugging"},
    {"-D macro=value", "Set the value of a global macro"},
    {"-eraseall", "Erase all memory"},
    {"-filetype 'type'", "Specify the load file type"},
    {"-help", "Print options help"},
    {"-listfiletypes", "List all the supported file types"},
    {"-listprops", "List target properties of selected target"},
    {"-listtargets", "List all the supported target interfaces"},
    {"-loadaddress 'address'", "Specify the address at which to load the load file"},
    {"-loader 'config'", "Use loader specified by 'config'"},
    {"-nodifferential", "Do not use differential downloading"},
    {"-nodisconnect", "Do not disconnect target interface when finished"},
    {"-nodownload", "Do not carry out download"},
    {"-noverify", "Do not carry out verification of download"},
    {"-rootuserdir 'directory'", "Set the root user data directory to be 'directory'"},
    {"-packagesdir 'directory'", "Set $(PackagesDir) to be 'directory'"},
    {"-project 'name'", "Use project 'name' contained within solution file"},
    {"-quiet", "Do not output any progress messages"},
    {"-script 'file'", "Load 'file' containing debug commands"},
    {"-serve", "Serve debug I/O operations"},
    {"-setprop 'prop'='val'", "Set a target property 'prop' to 'val'"},
    {"-solution 'file'", "Use solution file 'file'"},
    {"-kestdir 'directory'", "Set $(KestDir) to be 'directory'"},
    {"-target 'target'", "The target interface to use"},
    {"-templatesfile 'path'", "Get project template files from 'path'"},
    {"-verbose", "Produce verbose output"},
};

}  // namespace

QString htmlToText(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("<p>"), QStringLiteral("\n"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    result.remove(tag);
    return result;
}

System::System()
{
    const int next = ArgParseOption::NextWord;
    const int flag = ArgParseOption::Switch;
    auto text = [](QString *target) {
        return [target](const char *, const char *value) { *target = QString::fromLocal8Bit(value); };
    };
    auto set = [](bool *target, bool value) {
        return [target, value](const char *, const char *) { *target = value; };
    };
    addOption("-target", next, text(&m_targetName));
    addOption("-connection", next, text(&m_connectionName));
    addOption("-listtargets", flag, [this](const char *, const char *) {
        std::printf("\n%s\n\n", local(m_loader.targetList()).constData());
        std::fflush(stdout);
        m_listed = true;
    });
    addOption("-setprop", next,
              [this](const char *, const char *value) { m_propertySettings.append(QString::fromLocal8Bit(value)); });
    addOption("-listprops", flag, set(&m_listProperties, true));
    addOption("-eraseall", flag, set(&m_eraseAll, true));
    addOption("-nodownload", flag, set(&m_download, false));
    addOption("-noverify", flag, set(&m_verify, false));
    addOption("-nodifferential", flag, set(&m_differential, false));
    addOption("-nodisconnect", flag, set(&m_disconnect, false));
    addOption("-serve", flag, set(&m_serve, true));
    addOption("-debug", flag, set(&m_debug, true));
    addOption("-script", next, text(&m_scriptFile));
    // Every -break is a place to stop; the first is the one the run starts towards.
    addOption("-break", next,
              [this](const char *, const char *value) { m_breakSymbols.append(QString::fromLocal8Bit(value)); });
    addOption("-quiet", flag, set(&m_quiet, true));
    addOption("-verbose", flag, set(&m_verbose, true));
    addOption("-help", flag, set(&m_help, true));
    addOption("-solution", next, text(&m_solutionFile));
    addOption("-project", next, text(&m_projectName));
    addOption("-config", next, text(&m_configuration));
    addOption("-filetype", next, text(&m_fileType));
    addOption("-loadaddress", next, text(&m_loadAddress));
    addOption("-listfiletypes", flag, [this](const char *, const char *) {
        writeFileTypes();
        m_listed = true;
    });
    addOption("-KestDir", next, text(&m_installationDirectory), 0);
    addOption("-kestdir", next, text(&m_installationDirectory), 0);
    addOption("-rootuserdir", next,
              [](const char *, const char *value) { setRootUserDirectory(QString::fromLocal8Bit(value)); }, 0);
    addOption("-packagesdir", next, text(&m_packagesDirectory), 0);
    addOption("-templatesfile", next, text(&m_templatesFile), 0);
    addOption("-loader", next,
              [this](const char *, const char *value) { m_loader.setLoaderName(QString::fromLocal8Bit(value)); });
    addOption("-D", next, [](const char *, const char *value) {
        const char *equals = std::strchr(value, '=');
        const QString name = equals ? QString::fromLocal8Bit(value, equals - value) : QString::fromLocal8Bit(value);
        const QString text = equals ? QString::fromLocal8Bit(equals + 1) : QString();
        if (MacroSystem *macros = macroSystem())
            macros->setGlobalMacro(name, text);
    });
    m_scriptDirectories.append(installationDirectory() + QStringLiteral("/bin"));
    m_wscript = std::make_unique<BuiltinScript>();
    m_wscript->setEchoSink([this](const QString &text) { echo(text); });
}

System::~System() = default;

void System::plainArgument(const char *word)
{
    (m_serve ? m_programArguments : m_loadFileNames).append(QString::fromLocal8Bit(word));
}

bool System::loadAddress(uint32_t &address) const
{
    if (m_loadAddress.isEmpty())
        return false;
    address = uint32_t(std::strtoul(local(m_loadAddress).constData(), nullptr, 0));
    return true;
}

LoadFileFactory *System::loadFileFactory()
{
    return m_loadFileFactory.get();
}

QString System::projectOutputFile(ProjectElement *project, const QString &configuration)
{
    return m_projectSystem ? m_projectSystem->nodeOutputPath(project, configuration, true) : QString();
}

void System::writeUsage()
{
    const QByteArray title = local(m_bannerTitle);
    printBanner(title.constData());
    std::fputs("\nUsage: tgtrun [options] [files...]\n\n", stderr);
    std::fputs("       tgtrun [options] [files...] -serve [arguments...]\n\n", stderr);
    std::fputs("Options:\n", stderr);
    for (const auto &row : usageRows)
        std::fprintf(stderr, "  %-25s%s\n", row.synopsis, row.description);
    std::fputs("\nExamples\n--------\n\n", stderr);
    QString first = QStringLiteral("'target'");
    if (m_targetFactory && !m_targetFactory->entries().empty()) {
        const auto &entry = m_targetFactory->entries().front();
        first = entry.shortName.isEmpty() ? entry.className : entry.shortName;
    }
    const QByteArray name = local(first);
    std::fprintf(stderr, "  Download a project using target interface \"%s\":\n\n", name.constData());
    std::fprintf(stderr, "    tgtrun -target \"%s\" -solution MySolution.kxp -project MyProject -config \"Debug\"\n\n",
                 name.constData());
    std::fputs("  Download MyApp.s19 using the target settings from a project:\n\n", stderr);
    std::fprintf(stderr,
                 "    tgtrun -target \"%s\" -solution MySolution.kxp -project MyProject -config \"Release\" MyApp.s19\n\n",
                 name.constData());
    // No target of the table needs a solution, so the first one serves the last example too.
    if (m_targetFactory && !m_targetFactory->entries().empty()) {
        std::fprintf(stderr, "  Download MyApp.hex using target interface \"%s\":\n\n", name.constData());
        std::fprintf(stderr, "    tgtrun -target %s MyApp.hex\n\n", name.constData());
    }
    std::fflush(stderr);
}

void System::writeFileTypes()
{
    std::printf("File Types:\n\n");
    if (m_loadFileFactory)
        for (const LoadFileFormat &format : m_loadFileFactory->formats())
            std::printf("  %-21s %s File\n", format.type, format.displayName);
    std::printf("\n");
    std::fflush(stdout);
}

void System::writePropertyList(TargetInterface *target)
{
    PropertyValueList values(true);
    target->propertyValues(values);
    static const QRegularExpression tags(QStringLiteral("<.*>"), QRegularExpression::InvertedGreedinessOption);
    for (PropertyValue *value : values) {
        if (!value || !value->propertyClass() || value->propertyClass()->readOnly())
            continue;
        const PropertyClass *propertyClass = value->propertyClass();
        std::printf("  Name:        %s\n", local(propertyClass->name()).constData());
        QString description = propertyClass->longText();
        description.remove(tags);
        description.replace(QStringLiteral("&#8212;"), QStringLiteral("-"));
        QString wrapped;
        int column = 15;
        bool firstOfLine = true;
        for (const QString &word : description.split(u' ', Qt::SkipEmptyParts)) {
            if (!firstOfLine && column + word.size() >= 80) {
                wrapped += u'\n' + QString(15, u' ');
                column = 15;
            } else if (!firstOfLine) {
                wrapped += u' ';
                ++column;
            }
            wrapped += word;
            column += int(word.size());
            firstOfLine = false;
        }
        std::printf("  Description: %s\n", local(wrapped).constData());
        std::printf("  Value      : %s\n", local(value->value()).constData());
        std::printf("\n");
    }
    std::fflush(stdout);
}

void System::setTargetProperty(TargetInterface *target, const QString &name, const QString &value)
{
    PropertyValueList values(true);
    target->propertyValues(values);
    for (PropertyValue *entry : values)
        if (entry && entry->propertyClass() && entry->propertyClass()->name() == name) {
            entry->setValue(value);
            return;
        }
    failRun(QStringLiteral("unknown property: ") + name);
}

LoadFileInterface *System::fromFiles(const QStringList &names)
{
    uint32_t address = 0;
    const bool hasAddress = loadAddress(address);
    LoadFileInterface *last = nullptr;
    for (const QString &name : names) {
        const FilePath path(name);
        const QString clean = path.path();
        QString type = m_fileType;
        if (type == QLatin1String("Detect")) {
            const char *detected = m_loadFileFactory->typeForFileName(clean);
            type = detected ? QLatin1String(detected) : QString();
        }
        if (type.isEmpty())
            failRun(QStringLiteral("Cannot determine type of file \"") + path.fileName() + u'"');
        LoadFileInterface *loadFile = nullptr;
        try {
            loadFile = m_loadFileFactory->create(clean, local(type).constData());
        } catch (const HException &) {
            loadFile = nullptr;
        }
        if (!loadFile)
            failRun(QStringLiteral("Cannot load file \"") + path.fileName() + u'"');
        // An image without a byte to load would leave the target running erased memory.
        if (loadFile->sections().totalSize() == 0 && loadFile->sections().eepromSize() == 0) {
            m_loadFileFactory->destroy(loadFile);
            failRun(QStringLiteral("No data to load in file \"") + path.fileName() + u'"');
        }
        if (!loadFile->hasLoadAddress()) {
            if (!m_loader.loadFiles().isEmpty()) {
                m_loadFileFactory->destroy(loadFile);
                failRun(QStringLiteral("only one load file without address information can be specified"));
            }
            if (!hasAddress) {
                m_loadFileFactory->destroy(loadFile);
                failRun(QStringLiteral("no load address specified (-loadaddress option)"));
            }
            loadFile->setLoadAddress(address);
        }
        if (!loadFile->hasEntryPoint() && hasAddress)
            loadFile->setEntryPoint(address);
        m_loader.loadFiles().add(loadFile, clean);
        last = loadFile;
    }
    return last;
}

void System::chooseProject()
{
    if (m_solutionFile.isEmpty()) {
        // A project or configuration is only ever chosen from a solution.
        if (!m_projectName.isEmpty() || !m_configuration.isEmpty())
            failRun(QStringLiteral("no solution specified (use -solution)"));
        return;
    }
    m_projectSystem->expandTemplatedProjects(QFileInfo(m_solutionFile).absoluteFilePath(), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(m_projectSystem->root());
    const QString leaf = solutionLeafName(m_solutionFile);
    const QStringList projects = m_projectSystem->projectNames();
    const QString list = projects.isEmpty() ? QString() : QStringLiteral("  ") + projects.join(QStringLiteral("\n  "));
    if (m_projectName.isEmpty())
        failRun(QStringLiteral("no project specified (use -project)\n\nProjects in \"") + leaf + QStringLiteral("\":\n")
             + list);
    if (!m_projectSystem->hasSolution())
        failRun(QStringLiteral("no solution specified (use -solution)"));
    QString name = m_projectName;
    for (const QString &project : projects)
        if (project.simplified() == m_projectName.simplified())
            name = project;
    m_project = m_projectSystem->findProject(m_projectSystem->root(), name);
    if (!m_project)
        failRun(QStringLiteral("invalid project \"") + m_projectName + QStringLiteral("\"\n\nProjects in \"") + leaf
             + QStringLiteral("\":\n") + list);
    const QStringList all = m_projectSystem->configurationNames(
        m_project, ProjectSystem::WithHidden | ProjectSystem::WithVisible);
    QStringList visible = m_projectSystem->configurationNames(m_project, ProjectSystem::WithVisible);
    if (visible.isEmpty())
        visible = all;
    if (all.isEmpty())
        failRun(QStringLiteral("project has no configurations"));
    const QString choices = QStringLiteral("\"\n\nBuild configurations for \"") + m_projectName
                            + QStringLiteral("\":\n\n  ") + visible.join(QStringLiteral("\n  "));
    if (!m_configuration.isEmpty()) {
        if (!all.contains(m_configuration))
            failRun(QStringLiteral("invalid build configuration \"") + m_configuration + choices);
    } else if (visible.size() == 1) {
        m_configuration = visible.first();
    } else {
        failRun(QStringLiteral("no build configuration specified (use -config)\n\nBuild configurations for \"")
             + m_projectName + QStringLiteral("\":\n\n  ") + visible.join(QStringLiteral("\n  ")));
    }
}

int System::run(int argc, char **argv)
{
    m_exitStatus = 0;
    m_installationDirectory = installationDirectory();
    parse(argc - 1, argv + 1, 0);
    if (diagnostics().errorCount() != 0)
        return 1;

    m_settings = std::make_unique<KestrumEnvironmentSettings>();
    m_settings->defineSettings();
    defineSystemMacros(m_installationDirectory);
    if (m_packagesDirectory.isEmpty())
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(
                m_settings->findSetting(QStringLiteral("Environment/Package/Destination Directory"))))
            m_packagesDirectory = m_settings->readValue(value);
    definePackageDirectoryMacros(m_packagesDirectory);

    m_programCache = std::make_unique<VobjProgramCache>();
    m_loadFileFactory = std::make_unique<VobjLoadFileFactory>(m_programCache.get());
    m_targetFactory = std::make_unique<MSP430TargetInterfaceFactory>(&m_helpers);
    m_loader.setFactory(m_targetFactory.get());
    m_loader.setSettings(m_settings.get());
    // The targets file belongs to the installation that holds this program, whatever -kestdir says.
    m_loader.setInstallationDirectory(installationDirectory());

    parse(argc - 1, argv + 1, 1);
    if (diagnostics().errorCount() != 0)
        return 1;
    // The project model is built only for a run that names a solution, before the target is
    // made so that the target's property classes join its catalogue; a load file alone needs
    // none of it.
    if (!m_solutionFile.isEmpty()) {
        const QString templates = m_templatesFile.isEmpty() ? defaultProjectTemplateFiles() : m_templatesFile;
        m_projectSystem = std::make_unique<MSP430ProjectSystem>(templates, QStringList());
        setProjectSystem(m_projectSystem.get());
    }
    // A run that names no device runs on the one the drivers and a new project link for.
    if (MacroSystem *macros = macroSystem(); macros && macros->globalMacros().value(QStringLiteral("Target")).isEmpty())
        macros->setGlobalMacro(QStringLiteral("Target"), QLatin1String(kDefaultDeviceName));
    m_helpers.setScriptTarget([this] { return m_loader.currentTarget(); });
    m_helpers.setQuiet(m_quiet);
    m_helpers.setVerbose(m_verbose);
    if (argc <= 1 || m_help) {
        writeUsage();
        return m_exitStatus;
    }
    // A listing is the whole job of its command line.
    if (m_listed)
        return m_exitStatus;
    // Stopping somewhere, or a script of debug commands, means debugging.
    if (!m_breakSymbols.isEmpty() || !m_scriptFile.isEmpty())
        m_debug = true;
    if (m_targetName.isEmpty())
        failRun(QStringLiteral("no target interface specified (use -target)"));
    m_helpers.setDifferential(m_differential);
    m_loader.selectTarget(m_targetName);
    for (const QString &setting : std::as_const(m_propertySettings)) {
        const qsizetype equals = setting.indexOf(u'=');
        const QString name = equals < 0 ? setting : setting.left(equals);
        const QString value = equals < 0 ? QString() : setting.mid(equals + 1);
        if (name.isEmpty() || value.isEmpty())
            failRun(QStringLiteral("format for option should be \"-setprop PROPERTY=VALUE\""));
        setTargetProperty(m_loader.currentTarget(), name, value);
    }
    if (m_listProperties) {
        std::printf("\"%s\" Properties:\n\n", local(m_targetName).constData());
        writePropertyList(m_loader.currentTarget());
        return m_exitStatus;
    }
    if (m_fileType.isEmpty()) {
        m_fileType = QStringLiteral("Detect");
    } else {
        bool known = false;
        for (const LoadFileFormat &format : m_loadFileFactory->formats())
            if (m_fileType.compare(QLatin1String(format.type), Qt::CaseInsensitive) == 0) {
                m_fileType = QLatin1String(format.type);
                known = true;
            }
        if (!known)
            failRun(QStringLiteral("unknown file type \"") + m_fileType + u'"');
    }
    if (MacroSystem *macros = macroSystem())
        m_scriptDirectories.append(macros->systemMacro(QStringLiteral("PackagesDir")));

    chooseProject();
    LoadFileInterface *last = nullptr;
    if (m_project && m_loadFileNames.isEmpty()) {
        std::vector<LoadFileListEntry> entries;
        last = loadFilesOfProject(m_project, m_configuration, entries);
        m_loader.loadFiles().adopt(entries);
    } else {
        last = fromFiles(m_loadFileNames);
    }
    if (m_loader.loadFiles().isEmpty()) {
        if (m_serve || m_debug)
            failRun(QStringLiteral("no program to run (name a load file, or a solution with -solution)"));
        return m_exitStatus;
    }

    TargetInterface *target = m_loader.currentTarget();
    m_helpers.setProject(m_project, m_configuration);
    target->projectChanged();
    if (!m_connectionName.isEmpty())
        target->setConnection(m_connectionName);
    m_loader.connectTarget();
    target->reset(true, true);
    m_loader.downloadAndVerify(m_eraseAll, m_download, m_verify);
    if (last) {
        QString start;
        uint32_t entry = 0;
        if (last->hasEntryPoint())
            start = QStringLiteral("0x") + QString::number(last->entryPoint(), 16);
        else if (linkedEntry(target, last, entry))
            start = QStringLiteral("0x") + QString::number(entry, 16);
        if (m_serve || m_debug)
            debug(start);
        else
            startProgram(target, last);
    } else {
        target->reset(false, false);
    }
    if (m_disconnect && target->isConnected())
        m_loader.disconnectTarget();
    return m_exitStatus;
}

bool System::linkedEntry(TargetInterface *target, LoadFileInterface *file, uint32_t &address)
{
    auto *linked = dynamic_cast<VobjLoadFile *>(file);
    TargetMemoryInterface *memory = target->codeMemoryInterface();
    if (!linked || !linked->module() || !memory || memory->peekUint16(0xFFFE) != 0xFFFF)
        return false;
    // A linked program keeps public names that nothing referenced among its symbols only.
    for (const char *name : {"start", "_main"}) {
        const VobjName wanted = vobjIntern(name);
        for (VobjSymbol *symbol : linked->module()->symbols) {
            if (symbol->name() != wanted || !symbol->value)
                continue;
            const VobjValue value = symbol->value->evaluate();
            if (value.undefined)
                continue;
            address = uint32_t(value.value);
            return true;
        }
    }
    return false;
}

void System::startProgram(TargetInterface *target, LoadFileInterface *last)
{
    uint32_t entry = 0;
    if (last->hasEntryPoint()) {
        target->goFrom(true, last->entryPoint());
    } else if (linkedEntry(target, last, entry)) {
        target->goFrom(true, entry);
    } else {
        // The reset before the download read the vector of the old image: a fresh reset takes
        // the downloaded program's own start.
        target->reset(true, false);
        target->go();
    }
    if (target->hasHalted())
        m_exitStatus = haltedStatus(target);
}

int System::haltedStatus(TargetInterface *target)
{
    // The run-time's exit leaves the status in R15, the register that carries a C function's
    // first argument and its result.
    TargetRegisterInterface *registers = target->registerInterface();
    return registers ? int(int16_t(registers->get(15) & 0xFFFF)) : 0;
}

void System::finish()
{
    m_helpers.setSession(nullptr);
    m_debugger.reset();
    m_terminal.reset();
    m_loader.releaseTarget();
    m_targetFactory.reset();
    m_loadFileFactory.reset();
    m_programCache.reset();
    if (m_projectSystem) {
        setProjectSystem(nullptr);
        m_projectSystem.reset();
    }
    m_settings.reset();
}

QString System::projectValue(const char *name)
{
    if (!m_project || !m_projectSystem)
        return QString();
    const PropertyClass *propertyClass = m_projectSystem->findPropertyClass(QLatin1String(name));
    return propertyClass ? m_projectSystem->expandedPropertyValue(m_project, propertyClass, m_configuration) : QString();
}

void System::evaluateLine(const QString &line)
{
    try {
        runScript(line);
    } catch (const HException &error) {
        m_terminal->printLines({htmlToText(QString::fromStdString(error.message()))});
    }
}

void System::echo(const QString &text)
{
    if (m_terminal) {
        m_terminal->writeText(text);
        return;
    }
    const QByteArray bytes = local(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

namespace {

// An evaluation's own interpreter.
class SessionScriptContext : public ESContext {
public:
    SessionScriptContext() { createESContext(this); }
};

} // namespace

void System::evaluateScript(const QString &text, QStringList &results, const QString &fileName)
{
    SessionScriptContext context;
    if (auto *global = dynamic_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass)))
        for (const QString &directory : std::as_const(m_scriptDirectories))
            global->setLoadDirectory(directory);
    try {
        m_loader.install(&context);
        m_wscript->installWScriptObject(&context);
        if (m_loader.hasTarget() && !m_loader.loadFiles().isEmpty())
            m_loader.currentTarget()->install(&context);
        const ESEvalResult result = context.evaluate(fileName, text);
        if (result.kind == ESEvalResult::Exception) {
            ESObject *errorPrototype = context.nativeClass(ESContext::ErrorClass)->prototypeObject();
            if (errorPrototype && ESContext::isInstanceOf(errorPrototype, result.value)) {
                ESObject *error = result.value.object();
                failRun(context.toString(error->esClass->getProperty(&context, error, esAtoms().message)));
            }
            failRun(QStringLiteral("uncaught exception - ") + context.toString(result.value));
        }
        if (ESObject *object = result.value.objectOrNull()) {
            for (const ESProperty &property : object->properties) {
                if (!property.atom)
                    continue;
                results.append(property.atom->readText());
                results.append(context.toString(property.value));
            }
        } else if (!result.value.isUndefined()) {
            results.append(context.toString(result.value));
        }
    } catch (const ESFatalError &error) {
        // The stack exhausted: the script's run ends with the place, as a script error does.
        failRun(error.placedMessage());
    }
}

void System::runScript(const QString &text, const QString &fileName)
{
    QStringList results;
    evaluateScript(text, results, fileName);
}

void System::runScriptFile(const QString &path)
{
    const QString clean = FilePath(path).path();
    QFile file(clean);
    if (!file.open(QIODevice::ReadOnly))
        failRun(QStringLiteral("cannot open script file \"") + clean + u'"');
    const QString text = decodeScriptText(file.readAll()) + u'\n';
    file.close();
    runScript(text, clean);
}

void System::serveOnce()
{
    TargetInterface *target = m_loader.currentTarget();
    // Typed lines are commands while a debugged program is stopped; otherwise they are the
    // running program's input and stay for its requests.
    if (m_debug && m_loader.isStopped()) {
        const QString line = m_terminal->readLine();
        if (!line.isEmpty())
            evaluateLine(line);
    }
    if (m_terminal->exitRequested())
        return;
    if (!target->isConnected()) {
        m_terminal->printLines({QStringLiteral("Target connection has been lost")});
        m_connectionLost = true;
        m_terminal->requestExit();
        return;
    }
    if (m_loader.isStopped()) {
        // Nothing more can be typed to move the program on: the session is over.
        if (m_terminal->inputEnded() && !m_terminal->hasInput()) {
            m_stoppedForGood = true;
            m_terminal->requestExit();
            return;
        }
        // Stopped and waiting for the user: no reason to keep a processor busy.
        preciseSleep(1);
        return;
    }
    if (!m_debugger->poll())
        return;
    if (m_debugger->checkStartBreakpoints()) {
        m_debugger->go();
        return;
    }
    // A program that has halted has ended, served or not: nothing can move it on.
    if (target->hasHalted()) {
        m_halted = true;
        m_terminal->requestExit();
        return;
    }
    QString where = QStringLiteral("Stopped at 0x") + QString::number(target->registerInterface() ? target->registerInterface()->pc() : 0, 16);
    QString symbol;
    unsigned symbolAddress = 0;
    if (target->registerInterface()) {
        m_debugger->codeSymbolAt(target->registerInterface()->pc(), symbol, symbolAddress);
        if (!symbol.isEmpty())
            where += QStringLiteral(" (") + symbol + u')';
    }
    // A debugged program stopped for the user, who is shown where: its source line, or its
    // code when it has no call stack to show.
    if (m_debug) {
        if (m_debugger->frameCount() == 0)
            m_terminal->printLines({where});
        m_loader.stopped();
        return;
    }
    m_terminal->printLines({where});
    // Without -debug nobody can move the program on: the session ends as a failure.
    m_stoppedForGood = true;
    m_terminal->requestExit();
}

void System::debug(const QString &startText)
{
    ConsoleKeyboard keyboard(0);
    TextTargetIOServerTerminal *terminal = nullptr;
    auto keys = [&keyboard, &terminal]() -> int {
        const int code = keyboard.next();
        if (code < 0 && keyboard.atEnd() && terminal)
            terminal->endOfInput();
        return code;
    };
    m_terminal = std::make_unique<TextTargetIOServerTerminal>(m_programArguments, keys, keyboard.isTerminal());
    terminal = m_terminal.get();
    // A served program's system() runs a host command only when the user's settings allow it.
    if (m_settings && m_settings->allowSystemCommands())
        m_terminal->server()->setSystemCommandsAllowed(m_settings->allowSystemCommands()->toBool());
    TargetInterface *target = m_loader.currentTarget();
    m_debugger = std::make_unique<TgtrunMSP430Debugger>(m_programCache.get(), target, m_terminal->server());
    m_debugger->setInstallationDirectory(m_installationDirectory);
    if (m_project && m_projectSystem) {
        TgtrunDebuggerProject project;
        project.propertyValue = [this](const QString &name) {
            return m_helpers.propertyValueByName(name, true, m_configuration);
        };
        project.memoryMap = [this]() -> MemoryMap * {
            // The register definitions the project names, else the map it links with.
            MemoryMap *map = m_projectSystem->memoryMap(m_project, m_configuration);
            return map ? map : m_projectSystem->projectMemoryMap(m_project, m_configuration);
        };
        m_debugger->setProject(std::move(project));
    }
    m_stoppedForGood = m_connectionLost = m_halted = false;
    m_debugger->setLoader(&m_loader);
    LoaderSession loaderSession;
    loaderSession.debugger = m_debugger.get();
    loaderSession.print = [terminal](const QStringList &lines) { terminal->printLines(lines); };
    loaderSession.serveOnce = [this] { serveOnce(); };
    loaderSession.quit = [terminal] { terminal->requestExit(); };
    loaderSession.over = [terminal] { return terminal->exitRequested(); };
    m_loader.beginSession(std::move(loaderSession));
    m_session.terminal = terminal;
    m_session.serveOnce = [this] { serveOnce(); };
    m_session.evaluate = [this](const QString &text, uint64_t &value) {
        uint32_t address = 0;
        if (!m_debugger->symbolValue(text.trimmed(), address))
            return false;
        value = address;
        return true;
    };
    m_session.constantValue = [this](uint32_t address, bool narrow, uint64_t &value) {
        unsigned word = 0;
        const bool known = m_debugger->constantValue(address, !narrow, word);
        value = word;
        return known;
    };
    m_helpers.setSession(&m_session);

    auto endSession = [this] {
        m_helpers.setSession(nullptr);
        m_loader.endSession();
        if (m_debugger) {
            m_debugger->resetSession(1);
            m_debugger->unloadSymbols(QString());
            m_debugger.reset();
        }
        m_terminal.reset();
    };
    try {
        bool first = true;
        for (const LoadFileListEntry &entry : m_loader.loadFiles().entries()) {
            if (entry.loadFile->hasSymbols()) {
                m_debugger->loadSymbols(entry.fileName, int(entry.loadFile->symbolLoadAddress()));
            } else if (first) {
                const QString symbols = projectValue("external_debug_symbols_file_name");
                if (!symbols.isEmpty())
                    m_debugger->loadSymbols(symbols, int(std::strtoul(local(projectValue("external_debug_symbols_load_address")).constData(), nullptr, 0)));
            }
            first = false;
        }

        // Debug I/O opens before the program starts: the run-time keeps the channel in data
        // that its start-up code does not clear, and that code asks for the program's
        // arguments. A start-up completion point opens it once more, for start-up code that
        // does clear it.
        m_debugger->setupDebugIO();
        // A program without the run-time's channel symbols runs unheard: say so, rather than
        // let its output vanish. It still runs, and its status is still the run's.
        if (m_serve && !m_debugger->isDebugIOEnabled()) {
            const QString file = m_loader.loadFiles().entries().empty()
                ? QString()
                : m_loader.loadFiles().entries().front().fileName;
            std::fflush(stdout);
            diagnostics().warning() << "no console can be served: \"" << local(file).constData()
                                    << "\" has no debug I/O symbols (_dbgCntrlWord, _dbgCommWord); serve the "
                                       "program's linked executable (.kxx) for its console\n";
            std::cerr.flush();
        }
        const QString startup = projectValue("debug_startup_completion_point");
        DebuggerBreakpoint *startupBreakpoint = nullptr;
        if (!startup.isEmpty()) {
            try {
                startupBreakpoint = m_debugger->createExpressionBreakpoint(EvaluationContext(), startup, QString(), 0,
                                                                           true, false, QString(), QString());
                m_debugger->setStartupCompletionBreakpoint(startupBreakpoint);
            } catch (const DebuggerBreakpointFailure &failure) {
                m_terminal->printLines({failure.message() + QStringLiteral("- setting startup completion breakpoint")});
            }
        }

        if (m_debug) {
            for (qsizetype i = 0; i < m_breakSymbols.size(); ++i) {
                const QString &symbol = m_breakSymbols[i];
                DebuggerBreakpoint *breakpoint = startupBreakpoint && symbol == startup ? startupBreakpoint
                                                                                          : breakpointAt(symbol);
                if (i == 0)
                    m_debugger->setInitialBreakpoint(breakpoint);
            }
            target->beginDebugSession();
            m_debugger->startExecution(startText, false);
            if (!m_scriptFile.isEmpty())
                runScriptFile(m_scriptFile);
            if (!m_terminal->exitRequested())
                m_terminal->setPrompt(QStringLiteral(">"));
        } else {
            target->beginDebugSession();
            m_debugger->startExecution(startText, false);
        }
        while (!m_terminal->exitRequested())
            serveOnce();
    } catch (const TerminalExited &) {
    } catch (...) {
        endSession();
        throw;
    }
    if (m_terminal->programHasExited())
        m_exitStatus = m_terminal->exitCode();
    else if (m_halted)
        m_exitStatus = haltedStatus(target);
    else if (m_connectionLost || m_stoppedForGood)
        m_exitStatus = 1;
    if (target->isConnected())
        target->endDebugSession();
    endSession();
}

DebuggerBreakpoint *System::breakpointAt(const QString &text)
{
    const QString cannot = QStringLiteral("cannot stop at \"") + text + QStringLiteral("\": ");
    // FILE:LINE, the file as the compiler saw it or by its last components.
    static const QRegularExpression fileLine(QStringLiteral("^([^?\\s]+):(\\d+)$"));
    const QRegularExpressionMatch match = fileLine.match(text.trimmed());
    if (match.hasMatch()) {
        const QString file = match.captured(1);
        const int line = match.captured(2).toInt();
        const QString wanted = VobjDebugger::sourceComparisonForm(file);
        QString recorded;
        for (const QString &name : m_debugger->sourceFileNames(QString())) {
            const QString form = VobjDebugger::sourceComparisonForm(name);
            if (form == wanted || form.endsWith(u'/' + wanted)) {
                recorded = name;
                break;
            }
        }
        if (recorded.isEmpty())
            failRun(cannot + QStringLiteral("the program has no source file \"") + file + u'"');
        try {
            if (DebuggerBreakpoint *breakpoint = m_debugger->createSourceBreakpoint(
                    QString(), FilePath(recorded), line, 0, true, false, QString(), QString()))
                return breakpoint;
        } catch (const DebuggerBreakpointFailure &) {
        }
        failRun(cannot + QStringLiteral("no code at line ") + QString::number(line) + QStringLiteral(" of \"") + file
             + u'"');
    }
    // A C function stops where its parameters can be read, after the code that builds its frame.
    uint32_t address = 0;
    const bool function = m_debugger->functionBodyAddress(text.trimmed(), address);
    const QString expression = function ? QStringLiteral("0x") + QString::number(address, 16) : text;
    QString problem;
    try {
        if (DebuggerBreakpoint *breakpoint = m_debugger->createExpressionBreakpoint(
                EvaluationContext(), expression, QString(), 0, true, false, QString(), QString()))
            return breakpoint;
    } catch (const DebuggerBreakpointFailure &failure) {
        problem = failure.message();
    }
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (identifier.match(text.trimmed()).hasMatch() && !m_debugger->symbolValue(text.trimmed(), address))
        failRun(cannot + QStringLiteral("the program has no function or symbol of that name"));
    failRun(cannot + (problem.isEmpty() ? QStringLiteral("the target cannot set the breakpoint") : problem));
}

const ToolBoundaryTexts tgtrunBoundaryTexts = {
    "error: {message}\n\n", "load error: bad XML file - {file}\n\n", "load error: {message} {file}\n\n",
    "error: abnormal program termination\n",
    [](const std::string &message) { return local(htmlToText(QString::fromStdString(message))).toStdString(); }};

int tgtrunMain(int argc, char **argv)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    sharedPunctuationProvider().setTypographic(0);
    setApplicationPaths(QFile::encodeName(moduleFilePath()).constData(), 1);
    ToolDiagnostics diagnostics(argc > 0 && argv[0] ? argv[0] : "tgtrun");
    // The whole run's state: made here, gone with the run, so a second run in the same process
    // starts afresh.
    System system;
    system.setBannerTitle(QStringLiteral("Loader"));
    const int status = runAtToolBoundary(tgtrunBoundaryTexts, [&] {
        try {
            const int ended = system.run(argc, argv);
            system.finish();
            return ended;
        } catch (const TerminalExited &) {
            // A long target operation cut short by the console's exit.
            return 1;
        }
    });
    try {
        system.finish();
    } catch (...) {
    }
    std::fflush(stdout);
    setMacroSystem(nullptr);
    return status;
}
