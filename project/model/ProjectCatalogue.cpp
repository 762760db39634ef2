// The part of the project property catalogue every toolchain flavour shares: node identity,
// folders, project structure, common build settings and the build-macro descriptions.
#include "project/model/ProjectModel.h"

#include "project/model/ProjectSystem.h"

#include "core/ProductIdentity.h"
#include "properties/EditorSettingChoices.h"
#include "properties/FlagColors.h"
#include "properties/MacroPropertyClass.h"
#include "properties/PropertyClass.h"

QStringList standardFileTypes()
{
    return {QStringLiteral("C"),
            QStringLiteral("C++"),
            QStringLiteral("Assembly"),
            QStringLiteral("Section Placement"),
            QStringLiteral("Memory Map"),
            QStringLiteral("Register Definitions"),
            QStringLiteral("Threads Script"),
            QStringLiteral("Target Script"),
            QStringLiteral("Reset Script"),
            QStringLiteral("Linker Script"),
            QStringLiteral("Executable"),
            QStringLiteral("Library"),
            QStringLiteral("Object file")};
}

QStringList standardProjectTypes()
{
    return {QStringLiteral("Executable"), QStringLiteral("Library"),
            QStringLiteral("Object file"), QStringLiteral("Staging"),
            QStringLiteral("Combining"),  QStringLiteral("Externally Built Executable")};
}

namespace {

enum RowFlag { R = 1, C = 2, N = 4 };

// Which computed list a row's enumerates come from.
enum class Choices { None, OpenWith, FileTypes, Flags, Codecs, ProjectTypes, Parallel, ReadOnly };

struct CommonRow {
    const char *key;
    int type;
    const char *page;  // null: "General"
    const char *group;
    const char *shortText;
    const char *longText;  // null: computed
    const char *defaultText;
    int flags;
    Choices choices;
};

using P = PropertyClass;

// Rows 1 to 31: created before the build-macro descriptions.
const CommonRow firstRows[] = {
    {"date_created", P::String, nullptr, "File Options", "Date Created", "The date/time the file was created.", "",
     R | N, Choices::None},
    {"date_modified", P::String, nullptr, "File Options", "Date Modified",
     "The date/time the file was last modified.", "", R | N, Choices::None},
    {"Platform", P::String, "Properties", "(Information)", "Platform",
     "Specifies the platform for the project. The macro $(Platform) is set to this value.", nullptr, R,
     Choices::None},
    {"full_path", P::String, nullptr, "File Options", "Full Path", "Specifies a full path to the file.", "", R | N,
     Choices::None},
    {"relative_path", P::String, nullptr, "File Options", "Relative Path",
     "Path of the file relative to the project directory.", "", R | N, Choices::None},
    {"Name", P::String, "Properties", "(Information)", "Name",
     "Names the item. The macro $(ProjectNodeName) is set to this value.", "", R, Choices::None},
    {"file_name", P::String, nullptr, "File Options", "File Name",
     "The name of the file. This property will have global macro expansion applied to it. The following macros "
     "are set based on the value: $(InputDir) relative directory of file, $(InputName) file name without directory "
     "or extension, $(InputFileName) file name, $(InputExt) file name extension, $(InputPath) absolute path to the "
     "file name, $(RelInputPath) relative path from project directory to the file name.",
     "", R, Choices::None},
    {"file_codec", P::Enumeration, nullptr, "File Options", "File Encoding",
     "Specifies the encoding to use when reading and writing the file.", "Default", C, Choices::Codecs},
    {"file_open_with", P::Enumeration, nullptr, "File Options", "File Open Action",
     "Specifies how to open the file when it is double clicked.", "Default", C, Choices::OpenWith},
    {"file_type", P::Enumeration, nullptr, "File Options", "File Type",
     "The type of file. Default setting uses the file extension to determine file type.", "Default", C,
     Choices::FileTypes},
    {"file_flag", P::Enumeration, nullptr, "File Options", "Flag",
     "Flag which you can use to draw attention to important files in your project.", "None", C, Choices::Flags},
    {"project_flag", P::Enumeration, nullptr, "Project Options", "Flag",
     "Flag which you can use to draw attention to important projects in your solution.", "None", C,
     Choices::Flags},
    {"solution_flag", P::Enumeration, nullptr, "Solution Options", "Flag",
     "Flag which you can use to draw attention to important projects in your solution.", "None", C,
     Choices::Flags},
    {"filter", P::StringList, nullptr, "Folder Options", "Filter", "A filter used when adding new files to the project.",
     "", C, Choices::None},
    {"path", P::DirPath, nullptr, "Folder Options", "Dynamic Folder Directory",
     "Dynamic folder directory specification.", "", C, Choices::None},
    {"filter", P::String, nullptr, "Folder Options", "Dynamic Folder Filter",
     "Dynamic folder filter specification - ; seperated wildcards.", "", C, Choices::None},
    {"recurse", P::Boolean, nullptr, "Folder Options", "Dynamic Folder Recurse",
     "Dynamic folder recurse into subdirectories.", "No", C, Choices::None},
    {"exclude", P::StringList, nullptr, "Folder Options", "Dynamic Folder Exclude",
     "Dynamic folder exclude specification - ; seperated wildcards.", "", C, Choices::None},
    {"project_type", P::Enumeration, nullptr, "Build Options", "Project Type", nullptr, "Executable", 0,
     Choices::ProjectTypes},
    {"name", P::String, nullptr, "File Options", "Solution File Name", "The name of the solution file.", "", R | N,
     Choices::None},
    {"project_directory", P::String, nullptr, "Build Options", "Project Directory",
     "Path of the project directory relative to the directory containing the project file. The macro $(ProjectDir) "
     "is set to the absolute path of this property.",
     "", C, Choices::None},
    {"full_project_directory", P::String, nullptr, "File Options", "Full Project Directory",
     "Specifies a full path to the project directory.", "", R | N, Choices::None},
    {"project_dependencies", P::StringList, nullptr, "Build Options", "Project Dependencies",
     "Specifies the projects the current project depends upon.", "", 0, Choices::None},
    {"project_can_build_in_parallel", P::Enumeration, nullptr, "Build Options", "Project Can Build In Parallel",
     "Specifies that dependent projects can be built in parallel. Default is No for Staging and Combining project "
     "types, Yes for all other project types.",
     "Default", 0, Choices::Parallel},
    {"macros", P::StringList, nullptr, "Build Options", "Project Macros",
     "Specifies macro values which are expanded in project properties and for file names in Common configuration "
     "only. Each macro is defined as <b>name=value</b> and are seperated by <b>;</b>.",
     "", 0, Choices::None},
    {"package_dependencies", P::StringList, nullptr, "Package Options", "Package Dependencies",
     "Specifies the packages the current project depends upon.", "", C, Choices::None},
    {"batch_build_configurations", P::StringList, nullptr, "Build Options", "Batch Build Configurations",
     "The set of configurations to batch build.", "", 0, Choices::None},
    {"inherited_configurations", P::StringList, nullptr, "General Options", "Inherited Configurations",
     "The list of configurations that are inherited by this configuration.", "", 0, Choices::None},
    {"public_configurations", P::StringList, nullptr, "General Options", "Public Configurations",
     "The list of public configurations of the solution.", "", N, Choices::None},
    {"private_configurations", P::StringList, nullptr, "General Options", "Private Configurations",
     "The list of private configurations of the solution.", "", N, Choices::None},
    {"project_inhibit_indexing", P::Boolean, nullptr, "Source Code Options", "Inhibit Source Indexing",
     "Disable source indexing for projects that would normally be indexed (executable and library projects).",
     "No", C, Choices::None},
};

// Rows 32 to 55: created after the build-macro descriptions.
const CommonRow secondRows[] = {
    {"build_toolchain_directory", P::DirPath, nullptr, "Build Options", "Tool Chain Directory",
     "Specify the root of the toolchain directory. This property will have macro expansion applied to it. The "
     "macro $(ToolChainDir) is set to this value.",
     "", 0, Choices::None},
    {"build_treat_warnings_as_errors", P::Boolean, nullptr, "Build Options", "Treat Warnings as Errors",
     "Treat all warnings as errors.", "No", 0, Choices::None},
    {"build_suppress_warnings", P::Boolean, nullptr, "Build Options", "Suppress Warnings", "Don't report warnings.",
     "No", 0, Choices::None},
    {"build_intermediate_directory", P::DirPath, nullptr, "Build Options", "Intermediate Directory",
     "Specifies a relative path to the intermediate file directory. This property will have macro expansion "
     "applied to it. The macro $(IntDir) is set to this value.",
     "$(ProjectName) $(Configuration)", 0, Choices::None},
    {"build_output_directory", P::DirPath, nullptr, "Build Options", "Output Directory",
     "Specifies a relative path to the output file directory. This property will have macro expansion applied to "
     "it. The macro $(OutDir) is set to this value. The macro $(RootRelativeOutDir) is set relative to the "
     "<b>Root Output Directory</b> if specified.",
     "$(ProjectName) $(Configuration)", 0, Choices::None},
    {"build_root_output_directory", P::DirPath, nullptr, "Build Options", "Root Output Directory",
     "Allows a common root output directory to be specified that can be referenced using the $(RootOutDir) macro.",
     "", 0, Choices::None},
    {"build_object_file_name", P::FileName, "C/C++", "Compiler Options", "Object File Name",
     "Specifies a name to override the default object file name.", "$(IntDir)/$(InputName)$(OBJ)", 0,
     Choices::None},
    {"build_output_file_name", P::FileName, "Linker", "Linker Options", "Executable File Name",
     "Specifies a name to override the default executable file name.", "$(OutDir)/$(ProjectName)$(EXE)", 0,
     Choices::None},
    {"build_output_file_name", P::FileName, nullptr, "Library Options", "Library File Name",
     "Specifies a name to override the default library file name.", "$(OutDir)/$(ProjectName)$(LIB)", 0,
     Choices::None},
    {"build_quietly", P::Boolean, nullptr, "Build Options", "Build Quietly",
     "Suppress the display of startup banners and information messages.", "Yes", 0, Choices::None},
    {"build_debug_information", P::Boolean, nullptr, "Build Options", "Include Debug Information",
     "Specifies whether symbolic debug information is generated.", "Yes", 0, Choices::None},
    {"build_exclude_from_build", P::Boolean, nullptr, "Build Options", "Exclude From Build",
     "Specifies whether or not to exclude the project/folder/file from the build.", "No", 0, Choices::None},
    {"build_always_rebuild", P::Boolean, nullptr, "Build Options", "Always Rebuild",
     "Specifies whether or not to always rebuild the project/folder/file.", "No", 0, Choices::None},
    {"stage_output_filepath", P::String, nullptr, "Staging Options", "Output File Path",
     "The output file path the stage command will create. This property will have macro expansion applied to it.",
     "$(OutDir)/$(RelInputPath)", 0, Choices::None},
    {"stage_command", P::Commands, nullptr, "Staging Options", "Stage Command",
     "The command to execute. This property will have macro expansion applied to it with the additional "
     "<b>$(StageOutputFilePath)</b> macro set to the output filepath of the stage command.",
     "filecopy \"$(RelInputPath)\" \"$(StageOutputFilePath)\"", 0, Choices::None},
    {"stage_command_wd", P::String, nullptr, "Staging Options", "Stage Command Working Directory",
     "The working directory in which the stage command is run. This property will have macro expansion applied to "
     "it.",
     "$(ProjectDir)", 0, Choices::None},
    {"stage_set_readonly", P::Enumeration, nullptr, "Staging Options", "Set To Read-only",
     "Set the output file permissions to read only or read/write.", "No", 0, Choices::ReadOnly},
    {"stage_post_build_command", P::Commands, nullptr, "Staging Options", "Stage Post-Build Command",
     "The command to execute after staging commands have executed. This property will have macro expansion "
     "applied to it.",
     "", 0, Choices::None},
    {"stage_post_build_command_wd", P::String, nullptr, "Staging Options",
     "Stage Post-Build Command Working Directory",
     "The working directory where the post build command runs. This property will have macro expansion applied to "
     "it.",
     "$(ProjectDir)", 0, Choices::None},
    {"combine_output_filepath", P::String, nullptr, "Combining Options", "Output File Path",
     "The output file path the combine command will create. This property will have macro expansion applied to "
     "it.",
     "", 0, Choices::None},
    {"combine_command", P::Commands, nullptr, "Combining Options", "Combine Command",
     "The command to execute. This property will have macro expansion applied to it with the macro "
     "<b>$(CombiningOutputFilePath)</b> set to the output filepath of the combine command and the macro "
     "<b>$(CombiningRelInputPaths)</b> is set to the (project relative) names of all of the files in the project.",
     "", 0, Choices::None},
    {"combine_command_wd", P::String, nullptr, "Combining Options", "Combine Command Working Directory",
     "The working directory in which the combine command is run. This property will have macro expansion applied "
     "to it.",
     "$(ProjectDir)", 0, Choices::None},
    {"combine_set_readonly", P::Enumeration, nullptr, "Combining Options", "Set To Read-only",
     "Set the output file to read only or read/write.", "No", 0, Choices::ReadOnly},
    {"property_groups_file_path", P::ProjFileName, nullptr, "Build Options", "Property Groups File",
     "The file containing the property groups for this project. This is applicable to <b>Executable</b> and "
     "<b>Externally Built Executable</b> project types only.",
     "", 0, Choices::None},
};

// The macros every build step may use; the macro table of a node takes its names from here.
const char *const commonMacros[][2] = {
    {"Configuration", "The build configuration e.g. ARM Flash Debug."},
    {"EXE", "The default file extension for an executable file including the dot e.g. .elf."},
    {"FolderName", "The folder name of the containing folder."},
    {"InputDir", "The absolute directory of the input file."},
    {"InputExt", "The extension of an input file not including the dot e.g cpp."},
    {"InputFileName", "The name of an input file relative to the project directory."},
    {"InputName", "The name of an input file relative to the project directory without the extension."},
    {"InputPath", "The absolute name of an input file including the extension."},
    {"IntDir", "The macro-expanded value of the <b>Intermediate Directory</b> project property."},
    {"LIB", "The default file extension for a library file including the dot e.g. .lib."},
    {"OBJ", "The default file extension for an object file including the dot e.g. .o."},
    {"OutDir", "The macro-expanded value of the <b>Output Directory</b> project property."},
    {"PackageExt", "The file extension of a package file e.g. kxq."},
    {"ProjectDir", "The absolute value of the <b>Project Directory</b> project property of the current project. If "
                   "this isn't set then the directory containing the solution file."},
    {"ProjectName", "The project name of the current project."},
    {"ProjectNodeName", "The name of the selected project node."},
    {"RootOutDir", "The macro-expanded value of the <b>Root Output Directory</b> project property."},
    {"RootRelativeOutDir", "The relative path to get from the path specified by the <b>Output Directory</b> project "
                           "property to the path specified by the <b>Root Output Directory</b> project property."},
    {"RelInputPath", "The relative path of the input file to the project directory."},
    {"SolutionDir", "The absolute path of the directory containing the solution file."},
    {"SolutionExt", "The extension of the solution file without the dot."},
    {"SolutionFileName", "The filename of the solution file."},
    {"SolutionName", "The basename of the solution file."},
    {"SolutionPath", "The absolute path of the solution file."},
    {"ToolChainDir", "The macro-expanded value of the <b>Tool Chain Directory</b> project property."},
};

}  // namespace

PropertyClass *ProjectModel::adoptCatalogueClass(std::unique_ptr<PropertyClass> owned, bool indexed)
{
    PropertyClass *propertyClass = owned.get();
    m_catalogue.append(propertyClass);
    if (!m_firstByKey.contains(propertyClass->name()))
        m_firstByKey.insert(propertyClass->name(), propertyClass);
    if (indexed)
        registerPropertyClass(propertyClass);
    m_owned.push_back(std::move(owned));
    return propertyClass;
}

MacroPropertyClass *ProjectModel::defineBuildMacro(const QString &name, const QString &description)
{
    auto owned = std::make_unique<MacroPropertyClass>(name, false, description);
    MacroPropertyClass *macro = owned.get();
    adoptCatalogueClass(std::move(owned), false);
    m_macroClasses.append(macro);
    return macro;
}

void ProjectModel::defineCommonCatalogue(const QStringList &fileTypes, const QStringList &projectTypes)
{
    const QStringList flags = flagColorNames();
    auto choicesOf = [&](Choices choices) -> QStringList {
        switch (choices) {
        case Choices::OpenWith:
            return {QStringLiteral("Default"), QStringLiteral("Text Editor"), QStringLiteral("Binary Editor"),
                    QStringLiteral("Web Browser"), QStringLiteral("Run File")};
        case Choices::FileTypes:
            // Joined and split again at ':' so a name holding a colon falls into its pieces.
            return (QStringLiteral("Default:") + fileTypes.join(QLatin1Char(':')))
                .split(QLatin1Char(':'), Qt::SkipEmptyParts);
        case Choices::Flags: return flags;
        case Choices::Codecs: return textEncodingChoices(true, true);
        case Choices::ProjectTypes: return projectTypes;
        case Choices::Parallel: return {QStringLiteral("Default"), QStringLiteral("Yes"), QStringLiteral("No")};
        case Choices::ReadOnly: return {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Don't")};
        case Choices::None: break;
        }
        return {};
    };
    auto define = [&](const CommonRow &row) {
        const QString key = QString::fromUtf8(row.key);
        const QString page = row.page ? QString::fromUtf8(row.page) : QStringLiteral("General");
        const QString group = QString::fromUtf8(row.group);
        const QString shortText = QString::fromUtf8(row.shortText);
        QString longText = row.longText ? QString::fromUtf8(row.longText) : QString();
        QString defaultText = row.defaultText ? QString::fromUtf8(row.defaultText) : m_system.platformName();
        if (key == QLatin1String("project_type"))
            longText = QStringLiteral("Specifies the type of project to build. The options are <b>")
                       + projectTypes.join(QStringLiteral(", ")) + QStringLiteral("</b>.");
        const int order = key == QLatin1String("build_output_file_name") && page == QLatin1String("Linker") ? -300 : 0;
        std::unique_ptr<PropertyClass> owned;
        if (key == QLatin1String("recurse"))
            owned = std::make_unique<PropertyClass>(key, page, group, shortText, longText, false, order);
        else if (row.type == PropertyClass::Enumeration)
            owned = std::make_unique<PropertyClass>(key, row.type, choicesOf(row.choices), page, group, shortText,
                                                    longText, defaultText, order);
        else
            owned = std::make_unique<PropertyClass>(key, row.type, page, group, shortText, longText, defaultText,
                                                    order);
        owned->setReadOnly(row.flags & R);
        owned->setPerConfiguration(!(row.flags & C));
        if (key == QLatin1String("property_groups_file_path"))
            owned->setSpecialValue(QStringLiteral("XML (*.xml)"));
        return adoptCatalogueClass(std::move(owned), !(row.flags & N));
    };

    for (const CommonRow &row : firstRows)
        define(row);
    for (const auto &macro : commonMacros)
        defineBuildMacro(QString::fromUtf8(macro[0]), QString::fromUtf8(macro[1]));
    for (const CommonRow &row : secondRows)
        define(row);

    // Two keys are defined twice; the roles tell the members apart.
    const PropertyClassList &all = m_catalogue;
    auto nth = [&all](const char *key, int occurrence) -> PropertyClass * {
        for (PropertyClass *propertyClass : all)
            if (propertyClass->name() == QLatin1String(key) && occurrence-- == 0)
                return propertyClass;
        return nullptr;
    };
    m_folderFilter = nth("filter", 0);
    m_dynamicFilter = nth("filter", 1);
    m_executableFileName = nth("build_output_file_name", 0);
    m_libraryFileName = nth("build_output_file_name", 1);
    m_dynamicPath = catalogueClass(QStringLiteral("path"));
    m_dynamicRecurse = catalogueClass(QStringLiteral("recurse"));
    m_dynamicExclude = catalogueClass(QStringLiteral("exclude"));
    m_platform = catalogueClass(QStringLiteral("Platform"));
    m_projectDirectory = catalogueClass(QStringLiteral("project_directory"));
    m_fullProjectDirectory = catalogueClass(QStringLiteral("full_project_directory"));
    m_projectType = catalogueClass(QStringLiteral("project_type"));
    m_macros = catalogueClass(QStringLiteral("macros"));
    m_packageDependencies = catalogueClass(QStringLiteral("package_dependencies"));
    m_batchBuild = catalogueClass(QStringLiteral("batch_build_configurations"));
    m_propertyGroupsFile = catalogueClass(QStringLiteral("property_groups_file_path"));
    m_intermediateDirectory = catalogueClass(QStringLiteral("build_intermediate_directory"));
    m_outputDirectory = catalogueClass(QStringLiteral("build_output_directory"));
    m_rootOutputDirectory = catalogueClass(QStringLiteral("build_root_output_directory"));
    m_toolchainDirectory = catalogueClass(QStringLiteral("build_toolchain_directory"));
}

PropertyClass *ProjectModel::catalogueClass(const QString &name) const
{
    return m_firstByKey.value(name);
}
