// The host GCC flavour's catalogue and command lines. Every command runs in the project's
// directory; the tools are found only in the configured toolchain directory.
#include "project/flavours/host/GCCProjectSystem.h"

#include "project/build/Builder.h"
#include "project/flavours/host/FlavourProperties.h"
#include "project/flavours/host/HostProjectAnswers.h"
#include "project/flavours/host/HostToolchains.h"
#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using P = PropertyClass;

const char *const cgPage = "C/C++";
const char *const cgGroup = "Code Generation Options";
const char *const ccGroup = "Compiler Options";
const char *const lkPage = "Linker";
const char *const lkGroup = "Linker Options";

struct GccRow {
    const char *key;
    int type;
    const char *page;
    const char *group;
    const char *shortText;
    const char *longText;
    const char *defaultText;
    const char *entries;  // ";"-separated enumeration entries
    int order;
    int kinds;  // bit per build kind
};

constexpr int cKinds = buildKindBit(BuildKind::CompileC) | buildKindBit(BuildKind::CompileCpp);

const GccRow gccRows[] = {
    {"gcc_optimization_level", P::Enumeration, cgPage, cgGroup, "Optimization Level",
     "Specifies the optimization level to use.", "None",
     "None;Debug;Level 1;Level 2;Level 3;Optimize For Size", 0, cKinds},
    {"gcc_enable_all_warnings", P::Boolean, cgPage, cgGroup, "Enable All Warnings",
     "Enables all the warnings about constructions that some users consider questionable, and that are easy to "
     "avoid (or modify to prevent the warning), even in conjunction with macros.",
     "No", nullptr, 0, cKinds},
    {"gcc_omit_frame_pointer", P::Boolean, cgPage, cgGroup, "Omit Frame Pointer",
     "Specifies whether a frame pointer register is omitted if not required.", "No", nullptr, 0, cKinds},
    {"gcc_entry_point", P::String, lkPage, lkGroup, "Entry Point", "Specifies the entry point of the program.",
     "0x00000000", nullptr, -180, buildKindBit(BuildKind::Link)},
    {"gcc_strip_symbols", P::Boolean, lkPage, lkGroup, "Strip Symbols", "Specifies whether symbols should be stripped.",
     "No", nullptr, -140, buildKindBit(BuildKind::Link)},
    {"gcc_emit_assembler_cfi", P::Boolean, cgPage, cgGroup, "Emit Assembler CFI",
     "Emit DWARF 2 unwind info using GAS .cfi_* directives rather than a compiler generated .eh_frame section.",
     "No", nullptr, 0, cKinds},
    {"gcc_no_common", P::Boolean, cgPage, cgGroup, "No COMMON", "Don't put globals in the common section", "Yes",
     nullptr, 0, cKinds},
    {"gcc_debugging_level", P::Enumeration, cgPage, cgGroup, "Debugging Level",
     "Specifies the level of debugging information to generate.", "Level 2", "Level 1;Level 2;Level 3", 0, cKinds},
    {"gcc_dwarf_version", P::Enumeration, cgPage, cgGroup, "Dwarf Version",
     "Specifies the version of Dwarf debugging information to generate.", "None",
     "dwarf-2;dwarf-3;dwarf-4;None", 0, cKinds},
    {"gcc_c_language_standard", P::Enumeration, cgPage, ccGroup, "C Language Standard",
     "Specifies the language standard to use when compiling C files.", "gnu99",
     "c89;c90;c99;c11;gnu89;gnu90;gnu99;gnu11", 0, buildKindBit(BuildKind::CompileC)},
    {"gcc_cplusplus_language_standard", P::Enumeration, cgPage, ccGroup, "C++ Language Standard",
     "Specifies the language standard to use when compiling C++ files.", "gnu++98",
     "c++98;c++11;c++14;c++1y;gnu++98;gnu++11;gnu++14;gnu++1y", 0, buildKindBit(BuildKind::CompileCpp)},
    {"gcc_wchar_size", P::Enumeration, cgPage, cgGroup, "Wide Character Size",
     "Select between standard 32-bit or shorter 16-bit size for wide characters and wchar_t.", "32-Bit",
     "16-Bit;32-Bit", 0, cKinds},
    {"gcc_short_enum", P::Enumeration, cgPage, cgGroup, "Enumeration Size",
     "Select between minimal container sized enumerations and int sized enumerations.", "Minimal Container Size",
     "Minimal Container Size;Int Size", 0, cKinds},
    {"linker_strip_debug_information", P::Boolean, lkPage, lkGroup, "Strip Debug Information",
     "Specifies whether debug information should be stripped from the linked image.", "No", nullptr, -150,
     buildKindBit(BuildKind::Link)},
};

PropertyClass *makeClass(const GccRow &row)
{
    const QString key = QString::fromUtf8(row.key);
    const QString page = QString::fromUtf8(row.page);
    const QString group = QString::fromUtf8(row.group);
    const QString shortText = QString::fromUtf8(row.shortText);
    const QString longText = QString::fromUtf8(row.longText);
    if (row.type == P::Boolean)
        return new PropertyClass(key, page, group, shortText, longText, QLatin1String(row.defaultText) == "Yes",
                                 row.order);
    if (row.type == P::Enumeration)
        return new PropertyClass(key, P::Enumeration, QString::fromUtf8(row.entries).split(u';'), page, group,
                                 shortText, longText, QString::fromUtf8(row.defaultText), row.order);
    return new PropertyClass(key, row.type, page, group, shortText, longText, QString::fromUtf8(row.defaultText),
                             row.order);
}

void appendClass(PropertyClassList &list, PropertyClass *propertyClass)
{
    if (propertyClass && !list.contains(propertyClass))
        list.append(propertyClass);
}


}  // namespace

GCCProjectSystem::GCCProjectSystem(const QString &projectTemplatesFile, const QString &executableExtension,
                                   const QStringList &loadFileTypes, const QString &toolPrefix,
                                   const QString &toolchainDirectoryDefault, bool linkGroup, bool sectionGC,
                                   QObject *parent)
    : StandardProjectSystem(projectTemplatesFile, loadFileTypes, QString(), parent),
      m_toolPrefix(toolPrefix),
      m_linkGroup(linkGroup),
      m_sectionGC(sectionGC),
      m_answers(std::make_unique<GCCProjectAnswers>(*this)),
      m_tools(std::make_unique<GCCToolchain>(*m_answers, executableExtension))
{
    adoptPlatformName();
    setToolchain(m_tools.get());
    for (const GccRow &row : gccRows) {
        PropertyClass *made = makeClass(row);
        m_owned.append(made);
        registerPropertyClass(made);
        for (int kind = 0; kind < buildKindCount; ++kind)
            if (row.kinds & (1 << kind))
                addBuildKindProperty(made, kind);
    }
    if (PropertyClass *format = findPropertyClass(QStringLiteral("linker_output_format"))) {
        format->setEnumerates({QStringLiteral("None"), QStringLiteral("bin"), QStringLiteral("srec"),
                               QStringLiteral("hex")});
        format->setDefaultText(QStringLiteral("None"));
    }
    // The catalogue's map-file default would have the up-to-date test wait for a map that the
    // default link never writes, relinking on every build; here a map is asked for explicitly.
    if (PropertyClass *map = findPropertyClass(QStringLiteral("linker_map_file")))
        map->setDefaultText(QStringLiteral("No"));
    if (PropertyClass *toolchain = findPropertyClass(QStringLiteral("build_toolchain_directory")))
        toolchain->setDefaultText(toolchainDirectoryDefault);
}

GCCProjectSystem::~GCCProjectSystem()
{
    setToolchain(nullptr);
    qDeleteAll(m_owned);
}

QString GCCProjectSystem::value(ProjectElement *node, const char *key, const QString &configuration) const
{
    return flavourValue(*this, node, key, configuration);
}

bool GCCProjectSystem::is(ProjectElement *node, const char *key, const QString &configuration, const char *text) const
{
    return value(node, key, configuration) == QLatin1String(text);
}

QStringList GCCProjectSystem::escapedItems(ProjectElement *node, const char *key, const QString &configuration)
{
    return flavourEscapedItems(*this, node, key, configuration);
}

QStringList GCCProjectSystem::plainItems(ProjectElement *node, const char *key, const QString &configuration,
                                   const QString &prefix)
{
    return flavourPlainItems(*this, node, key, configuration, prefix);
}

QString GCCProjectSystem::commandDirectory(ProjectElement *node)
{
    return nodeDirectory(projectOf(node));
}

QString GCCProjectSystem::sourcePath(ProjectElement *node, const QString &configuration)
{
    const QString name = expandedFileName(node, configuration);
    return QFileInfo(name).isAbsolute() ? name : commandDirectory(node) + u'/' + name;
}

QString GCCProjectSystem::toolPath(ProjectElement *node, const QString &configuration, const char *tool)
{
    const PropertyClass *directory = findPropertyClass(QStringLiteral("build_toolchain_directory"));
    const QString root = directory ? expandedPropertyValue(node, directory, configuration) : QString();
    const QString prefix = m_toolPrefix.isEmpty() ? QString() : expandMacros(node, m_toolPrefix, configuration);
    return root + u'/' + prefix + QLatin1String(tool);
}

void GCCProjectSystem::addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                  PropertyClassList &list)
{
    StandardProjectSystem::addCompilerPropertyClasses(node, configuration, list);
    StandardProjectSystem::addAssemblerPropertyClasses(node, configuration, list);
    for (const char *key : {"gcc_optimization_level", "gcc_enable_all_warnings", "gcc_omit_frame_pointer",
                            "gcc_emit_assembler_cfi", "gcc_no_common", "gcc_debugging_level", "gcc_dwarf_version",
                            "gcc_c_language_standard", "gcc_cplusplus_language_standard", "gcc_wchar_size",
                            "gcc_short_enum", "build_remove_unused_symbols"})
        appendClass(list, findPropertyClass(QString::fromUtf8(key)));
}

void GCCProjectSystem::addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                PropertyClassList &list)
{
    StandardProjectSystem::addLinkerPropertyClasses(node, configuration, list);
    for (const char *key :
         {"gcc_entry_point", "gcc_strip_symbols", "build_remove_unused_symbols", "linker_strip_debug_information"})
        appendClass(list, findPropertyClass(QString::fromUtf8(key)));
}

QString GCCProjectSystem::dependencyFilePath(const QString &dependencyTarget)
{
    const int slash = dependencyTarget.lastIndexOf(u'/');
    const QString name = nameToFirstDot(dependencyTarget.mid(slash + 1)) + QStringLiteral(".d");
    // A target without a directory part keeps its dependency file beside it, not at the root.
    return slash < 0 ? name : dependencyTarget.left(slash) + u'/' + name;
}

QString GCCProjectSystem::preprocessedFileName(const QString &source)
{
    const QString name = QFileInfo(source).fileName();
    const int last = name.lastIndexOf(u'.');
    const int first = name.indexOf(u'.');
    if (last < 0)
        return name + QStringLiteral("_PP.");
    return name.left(last) + QStringLiteral("_PP.") + name.mid(first + 1);
}

void GCCProjectSystem::appendPreprocessorOptions(ProjectElement *node, const QString &configuration,
                                                 const QString &dependencyTarget, QStringList &arguments)
{
    if (is(node, "c_ignore_includes", configuration, "No"))
        arguments += plainItems(node, "c_user_include_directories", configuration, QStringLiteral("-I"));
    if (is(node, "c_undefine_all_preprocessor_definitions", configuration, "Yes"))
        arguments.append(QStringLiteral("-undef"));
    for (const QString &item : escapedItems(node, "c_preprocessor_definitions", configuration))
        arguments.append(QStringLiteral("-D") + item);
    arguments += plainItems(node, "c_preprocessor_undefinitions", configuration, QStringLiteral("-U"));
    if (!dependencyTarget.isEmpty())
        arguments << QStringLiteral("-MD") << QStringLiteral("-MF") << dependencyFilePath(dependencyTarget)
                  << QStringLiteral("-MQ") << dependencyTarget;
}

QStringList GCCProjectSystem::preprocessorOptions(ProjectElement *node, const QString &configuration)
{
    QStringList list;
    appendPreprocessorOptions(node, configuration, QString(), list);
    return list;
}

bool GCCProjectSystem::acceptCommand(ProjectElement *, const QString &, BuildKind, QStringList &, Builder *)
{
    return true;
}

bool GCCProjectSystem::compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind,
                                        const QString &source, const QString &output, QStringList &arguments,
                                        QString &error)
{
    const bool c = kind == BuildKind::CompileC;  // assembly files take the C++ branch of the language options
    arguments.append(toolPath(node, configuration, kind == BuildKind::CompileCpp ? "g++" : "gcc"));
    arguments.append(QStringLiteral("-c"));
    if (kind == BuildKind::CompileCpp) {
        if (is(node, "cpp_enable_exceptions", configuration, "No"))
            arguments.append(QStringLiteral("-fno-exceptions"));
        if (is(node, "cpp_enable_rtti", configuration, "No"))
            arguments.append(QStringLiteral("-fno-rtti"));
    }
    arguments.append(QStringLiteral("-fmessage-length=0"));
    appendPreprocessorOptions(node, configuration, output, arguments);
    if (is(node, "build_treat_warnings_as_errors", configuration, "Yes"))
        arguments.append(QStringLiteral("-Werror"));
    if (is(node, "build_suppress_warnings", configuration, "Yes"))
        arguments.append(QStringLiteral("-w"));
    if (is(node, "gcc_enable_all_warnings", configuration, "Yes"))
        arguments.append(QStringLiteral("-Wall"));
    if (!is(node, "build_quietly", configuration, "Yes"))
        arguments.append(QStringLiteral("-v"));
    auto optionsFile = [&](const char *key) {
        const PropertyClass *propertyClass = findPropertyClass(QString::fromUtf8(key));
        const QString path = propertyClass ? expandedPropertyValue(node, propertyClass, configuration) : QString();
        if (!path.isEmpty() && !readOptionsFile(path, arguments)) {
            error = QStringLiteral("Cannot load options file: ") + path;
            return false;
        }
        return true;
    };
    arguments += escapedItems(node, "c_additional_options", configuration);
    if (!optionsFile("c_additional_options_from_file"))
        return false;
    arguments += escapedItems(node, c ? "c_only_additional_options" : "cpp_only_additional_options", configuration);
    if (!optionsFile(c ? "c_only_additional_options_from_file" : "cpp_only_additional_options_from_file"))
        return false;
    if (is(node, "build_debug_information", configuration, "Yes"))
        arguments.append(QStringLiteral("-g"));
    const QString standard =
        value(node, c ? "gcc_c_language_standard" : "gcc_cplusplus_language_standard", configuration);
    if (!standard.isEmpty())
        arguments.append(QStringLiteral("-std=") + standard);
    if (is(node, "c_enforce_ansi_checking", configuration, "Yes"))
        arguments.append(QStringLiteral("-pedantic"));
    const QString level = value(node, "gcc_optimization_level", configuration);
    if (level == QLatin1String("Level 1"))
        arguments.append(QStringLiteral("-O1"));
    else if (level == QLatin1String("Level 2"))
        arguments.append(QStringLiteral("-O2"));
    else if (level == QLatin1String("Level 3"))
        arguments.append(QStringLiteral("-O3"));
    else if (level == QLatin1String("Debug"))
        arguments.append(QStringLiteral("-Og"));  // optimises what does not hinder debugging
    else if (level != QLatin1String("None"))
        arguments.append(QStringLiteral("-Os"));
    if (is(node, "gcc_omit_frame_pointer", configuration, "Yes"))
        arguments.append(QStringLiteral("-fomit-frame-pointer"));
    if (m_sectionGC && is(node, "build_remove_unused_symbols", configuration, "Yes"))
        arguments << QStringLiteral("-ffunction-sections") << QStringLiteral("-fdata-sections");
    if (kind == BuildKind::Assemble)
        arguments.append(QStringLiteral("-xassembler-with-cpp"));
    arguments << source << QStringLiteral("-o") << output;
    return true;
}

QStringList GCCProjectSystem::linkArguments(ProjectElement *node, const QString &configuration,
                                            const QString &output, const QStringList &inputs)
{
    QStringList arguments{toolPath(node, configuration, "g++")};
    if (!is(node, "build_quietly", configuration, "Yes"))
        arguments.append(QStringLiteral("-v"));
    if (is(node, "build_debug_information", configuration, "Yes"))
        arguments.append(QStringLiteral("-g"));
    // The compiler driver rejects the bare linker option; it has to reach ld through -Wl.
    if (is(node, "build_treat_warnings_as_errors", configuration, "Yes"))
        arguments.append(QStringLiteral("-Wl,--fatal-warnings"));
    arguments += escapedItems(node, "linker_additional_options", configuration);
    if (m_sectionGC && is(node, "build_remove_unused_symbols", configuration, "Yes"))
        arguments.append(QStringLiteral("-Wl,--gc-sections"));
    if (is(node, "linker_map_file", configuration, "Yes")) {
        // Beside the executable, where the up-to-date test looks for it.
        const QFileInfo info(output);
        arguments.append(QStringLiteral("-Wl,-Map=") + info.path() + u'/' + info.completeBaseName()
                         + QStringLiteral(".map"));
    }
    if (m_linkGroup)
        arguments.append(QStringLiteral("-Wl,--start-group"));
    arguments += inputs;
    if (m_linkGroup)
        arguments.append(QStringLiteral("-Wl,--end-group"));
    arguments << QStringLiteral("-o") << output;
    return arguments;
}

QString GCCProjectSystem::preprocessCommand(ProjectElement *node, const QString &configuration, Builder *builder)
{
    const QString source = sourcePath(node, configuration);
    const bool cpp = fileType(node, configuration) == QLatin1String("C++");
    QStringList arguments{toolPath(node, configuration, cpp ? "g++" : "gcc"), QStringLiteral("-c")};
    if (cpp) {
        if (is(node, "cpp_enable_exceptions", configuration, "No"))
            arguments.append(QStringLiteral("-fno-exceptions"));
        if (is(node, "cpp_enable_rtti", configuration, "No"))
            arguments.append(QStringLiteral("-fno-rtti"));
    }
    arguments.append(QStringLiteral("-E"));
    acceptCommand(node, configuration, BuildKind::CompileC, arguments, builder);
    appendPreprocessorOptions(node, configuration, QString(), arguments);
    QString intermediate = expandedPropertyValue(
        node, findPropertyClass(QStringLiteral("build_intermediate_directory")), configuration);
    const QString directory = commandDirectory(node);
    if (QFileInfo(intermediate).isRelative())
        intermediate = directory + u'/' + intermediate;
    const QString output = intermediate + u'/' + preprocessedFileName(source);
    arguments << source << QStringLiteral("-o") << output;
    if (builder) {
        builder->beginStep(node, QStringLiteral("Preprocessing ") + node->displayName(), configuration, 0);
        builder->runCommand(directory, arguments, output);
        builder->endStep(node, configuration);
    }
    return output;
}

bool GCCProjectSystem::canCheckSyntax(ProjectElement *node, const QString &configuration)
{
    const BuildKind kind = nodeBuildKind(node, configuration);
    return kind == BuildKind::CompileC || kind == BuildKind::CompileCpp;
}

void GCCProjectSystem::syntaxCheckCommand(ProjectElement *node, const QString &configuration, Builder *builder)
{
    // The check is a step of this system's, run outside a build.
    builder->bindSystem(this);
    const bool cpp = fileType(node, configuration) == QLatin1String("C++");
    QStringList arguments{toolPath(node, configuration, cpp ? "g++" : "gcc"), QStringLiteral("-c")};
    if (cpp) {
        if (is(node, "cpp_enable_exceptions", configuration, "No"))
            arguments.append(QStringLiteral("-fno-exceptions"));
        if (is(node, "cpp_enable_rtti", configuration, "No"))
            arguments.append(QStringLiteral("-fno-rtti"));
    }
    acceptCommand(node, configuration, BuildKind::CompileC, arguments, builder);
    appendPreprocessorOptions(node, configuration, QString(), arguments);
    arguments << QStringLiteral("-fsyntax-only") << sourcePath(node, configuration);
    if (!builder)
        return;
    builder->beginStep(node, QStringLiteral("Checking Syntax ") + node->displayName(), configuration, 0);
    builder->runCommand(commandDirectory(node), arguments, QString());
    builder->endStep(node, configuration);
}
