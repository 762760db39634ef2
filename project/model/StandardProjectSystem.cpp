// The standard project system's construction and the lists of property classes the editors
// show for a node, chosen by node kind, project type and file type.
#include "project/model/StandardProjectSystem.h"

#include <QFile>

#include "core/ProductIdentity.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/PropertyGroups.h"
#include "properties/PropertyClass.h"

namespace {


bool isExternallyBuilt(const QString &type)
{
    return type == QLatin1String("Externally Built Executable") || type == QLatin1String("Externally Built Library");
}

}  // namespace

StandardProjectSystem::StandardProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                                             const QString &extraPropertiesPath, QObject *parent)
    : ProjectSystem(standardFileTypes(), standardProjectTypes(), projectTemplatesFile, parent)
{
    setProjectSystem(this);
    defineBuildCatalogue(loadFileTypes, extraPropertiesPath);
}

StandardProjectSystem::~StandardProjectSystem() = default;

PropertyClass *StandardProjectSystem::cls(const char *key) const
{
    return catalogueClass(QString::fromUtf8(key));
}

void StandardProjectSystem::appendOnce(PropertyClassList &list, const char *key) const
{
    PropertyClass *propertyClass = cls(key);
    if (propertyClass && !list.contains(propertyClass))
        list.append(propertyClass);
}

static void appendOnce(PropertyClassList &list, PropertyClass *propertyClass)
{
    if (propertyClass && !list.contains(propertyClass))
        list.append(propertyClass);
}

// ---- Build kinds

void StandardProjectSystem::addBuildKindProperty(const PropertyClass *propertyClass, int kind)
{
    if (propertyClass && kind >= 0 && kind < buildKindCount)
        m_buildKindProperties[kind].insert(propertyClass);
}

bool StandardProjectSystem::isKindProperty(const PropertyClass *propertyClass, int kind) const
{
    return kind >= 0 && kind < buildKindCount && m_buildKindProperties[kind].contains(propertyClass);
}

const QSet<const PropertyClass *> &StandardProjectSystem::buildKindProperties(int kind) const
{
    static const QSet<const PropertyClass *> none;
    return kind >= 0 && kind < buildKindCount ? m_buildKindProperties[kind] : none;
}

void StandardProjectSystem::addTargetPropertyClass(PropertyClass *propertyClass)
{
    if (!propertyClass)
        return;
    for (const PropertyClass *listed : std::as_const(m_targetPropertyClasses))
        if (listed->name() == propertyClass->name())
            return;
    registerPropertyClass(propertyClass);
    m_targetPropertyClasses.append(propertyClass);
}

void StandardProjectSystem::removeTargetPropertyClass(PropertyClass *propertyClass)
{
    m_targetPropertyClasses.removeAll(propertyClass);
}

// ---- Property lists

QString StandardProjectSystem::projectType(ProjectElement *node, const QString &configuration) const
{
    return propertyValue(node, projectTypeClass(), configuration);
}

QString StandardProjectSystem::fileType(ProjectElement *node, const QString &configuration)
{
    if (!node)
        return QString();
    const QString stored = propertyValue(node, cls("file_type"), configuration);
    if (!stored.isEmpty() && stored != QLatin1String("Default"))
        return stored;
    if (!node->rememberedFileType().isEmpty())
        return node->rememberedFileType();
    static const QMap<QString, QString> byExtension{
        {QStringLiteral("c"), QStringLiteral("C")},        {QStringLiteral("cpp"), QStringLiteral("C++")},
        {QStringLiteral("cxx"), QStringLiteral("C++")},    {QStringLiteral("cc"), QStringLiteral("C++")},
        {QStringLiteral("h"), QStringLiteral("Header")},   {QStringLiteral("hpp"), QStringLiteral("Header")},
        {QStringLiteral("asm"), QStringLiteral("Assembly")}, {QStringLiteral("s"), QStringLiteral("Assembly")},
        {QStringLiteral("s43"), QStringLiteral("Assembly")},
    };
    const QString extension = elementExtension(node, configuration, false).toLower();
    QString type = byExtension.value(extension);
    if (type.isEmpty() && extension == QLatin1String("xml")) {
        // The document type names what an XML file is; only the prologue is read.
        QFile file(elementAbsFilePath(node, configuration));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray head = file.read(4096);
            const qsizetype at = head.indexOf("<!DOCTYPE");
            if (at >= 0) {
                const QByteArray doctype = head.mid(at + 9).trimmed().split(' ').value(0).split('>').value(0).split('[').value(0);
                if (doctype == "Board_Memory_Definition_File")
                    type = QStringLiteral("Memory Map");
                else if (doctype == "Linker_Placement_File")
                    type = QStringLiteral("Section Placement");
                else if (doctype == "Register_Definition_File")
                    type = QStringLiteral("Register Definitions");
            }
        }
    } else if (type.isEmpty() && !extension.isEmpty()) {
        const QString dotted = QLatin1Char('.') + extension;
        if (dotted == objectFileExtension())
            type = QStringLiteral("Object file");
        else if (dotted == executableFileExtension())
            type = QStringLiteral("Executable");
        else if (dotted == libraryFileExtension())
            type = QStringLiteral("Library");
        else if (extension == QLatin1String("ld"))
            type = QStringLiteral("Linker Script");
    }
    if (!type.isEmpty())
        node->setRememberedFileType(type);
    return type;
}

void StandardProjectSystem::addCommonCompilePropertyClasses(ProjectElement *, const QString &, PropertyClassList &list)
{
    for (const char *key :
         {"c_preprocessor_definitions", "c_preprocessor_undefinitions", "c_user_include_directories",
          "c_system_include_directories", "c_undefine_all_preprocessor_definitions", "c_ignore_includes",
          "build_treat_warnings_as_errors", "build_suppress_warnings", "build_debug_information", "build_quietly",
          "default_code_section", "default_data_section", "default_zeroed_section", "default_const_section",
          "default_vector_section", "default_isr_section", "compile_pre_build_command",
          "compile_pre_build_command_output_file_name", "compile_pre_build_command_wd", "compile_post_build_command",
          "compile_post_build_command_wd"})
        appendOnce(list, key);
    for (PropertyClass *extra : std::as_const(m_extraCompilerProperties))
        ::appendOnce(list, extra);
}

void StandardProjectSystem::addCompilerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                       PropertyClassList &list)
{
    appendOnce(list, "c_additional_options");
    appendOnce(list, "c_additional_options_from_file");
    if (cplusplusEnabled()) {
        appendOnce(list, "c_only_additional_options");
        appendOnce(list, "c_only_additional_options_from_file");
    }
    appendOnce(list, "c_enforce_ansi_checking");
    addCommonCompilePropertyClasses(node, configuration, list);
}

void StandardProjectSystem::addCppPropertyClasses(ProjectElement *, const QString &, PropertyClassList &list)
{
    for (const char *key : {"cpp_only_additional_options", "cpp_only_additional_options_from_file",
                            "cpp_enable_exceptions", "cpp_enable_rtti"})
        appendOnce(list, key);
}

void StandardProjectSystem::addAssemblerPropertyClasses(ProjectElement *node, const QString &configuration,
                                                        PropertyClassList &list)
{
    appendOnce(list, "asm_additional_options");
    appendOnce(list, "asm_additional_options_from_file");
    addCommonCompilePropertyClasses(node, configuration, list);
}

void StandardProjectSystem::addLinkerPropertyClasses(ProjectElement *, const QString &, PropertyClassList &list)
{
    for (const char *key :
         {"double_is_float", "linker_memory_map_file", "linker_memory_map_macros", "linker_map_file",
          "linker_section_placement_file", "linker_section_placement_macros", "linker_section_placements_segments",
          "link_include_standard_libraries", "link_standard_libraries_directory", "link_use_multi_threaded_libraries",
          "linker_additional_files", "linker_additional_options", "linker_additional_options_from_file",
          "linker_output_format", "linker_printf_fmt_level", "linker_printf_fp_enabled", "linker_printf_wchar_enabled",
          "linker_printf_width_precision_supported", "linker_scanf_fmt_level", "linker_scanf_fp_enabled",
          "linker_scanf_character_group_matching_enabled", "linker_pre_build_command", "linker_pre_build_command_wd",
          "linker_patch_build_command", "linker_patch_build_command_wd", "linker_post_build_command",
          "linker_post_build_command_wd", "linker_post_build_command_output_file", "link_symbol_definitions",
          "linker_keep_symbols"})
        appendOnce(list, key);
    for (PropertyClass *extra : std::as_const(m_extraLinkerProperties))
        ::appendOnce(list, extra);
}

void StandardProjectSystem::addLibraryPropertyClasses(ProjectElement *, const QString &, PropertyClassList &) {}

void StandardProjectSystem::addExternalBuildPropertyClasses(ProjectElement *, const QString &, PropertyClassList &) {}

void StandardProjectSystem::addDebuggerPropertyClasses(ProjectElement *, const QString &, PropertyClassList &list)
{
    for (PropertyClass *target : std::as_const(m_targetPropertyClasses))
        ::appendOnce(list, target);
    for (const char *key : {"debug_command_arguments", "debug_working_directory", "debug_leave_target_running",
                            "debug_threads_script", "debug_threads_max"})
        appendOnce(list, key);
    for (int n = 0; n < additionalLoadFileCount; ++n) {
        ::appendOnce(list, m_loadFile[n]);
        ::appendOnce(list, m_loadFileAddress[n]);
        ::appendOnce(list, m_loadFileType[n]);
    }
    for (const char *key : {"debug_start_from_entry_point_symbol", "debug_entry_point_symbol",
                            "debug_startup_completion_point", "debug_dependent_projects", "debug_initial_breakpoint",
                            "debug_initial_breakpoint_set_option", "debug_register_definition_file"})
        appendOnce(list, key);
}

void StandardProjectSystem::addProjectPropertyClasses(ProjectElement *node, const QString &configuration,
                                                      PropertyClassList &list, const QString &type)
{
    auto keys = [&](std::initializer_list<const char *> names) {
        for (const char *key : names)
            appendOnce(list, key);
    };
    auto compileSets = [&]() {
        addCompilerPropertyClasses(node, configuration, list);
        if (cplusplusEnabled())
            addCppPropertyClasses(node, configuration, list);
        addAssemblerPropertyClasses(node, configuration, list);
    };
    const char *const loadClasses[] = {"external_build_file_name", "external_load_address", "external_load_file_type",
                                       "external_debug_symbols_file_name", "external_debug_symbols_load_address"};
    if (type == QLatin1String("Executable")) {
        keys({"build_toolchain_directory", "build_output_directory", "build_intermediate_directory",
              "build_object_file_name"});
        compileSets();
        addLinkerPropertyClasses(node, configuration, list);
        addDebuggerPropertyClasses(node, configuration, list);
        ::appendOnce(list, executableFileNameClass());
        appendOnce(list, "property_groups_file_path");
        for (const char *key : loadClasses)
            appendOnce(list, key);
    } else if (type == QLatin1String("Library")) {
        keys({"build_toolchain_directory", "build_output_directory", "build_intermediate_directory",
              "build_object_file_name"});
        compileSets();
        addLibraryPropertyClasses(node, configuration, list);
        ::appendOnce(list, libraryFileNameClass());
    } else if (type == QLatin1String("Object file")) {
        keys({"build_output_directory", "build_object_file_name"});
        compileSets();
    } else if (type == QLatin1String("Staging")) {
        keys({"build_output_directory", "stage_post_build_command", "stage_post_build_command_wd", "stage_command",
              "stage_command_wd", "stage_output_filepath", "stage_set_readonly"});
    } else if (type == QLatin1String("Combining")) {
        keys({"build_output_directory", "combine_command", "combine_command_wd", "combine_output_filepath",
              "combine_set_readonly"});
    } else if (type == QLatin1String("Externally Built Executable")) {
        keys({"external_build_command", "external_clean_command"});
        for (const char *key : loadClasses)
            appendOnce(list, key);
        addDebuggerPropertyClasses(node, configuration, list);
        keys({"property_groups_file_path", "linker_memory_map_file", "linker_memory_map_macros"});
        addExternalBuildPropertyClasses(node, configuration, list);
    }
}

void StandardProjectSystem::addSolutionPropertyClasses(ProjectElement *node, const QString &configuration,
                                                       PropertyClassList &list)
{
    for (const QString &type : standardProjectTypes())
        addProjectPropertyClasses(node, configuration, list, type);
}

PropertyValueList *StandardProjectSystem::propertyClasses(ProjectElement *node, const QString &configuration)
{
    PropertyClassList list;
    auto keys = [&](std::initializer_list<const char *> names) {
        for (const char *key : names)
            appendOnce(list, key);
    };
    if (node && node->isKind(ProjectElement::File)) {
        ProjectElement *project = projectOf(node);
        const QString type = project ? projectType(project, configuration) : QString();
        if (project && type == QLatin1String("Staging")) {
            keys({"stage_output_filepath", "stage_command", "stage_command_wd", "build_exclude_from_build",
                  "stage_set_readonly"});
        } else {
            keys({"file_codec", "file_open_with", "file_type"});
            if (project) {
                keys({"build_exclude_from_build", "build_always_rebuild"});
                const bool external = isExternallyBuilt(type);
                const QString fileKind = fileType(node, configuration);
                const auto compileSteps = {"compile_pre_build_command", "compile_pre_build_command_output_file_name",
                                           "compile_pre_build_command_wd", "compile_post_build_command",
                                           "compile_post_build_command_wd"};
                bool compiled = true;
                if (fileKind == QLatin1String("C")) {
                    if (external) {
                        keys({"c_additional_options", "c_only_additional_options", "c_preprocessor_definitions",
                              "c_user_include_directories"});
                        keys(compileSteps);
                    } else {
                        addCompilerPropertyClasses(node, configuration, list);
                    }
                } else if (fileKind == QLatin1String("C++")) {
                    if (external) {
                        keys({"c_additional_options", "cpp_only_additional_options", "c_preprocessor_definitions",
                              "c_user_include_directories"});
                        keys(compileSteps);
                    } else {
                        addCompilerPropertyClasses(node, configuration, list);
                        addCppPropertyClasses(node, configuration, list);
                    }
                } else if (fileKind == QLatin1String("Assembly")) {
                    if (external) {
                        keys({"asm_additional_options", "c_preprocessor_definitions", "c_user_include_directories"});
                        keys(compileSteps);
                    } else {
                        addAssemblerPropertyClasses(node, configuration, list);
                    }
                } else {
                    compiled = false;
                }
                if (compiled)
                    appendOnce(list, "build_object_file_name");
            }
        }
    } else if (node && node->isKind(ProjectElement::Folder)) {
        if (ProjectElement *project = projectOf(node)) {
            const QString type = projectType(project, configuration);
            if (type == QLatin1String("Executable") || type == QLatin1String("Library")
                || type == QLatin1String("Object file")) {
                addProjectPropertyClasses(node, configuration, list, QStringLiteral("Object file"));
                keys({"build_intermediate_directory", "unity_build_file_name", "unity_build_exclude_filter"});
            } else if (type == QLatin1String("Staging")) {
                addProjectPropertyClasses(node, configuration, list, QStringLiteral("Staging"));
            }
        }
        keys({"build_exclude_from_build", "build_always_rebuild", "file_type", "file_codec"});
    } else if (node && node->isKind(ProjectElement::Project)) {
        addProjectPropertyClasses(node, configuration, list, projectType(node, configuration));
        keys({"build_exclude_from_build", "build_always_rebuild", "file_codec"});
    } else if (node && node->isKind(ProjectElement::Solution)) {
        addSolutionPropertyClasses(node, configuration, list);
        appendOnce(list, "file_codec");
    }

    auto *values = new PropertyValueList(true);
    for (PropertyClass *propertyClass : std::as_const(list)) {
        auto *value = new ProjectPropertyValue(propertyClass, configuration, node);
        if (!values->appendUnique(value))
            delete value;
    }
    if (node && node->isKind(ProjectElement::Project))
        if (PropertyValueGroupFile *groups = propertyGroupsFile(node, configuration))
            for (PropertyValueGroupClass *group : groups->classes())
                values->append(new PropertyValueGroupValue(group, node, configuration));
    return values;
}

QList<ProjectElement *> StandardProjectSystem::indexableSourceFiles(ProjectElement *project,
                                                                    const QString &configuration)
{
    QList<ProjectElement *> result;
    QList<ProjectElement *> projects = dependencyClosure(project, configuration);
    if (project && !projects.contains(project))
        projects.append(project);
    PropertyClass *excluded = cls("build_exclude_from_build");
    PropertyClass *inhibit = cls("project_inhibit_indexing");
    std::function<void(ProjectElement *)> walk = [&](ProjectElement *node) {
        for (ProjectElement *child = node->firstChildElement(); child; child = child->nextElement()) {
            if (child->isKind(ProjectElement::File)) {
                const QString type = fileType(child, configuration);
                if (propertyValue(child, excluded, configuration) == QLatin1String("No")
                    && (type == QLatin1String("C") || type == QLatin1String("C++")))
                    result.append(child);
            } else if (child->isKind(ProjectElement::Folder)) {
                walk(child);
            }
        }
    };
    for (ProjectElement *candidate : std::as_const(projects)) {
        const QString type = projectType(candidate, configuration);
        if (type != QLatin1String("Executable") && type != QLatin1String("Library") && !isExternallyBuilt(type))
            continue;
        if (propertyValue(candidate, inhibit, commonConfigurationName()) == QLatin1String("Yes"))
            continue;
        walk(candidate);
    }
    return result;
}
