// The compiler-style command line of compdrv: every option becomes a property of the one
// in-memory project, and every file word a file element of it, in command-line order.
#pragma once

#include "core/ArgParse.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ProjectElement;
class ProjectSystem;
class ProjectTemplates;
class PropertyClass;
class XMLElement;

class CompdrvArgParse : public ArgParse {
public:
    // Options act on `project` of `system` in "Common"; `solution` receives templates.
    CompdrvArgParse(ProjectSystem *system, ProjectElement *solution, ProjectElement *project,
                    ToolDiagnostics *diagnostics = nullptr);
    ~CompdrvArgParse() override;

    // Parses and checks; returns only when the run can go on, otherwise ends the program by
    // throwing ProgramExit with its status.
    void parseCommandLine(int argc, const char *const *argv);
    // The same without ending the program: the exit status when the run must end, after the
    // usage or the errors have been written.
    std::optional<int> parseArguments(int argc, const char *const *argv);
    // Writes the usage and ends the program with status 0 (ProgramExit).
    [[noreturn]] void showUsage();
    static void writeUsage(std::FILE *file);

    void plainArgument(const char *word) override { addInputFile(word); }
    void addInputFile(const char *word);
    // Another file element of the project naming the same file as `node`, or null.
    ProjectElement *sameFile(ProjectElement *node);

    void setTextProperty(const char *property, const QString &text);
    void setBooleanProperty(const char *property, bool flag);
    // Stores the node's own "Common" text, ";" and the new item, so items read ";A;B".
    void appendListProperty(const char *property, const QString &text);
    // Stores the first enumerate equal to the text without regard to case; reports the
    // choices when none is.
    void setEnumerationProperty(const char *property, const QString &text);

    std::string outputFile;
    QString fileType;
    bool ansi = false, compileOnly = false, debug = false, makeDependencies = false, verbose = false;
    bool showOnly = false, noStderr = false, archive = false, make = false, preprocess = false;
    bool noStartup = false;  // -s-: the program brings its own start and reset vector
    ProjectElement *lastInputFile = nullptr;
    // The files the template of -y writes from its own text, by absolute path, for the main flow
    // to put in place where none exists yet.
    struct TemplateText {
        QString path;
        QByteArray text;
    };
    std::vector<TemplateText> templateTexts;
    QString templateName;
    QString device;  // from -mmcu=, empty for the default device or a map of -mmap=

private:
    void setClassValue(const PropertyClass *propertyClass, const QString &text);
    void setEnumerationValue(const PropertyClass *propertyClass, const QString &text);
    const PropertyClass *propertyClass(const char *name);
    void applyTemplate(const char *name);
    void collectTemplateTexts(const XMLElement *element);
    void setNamedProperty(const char *assignment);
    void printfOption(const char *value);
    void scanfOption(const char *value);

    ProjectSystem *m_system;
    ProjectElement *m_solution;
    ProjectElement *m_project;
    std::unique_ptr<ProjectTemplates> m_templates;
    bool m_help = false;
};
