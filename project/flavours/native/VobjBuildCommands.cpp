// The command lines of mccomp, has, mclink, hex, mclist and mcarch, made from the project's
// properties; the memory map decides the segment defines and the section placement.
#include "project/build/Builder.h"
#include "project/flavours/native/VobjProjectSystem.h"
#include "project/memory/MemoryMap.h"
#include "project/model/ProjectElement.h"
#include "properties/EscapedList.h"

#include <QFileInfo>
#include <QSet>
#include <memory>

namespace {

QString hexText(std::uint64_t value)
{
    return QString::number(value, 16);
}

// Directory part + "/" + name up to its last ".": the base of map, image and listing names.
QString basePath(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString directory = path.contains(u'/') ? path.left(path.lastIndexOf(u'/')) : QStringLiteral(".");
    return directory + u'/' + (dot < 0 ? name : name.left(dot));
}

}  // namespace

QString VobjProjectSystem::toolPath(ProjectElement *node, const QString &configuration, const char *tool)
{
    const PropertyClass *directory = catalogueClass("build_toolchain_directory");
    return expandedPropertyValue(node, directory, configuration) + QStringLiteral("/bin/") + QLatin1String(tool);
}

QString VobjProjectSystem::projectDirectory(ProjectElement *node)
{
    return nodeDirectory(projectOf(node));
}

QStringList VobjProjectSystem::prefixedOptions(ProjectElement *node, const QString &configuration, const char *key,
                                               const QString &prefix, bool expand)
{
    QStringList list;
    for (const QString &item : value(node, key, configuration).split(u';', Qt::SkipEmptyParts))
        list.append(prefix + (expand ? expandMacros(node, item, configuration) : item));
    return list;
}

QStringList VobjProjectSystem::expandedList(ProjectElement *node, const QString &configuration, const char *key)
{
    const PropertyClass *propertyClass = catalogueClass(key);
    if (!propertyClass)
        return {};
    return splitEscapedList(expandedPropertyValue(node, propertyClass, configuration), false);
}

bool VobjProjectSystem::compileArguments(ProjectElement *node, const QString &configuration, BuildKind kind,
                                         const QString &source, const QString &output, QStringList &arguments,
                                         QString &error)
{
    const bool c = kind == BuildKind::CompileC;
    auto is = [&](const char *key, const char *text) { return value(node, key, configuration) == QLatin1String(text); };
    arguments.append(toolPath(node, configuration, c ? "mccomp" : "has"));
    for (const QString &item : expandedList(node, configuration, "c_preprocessor_definitions"))
        arguments.append(QStringLiteral("-D") + item);
    arguments += prefixedOptions(node, configuration, "c_preprocessor_undefinitions", QStringLiteral("-U"), true);
    arguments += expandedList(node, configuration, c ? "c_additional_options" : "asm_additional_options");
    const char *fromFile = c ? "c_additional_options_from_file" : "asm_additional_options_from_file";
    const QString optionsFile = expandedPropertyValue(node, catalogueClass(fromFile), configuration);
    if (!optionsFile.isEmpty() && !readOptionsFile(optionsFile, arguments)) {
        error = QStringLiteral("Cannot load options file: ") + optionsFile;
        return false;
    }
    if (!is("build_quietly", "Yes"))
        arguments.append(QStringLiteral("-V"));
    if (is("c_undefine_all_preprocessor_definitions", "No")) {
        arguments.append(QStringLiteral("-D__TARVEX"));
        addVersionDefines(arguments);
        addTargetDefines(node, configuration, arguments);
        StandardProjectSystem::addTargetDefines(node, configuration, arguments, true);
    }
    if (is("c_ignore_includes", "No")) {
        arguments += prefixedOptions(node, configuration, "c_user_include_directories", QStringLiteral("-I"), true);
        arguments += prefixedOptions(node, configuration, "c_system_include_directories", QStringLiteral("-J"), true);
        addGroupIncludeOptions(node, configuration, arguments);
    }
    if (is("build_debug_information", "Yes"))
        arguments.append(QStringLiteral("-g"));
    if (is("build_treat_warnings_as_errors", "Yes"))
        arguments.append(QStringLiteral("-we"));
    if (is("build_suppress_warnings", "Yes"))
        arguments.append(QStringLiteral("-w"));
    if (c) {
        arguments.append(is("compiler_optimization_strategy", "Minimize size") ? QStringLiteral("-O-9")
                                                                               : QStringLiteral("-O+9"));
        const QString registers = value(node, "optimize_register_allocation", configuration);
        if (registers == QLatin1String("None"))
            arguments.append(QStringLiteral("-Or-"));
        else if (registers == QLatin1String("Locals Only"))
            arguments.append(QStringLiteral("-Orl"));
        else if (registers == QLatin1String("Locals and Globals"))
            arguments.append(QStringLiteral("-Org"));
    }
    const struct {
        const char *key;
        const char *standard;
        const char *option;
    } sections[] = {{"default_code_section", "CODE", "-Rc,"},    {"default_data_section", "IDATA0", "-Rd,"},
                    {"default_zeroed_section", "UDATA0", "-Rz,"}, {"default_const_section", "CONST", "-Rk,"},
                    {"default_vector_section", "INTVEC", "-Rv,"}, {"default_isr_section", "ISR", "-Ri,"}};
    for (const auto &section : sections) {
        const QString name = value(node, section.key, configuration).trimmed();
        if (!name.isEmpty() && name != QLatin1String(section.standard))
            arguments.append(QLatin1String(section.option) + name);
    }
    if (c) {
        if (is("c_enforce_ansi_checking", "Yes"))
            arguments.append(QStringLiteral("-ansi"));
        if (is("double_is_float", "Yes"))
            arguments.append(QStringLiteral("-msd"));
        const QString multiplier = multiplierOption(value(node, "build_use_hardware_multiplier", configuration));
        if (!multiplier.isEmpty())
            arguments.append(multiplier);
    }
    arguments << source << QStringLiteral("-o") << output;
    return true;
}

QString VobjProjectSystem::multiplierOption(const QString &multiplier) const
{
    if (multiplier == QLatin1String("Yes"))
        return QStringLiteral("-mmpy");
    if (multiplier == QLatin1String("Inline"))
        return QStringLiteral("-mmpyinl");
    return QString();
}

bool VobjProjectSystem::linkArguments(ProjectElement *node, const QString &configuration, const QString &output,
                                      const QStringList &inputs, QStringList &arguments, QString &error,
                                      QStringList &messages)
{
    auto is = [&](const char *key, const char *text) { return value(node, key, configuration) == QLatin1String(text); };
    arguments.append(toolPath(node, configuration, "mclink"));
    arguments += inputs;
    if (!is("build_quietly", "Yes"))
        arguments.append(QStringLiteral("-V"));
    if (is("verbose", "Yes"))
        arguments.append(QStringLiteral("-v"));
    if (is("build_debug_information", "Yes"))
        arguments.append(QStringLiteral("-g"));
    if (is("build_treat_warnings_as_errors", "Yes"))
        arguments.append(QStringLiteral("-we"));
    if (is("build_suppress_warnings", "Yes"))
        arguments.append(QStringLiteral("-w"));
    if (is("link_include_standard_libraries", "Yes")) {
        const QString directory = value(node, "link_standard_libraries_directory", configuration);
        for (const char *library : {"/libc$(LibExt).kxa", "/libm$(LibExt).kxa", "/libdebugio$(LibExt).kxa",
                                    "/libvfprintf$(LibExt).kxo", "/libvfscanf$(LibExt).kxo"})
            arguments.append(expandMacros(node, directory + QLatin1String(library), configuration));
        arguments.append(QStringLiteral("-D___vfprintf=___vfprintf_") + printfLibraryVariant(node, configuration));
        arguments.append(QStringLiteral("-D___vfscanf=___vfscanf_") + scanfLibraryVariant(node, configuration));
        if (is("link_use_multi_threaded_libraries", "No"))
            arguments.append(expandMacros(node, directory + QStringLiteral("/libc_user_libc$(LibExt).kxa"), configuration));
    }
    const QString factoringSize = value(node, "linker_cross_call_minimum_subroutine_size", configuration);
    if (is("optimize_cross_calling", "Standard"))
        arguments.append(QStringLiteral("-Oxc=") + factoringSize);
    else if (is("optimize_cross_calling", "Maximum"))
        arguments.append(QStringLiteral("-Oxcx=") + factoringSize);
    const QString passes = value(node, "linker_cross_call_maximum_passes", configuration);
    if (passes != QLatin1String("0"))
        arguments.append(QStringLiteral("-Oxcp=") + passes);
    const struct {
        const char *key;
        const char *option;
    } optimisations[] = {{"optimize_cross_jumping", "-Oxj"},  {"optimize_peepholes", "-Oph"},
                         {"optimize_flattening", "-Ofl"},     {"optimize_dead_code", "-Odc"},
                         {"optimize_tail_merging", "-Otm"},   {"optimize_jump_threading", "-Ojt"},
                         {"optimize_jump_chaining", "-Ojc"},  {"optimize_code_motion", "-Ocm"},
                         {"optimize_block_locality", "-Obl"}, {"optimize_copy_propagation", "-Ocp"}};
    for (const auto &optimisation : optimisations)
        if (is(optimisation.key, "Yes"))
            arguments.append(QLatin1String(optimisation.option));
    const QString optimized = value(node, "optimize_sections", configuration);
    if (!optimized.isEmpty())
        arguments.append(QStringLiteral("-Oz=") + QString(optimized).replace(u';', u','));
    const QString checksummed = value(node, "linker_checksum_sections", configuration);
    if (!checksummed.isEmpty())
        arguments.append(QStringLiteral("-H") + QString(checksummed).replace(u';', u',') + u'='
                         + value(node, "linker_checksum_algorithm", configuration).toLower());
    arguments += prefixedOptions(node, configuration, "link_symbol_definitions", QStringLiteral("-D"), false);
    const QString heap = value(node, "linker_heap_size", configuration);
    bool number = false;
    if (!heap.isEmpty() && heap.toLongLong(&number) != 0 && number)
        arguments.append(QStringLiteral("-Dheap_size=") + heap);
    arguments += expandedList(node, configuration, "linker_additional_options");
    const QString optionsFile =
        expandedPropertyValue(node, catalogueClass("linker_additional_options_from_file"), configuration);
    if (!optionsFile.isEmpty() && !readOptionsFile(optionsFile, arguments)) {
        error = QStringLiteral("Cannot load options file: ") + optionsFile;
        return false;
    }
    if (!memoryMapArguments(node, configuration, arguments, error, messages))
        return false;
    arguments += prefixedOptions(node, configuration, "linker_keep_symbols", QStringLiteral("-K"), false);
    arguments += prefixedOptions(node, configuration, "rename_sections", QStringLiteral("-R"), false);
    if (is("linker_map_file", "Yes"))
        arguments.append(QStringLiteral("-M") + basePath(output) + QStringLiteral(".map"));
    arguments << QStringLiteral("-o") << output;
    return true;
}

bool VobjProjectSystem::memoryMapArguments(ProjectElement *node, const QString &configuration,
                                           QStringList &arguments, QString &error, QStringList &messages)
{
    MemoryMap *placement = nullptr;
    QString placementName;
    if (sectionPlacementFileName(node, configuration, placementName)) {
        placement = sectionPlacementMap(node, configuration, placementName);
        if (!placement) {
            error = QStringLiteral("Cannot load section placement file: ") + placementName;
            return false;
        }
    }
    MemoryMap *memory = nullptr;
    std::unique_ptr<MemoryMap> built;
    QString memoryName;
    if (memoryMapFileName(node, configuration, memoryName) && QFileInfo::exists(memoryName)) {
        memory = loadMemoryMap(memoryName, value(node, "linker_memory_map_macros", configuration), true);
        if (!memory) {
            error = QStringLiteral("Cannot load memory map file: ") + memoryName;
            return false;
        }
    } else {
        const QString text = writeMemoryMap(node, configuration);
        built = std::make_unique<MemoryMap>();
        if (text.isEmpty() || !built->loadFromText(text)) {
            error = QStringLiteral("no memory map file specified");
            return false;
        }
        memory = built.get();
    }

    memoryMapLinkerArguments(*memory, placement, arguments, messages);
    return true;
}

void memoryMapLinkerArguments(MemoryMap &memory, MemoryMap *placement, QStringList &arguments, QStringList &messages)
{
    auto place = [&](MemoryMapElement *segment, const std::vector<MemoryMapElement *> &sections) {
        const QString segmentName = QString::fromUtf8(segment->name());
        if (segment->hasAddressSymbol())
            arguments.append(QStringLiteral("-D%1=%2").arg(QString::fromUtf8(segment->addressSymbol())).arg(segment->start()));
        if (segment->hasSizeSymbol())
            arguments.append(QStringLiteral("-D%1=%2").arg(QString::fromUtf8(segment->sizeSymbol())).arg(segment->size()));
        arguments.append(QStringLiteral("-D___%1_Address=%2").arg(segmentName).arg(segment->start()));
        arguments.append(QStringLiteral("-D___%1_Size=%2").arg(segmentName).arg(segment->size()));
        // The run-time's multiplier routines look for the device's multiplier at ___MPY_Address,
        // which the MPY segment defines above; a 32-bit block (MPY32) is the multiplier too.
        if (segmentName == QLatin1String("MPY32"))
            arguments.append(QStringLiteral("-D___MPY_Address=%1").arg(segment->start()));
        if (segment->hasAddressSpace())
            arguments.append(
                QStringLiteral("-D__%1_%2=1").arg(segmentName, QString::fromUtf8(segment->addressSpace())));
        QList<AddressSpan> taken;
        QString floating;
        const std::uint64_t segmentEnd = std::uint64_t(segment->start()) + segment->size();
        for (MemoryMapElement *section : sections) {
            if (section == segment)
                continue;
            const QString name = QString::fromUtf8(section->name());
            if (section->hasStartText() && section->hasSizeText()) {
                const std::uint64_t first = section->start();
                const std::uint64_t end = first + section->size();
                arguments.append(QStringLiteral("-T") + name + u'=' + hexText(first) + u'-'
                                 + hexText(end == 0 ? 0 : end - 1));
                taken.append({section->start(), section->size()});
                if (first >= segment->start() && first <= segmentEnd && end > segmentEnd)
                    messages.append(QStringLiteral("section ") + name + QStringLiteral(" is larger than the segment ")
                                    + segmentName);
            } else {
                if (!floating.isEmpty())
                    floating += u',';
                floating += name;
            }
            if (section->isLoad())
                arguments.append(QStringLiteral("-G") + name + QStringLiteral("=L"));
        }
        // Only floating sections need a -T of free ranges: the linker rejects an empty name
        // list, so a segment without floating sections adds nothing here.
        if (floating.isEmpty())
            return;
        QList<AddressSpan> free;
        freeRanges(free, segment->start(), segment->size(), taken);
        if (!free.isEmpty()) {
            floating += u'=';
            for (int i = 0; i < free.size(); ++i) {
                if (i)
                    floating += u',';
                floating += hexText(free[i].first) + u'-' + hexText(std::uint64_t(free[i].first) + free[i].second - 1);
            }
        }
        arguments.append(QStringLiteral("-T") + floating);
    };

    // A segment placed from the placement file is not placed again from the memory map: the
    // linker rejects a section allocated to two groups.
    QSet<QString> placed;
    if (placement) {
        for (MemoryMapElement *segment : placement->memorySegments(true)) {
            MemoryMapElement *target = segment;
            if (!(segment->hasStartText() && segment->hasSizeText())) {
                target = memory.findMemorySegment(QString::fromUtf8(segment->name()));
                if (!target) {
                    messages.append(QStringLiteral("section placement file referenced segment ")
                                    + QString::fromUtf8(segment->name()) + QStringLiteral(" not in memory map file"));
                    continue;
                }
            }
            placed.insert(QString::fromUtf8(target->name()));
            place(target, placement->programSections(segment, true));
        }
    }
    for (MemoryMapElement *segment : memory.memorySegments(true))
        if (!placed.contains(QString::fromUtf8(segment->name())))
            place(segment, memory.programSections(segment, true));
}

QStringList VobjProjectSystem::archiveArguments(ProjectElement *node, const QString &configuration,
                                                const QString &output, const QStringList &inputs)
{
    return QStringList{toolPath(node, configuration, "mcarch"), QStringLiteral("-c"), output} + inputs;
}

QStringList VobjProjectSystem::imageArguments(ProjectElement *node, const QString &configuration,
                                              const QString &output, const QString &fullOutput, QString &imageFile)
{
    const QString format = value(node, "linker_output_format", configuration);
    if (format.isEmpty() || format == QLatin1String("None") || format == QLatin1String("kxx"))
        return {};
    QStringList arguments{toolPath(node, configuration, "hex"), output, QStringLiteral("-o"), basePath(output),
                          QStringLiteral("-F") + format};
    if (value(node, "pad_space", configuration) == QLatin1String("Yes"))
        arguments.append(QStringLiteral("-P") + value(node, "pad_space_value", configuration));
    imageFile = basePath(fullOutput) + u'.' + format;
    return arguments;
}

QStringList VobjProjectSystem::listingArguments(ProjectElement *node, const QString &configuration,
                                                const QString &output, const QString &fullOutput,
                                                QString &listingFile)
{
    if (value(node, "linker_absolute_listing", configuration) != QLatin1String("Yes"))
        return {};
    listingFile = basePath(fullOutput) + QStringLiteral(".lst");
    return {toolPath(node, configuration, "mclist"), output, QStringLiteral("-o"),
            basePath(output) + QStringLiteral(".lst")};
}

QString VobjProjectSystem::preprocessArguments(ProjectElement *node, const QString &configuration,
                                               QStringList &arguments)
{
    const QString source = absolutePathIn(expandedFileName(node, configuration), projectDirectory(node));
    arguments.append(toolPath(node, configuration, "mccomp"));
    arguments.append(QStringLiteral("-E"));
    arguments += commonPreprocessorOptions(node, configuration, true);
    arguments.append(source);
    const QString output = preprocessedFilePath(source);
    arguments << QStringLiteral("-o") << output;
    return output;
}

QString VobjProjectSystem::preprocessCommand(ProjectElement *node, const QString &configuration, Builder *builder)
{
    QStringList arguments;
    const QString output = preprocessArguments(node, configuration, arguments);
    if (builder) {
        builder->beginStep(node, QStringLiteral("Preprocessing ") + node->displayName(), QString(), 0);
        builder->runCommand(projectDirectory(node), arguments, output);
        builder->endStep(node, configuration);
    }
    return output;
}
