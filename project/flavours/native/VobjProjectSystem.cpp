// The native toolchain's project system: its option catalogue, the property lists the editors
// show, the library-variant macro and the preprocessor options.
#include "project/flavours/native/VobjProjectSystem.h"

#include "project/flavours/native/NativeToolchain.h"
#include "project/flavours/native/VobjProjectQuery.h"
#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"

#include <QFileInfo>
#include <algorithm>

namespace {

using P = PropertyClass;

const char *const cgPage = "C/C++";
const char *const cgGroup = "Code Generation Options";
const char *const lkPage = "Linker";
const char *const lkGroup = "Linker Options";

struct NativeRow {
    const char *key;
    int type;
    const char *page;
    const char *group;
    const char *shortText;
    const char *longText;
    const char *defaultText;  // boolean, list and enumeration defaults
    const char *entries;      // ";"-separated enumeration entries
    int minimum;
    int maximum;
    int defaultValue;
    const char *suffix;
    const char *special;
    BuildKind kind;
};

const char *const crossJumpText = "Always reduces code size at the expense of a single jump instruction.";

// Creation order matters: the link output format is changed right after the third row.
const NativeRow nativeRows[] = {
    {"compiler_optimization_strategy", P::Enumeration, cgPage, cgGroup, "Optimization Strategy",
     "Minimize code size or maximize execution speed (positive values).", "Minimize size",
     "Minimize size;Maximize speed", 0, 0, 0, nullptr, nullptr, BuildKind::CompileC},
    {"linker_stack_size", P::IntegerRange, lkPage, lkGroup, "Stack Size",
     "The number of bytes to allocate for the application's stack.", nullptr, nullptr, 2, 32768, 0, "bytes", nullptr,
     BuildKind::Link},
    {"linker_heap_size", P::IntegerRange, lkPage, lkGroup, "Heap Size",
     "The number of bytes to allocate for the application's heap.", nullptr, nullptr, 0, 32768, 0, "bytes", "No Heap",
     BuildKind::Link},
    {"linker_checksum_sections", P::StringList, lkPage, lkGroup, "Checksum Sections",
     "The list of sections to checksum using the set checksum algorithm.", "", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"linker_checksum_algorithm", P::Enumeration, lkPage, lkGroup, "Checksum Algorithm",
     "The algorithm used to checksum sections.", "CRC16", "CRC16;CRC32;Sum;Xor", 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"linker_absolute_listing", P::Boolean, lkPage, lkGroup, "Generate Absolute Listing",
     "Generate an absolute listing of the application.", "No", nullptr, 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"optimize_cross_calling", P::Enumeration, cgPage, cgGroup, "Code Factoring Optimization",
     "Reduces code size at the expense of execution speed by factoring common code sequences into subroutines.",
     "None", "None;Standard;Maximum", 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"linker_cross_call_minimum_subroutine_size", P::IntegerRange, cgPage, cgGroup, "Code Factoring Subroutine Size",
     "The minimum size of subroutine created by code factoring.", nullptr, nullptr, 6, 128, 6, nullptr, nullptr,
     BuildKind::Link},
    {"linker_cross_call_maximum_passes", P::IntegerRange, cgPage, cgGroup, "Code Factoring Passes",
     "The maximum number of passes to perform when code factoring (0=unlimited).", nullptr, nullptr, 0, 255, 0,
     nullptr, nullptr, BuildKind::Link},
    {"optimize_cross_jumping", P::Boolean, cgPage, cgGroup, "Cross Jumping Optimization", crossJumpText, "No",
     nullptr, 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"optimize_tail_merging", P::Boolean, cgPage, cgGroup, "Tail Merging Optimization", crossJumpText, "No", nullptr,
     0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"optimize_dead_code", P::Boolean, cgPage, cgGroup, "Dead Code Elimination",
     "Remove code that is not referenced by the application.", "Yes", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"optimize_flattening", P::Boolean, cgPage, cgGroup, "Flattening Optimization",
     "Subroutines that are just a call followed by a return are flattened into a jump.", "Yes", nullptr, 0, 0, 0,
     nullptr, nullptr, BuildKind::Link},
    {"optimize_peepholes", P::Boolean, cgPage, cgGroup, "Peephole Optimization",
     "Find instruction sequences that can be replaced with faster, smaller code.", "Yes", nullptr, 0, 0, 0, nullptr,
     nullptr, BuildKind::Link},
    {"optimize_jump_threading", P::Boolean, cgPage, cgGroup, "Jump Threading Optimization",
     "Follow jump chains and retarget jumps to jump instructions.", "Yes", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"optimize_jump_chaining", P::Boolean, cgPage, cgGroup, "Jump Chaining Optimization",
     "Reduce spand-dependent jump sizes by chaining jumps together.", "No", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"optimize_code_motion", P::Boolean, cgPage, cgGroup, "Code Motion Optimization",
     "Rearrange code to reduce the number of jump instructions.", "No", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"optimize_block_locality", P::Boolean, cgPage, cgGroup, "Block Localization Optimization",
     "Reduce spand-dependent jumps by rearranging basic blocks to improve their locality.", "No", nullptr, 0, 0, 0,
     nullptr, nullptr, BuildKind::Link},
    {"optimize_copy_propagation", P::Boolean, cgPage, cgGroup, "Copy Propagation Optimization",
     "Tries to eliminate copy instructions and reduce code size.", "No", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"optimize_sections", P::StringList, lkPage, lkGroup, "Optimize Sections", "The list of section names to optimize.",
     "", nullptr, 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"pad_space", P::Boolean, lkPage, lkGroup, "Pad Space", "Replace space instructions with the pad value.", "No",
     nullptr, 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"pad_space_value", P::IntegerHex, lkPage, lkGroup, "Pad Space Value",
     "The value to replace space instructions with.", nullptr, nullptr, 0, 255, 0, nullptr, nullptr, BuildKind::Link},
    {"rename_sections", P::StringList, lkPage, lkGroup, "Rename Sections",
     "The list of input module section names to rename.",
     "LIBC_CODE=CODE;LIBC_CONST=CONST;LIBC_IDATA0=IDATA0;LIBC_UDATA0=UDATA0", nullptr, 0, 0, 0, nullptr, nullptr,
     BuildKind::Link},
    {"verbose", P::Boolean, lkPage, lkGroup, "Verbose Output", "Show verbose output - useful for long optimisations.",
     "No", nullptr, 0, 0, 0, nullptr, nullptr, BuildKind::Link},
    {"optimize_register_allocation", P::Enumeration, cgPage, cgGroup, "Register Allocation",
     "Whether to allocate registers to locals or locals and global addresses.", "Locals Only",
     "None;Locals Only;Locals and Globals", 0, 0, 0, nullptr, nullptr, BuildKind::CompileC},
    {"build_use_hardware_multiplier", P::Enumeration, cgPage, cgGroup, "Use Hardware Multiplier",
     "Enables code generation for the hardware multiplier.", "No", "No;Yes;Inline", 0, 0, 0, nullptr, nullptr,
     BuildKind::CompileC},
};

PropertyClass *makeClass(const NativeRow &row)
{
    const QString key = QString::fromUtf8(row.key);
    const QString page = QString::fromUtf8(row.page);
    const QString group = QString::fromUtf8(row.group);
    const QString shortText = QString::fromUtf8(row.shortText);
    const QString longText = QString::fromUtf8(row.longText);
    PropertyClass *made = nullptr;
    switch (row.type) {
    case P::Boolean:
        made = new PropertyClass(key, page, group, shortText, longText, QLatin1String(row.defaultText) == "Yes");
        break;
    case P::Enumeration:
        made = new PropertyClass(key, P::Enumeration, QString::fromUtf8(row.entries).split(u';'), page, group,
                                 shortText, longText, QString::fromUtf8(row.defaultText));
        break;
    case P::IntegerRange:
    case P::IntegerHex:
        made = new PropertyClass(key, row.type, row.minimum, row.maximum, page, group, shortText, longText,
                                 row.defaultValue);
        break;
    default:
        made = new PropertyClass(key, row.type, page, group, shortText, longText, QString::fromUtf8(row.defaultText));
        break;
    }
    if (row.suffix)
        made->setSuffix(QString::fromUtf8(row.suffix));
    if (row.special)
        made->setSpecialValue(QString::fromUtf8(row.special));
    return made;
}

void appendClass(PropertyClassList &list, PropertyClass *propertyClass)
{
    if (propertyClass && !list.contains(propertyClass))
        list.append(propertyClass);
}

}  // namespace

VobjProjectSystem::VobjProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                                     const QString &extraPropertiesPath, QObject *parent)
    : StandardProjectSystem(projectTemplatesFile, loadFileTypes, extraPropertiesPath, parent),
      m_query(std::make_unique<VobjProjectQuery>(*this)),
      m_tools(std::make_unique<NativeToolchain>(*m_query))
{
    setToolchain(m_tools.get());
    int n = 0;
    for (const NativeRow &row : nativeRows) {
        PropertyClass *made = makeClass(row);
        m_owned.append(made);
        registerPropertyClass(made);
        addBuildKindProperty(made, row.kind);
        if (++n == 3)
            if (PropertyClass *format = catalogueClass("linker_output_format")) {
                format->setEnumerates({QStringLiteral("None"), QStringLiteral("hex"), QStringLiteral("lst"),
                                       QStringLiteral("srec"), QStringLiteral("bin"), QStringLiteral("txt")});
                format->setDefaultText(QStringLiteral("None"));
            }
    }
    if (PropertyClass *completion = catalogueClass("debug_startup_completion_point"))
        completion->setDefaultText(QStringLiteral("main"));
    if (PropertyClass *toolchain = catalogueClass("build_toolchain_directory"))
        toolchain->setDefaultText(QStringLiteral("$(KestDir)"));
}

VobjProjectSystem::~VobjProjectSystem()
{
    setToolchain(nullptr);
    qDeleteAll(m_owned);
}

PropertyClass *VobjProjectSystem::own(const char *key) const
{
    const QLatin1String name(key);
    for (PropertyClass *owned : m_owned)
        if (owned->name() == name)
            return owned;
    return nullptr;
}

PropertyClass *VobjProjectSystem::catalogueClass(const char *key) const
{
    return findPropertyClass(QString::fromUtf8(key));
}

QString VobjProjectSystem::value(ProjectElement *node, const char *key, const QString &configuration) const
{
    const PropertyClass *propertyClass = catalogueClass(key);
    return propertyClass ? propertyValue(node, propertyClass, configuration) : QString();
}

MacroMap VobjProjectSystem::macroValues(ProjectElement *node, const QString &configuration)
{
    MacroMap table = StandardProjectSystem::macroValues(node, configuration);
    const bool software = value(node, "build_use_hardware_multiplier", configuration) == QLatin1String("No");
    const bool single = value(node, "double_is_float", configuration) == QLatin1String("Yes");
    table.insert(QStringLiteral("LibExt"),
                 QLatin1String(software ? "_s" : "_h") + QLatin1String(single ? "f" : "d"));
    return table;
}

void VobjProjectSystem::addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                   PropertyClassList &list)
{
    StandardProjectSystem::addCompilerPropertyClasses(node, configuration, list);
    for (const char *key : {"default_code_section", "default_data_section", "default_zeroed_section",
                            "default_const_section", "default_vector_section", "default_isr_section",
                            "compiler_optimization_strategy", "optimize_register_allocation"})
        appendClass(list, catalogueClass(key));
}

void VobjProjectSystem::addAssemblerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                    PropertyClassList &list)
{
    StandardProjectSystem::addAssemblerPropertyClasses(node, configuration, list);
    for (const char *key : {"default_code_section", "default_data_section", "default_zeroed_section",
                            "default_const_section", "default_vector_section", "default_isr_section"})
        appendClass(list, catalogueClass(key));
}

void VobjProjectSystem::addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                 PropertyClassList &list)
{
    StandardProjectSystem::addLinkerPropertyClasses(node, configuration, list);
    for (const char *key :
         {"linker_heap_size", "linker_checksum_sections", "linker_checksum_algorithm", "linker_absolute_listing",
          "optimize_cross_calling", "optimize_cross_jumping", "optimize_flattening", "optimize_tail_merging",
          "optimize_code_motion", "optimize_block_locality", "linker_cross_call_minimum_subroutine_size",
          "linker_cross_call_maximum_passes", "optimize_copy_propagation", "optimize_jump_threading",
          "optimize_jump_chaining", "optimize_peepholes", "optimize_dead_code", "optimize_sections", "rename_sections",
          "verbose", "pad_space", "pad_space_value", "build_use_hardware_multiplier"})
        appendClass(list, catalogueClass(key));
}

void VobjProjectSystem::addLibraryPropertyClasses(ProjectElement *node, const QString &configuration,
                                                  PropertyClassList &list)
{
    StandardProjectSystem::addLibraryPropertyClasses(node, configuration, list);
    appendClass(list, catalogueClass("double_is_float"));
    appendClass(list, catalogueClass("build_use_hardware_multiplier"));
}

QStringList VobjProjectSystem::commonPreprocessorOptions(ProjectElement *node, const QString &configuration,
                                                         bool systemAsJ)
{
    QStringList list;
    auto items = [&](const char *key) {
        return value(node, key, configuration).split(u';', Qt::SkipEmptyParts);
    };
    auto expandedItems = [&](const char *key) {
        QStringList expanded;
        for (const QString &item : items(key))
            expanded.append(expandMacros(node, item, configuration));
        return expanded;
    };
    for (const QString &item : items("c_preprocessor_definitions"))
        list.append(QStringLiteral("-D") + item);
    for (const QString &item : items("c_preprocessor_undefinitions"))
        list.append(QStringLiteral("-U") + item);
    if (value(node, "c_undefine_all_preprocessor_definitions", configuration) == QLatin1String("No")) {
        list.append(QStringLiteral("-D__TARVEX"));
        addVersionDefines(list);
        StandardProjectSystem::addTargetDefines(node, configuration, list, true);
    }
    if (value(node, "c_ignore_includes", configuration) == QLatin1String("No")) {
        for (const QString &item : expandedItems("c_user_include_directories"))
            list.append(QStringLiteral("-I") + item);
        for (const QString &item : expandedItems("c_system_include_directories"))
            list.append((systemAsJ ? QStringLiteral("-J") : QStringLiteral("-I")) + item);
        addGroupIncludeOptions(node, configuration, list);
    }
    addTargetDefines(node, configuration, list);
    return list;
}

QStringList VobjProjectSystem::preprocessorOptions(ProjectElement *node, const QString &configuration)
{
    return commonPreprocessorOptions(node, configuration, true);
}

QStringList VobjProjectSystem::indexerOptions(ProjectElement *node, const QString &configuration)
{
    QStringList list = commonPreprocessorOptions(node, configuration, false);
    list << QStringLiteral("-Dsfrb=unsigned int") << QStringLiteral("-Dsfrw=unsigned int")
         << QStringLiteral("-Dsfrl=unsigned int") << QStringLiteral("-Dsfra=unsigned int")
         << QStringLiteral("-D__interrupt= ") << QStringLiteral("-D__code= ");
    return list;
}

QString VobjProjectSystem::preprocessedFilePath(const QString &absoluteSource)
{
    const int slash = absoluteSource.lastIndexOf(u'/');
    const QString directory = slash < 0 ? QString() : absoluteSource.left(slash);
    const QString name = absoluteSource.mid(slash + 1);
    const int lastDot = name.lastIndexOf(u'.');
    const int firstDot = name.indexOf(u'.');
    const QString base = lastDot < 0 ? name : name.left(lastDot);
    const QString extension = firstDot < 0 ? QString() : name.mid(firstDot + 1);
    return (slash < 0 ? QString() : directory + u'/') + base + QStringLiteral("_PP.") + extension;
}

QString absolutePathIn(const QString &path, const QString &directory)
{
    const bool drive = path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
    if (path.startsWith(u'/') || path.startsWith(QLatin1String("\\\\")) || drive)
        return path;
    return directory + u'/' + path;
}

void freeRanges(QList<AddressSpan> &result, std::uint32_t start, std::uint32_t size, QList<AddressSpan> taken)
{
    std::sort(taken.begin(), taken.end());
    const std::uint64_t end = std::uint64_t(start) + size;
    std::uint64_t position = start;
    for (const AddressSpan &range : std::as_const(taken)) {
        // Clipped to the segment, so a range outside it neither frees nor takes anything.
        const std::uint64_t takenStart = std::max<std::uint64_t>(range.first, start);
        const std::uint64_t takenEnd = std::min<std::uint64_t>(std::uint64_t(range.first) + range.second, end);
        if (takenEnd <= takenStart)
            continue;
        if (takenStart > position)
            result.append({std::uint32_t(position), std::uint32_t(takenStart - position)});
        position = std::max(position, takenEnd);
    }
    if (position < end)
        result.append({std::uint32_t(position), std::uint32_t(end - position)});
}
