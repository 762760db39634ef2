// Tools with a log of their own, made on the first run and cleared for every later one.
#include "ide/commands/tools/InternalBuildTool.h"

#include "ide/commands/tools/ToolAction.h"
#include "ide/commands/tools/ToolKestBuilder.h"
#include "ide/commands/tools/InternalTool.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/StandardProjectSystem.h"

InternalBuildTool::InternalBuildTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName,
                                     const QString &logTitle, const QString &verb)
    : Tool(host, parent, objectName), m_action(new ToolAction(this, icon))
{
    setText(logTitle);
    setMessage(verb);
}

InternalBuildTool::~InternalBuildTool() = default;

bool InternalBuildTool::canExecute() const
{
    // Counting walks the tree but changes nothing of the tool.
    return targetNode() && const_cast<InternalBuildTool *>(this)->countItems(targetNode()) > 0;
}

void InternalBuildTool::prepareOutput()
{
    if (!host())
        return;
    if (!outputLog()) {
        setOutputLog(host()->addOutputLog(new StandardDiagnosticParser, logTitle()));
        m_builder = std::make_unique<ToolKestBuilder>(outputLog(), host(), this);
    }
    if (ToolLog *log = outputLog()) {
        log->clear();
        host()->showOutputLog(log);
    }
}

CodeAnalyzerTool::CodeAnalyzerTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalBuildTool(host, icon, parent, objectName, QStringLiteral("Code Analyzer"), QStringLiteral("Analyzing"))
{
}

SyntaxCheckerTool::SyntaxCheckerTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalBuildTool(host, icon, parent, objectName, QStringLiteral("Syntax Checker"),
                        QStringLiteral("Checking Syntax"))
{
}

bool InternalBuildTool::projectSystemAccepts(ProjectElement *file, Query query)
{
    ProjectSystem *system = projectSystem();
    return system && (system->*query)(file, configuration());
}

void InternalBuildTool::runProjectSystemStep(ProjectElement *file, Step step)
{
    if (ToolLogGroup *progress = group())
        progress->step();
    if (ProjectSystem *system = projectSystem())
        (system->*step)(file, configuration(), builder());
    countProcessed();
    host()->processEvents();
}

bool CodeAnalyzerTool::appliesTo(ProjectElement *file)
{
    return projectSystemAccepts(file, &ProjectSystem::canAnalyzeCode);
}

void CodeAnalyzerTool::runOn(ProjectElement *file) { runProjectSystemStep(file, &ProjectSystem::codeAnalysisCommand); }

bool SyntaxCheckerTool::appliesTo(ProjectElement *file)
{
    return projectSystemAccepts(file, &ProjectSystem::canCheckSyntax);
}

void SyntaxCheckerTool::runOn(ProjectElement *file) { runProjectSystemStep(file, &ProjectSystem::syntaxCheckCommand); }

CodeFormatterTool::CodeFormatterTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalBuildTool(host, icon, parent, objectName, QStringLiteral("Code Formatter"),
                        QStringLiteral("Formatting Code"))
{
}

bool CodeFormatterTool::appliesTo(ProjectElement *file)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    if (!system)
        return false;
    const QString type = system->fileType(file, configuration());
    return type == QLatin1String("C") || type == QLatin1String("C++") || type == QLatin1String("Header");
}

void CodeFormatterTool::runOn(ProjectElement *file)
{
    if (ToolLogGroup *progress = group())
        progress->step();
    ProjectSystem *system = projectSystem();
    auto *windows = dynamic_cast<InternalToolHost *>(host());
    if (system && windows) {
        const QString path = system->elementAbsFilePath(file, configuration());
        if (windows->openTextFile(path, nullptr))
            windows->formatOpenDocument(path);
    }
    host()->processEvents();
    countProcessed();
    host()->processEvents();
}
