// Turns compdrv's options into property values of its in-memory project, so the native build
// rules, not the driver, decide the tools' command lines.
#include "cli/compdrv/CompdrvArgParse.h"

#include "cli/console/ProgramExit.h"

#include "core/ApplicationPaths.h"
#include "core/Banner.h"
#include "core/ToolDiagnostics.h"
#include "core/XMLNode.h"
#include "project/memory/DeviceNames.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {


#define COMPDRV_DEFAULT_DEVICE "MSP430F449"

const char *const helpLines[] = {
    "  -ansi       enforce ANSI checking",
    "  -ar         create library from input files",
    "  -c          compile the files, no link/library",
    "  -cpu        MSP430 instruction set.",
    "  -cpux       MSP430X instruction set with 20-bit PC.",
    "  -cpux64k    MSP430X instruction set with 16-bit PC.",
    "  -dname=val  define the linker symbol 'name' as 'val'",
    "  -Dname      define the preprocessor macro 'name'",
    "  -Dname=val  define the preprocessor macro 'name' as 'val'",
    "  -E          preprocess file and write to standard output",
    "  -Ffmt       set linker output format to 'fmt'",
    "  -g          generate source-level debugging information",
    "  -help       show this text",
    "  -I-         do not search any standard directories for include files",
    "  -Idir       add 'dir' to the end of the user include search list",
    "  -Jdir       add 'dir' to the end of the system include search list",
    "  -Kname      keep symbol 'name' in the linked output",
    "  -l-         disable automatic linking of standard libraries",
    "  -Ldir       set standard library file directory to 'dir'",
    "  -make       do make style build avoidance",
    "  -makedepend create make dependency file in the same location as the object file",
    "  -mmcu=name  link for the device 'name' (default " COMPDRV_DEFAULT_DEVICE ")",
    "  -mmap=file  link with the memory map 'file' in place of the device's",
    "  -mul16      use 16-bit multiplier",
    "  -mul32      use 32-bit multiplier",
    "  -M          display linkage map",
    "  -n          show command lines but don't execute them",
    "  -nostderr   redirect output from stderr to stdout",
    "  -Onum       set optimization level to 'num'",
    "  -o file     leave output in 'file'",
    "  -printf=i   integer",
    "  -printf=l   long integer",
    "  -printf=ll  long long integer",
    "  -printf=f   floating point",
    "  -printf=wp  width and precision",
    "  -Rc,name    change the name of the default code section to 'name'",
    "  -Rd,name    change the name of the default data section to 'name'",
    "  -Ri,name    change the name of the default isr section to 'name'",
    "  -Rk,name    change the name of the default const section to 'name'",
    "  -Rv,name    change the name of the default vector section to 'name'",
    "  -Rz,name    change the name of the default bss section to 'name'",
    "  -scanf=i    integer",
    "  -scanf=l    long integer",
    "  -scanf=ll   long long integer",
    "  -scanf=f    floating point",
    "  -scanf=wp   %[...] and %[^...] character class",
    "  -s-         do not link startup code and reset vector into application",
    "  -sd         treat double as float (4 bytes); without it double has 8 bytes",
    "  -Uname      undefine the preprocessor macro 'name'",
    "  -v          show command lines as they are executed",
    "  -w          suppress warnings",
    "  -we         treat warnings as errors",
    "  -Wa,x       pass 'x' to the assembler",
    "  -Wc,x       pass 'x' to the C compiler",
    "  -Wl,x       pass 'x' to the linker",
    "  -xa         subsequent files are considered to be archives/libraries",
    "  -xasm       subsequent files are considered to be assembly code",
    "  -xc         subsequent files are considered to be C code",
    "  -xo         subsequent files are considered to be object files",
    "  -yt         use project template 't' if used this MUST be the first option",
    "  -zp=v       set project property save name 'p' to 'v'",
};

QString fromLocal(const char *text)
{
    return QString::fromLocal8Bit(text ? text : "");
}

}  // namespace

CompdrvArgParse::CompdrvArgParse(ProjectSystem *system, ProjectElement *solution, ProjectElement *project,
                                 ToolDiagnostics *diagnostics)
    : ArgParse(diagnostics), m_system(system), m_solution(solution), m_project(project)
{
    const int flag = ArgParseOption::Switch;
    const int joined = ArgParseOption::Joined;
    auto set = [](bool *target) { return [target](const char *, const char *) { *target = true; }; };
    auto text = [this](const char *property) {
        return [this, property](const char *, const char *value) { setTextProperty(property, fromLocal(value)); };
    };
    auto yes = [this](const char *property) {
        return [this, property](const char *, const char *) { setBooleanProperty(property, true); };
    };
    auto append = [this](const char *property) {
        return [this, property](const char *, const char *value) { appendListProperty(property, fromLocal(value)); };
    };

    addOption("-ansi", flag, set(&ansi));
    addOption("-ar", flag, set(&archive));
    addOption("-c", flag, set(&compileOnly));
    addOption("-cpu", joined, [this](const char *, const char *value) {
        const char *size = std::strcmp(value, "x") == 0      ? "1M"
                           : std::strcmp(value, "x64k") == 0 ? "64K"
                                                             : nullptr;
        if (size) {
            setEnumerationProperty("msp430_insn_set", QStringLiteral("MSP430X"));
            setEnumerationProperty("msp430_memory_size", QLatin1String(size));
        }
    });
    addOption("-d", joined, append("link_symbol_definitions"));
    addOption("-D", joined, append("c_preprocessor_definitions"));
    addOption("-E", flag, set(&preprocess));
    addOption("-F", joined, [this](const char *, const char *value) {
        setEnumerationProperty("linker_output_format", fromLocal(value));
    });
    addOption("-g", flag, set(&debug));
    addOption("-help", flag, set(&m_help));
    addOption("-I-", flag, yes("c_ignore_includes"));
    addOption("-I", joined, append("c_user_include_directories"));
    addOption("-J", joined, append("c_system_include_directories"));
    addOption("-K", joined, append("linker_keep_symbols"));
    addOption("-L", joined, text("link_standard_libraries_directory"));
    addOption("-l-", flag, [this](const char *, const char *) {
        setBooleanProperty("link_include_standard_libraries", false);
    });
    addOption("-M", flag, yes("linker_map_file"));
    addOption("-make", flag, set(&make));
    addOption("-makedepend", flag, set(&makeDependencies));
    // The device names its memory map among the installed ones; -mmap names a map file.
    addOption("-mmcu=", joined, [this](const char *, const char *value) {
        device = fromLocal(value);
        // Named in any letter case, stored as the installed map spells it.
        const QString canonical = canonicalDeviceName(deviceMapsDirectory(installationDirectory()), device);
        if (!canonical.isEmpty())
            device = canonical;
        setTextProperty("linker_memory_map_file", QStringLiteral("$(KestDir)/targets/msp430/") + device
                                                      + QStringLiteral(".xml"));
    });
    addOption("-mmap=", joined, [this](const char *, const char *value) {
        device.clear();
        setTextProperty("linker_memory_map_file", fromLocal(value));
    });
    addOption("-mul", joined, [this](const char *, const char *value) {
        if (std::strcmp(value, "16") == 0)
            setEnumerationProperty("build_use_hardware_multiplier", QStringLiteral("16-Bit Multiplier"));
        else if (std::strcmp(value, "32") == 0)
            setEnumerationProperty("build_use_hardware_multiplier", QStringLiteral("32-Bit Multiplier"));
    });
    addOption("-n", flag, set(&showOnly));
    addOption("-nostderr", flag, set(&noStderr));
    // The optimisation level has no property of its own in the native flavour: accepted only.
    addOption("-O", joined, [](const char *, const char *) {});
    addOption("-o", ArgParseOption::NextWord, [this](const char *, const char *value) { outputFile = value; });
    addOption("-printf=", joined, [this](const char *, const char *value) { printfOption(value); });
    addOption("-Rc,", joined, text("default_code_section"));
    addOption("-Rd,", joined, text("default_data_section"));
    addOption("-Ri,", joined, text("default_isr_section"));
    addOption("-Rk,", joined, text("default_const_section"));
    addOption("-Rv,", joined, text("default_vector_section"));
    addOption("-Rz,", joined, text("default_zeroed_section"));
    addOption("-scanf=", joined, [this](const char *, const char *value) { scanfOption(value); });
    addOption("-sd", flag, yes("double_is_float"));
    addOption("-s-", flag, set(&noStartup));
    addOption("-U", joined, append("c_preprocessor_undefinitions"));
    addOption("-v", flag, set(&verbose));
    addOption("-w", joined, yes("build_suppress_warnings"));
    addOption("-we", joined, yes("build_treat_warnings_as_errors"));
    addOption("-Wa,", joined, append("asm_additional_options"));
    addOption("-Wc,", joined, append("c_additional_options"));
    addOption("-Wl,", joined, append("linker_additional_options"));
    addOption("-x", joined, [this](const char *, const char *value) {
        static const struct {
            const char *option;
            const char *type;
        } types[] = {{"a", "Library"}, {"asm", "Assembly"}, {"c", "C"}, {"ld", "Linker Script"}, {"o", "Object File"}};
        for (const auto &entry : types)
            if (std::strcmp(value, entry.option) == 0) {
                fileType = QLatin1String(entry.type);
                return;
            }
        error() << value << " unsupported file type\n";
    });
    addOption("-y", joined, [this](const char *, const char *value) { applyTemplate(value); });
    addOption("-z", joined, [this](const char *, const char *value) { setNamedProperty(value); });
}

CompdrvArgParse::~CompdrvArgParse() = default;

void CompdrvArgParse::writeUsage(std::FILE *file)
{
    writeBanner(file, "compdrv");
    std::fputs("\nUsage: compdrv [option] file file ...\n\n", file);
    for (const char *line : helpLines) {
        std::fputs(line, file);
        std::fputc('\n', file);
    }
    std::fflush(file);
}

void CompdrvArgParse::showUsage()
{
    writeUsage(stderr);
    throw ProgramExit{0};
}

std::optional<int> CompdrvArgParse::parseArguments(int argc, const char *const *argv)
{
    if (argc < 2) {
        writeUsage(stderr);
        return 0;
    }
    parse(argc - 1, argv + 1, 1);
    if (m_help && diagnostics().errorCount() == 0) {
        writeUsage(stderr);
        return 0;
    }
    if (!compileOnly && !preprocess && outputFile.empty())
        error() << "-o option required";
    // Every object of a compile-only run is named by the one -o: each would overwrite the last.
    if (compileOnly && !preprocess && !outputFile.empty() && lastInputFile && m_system->countFiles(m_project) > 1) {
        diagnostics().warning() << "-o " << outputFile << " ignored: conflicts with -c\n";
        outputFile.clear();
    }
    if (diagnostics().errorCount() != 0)
        return 1;
    return std::nullopt;
}

void CompdrvArgParse::parseCommandLine(int argc, const char *const *argv)
{
    if (std::optional<int> status = parseArguments(argc, argv)) {
        std::fflush(stdout);
        throw ProgramExit{*status};
    }
}

// A file the project holds already (the template's main.c named again on the command line, or
// one word given twice) is the same file: built and linked once.
ProjectElement *CompdrvArgParse::sameFile(ProjectElement *node)
{
    const QString &common = commonConfigurationName();
    const QString path = QDir::cleanPath(m_system->elementAbsFilePath(node, common));
    ProjectElement *found = nullptr;
    std::function<void(ProjectElement *)> walk = [&](ProjectElement *parent) {
        for (ProjectElement *child = parent->firstChildElement(); child && !found; child = child->nextElement()) {
            if (child == node)
                continue;
            if (m_system->isFile(child)) {
                // Properties set since the file came in may change what its name expands to.
                child->invalidateLocation();
                if (QDir::cleanPath(m_system->elementAbsFilePath(child, common)) == path)
                    found = child;
            } else if (child->isKind(ProjectElement::Folder)) {
                walk(child);
            }
        }
    };
    if (!path.isEmpty())
        walk(m_project);
    return found;
}

void CompdrvArgParse::addInputFile(const char *word)
{
    auto *node = new ProjectElement(QStringLiteral("file"));
    m_system->appendElement(m_project, node);
    node->setFileName(fromLocal(word), true);
    if (ProjectElement *existing = sameFile(node)) {
        m_system->removeElement(node, true);
        node = existing;
    }
    if (!fileType.isEmpty())
        m_system->setPropertyValue(node, m_system->findPropertyClass(QStringLiteral("file_type")), commonConfigurationName(), fileType);
    lastInputFile = node;
}

const PropertyClass *CompdrvArgParse::propertyClass(const char *name)
{
    const PropertyClass *found = m_system->findPropertyClass(QLatin1String(name));
    if (!found)
        found = m_system->catalogueClass(QLatin1String(name));
    return found;
}

void CompdrvArgParse::setClassValue(const PropertyClass *propertyClass, const QString &text)
{
    if (propertyClass)
        m_system->setPropertyValue(m_project, propertyClass, commonConfigurationName(), text);
}

void CompdrvArgParse::setTextProperty(const char *property, const QString &text)
{
    setClassValue(propertyClass(property), text);
}

void CompdrvArgParse::setBooleanProperty(const char *property, bool flag)
{
    setTextProperty(property, flag ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void CompdrvArgParse::appendListProperty(const char *property, const QString &text)
{
    const ProjectElement *configuration = m_project->findConfiguration(commonConfigurationName());
    const QString stored = configuration ? configuration->attribute(QLatin1String(property)) : QString();
    setTextProperty(property, stored + u';' + text);
}

void CompdrvArgParse::setEnumerationValue(const PropertyClass *propertyClass, const QString &text)
{
    if (!propertyClass)
        return;
    const QStringList enumerates = propertyClass->enumerates();
    for (const QString &entry : enumerates)
        if (entry.toLower() == text.toLower()) {
            setClassValue(propertyClass, entry);
            return;
        }
    error() << text.toLocal8Bit().constData() << " unsupported - choose from:\n"
            << enumerates.join(u'\n').toLocal8Bit().constData() << '\n';
}

void CompdrvArgParse::setEnumerationProperty(const char *property, const QString &text)
{
    setEnumerationValue(propertyClass(property), text);
}

void CompdrvArgParse::printfOption(const char *value)
{
    const std::string text = value;
    if (text == "i" || text == "l" || text == "ll")
        setEnumerationProperty("linker_printf_fmt_level", text == "i"   ? QStringLiteral("int")
                                                          : text == "l" ? QStringLiteral("long")
                                                                        : QStringLiteral("long long"));
    else if (text == "f")
        setBooleanProperty("linker_printf_fp_enabled", true);
    else if (text == "wp")
        setBooleanProperty("linker_printf_width_precision_supported", true);
    else if (text == "wc")
        setBooleanProperty("linker_printf_wchar_enabled", true);
    else
        error() << value << " unsupported printf option\n";
}

void CompdrvArgParse::scanfOption(const char *value)
{
    const std::string text = value;
    if (text == "i" || text == "l" || text == "ll")
        setEnumerationProperty("linker_scanf_fmt_level", text == "i"   ? QStringLiteral("int")
                                                         : text == "l" ? QStringLiteral("long")
                                                                       : QStringLiteral("long long"));
    else if (text == "f")
        setBooleanProperty("linker_scanf_fp_enabled", true);
    else if (text == "wp")
        setBooleanProperty("linker_scanf_character_group_matching_enabled", true);
    else
        error() << value << " unsupported scanf option\n";
}

void CompdrvArgParse::applyTemplate(const char *name)
{
    const QString templatesPath = defaultProjectTemplateFiles();
    const QString files = macroSystem() ? macroSystem()->expandMacros(templatesPath, MacroMap(), true, true)
                                        : templatesPath;
    m_templates = std::make_unique<ProjectTemplates>(files);
    XMLElement *found = m_templates->findProjectTemplate(fromLocal(name));
    if (!found) {
        error() << name << " can't find template\n";
        return;
    }
    m_templates->expandProject(m_solution, m_project, found, QStringList());
    templateName = fromLocal(name);
    templateTexts.clear();
    collectTemplateTexts(found);
}

// The template's files that carry their text inline, by the paths the expansion gives them:
// their names, macros expanded unless the template says not to, under the project's directory.
void CompdrvArgParse::collectTemplateTexts(const XMLElement *element)
{
    for (XMLNode *child = element->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElement())
            continue;
        auto *inner = static_cast<const XMLElement *>(child);
        const QByteArray tag = inner->value();
        if (tag == "folder") {
            collectTemplateTexts(inner);
            continue;
        }
        if (tag != "file" || inner->hasAttribute("source"))
            continue;
        QByteArray text;
        for (XMLNode *part = inner->firstChild(); part; part = part->nextSibling())
            if (!part->isElement() && part->value())
                text += part->value();
        if (text.trimmed().isEmpty())
            continue;
        QString name = attributeText(inner, "name");
        if (attributeText(inner, "expand").compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
            name = m_system->expandMacros(m_project, name, commonConfigurationName());
        const QString path = QDir(m_system->elementBaseDirectory(m_project)).absoluteFilePath(name);
        templateTexts.push_back({QDir::cleanPath(path), text});
    }
}

void CompdrvArgParse::setNamedProperty(const char *assignment)
{
    const char *equals = std::strchr(assignment, '=');
    if (!equals) {
        error() << assignment << " missing =\n";
        return;
    }
    const QString name = QString::fromLocal8Bit(assignment, equals - assignment);
    const QString value = fromLocal(equals + 1);
    if (const PropertyClass *found = m_system->findPropertyClass(name)) {
        if (found->type() == PropertyClass::Enumeration)
            setEnumerationValue(found, value);
        else
            setClassValue(found, value);
        return;
    }
    PropertyValueGroupClass *group = m_system->propertyGroupEntry(m_project, commonConfigurationName(), name);
    if (!group) {
        error() << assignment << " unable to find property\n";
        return;
    }
    m_system->setGroupPropertyValue(m_project, commonConfigurationName(), group, value);
}
