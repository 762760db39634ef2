// Tools with a log of their own, made on the first run and cleared for every later one.
#include "ide/commands/tools/InternalBuildTool.h"

#include "ide/commands/tools/ToolAction.h"
#include "ide/commands/tools/ToolKestBuilder.h"
#include "project/build/DiagnosticParser.h"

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

CodeFormatterTool::CodeFormatterTool(ToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalBuildTool(host, icon, parent, objectName, QStringLiteral("Code Formatter"),
                        QStringLiteral("Formatting Code"))
{
}
