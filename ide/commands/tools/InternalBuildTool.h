// The built-in tools that work through the source files under a node into an output log of
// their own: the code analyser, the syntax checker and the code formatter.
#pragma once

#include "project/tools/Tool.h"

#include <QIcon>

#include <memory>

class Builder;
class ProjectSystem;
class ToolAction;
class ToolKestBuilder;

class InternalBuildTool : public Tool {
    Q_OBJECT
public:
    // The log title names the tool's page of the output window; the verb heads its log groups.
    InternalBuildTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName,
                      const QString &logTitle, const QString &verb);
    ~InternalBuildTool() override;

    ToolAction *action() const { return m_action; }
    QString logTitle() const { return text(); }
    // Null until the first run.
    ToolKestBuilder *builder() const { return m_builder.get(); }

    // A node with at least one qualifying file under it.
    bool canExecute() const override;
    void openLocation() override {}
    // The log and builder are made on the first run; every run clears the log and shows it.
    void prepareOutput() override;

protected:
    // The project system's own check and step for a file (syntax check, analysis), in the tool's
    // configuration and into its log.
    using Query = bool (ProjectSystem::*)(ProjectElement *, const QString &);
    using Step = void (ProjectSystem::*)(ProjectElement *, const QString &, Builder *);
    bool projectSystemAccepts(ProjectElement *file, Query query);
    void runProjectSystemStep(ProjectElement *file, Step step);

private:
    ToolAction *m_action;
    std::unique_ptr<ToolKestBuilder> m_builder;
};

// The analysis and the syntax check are the project system's: the tools pick the files it can
// handle in the tool's configuration and let it write each file's step to the tool's log.
class CodeAnalyzerTool : public InternalBuildTool {
    Q_OBJECT
public:
    CodeAnalyzerTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);
    bool appliesTo(ProjectElement *file) override;
    void runOn(ProjectElement *file) override;
};

class SyntaxCheckerTool : public InternalBuildTool {
    Q_OBJECT
public:
    SyntaxCheckerTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);
    bool appliesTo(ProjectElement *file) override;
    void runOn(ProjectElement *file) override;
};

// Formats C, C++ and header files in the editor that shows them: the file is opened in a text
// editor through the main window, which formats it there.
class CodeFormatterTool : public InternalBuildTool {
    Q_OBJECT
public:
    CodeFormatterTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);
    // Files of the project system's types "C", "C++" and "Header".
    bool appliesTo(ProjectElement *file) override;
    void runOn(ProjectElement *file) override;
};
