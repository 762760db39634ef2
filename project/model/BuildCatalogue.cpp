// The build property catalogue: every option of compiling, assembling, linking, user build
// steps, externally built projects, unity builds and debug sessions, tied to the build kinds
// whose outputs it affects.
#include "project/model/StandardProjectSystem.h"

#include "core/ProductIdentity.h"
#include "core/QXMLDocument.h"
#include "properties/MacroPropertyClass.h"
#include "properties/PropertyClass.h"

#include <initializer_list>

namespace {

using P = PropertyClass;

// The kind sets of a row, one bit per build kind.
enum Kind : unsigned {
    K2 = buildKindBit(BuildKind::CompileC),
    K3 = buildKindBit(BuildKind::CompileCpp),
    K4 = buildKindBit(BuildKind::Assemble),
    K7 = buildKindBit(BuildKind::Link),
    K8 = buildKindBit(BuildKind::Archive),
};

// Flags of a build row.
enum BuildRowFlag { NotIndexed = 1, XmlFiles = 2, IntegerFormats = 4 };

struct BuildRow {
    const char *key;
    int type;
    const char *page;
    const char *group;
    const char *shortText;
    const char *longText;
    const char *defaultText;
    int order;
    unsigned kinds;
    int flags;
};

const char *const macroExpansion = " This property will have macro expansion applied to it.";

// The commands of an externally built project describe the macros the build sets for them.
QString externalCommandText(const char *sentence, std::initializer_list<const char *> macros)
{
    static const QMap<QString, QString> meaning{
        {QStringLiteral("TargetPath"), QStringLiteral("the full path of the output file")},
        {QStringLiteral("RelTargetPath"), QStringLiteral("the project directory relative path of the output file")},
        {QStringLiteral("COptions"), QStringLiteral("the value of the additional C/C++ compiler options, space separated")},
        {QStringLiteral("COnlyOptions"), QStringLiteral("the value of the additional C compiler only options, space separated")},
        {QStringLiteral("CppOnlyOptions"),
         QStringLiteral("the value of the additional C++ compiler only options, space separated")},
        {QStringLiteral("AsmOptions"), QStringLiteral("the value of the additional assembler options, space separated")},
        {QStringLiteral("LinkOptions"), QStringLiteral("the value of the additional linker options, space separated")},
        {QStringLiteral("DependencyPath"),
         QStringLiteral("the name of the dependency file the command writes so that dependencies can be tracked")},
        {QStringLiteral("Defines"), QStringLiteral("the preprocessor definitions, space separated")},
        {QStringLiteral("Includes"), QStringLiteral("the user include directories, space separated")},
        {QStringLiteral("Objects"), QStringLiteral("the files to link or archive, space separated")},
        {QStringLiteral("ObjectsFilePath"), QStringLiteral("the full path of the file that lists the files to link or archive")},
    };
    QString text = QString::fromUtf8(sentence)
                   + QStringLiteral(" This property will have macro expansion applied to it with the following "
                                    "additional macros:<ul>");
    for (const char *macro : macros) {
        const QString name = QString::fromUtf8(macro);
        text += QStringLiteral("<li><b>$(") + name + QStringLiteral(")</b> ") + meaning.value(name)
                + QStringLiteral("</li>");
    }
    return text + QStringLiteral("</ul>");
}

// The build-step macros: described for the user, set by the build engine while it runs a step.
const char *const stepMacros[][2] = {
    {"CombiningOutputFilePath", "The full path of the output file of the combining command."},
    {"CombiningRelInputPaths", "The relative inputs to the combining command."},
    {"StageOutputFilePath", "The full path of the output file of the stage command."},
    {"TargetPath", "The full path of the output file of the link or compile command."},
    {"RelTargetPath", "The project directory relative path of the output file of the link or compile command."},
    {"PostLinkOutputFilePath", "The full path of the output file of the post link command."},
    {"MapPath", "The full path of the map file of the external link command."},
    {"DependencyPath", "The path of the dependency file for the external compile command."},
    {"Defines", "The preprocessor defines property value for the external compile command."},
    {"Includes", "The user includes property value for the external compile command."},
    {"Objects", "A space seperated list of files for the external archive or link command."},
    {"ObjectsFilePath", "The filename containing the files for the external archive or link command."},
    {"LinkerScriptPath", "The full path of the linker script file for the link command."},
    {"AsmOptions", "A space seperated list of assembler options for the external assemble command."},
    {"COptions", "A space seperated list of compiler options for the external c and c++ compile commands."},
    {"COnlyOptions", "A space seperated list of compiler options for the external c compile command."},
    {"CppOnlyOptions", "A space seperated list of compiler options for the external c++ compile command."},
    {"LinkOptions", "A space seperated list of compiler options for the external link command."},
};

}  // namespace

void StandardProjectSystem::defineBuildCatalogue(const QStringList &loadFileTypes, const QString &extraPropertiesPath)
{
    // Common classes whose change makes steps of these kinds out of date.
    for (const char *key : {"build_toolchain_directory", "build_quietly", "build_debug_information",
                            "build_treat_warnings_as_errors", "build_suppress_warnings"})
        for (BuildKind kind : {BuildKind::CompileC, BuildKind::CompileCpp, BuildKind::Assemble, BuildKind::Link})
            addBuildKindProperty(cls(key), kind);
    for (const char *key : {"stage_output_filepath", "stage_command", "stage_command_wd", "stage_set_readonly",
                            "stage_post_build_command", "stage_post_build_command_wd"})
        addBuildKindProperty(cls(key), BuildKind::Stage);
    for (const char *key : {"combine_output_filepath", "combine_command", "combine_command_wd", "combine_set_readonly"})
        addBuildKindProperty(cls(key), BuildKind::Combine);

    const bool cpp = cplusplusEnabled();
    const QString c = cpp ? QStringLiteral("C/C++") : QStringLiteral("C");
    const QByteArray additionalShort = (QStringLiteral("Additional ") + c + QStringLiteral(" Compiler Options")).toUtf8();
    const QByteArray additionalLong = (QStringLiteral("Enables additional options to be supplied to the ") + c
                                       + QStringLiteral(" compiler.") + QString::fromUtf8(macroExpansion))
                                          .toUtf8();
    const QByteArray fromFileShort =
        (QStringLiteral("Additional ") + c + QStringLiteral(" Compiler Options From File")).toUtf8();
    const QByteArray fromFileLong = (QStringLiteral("Enables additional options to be supplied to the ") + c
                                     + QStringLiteral(" compiler from a file.") + QString::fromUtf8(macroExpansion))
                                        .toUtf8();
    const QByteArray externalC =
        externalCommandText("The command line to compile a C source file.",
                            {"TargetPath", "RelTargetPath", "COptions", "COnlyOptions", "DependencyPath", "Defines",
                             "Includes"})
            .toUtf8();
    const QByteArray externalCpp =
        externalCommandText("The command line to compile a C++ source file.",
                            {"TargetPath", "RelTargetPath", "COptions", "CppOnlyOptions", "DependencyPath", "Defines",
                             "Includes"})
            .toUtf8();
    const QByteArray externalAsm =
        externalCommandText("The command line to assemble an assembly source file.",
                            {"TargetPath", "RelTargetPath", "AsmOptions", "DependencyPath", "Defines", "Includes"})
            .toUtf8();
    const QByteArray externalLink =
        externalCommandText("The command line to link an executable.",
                            {"TargetPath", "RelTargetPath", "LinkOptions", "Objects", "ObjectsFilePath"})
            .toUtf8();
    const QByteArray externalArchive =
        externalCommandText("The command line to archive object files.",
                            {"TargetPath", "RelTargetPath", "Objects", "ObjectsFilePath"})
            .toUtf8();
    const unsigned K234 = K2 | K3 | K4;

    const BuildRow rows[] = {
        // "C/C++" page.
        {"c_enforce_ansi_checking", P::Boolean, "C/C++", "Compiler Options", "Enforce ANSI Checking",
         "Perform additional checks for ensure strict conformance to the selected ISO (ANSI) C or C++ standard.", "No",
         0, K2 | K3, 0},
        {"c_additional_options", P::StringList, "C/C++", "Compiler Options", additionalShort.constData(),
         additionalLong.constData(), "", 0, K2 | K3, 0},
        {"c_additional_options_from_file", P::ProjFileName, "C/C++", "Compiler Options", fromFileShort.constData(),
         fromFileLong.constData(), "", 0, K2 | K3, 0},
        {"c_only_additional_options", P::StringList, "C/C++", "Compiler Options", "Additional C Compiler Only Options",
         "Enables additional options to be supplied to the C compiler only. This property will have macro expansion "
         "applied to it.",
         "", 0, K2, 0},
        {"c_only_additional_options_from_file", P::ProjFileName, "C/C++", "Compiler Options",
         "Additional C Compiler Only Options From File",
         "Enables additional options to be supplied to the C compiler only from a file. This property will have macro "
         "expansion applied to it.",
         "", 0, K2, 0},
        {"cpp_only_additional_options", P::StringList, "C/C++", "Compiler Options",
         "Additional C++ Compiler Only Options",
         "Enables additional options to be supplied to the C++ compiler only. This property will have macro expansion "
         "applied to it.",
         "", 0, K3, 0},
        {"cpp_only_additional_options_from_file", P::ProjFileName, "C/C++", "Compiler Options",
         "Additional C++ Compiler Only Options From File",
         "Enables additional options to be supplied to the C++ compiler only from a file. This property will have "
         "macro expansion applied to it.",
         "", 0, K3, 0},
        {"c_undefine_all_preprocessor_definitions", P::Boolean, "C/C++", "Preprocessor Options",
         "Undefine All Preprocessor Definitions", "Does not define any standard preprocessor definitions.", "No", 0,
         K234, 0},
        {"c_preprocessor_definitions", P::StringList, "C/C++", "Preprocessor Options", "Preprocessor Definitions",
         "Specifies one or more preprocessor definitions. This property will have macro expansion applied to it.", "",
         0, K234, 0},
        {"c_preprocessor_undefinitions", P::StringList, "C/C++", "Preprocessor Options", "Preprocessor Undefinitions",
         "Specifies one or more preprocessor undefinitions. This property will have macro expansion applied to it.", "",
         0, K234, 0},
        {"c_ignore_includes", P::Boolean, "C/C++", "Preprocessor Options", "Ignore Includes",
         "Ignore the include directories properties.", "No", 0, K234, 0},
        {"c_system_include_directories", P::StringList, "C/C++", "Preprocessor Options", "System Include Directories",
         "Specifies the system include path. This property will have macro expansion applied to it.",
         "$(KestDir)/include;$(PackagesDir)/include", 0, K234, 0},
        {"c_user_include_directories", P::StringList, "C/C++", "Preprocessor Options", "User Include Directories",
         "Specifies the user include path. This property will have macro expansion applied to it.", ".", 0, K234, 0},
        {"cpp_enable_exceptions", P::Boolean, "C/C++", "Code Generation Options", "Enable Exception Support",
         "Specifies whether exception support is enabled for C++ programs.", "No", 0, K3, 0},
        {"cpp_enable_rtti", P::Boolean, "C/C++", "Code Generation Options", "Enable RTTI Support",
         "Specifies whether RTTI support is enabled for C++ programs.", "No", 0, K3, 0},
        {"double_is_float", P::Boolean, "C/C++", "Code Generation Options", "Treat 'double' as 'float'",
         "Forces the compiler to make 'double' equivalent to 'float'.", "Yes", 0, K2 | K3, 0},
        {"asm_additional_options", P::StringList, "C/C++", "Assembler Options", "Additional Assembler Options",
         "Enables additional options to be supplied to the assembler. This property will have macro expansion applied "
         "to it.",
         "", 0, K4, 0},
        {"asm_additional_options_from_file", P::ProjFileName, "C/C++", "Assembler Options",
         "Additional Assembler Options From File",
         "Enables additional options to be supplied to the assembler from a file. This property will have macro "
         "expansion applied to it.",
         "", 0, K4, 0},
        {"default_code_section", P::String, "C/C++", "Section Options", "Code Section Name",
         "Specifies the default name to use for the program code section.", defaultCodeSectionName(), 0, K234, 0},
        {"default_data_section", P::String, "C/C++", "Section Options", "Data Section Name",
         "Specifies the default name to use for the initialized, writable data section.", defaultIdataSectionName(), 0,
         K234, 0},
        {"default_zeroed_section", P::String, "C/C++", "Section Options", "Zeroed Section Name",
         "Specifies the default name to use for the zero-initialized, writable data section.",
         defaultUdataSectionName(), 0, K234, 0},
        {"default_const_section", P::String, "C/C++", "Section Options", "Constant Section Name",
         "Specifies the default name to use for the read-only constant section.", defaultConstSectionName(), 0, K234,
         0},
        {"default_vector_section", P::String, "C/C++", "Section Options", "Vector Section Name",
         "Specifies the default name to use for the interrupt vector section.", defaultVectorSectionName(), 0, K234, 0},
        {"default_isr_section", P::String, "C/C++", "Section Options", "ISR Section Name",
         "Specifies the default name to use for the ISR code.", defaultIsrSectionName(), 0, K234, 0},
        {"compile_pre_build_command", P::Commands, "C/C++", "User Build Step Options", "Pre-Compile Command",
         "A command to run before the compile command. This property will have macro expansion applied to it.", "", 0,
         K234, 0},
        {"compile_pre_build_command_output_file_name", P::String, "C/C++", "User Build Step Options",
         "Pre-Compile Command Output File Path",
         "The pre-compile generated file name. This property will have macro expansion applied to it.", "", 0, K234, 0},
        {"compile_pre_build_command_wd", P::DirPath, "C/C++", "User Build Step Options", "Pre-Compile Working Directory",
         "The working directory where the pre-compile command is run. This property will have macro expansion applied "
         "to it.",
         "$(ProjectDir)", 0, K234, 0},
        {"compile_post_build_command", P::Commands, "C/C++", "User Build Step Options", "Post-Compile Command",
         "A command to run after the compile command has completed. This property will have macro expansion applied "
         "to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of the compiler command.",
         "", 0, K234, 0},
        {"compile_post_build_command_wd", P::DirPath, "C/C++", "User Build Step Options",
         "Post-Compile Working Directory",
         "The working directory where the post-compile command is run. This property will have macro expansion "
         "applied to it.",
         "$(ProjectDir)", 0, K234, 0},

        // "Linker" page: every row affects the link step only.
        {"link_include_standard_libraries", P::Boolean, "Linker", "Library Options", "Include Standard Libraries",
         "Specifies whether the standard libraries should be linked into your application.", "Yes", 0, K7, 0},
        {"link_standard_libraries_directory", P::String, "Linker", "Library Options", "Standard Libraries Directory",
         "Specifies where to find the standard libraries", "$(KestDir)/lib", 0, K7, 0},
        {"link_use_multi_threaded_libraries", P::Boolean, "Linker", "Library Options",
         "Exclude Default Library Helper Functions", "Specifies whether to exclude default library helper functions.",
         "No", 0, K7, 0},
        {"link_symbol_definitions", P::StringList, "Linker", "Linker Options", "Linker Symbol Definitions",
         "Specifies one or more linker symbol definitions.", "", -170, K7, 0},
        {"linker_keep_symbols", P::StringList, "Linker", "Linker Options", "Keep Symbols",
         "Specifies the symbols that should be kept by the linker even if they are not reachable.", "", -160, K7, 0},
        {"linker_additional_files", P::StringList, "Linker", "Linker Options", "Additional Input Files",
         "Enables additional object and library files to be supplied to the linker.", "", -290, K7, 0},
        {"linker_additional_options", P::StringList, "Linker", "Linker Options", "Additional Linker Options",
         "Enables additional options to be supplied to the linker.", "", -90, K7, 0},
        {"linker_additional_options_from_file", P::ProjFileName, "Linker", "Linker Options",
         "Additional Linker Options From File", "Enables additional options to be supplied to the linker from a file.",
         "", -80, K7, 0},
        {"linker_section_placement_file", P::ProjFileName, "Linker", "Linker Options", "Section Placement File",
         "The name of the file containing section placement description.", "$(KestDir)/targets/section_placement.xml",
         -250, K7, XmlFiles},
        {"linker_section_placement_macros", P::StringList, "Linker", "Linker Options", "Section Placement Macros",
         "Macro values to substitue in section placement nodes - MACRO1=value1;MACRO2=value2.", "", -240, K7, 0},
        {"linker_section_placements_segments", P::StringList, "Linker", "Linker Options", "Section Placement Segments",
         "The start and size of named segments in the section placement file, these are used when no memory map file "
         "is available.Each segment is specified by NAME RWX HEXSTART HEXSIZE for example FLASH RX 0x08000000 "
         "0x00010000",
         "", -230, K7, 0},
        {"linker_output_format", P::Enumeration, "Linker", "Linker Options", "Additional Output Format",
         "The format used when creating an additional linked output file.", "", -210, K7, 0},
        {"linker_map_file", P::Boolean, "Linker", "Linker Options", "Generate Map File",
         "Specifies whether to generate a linkage map file.", "Yes", -190, K7, 0},
        {"linker_printf_fmt_level", P::Enumeration, "Linker", "Printf/Scanf Options", "Printf Integer Support",
         "The largest integer type supported by the printf function group.", "long long", 0, K7, IntegerFormats},
        {"linker_printf_width_precision_supported", P::Boolean, "Linker", "Printf/Scanf Options",
         "Printf Width/Precision Supported",
         "Enables support for width and precision specification in the printf function group.", "Yes", 0, K7, 0},
        {"linker_printf_fp_enabled", P::Boolean, "Linker", "Printf/Scanf Options", "Printf Floating Point Supported",
         "Are floating point numbers supported by the printf function group.", "Yes", 0, K7, 0},
        {"linker_printf_wchar_enabled", P::Boolean, "Linker", "Printf/Scanf Options", "Wide Characters Supported",
         "Are wide characters supported by the printf function group.", "No", 0, K7, 0},
        {"linker_scanf_fmt_level", P::Enumeration, "Linker", "Printf/Scanf Options", "Scanf Integer Support",
         "The largest integer type supported by the scanf function group.", "long long", 0, K7, IntegerFormats},
        {"linker_scanf_fp_enabled", P::Boolean, "Linker", "Printf/Scanf Options", "Scanf Floating Point Supported",
         "Are floating point numbers supported by the scanf function group.", "Yes", 0, K7, 0},
        {"linker_scanf_character_group_matching_enabled", P::Boolean, "Linker", "Printf/Scanf Options",
         "Scanf Classes Supported",
         "Enables support for %[...] and %[^...] character class matching in the scanf functions.", "Yes", 0, K7, 0},
        {"linker_pre_build_command", P::Commands, "Linker", "User Build Step Options", "Pre-Link Command",
         "A command to run before the link command. This property will have macro expansion applied to it.", "", 0, K7,
         0},
        {"linker_pre_build_command_wd", P::DirPath, "Linker", "User Build Step Options", "Pre-Link Working Directory",
         "The working directory where the pre-link command is run. This property will have macro expansion applied to "
         "it.",
         "$(ProjectDir)", 0, K7, 0},
        {"linker_patch_build_command", P::Commands, "Linker", "User Build Step Options", "Link Patch Command",
         "A command to run after the link but prior to additional binary file generation. This property will have "
         "macro expansion applied to it with the additional <b>$(TargetPath)</b> macro set to the output filepath of "
         "the linker command.",
         "", 0, K7, 0},
        {"linker_patch_build_command_wd", P::DirPath, "Linker", "User Build Step Options",
         "Link Patch Working Directory",
         "The working directory where the link patch command is run. This property will have macro expansion applied "
         "to it.",
         "$(ProjectDir)", 0, K7, 0},
        {"linker_post_build_command", P::Commands, "Linker", "User Build Step Options", "Post-Link Command",
         "A command to run after the link command has completed.This property will have macro expansion applied to it "
         "with the additional <b>$(TargetPath)</b> macro set to the output filepath of the linker command and "
         "<b>$(PostLinkOutputFilePath)</b> set to the value of the output filepath of the post link command.",
         "", 0, K7, 0},
        {"linker_post_build_command_wd", P::DirPath, "Linker", "User Build Step Options", "Post-Link Working Directory",
         "The working directory where the post-link command is run. This property will have macro expansion applied to "
         "it.",
         "$(ProjectDir)", 0, K7, 0},
        {"linker_post_build_command_output_file", P::String, "Linker", "User Build Step Options",
         "Post-Link Output File",
         "The name of the file created by the post-link command. This property will have macro expansion applied to "
         "it.",
         "", 0, K7, 0},

        // "General" page.
        {"linker_memory_map_file", P::ProjFileName, "General", "Build Options", "Memory Map File",
         "The name of the file containing the memory map description.", "", 0, K7, XmlFiles},
        {"linker_memory_map_macros", P::StringList, "General", "Build Options", "Memory Map Macros",
         "Macro values to substitue in memory map nodes. Each macro is defined as <b>name=value</b> and are seperated "
         "by <b>;</b>.",
         "", 0, K7, 0},
        {"build_remove_unused_symbols", P::Boolean, "General", "Build Options", "Enable Unused Symbol Removal",
         "Enable the removal of unused symbols from the executable.", "Yes", 0, K2 | K3 | K7, 0},
        {"external_build_command", P::Commands, "General", "External Build Options", "Build Command",
         "The command line to build the executable e.g. make. This property will have macro expansion applied to it.",
         "", 0, 0, 0},
        {"external_clean_command", P::Commands, "General", "External Build Options", "Clean Command",
         "The command line to clean the executable e.g. make clean. This property will have macro expansion applied "
         "to it.",
         "", 0, 0, 0},
        {"external_c_compile_command", P::Commands, "General", "External Build Options", "C Compile Command",
         externalC.constData(), "", 0, K2, NotIndexed},
        {"external_cpp_compile_command", P::Commands, "General", "External Build Options", "C++ Compile Command",
         externalCpp.constData(), "", 0, K3, NotIndexed},
        {"external_assemble_command", P::Commands, "General", "External Build Options", "Assemble Command",
         externalAsm.constData(), "", 0, K4, NotIndexed},
        {"external_link_command", P::Commands, "General", "External Build Options", "Link Command",
         externalLink.constData(), "", 0, K7, NotIndexed},
        {"external_archive_command", P::Commands, "General", "External Build Options", "Archive Command",
         externalArchive.constData(), "", 0, K8, NotIndexed},
        {"external_objects_file_name", P::Commands, "General", "External Build Options", "Objects File",
         "The name of the file containing the list of files to archive or link, generated from the source files of "
         "the project.This property will have macro expansion applied to it. The macro $(ObjectsFilePath) is set to "
         "this value.",
         "", 0, K7 | K8, NotIndexed},
        {"unity_build_file_name", P::FileName, "General", "Folder Options", "Unity Build File Name",
         "The file name created that #includes all files in the folder for the unity build.", "", 0, K2 | K3, 0},
        {"unity_build_exclude_filter", P::String, "General", "Folder Options", "Unity Build Exclude Filter",
         "The filter specification to exclude from the unity build - ; seperated wildcards.", "", 0, K2 | K3, 0},

        // "Debugging" page: no row is in a kind set.
        {"debug_register_definition_file", P::ProjFileName, "Debugging", "Debugger Options", "Register Definition File",
         "The name of the file containing register definitions.", "", -50, 0, XmlFiles},
        {"external_start_address", P::String, "Debugging", "Debugger Options", "Start Address",
         "The address to start the externally built executable running from.", "", 0, 0, 0},
        {"external_debug_symbols_file_name", P::ProjFileName, "Debugging", "Debugger Options", "Debug Symbols File",
         "The name of the debug symbols file. This property will have macro expansion applied to it. If it is not "
         "defined then the main load file is used.",
         "", 0, 0, 0},
        {"external_debug_symbols_load_address", P::String, "Debugging", "Debugger Options",
         "Debug Symbols Load Address", "The (code) address to be added to the debug symbol (code) addresses.", "", 0, 0,
         0},
        {"debug_working_directory", P::DirPath, "Debugging", "Debugger Options", "Working Directory",
         "The working directory for a debug session. This property will have macro expansion applied to it.",
         "$(ProjectDir)", -20, 0, 0},
        {"debug_command_arguments", P::String, "Debugging", "Debugger Options", "Command Arguments",
         "The command arguments passed to the executable. This property will have macro expansion applied to it.",
         "$(ProjectName)$(EXE)", -10, 0, 0},
        {"debug_start_from_entry_point_symbol", P::Boolean, "Debugging", "Debugger Options",
         "Start From Entry Point Symbol",
         "If yes the debugger will start execution from the entry point symbol.If no the debugger will start "
         "execution from the core specific location.",
         "Yes", -70, 0, 0},
        {"debug_entry_point_symbol", P::String, "Debugging", "Debugger Options", "Entry Point Symbol",
         "Debugger will start execution at symbol if defined.", "", 0, 0, 0},
        {"debug_startup_completion_point", P::String, "Debugging", "Debugger Options", "Startup Completion Point",
         "Specifies the point in the program where startup is complete. Software breakpoints and debugIO will be "
         "enabled after this point has been reached.",
         "", -80, 0, 0},
        {"debug_dependent_projects", P::Boolean, "Debugging", "Debugger Options", "Debug Dependent Projects",
         "Debugger will debug dependent projects.", "No", 0, 0, 0},
        {"debug_initial_breakpoint", P::String, "Debugging", "Debugger Options", "Set Initial Breakpoint At",
         "An initial breakpoint to set if no other breakpoints exist", "main", -90, 0, 0},
        {"debug_initial_breakpoint_set_option", P::Enumeration, "Debugging", "Debugger Options",
         "Initial Breakpoint Is Set", "Specify when the initial breakpoint should be set", "Always", 0, 0, 0},
        {"debug_leave_target_running", P::Boolean, "Debugging", "Debugger Options", "Leave Target Running",
         "Debugger will leave the target running on debug stop.", "Yes", -60, 0, 0},
        {"debug_threads_script", P::ProjFileName, "Debugging", "Debugger Options", "Threads Script File",
         "The threads script used by the debugger.", "", -40, 0, 0},
        {"external_build_file_name", P::ProjFileName, "Debugging", "Loader Options", "Load File",
         "The name of the main load file. This property will have macro expansion applied to it. If it is not defined "
         "then the output filepath of the linker command is used.",
         "", -100, 0, 0},
        {"external_load_address", P::String, "Debugging", "Loader Options", "Load File Address",
         "The address to download the main load file to.", "", -90, 0, 0},
    };

    const QStringList loadTypes = QStringList{QStringLiteral("Detect")} + loadFileTypes;
    auto loadTypeText = [&](const char *what) {
        return QStringLiteral("The file type of the ") + QString::fromUtf8(what)
               + QStringLiteral(" load file. The options are <b>") + loadTypes.join(QStringLiteral(", "))
               + QStringLiteral("</b>.");
    };
    auto define = [&](std::unique_ptr<PropertyClass> owned, bool indexed, unsigned kinds) {
        PropertyClass *propertyClass = adoptCatalogueClass(std::move(owned), indexed);
        for (int kind = 0; kind < buildKindCount; ++kind)
            if (kinds & (1u << kind))
                addBuildKindProperty(propertyClass, kind);
        return propertyClass;
    };

    for (const BuildRow &row : rows) {
        const QString key = QString::fromUtf8(row.key);
        const QString page = QString::fromUtf8(row.page);
        const QString group = QString::fromUtf8(row.group);
        const QString shortText = QString::fromUtf8(row.shortText);
        const QString longText = QString::fromUtf8(row.longText);
        const QString defaultText = QString::fromUtf8(row.defaultText);
        std::unique_ptr<PropertyClass> owned;
        if (row.type == P::Enumeration) {
            QStringList enumerates;
            if (row.flags & IntegerFormats)
                enumerates = {QStringLiteral("int"), QStringLiteral("long"), QStringLiteral("long long")};
            else if (key == QLatin1String("debug_initial_breakpoint_set_option"))
                enumerates = {QStringLiteral("Always"), QStringLiteral("Only With No Breakpoints Set"),
                              QStringLiteral("Never")};
            owned = std::make_unique<PropertyClass>(key, row.type, enumerates, page, group, shortText, longText,
                                                    defaultText, row.order);
        } else {
            owned = std::make_unique<PropertyClass>(key, row.type, page, group, shortText, longText, defaultText,
                                                    row.order);
        }
        if (row.flags & XmlFiles)
            owned->setSpecialValue(QStringLiteral("XML (*.xml)"));
        define(std::move(owned), !(row.flags & NotIndexed), row.kinds);
        if (key == QLatin1String("debug_threads_script"))
            define(std::make_unique<PropertyClass>(QStringLiteral("debug_threads_max"), P::IntegerRange, 1, 1000,
                                                   page, group, QStringLiteral("Thread Maximum"),
                                                   QStringLiteral("The maximum number of threads to display."), 25,
                                                   -30),
                   true, 0);
        if (key == QLatin1String("external_build_file_name"))
            define(std::make_unique<PropertyClass>(QStringLiteral("external_load_file_type"), P::Enumeration,
                                                   loadTypes, page, group, QStringLiteral("Load File Type"),
                                                   loadTypeText("main"), QStringLiteral("Detect"), -95),
                   true, 0);
    }

    const QString loaderPage = QStringLiteral("Debugging");
    const QString loaderGroup = QStringLiteral("Loader Options");
    for (int n = 0; n < additionalLoadFileCount; ++n) {
        const QString suffix = n == 0 ? QString() : QString::number(n);
        const QString index = QLatin1Char('[') + QString::number(n) + QLatin1Char(']');
        m_loadFile[n] = define(
            std::make_unique<PropertyClass>(
                QStringLiteral("debug_additional_load_file") + suffix, P::ProjFileName, loaderPage, loaderGroup,
                QStringLiteral("Additional Load File") + index,
                QStringLiteral("Additional file to load on debug load. This property will have macro expansion "
                               "applied to it."),
                QStringLiteral(""), 4 * n - 80),
            true, 0);
        m_loadFileAddress[n] =
            define(std::make_unique<PropertyClass>(QStringLiteral("debug_additional_load_file_address") + suffix,
                                                   P::String, loaderPage, loaderGroup,
                                                   QStringLiteral("Additional Load File Address") + index,
                                                   QStringLiteral("The address to load the additional load file."),
                                                   QStringLiteral(""), 4 * n - 78),
                   true, 0);
        m_loadFileType[n] = define(
            std::make_unique<PropertyClass>(QStringLiteral("debug_additional_load_file_type") + suffix,
                                            P::Enumeration, loadTypes, loaderPage, loaderGroup,
                                            QStringLiteral("Additional Load File Type") + index,
                                            loadTypeText("additional"), QStringLiteral("Detect"), 4 * n - 79),
            true, 0);
    }

    // After every built-in class: an extra class may take a built-in key over in the index.
    if (!extraPropertiesPath.isEmpty())
        readExtraProperties(extraPropertiesPath);

    for (const auto &macro : stepMacros)
        defineBuildMacro(QString::fromUtf8(macro[0]), QString::fromUtf8(macro[1]));
}

void StandardProjectSystem::readExtraProperties(const QString &path)
{
    QXMLDocument document;
    if (!document.read(path) || !document.rootElement())
        return;
    // Anything but an element (a CDATA section) is passed over rather than ending the walk,
    // so no definition after it is silently lost.
    for (XMLNode *node = document.rootElement()->firstChild(); node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        const auto *element = static_cast<const XMLElement *>(node);
        const char *tool = element->attribute("tool");
        if (!tool)
            continue;
        auto owned = std::make_unique<PropertyClass>(element);
        PropertyClass *propertyClass = adoptCatalogueClass(std::move(owned), true);
        if (qstrcmp(tool, "compiler") == 0) {
            m_extraCompilerProperties.append(propertyClass);
            addBuildKindProperty(propertyClass, BuildKind::CompileC);
            addBuildKindProperty(propertyClass, BuildKind::CompileCpp);
        } else if (qstrcmp(tool, "linker") == 0) {
            m_extraLinkerProperties.append(propertyClass);
            addBuildKindProperty(propertyClass, BuildKind::Link);
        }
    }
}

QString StandardProjectSystem::catalogueTable() const
{
    static const char *const typeNames[] = {"Boolean",  "Integer",     "IntegerHex", "IntegerRange", "String",
                                            "FileName", "ProjFileName", "StringList", "DirPath",      "DirPathList",
                                            "Enumeration", "Color",      "Font",       "FixedPitchFont", "Custom",
                                            "JavaScript", "Commands",   "COMPort"};
    QString table = QStringLiteral("key\ttype\tdefault\tpage\tgroup\torder\tflags\tkinds\n");
    for (const PropertyClass *propertyClass : catalogue()) {
        QString flags;
        if (propertyClass->readOnly())
            flags += QLatin1Char('R');
        if (!propertyClass->isPerConfiguration())
            flags += QLatin1Char('C');
        if (findPropertyClass(propertyClass->name()) != propertyClass)
            flags += QLatin1Char('N');
        QStringList kinds;
        for (int kind = 0; kind < buildKindCount; ++kind)
            if (isKindProperty(propertyClass, kind))
                kinds.append(QString::number(kind));
        const int type = propertyClass->type();
        table += propertyClass->name() + QLatin1Char('\t')
                 + QString::fromUtf8(type >= 0 && type <= P::COMPort ? typeNames[type] : "?") + QLatin1Char('\t')
                 + propertyClass->defaultText() + QLatin1Char('\t') + propertyClass->page() + QLatin1Char('\t')
                 + propertyClass->group() + QLatin1Char('\t') + QString::number(propertyClass->order())
                 + QLatin1Char('\t') + flags + QLatin1Char('\t') + kinds.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return table;
}
