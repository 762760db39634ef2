// The Windows-style flavour's catalogue and command lines. Every command runs in the project's
// directory; the tool names resolve only through the tool map.
#include "project/flavours/host/CLBuildSystem.h"

#include "core/ApplicationPaths.h"
#include "project/build/Builder.h"
#include "project/flavours/host/FlavourProperties.h"
#include "project/flavours/host/HostProjectAnswers.h"
#include "project/flavours/host/HostToolchains.h"
#include "project/model/CommandLineSplit.h"
#include "project/model/ProjectElement.h"
#include "properties/EscapedList.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct LinkerRow {
    const char *key;
    int type;
    const char *shortText;
    const char *longText;
};

const LinkerRow linkerRows[] = {
    {"linker_strip_debug_information", PropertyClass::Boolean, "Strip Debug Information",
     "Specifies whether debug information should be stripped from the linked image."},
    {"linker_generate_breakpad_symbols", PropertyClass::Boolean, "Generate Breakpad Symbols",
     "Specifies whether to generate breakpad symbols from the linked image."},
    {"linker_breakpad_symbols_directory", PropertyClass::String, "Breakpad Symbols Directory",
     "Specifies location of the breakpad symbols directory."},
};

// Tool name, the macro that overrides it, and the stand-in from the system's LLVM tools. The
// compiler stand-in is asked for the classic "file(line)" message form that cl prints.
struct ToolRow {
    const char *tool;
    const char *macro;
    const char *standIn;
};

const ToolRow toolRows[] = {
    {"cl", "W32_CL", "clang-cl-14 /diagnostics:classic"},
    {"link", "W32_LINK", "lld-link"},
    {"lib", "W32_LIB", "llvm-lib-14"},
};


// A "key=value" item split at its first "="; false for an item without one.
bool splitAssignment(const QString &item, QString &key, QString &value)
{
    const qsizetype equals = item.indexOf(u'=');
    if (equals < 0)
        return false;
    key = item.left(equals);
    value = item.mid(equals + 1);
    return true;
}

}  // namespace

CLBuildSystem::CLBuildSystem(const QString &projectTemplatesFile, QObject *parent)
    : CLBuildSystem(projectTemplatesFile, applicationDirectory() + QStringLiteral("/cl_build_options.xml"), parent)
{
}

CLBuildSystem::CLBuildSystem(const QString &projectTemplatesFile, const QString &optionsDescriptionFile,
                             QObject *parent)
    : StandardProjectSystem(projectTemplatesFile, {QStringLiteral("exe")}, optionsDescriptionFile, parent),
      m_answers(std::make_unique<CLProjectAnswers>(*this)),
      m_tools(std::make_unique<CLToolchain>(*m_answers))
{
    adoptPlatformName();
    setToolchain(m_tools.get());
    for (const LinkerRow &row : linkerRows) {
        const QString key = QString::fromUtf8(row.key);
        auto *made = row.type == PropertyClass::Boolean
                         ? new PropertyClass(key, QStringLiteral("Linker"), QStringLiteral("Linker Options"),
                                             QString::fromUtf8(row.shortText), QString::fromUtf8(row.longText),
                                             false, 0)
                         : new PropertyClass(key, row.type, QStringLiteral("Linker"),
                                             QStringLiteral("Linker Options"), QString::fromUtf8(row.shortText),
                                             QString::fromUtf8(row.longText), QString(), 0);
        m_owned.append(made);
        registerPropertyClass(made);
        addBuildKindProperty(made, BuildKind::Link);
    }
    if (PropertyClass *map = findPropertyClass(QStringLiteral("linker_map_file")))
        map->setDefaultText(QStringLiteral("No"));
    if (PropertyClass *format = findPropertyClass(QStringLiteral("linker_output_format"))) {
        format->setEnumerates({QStringLiteral("None")});
        format->setDefaultText(QStringLiteral("None"));
    }
    bool ok = false;
    const double version = qEnvironmentVariable("VisualStudioVersion").toDouble(&ok);
    m_compilerVersion = ok && version >= 12;
}

CLBuildSystem::~CLBuildSystem()
{
    setToolchain(nullptr);
    qDeleteAll(m_owned);
}

QString CLBuildSystem::value(ProjectElement *node, const char *key, const QString &configuration) const
{
    return flavourValue(*this, node, key, configuration);
}

bool CLBuildSystem::is(ProjectElement *node, const char *key, const QString &configuration, const char *text) const
{
    return value(node, key, configuration) == QLatin1String(text);
}

QStringList CLBuildSystem::escapedItems(ProjectElement *node, const char *key, const QString &configuration)
{
    return flavourEscapedItems(*this, node, key, configuration);
}

QStringList CLBuildSystem::plainItems(ProjectElement *node, const char *key, const QString &configuration,
                                   const QString &prefix)
{
    return flavourPlainItems(*this, node, key, configuration, prefix);
}

void CLBuildSystem::addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                             PropertyClassList &list)
{
    StandardProjectSystem::addLinkerPropertyClasses(node, configuration, list);
    for (const LinkerRow &row : linkerRows)
        if (PropertyClass *propertyClass = findPropertyClass(QString::fromUtf8(row.key));
            propertyClass && !list.contains(propertyClass))
            list.append(propertyClass);
}

QStringList CLBuildSystem::mappedTool(ProjectElement *node, const QString &configuration, const QString &tool)
{
    for (const ToolRow &row : toolRows) {
        if (tool != QLatin1String(row.tool))
            continue;
        const QString standIn = QString::fromUtf8(row.standIn);
        QStringList words = splitCommandLine(expandMacros(
            node, QStringLiteral("$(") + QLatin1String(row.macro) + QStringLiteral("::") + standIn + u')',
            configuration));
        if (words.isEmpty())
            words = splitCommandLine(standIn);
        if (!words.first().contains(u'/')) {
            const QString found = QStandardPaths::findExecutable(words.first());
            if (!found.isEmpty())
                words.first() = found;
        }
        return words;
    }
    return {tool};
}

QStringList CLBuildSystem::preprocessorOptions(ProjectElement *node, const QString &configuration)
{
    QStringList list;
    if (is(node, "c_ignore_includes", configuration, "No"))
        list += plainItems(node, "c_user_include_directories", configuration, QStringLiteral("-I"));
    if (is(node, "c_undefine_all_preprocessor_definitions", configuration, "Yes"))
        list.append(QStringLiteral("-undef"));
    for (const QString &item : escapedItems(node, "c_preprocessor_definitions", configuration))
        list.append(QStringLiteral("-D") + item);
    list += plainItems(node, "c_preprocessor_undefinitions", configuration, QStringLiteral("-U"));
    return list;
}

void CLBuildSystem::appendDescribedOptions(const PropertyClassList &described, ProjectElement *node,
                                           const QString &configuration, QStringList &arguments)
{
    for (const PropertyClass *propertyClass : described) {
        const QString text = propertyValue(node, propertyClass, configuration);
        if (propertyClass->type() == PropertyClass::Enumeration) {
            // "Maximize Speed (O2)" gives -O2.
            const qsizetype open = text.indexOf(u'(');
            const qsizetype close = open < 0 ? -1 : text.indexOf(u')', open + 1);
            if (close > open)
                arguments.append(u'-' + text.mid(open + 1, close - open - 1));
            continue;
        }
        if (text.isEmpty() || propertyClass->specialValue().isEmpty())
            continue;
        const QString expanded =
            macroSystem()->expandMacros(text, macroValues(node, configuration), true, true);
        for (const QString &item : splitEscapedList(expanded, false))
            arguments.append(u'-' + propertyClass->specialValue() + item);
    }
}

QStringList CLBuildSystem::compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind,
                                            const QString &source, const QString &output)
{
    QStringList arguments{QStringLiteral("cl"), QStringLiteral("-nologo")};
    arguments += preprocessorOptions(node, configuration);
    if (kind == BuildKind::CompileCpp) {
        if (is(node, "cpp_enable_exceptions", configuration, "Yes"))
            arguments.append(QStringLiteral("-EHsc"));
        if (is(node, "cpp_enable_rtti", configuration, "Yes"))
            arguments.append(QStringLiteral("-GR"));
    }
    // Run-time-check level and buffer check: undecided until an item decides them.
    int checks = -1;
    int bufferCheck = -1;
    for (const QString &item : escapedItems(node, "c_additional_options", configuration)) {
        QString key, text;
        if (!splitAssignment(item, key, text)) {
            if (item == QLatin1String("-GZ")) {
                if (checks < 0)
                    checks = 3;
            } else if (item == QLatin1String("-GS")) {
                if (bufferCheck < 0)
                    bufferCheck = 1;
            } else {
                arguments.append(item);
            }
            continue;
        }
        if (key == QLatin1String("AdditionalOptions")) {
            arguments += text.split(u' ', Qt::SkipEmptyParts);
        } else if (key == QLatin1String("BasicRuntimeChecks")) {
            checks = text.toInt();
        } else if (key == QLatin1String("BufferSecurityCheck")) {
            bufferCheck = text == QLatin1String("FALSE") ? 0 : 1;
        } else if (key == QLatin1String("CallingConvention")) {
            static const char *const conventions[] = {"-Gd", "-Gr", "-Gz"};
            bool ok = false;
            const int convention = text.toInt(&ok);
            if (ok && convention >= 0 && convention <= 2)
                arguments.append(QLatin1String(conventions[convention]));
        } else if (key == QLatin1String("EnableIntrinsicFunctions")) {
            if (text == QLatin1String("TRUE"))
                arguments.append(QStringLiteral("-Oi"));
        } else if (key == QLatin1String("ForcedIncludeFiles")) {
            arguments << QStringLiteral("-FI") << text;
        }
    }
    static const char *const checkOptions[] = {"-RTCs", "-RTCu", "-RTC1"};
    if (checks >= 1 && checks <= 3)
        arguments.append(QLatin1String(checkOptions[checks - 1]));
    if (bufferCheck == 1)
        arguments.append(QStringLiteral("-GS"));
    if (is(node, "build_debug_information", configuration, "Yes"))
        arguments.append(QStringLiteral("-Zi"));
    arguments << QStringLiteral("-c") << source << QStringLiteral("-Fo") + output;
    appendDescribedOptions(extraCompilerProperties(), node, configuration, arguments);
    arguments.append(QStringLiteral("-showIncludes"));
    arguments.append(fileType(node, configuration) == QLatin1String("C") ? QStringLiteral("-TC")
                                                                         : QStringLiteral("-TP"));
    if (m_compilerVersion)
        arguments.append(QStringLiteral("-FS"));
    return arguments;
}

QStringList CLBuildSystem::linkArguments(ProjectElement *node, const QString &configuration, const QString &output,
                                         const QString &absoluteOutput, const QStringList &inputs,
                                         QString &pdbPath)
{
    QStringList arguments{QStringLiteral("link"), QStringLiteral("-out:") + output};
    arguments += inputs;
    arguments.append(QStringLiteral("-nologo"));
    pdbPath.clear();
    if (is(node, "build_debug_information", configuration, "Yes")) {
        arguments.append(QStringLiteral("-debug"));
        QString intermediate = expandedPropertyValue(
            node, findPropertyClass(QStringLiteral("build_intermediate_directory")), configuration);
        if (QFileInfo(intermediate).isRelative())
            intermediate = nodeDirectory(node) + u'/' + intermediate;
        pdbPath = QDir::cleanPath(intermediate) + u'/' + nameToFirstDot(QFileInfo(output).fileName())
                  + QStringLiteral(".pdb");
        arguments.append(QStringLiteral("-pdb:") + pdbPath);
        if (is(node, "linker_strip_debug_information", configuration, "Yes"))
            arguments << QStringLiteral("/OPT:REF") << QStringLiteral("/OPT:ICF");
    }
    if (is(node, "linker_map_file", configuration, "Yes")) {
        const QFileInfo full(absoluteOutput);
        const QString name = full.fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        arguments.append(QStringLiteral("-map:") + full.path() + u'/' + (dot < 0 ? name : name.left(dot))
                         + QStringLiteral(".map"));
    }
    int subsystem = -1;
    const PropertyClass *additional = findPropertyClass(QStringLiteral("linker_additional_options"));
    QString options = additional ? expandedPropertyValue(node, additional, configuration) : QString();
    options.replace(QStringLiteral("&eq;"), QStringLiteral("="));
    struct Prefixed {
        const char *key;
        const char *prefix;
    };
    static const Prefixed prefixed[] = {
        {"AdditionalLibraryDirectories", "-libpath:"},
        {"BaseAddress", "-base:"},
        {"DelayLoadDLLs", "-delayload:"},
        {"EntryPointSymbol", "-entry:"},
        {"ImportLibrary", "-implib:"},
        {"MergeSections", "-merge:"},
    };
    for (const QString &item : splitEscapedList(options, false)) {
        QString key, text;
        if (!splitAssignment(item, key, text)) {
            arguments.append(item);
            continue;
        }
        bool done = false;
        for (const Prefixed &row : prefixed)
            if (key == QLatin1String(row.key)) {
                arguments.append(QLatin1String(row.prefix) + text);
                done = true;
            }
        if (done)
            continue;
        if (key == QLatin1String("AdditionalOptions"))
            arguments += text.split(u' ', Qt::SkipEmptyParts);
        else if (key == QLatin1String("IgnoreAllDefaultLibraries"))
            arguments.append(QStringLiteral("-nodefaultlib"));
        else if (key == QLatin1String("ModuleDefinitionFile"))
            arguments << QStringLiteral("-dll") << QStringLiteral("-def:") + text;
        else if (key == QLatin1String("SetChecksum"))
            arguments.append(QStringLiteral("-release"));
        else if (key == QLatin1String("SubSystem"))
            subsystem = text.toInt();
    }
    if (subsystem == 1)
        arguments.append(QStringLiteral("-subsystem:console"));
    else if (subsystem == 2)
        arguments.append(QStringLiteral("-subsystem:windows"));
    appendDescribedOptions(extraLinkerProperties(), node, configuration, arguments);
    return arguments;
}

QStringList CLBuildSystem::archiveArguments(const QString &output, const QStringList &inputs) const
{
    QStringList arguments{QStringLiteral("lib"), QStringLiteral("-out:") + output, QStringLiteral("-nologo")};
    arguments += inputs;
    return arguments;
}

void CLBuildSystem::handOver(ProjectElement *node, const QString &configuration, const QString &heading,
                             const QStringList &arguments, const QString &absoluteOutput, Builder *builder)
{
    QStringList command = mappedTool(node, configuration, arguments.first());
    command += arguments.mid(1);
    builder->beginStep(node, heading, configuration, 0);
    builder->runCommand(nodeDirectory(projectOf(node)), command, absoluteOutput);
}

