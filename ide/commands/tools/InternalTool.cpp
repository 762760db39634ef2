// The built-in tools of the open-with menu: the run rule they share and the disassembler,
// preprocessor, editor, browser and web-search kinds.
#include "ide/commands/tools/InternalTool.h"

#include "core/ShellServices.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/commands/tools/ToolKestBuilder.h"
#include "project/model/FileType.h"
#include "project/model/ProjectSystem.h"

#include <QFileInfo>
#include <QUrl>

namespace {

QString nodeFile(ProjectElement *node, const QString &configuration)
{
    ProjectSystem *system = projectSystem();
    return system ? system->elementAbsFilePath(node, configuration) : QString();
}

} // namespace

bool InternalToolHost::openUrl(const QString &url)
{
    return ::openUrl(url);
}

bool InternalToolHost::formatOpenDocument(const QString &) { return false; }

// ---- InternalTool

InternalTool::InternalTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : Tool(host, parent, objectName), m_action(new ToolAction(this, icon))
{
}

InternalTool::~InternalTool() = default;

QString InternalTool::locationPath() const
{
    const QString text = location().location;
    const QUrl url(text);
    return url.isLocalFile() ? url.toLocalFile() : text;
}

void InternalTool::execute()
{
    if (!location().isEmpty()) {
        openLocation();
        return;
    }
    // A refused confirmation keeps the node, so the next activation asks about it again.
    if (!confirmExecution())
        return;
    processNode(targetNode());
    resetTarget();
}

void InternalTool::resetTarget()
{
    ToolAction::setContext(this, nullptr, QString());
}

// ---- DisassemblerTool

DisassemblerTool::DisassemblerTool(InternalToolHost *host, const QIcon &icon, QObject *parent,
                                   const QString &objectName)
    : InternalTool(host, icon, parent, objectName)
{
}

QString DisassemblerTool::fileName() const
{
    if (targetNode())
        return internalHost() ? internalHost()->outputFilePath(targetNode(), configuration()) : QString();
    return locationPath();
}

bool DisassemblerTool::canExecute() const
{
    const QString path = fileName();
    if (path.isEmpty() || !internalHost())
        return false;
    FileType *type = internalHost()->fileTypeFor(path);
    if (!type || !(type->supportedActions() & DisassembleAction))
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

void DisassemblerTool::openLocation()
{
    show(locationPath(), internalHost() ? internalHost()->activeProject() : nullptr);
}

void DisassemblerTool::runOn(ProjectElement *file)
{
    show(internalHost() ? internalHost()->outputFilePath(file, configuration()) : QString(), file);
}

void DisassemblerTool::show(const QString &path, ProjectElement *node)
{
    InternalToolHost *host = internalHost();
    if (!host || path.isEmpty() || host->focusOpenEditor(path))
        return;
    FileType *type = host->fileTypeFor(path);
    if (type && (type->supportedActions() & DisassembleAction))
        host->showDisassembly(type, path, node);
}

// ---- PreprocessorTool

PreprocessorTool::PreprocessorTool(InternalToolHost *host, const QIcon &icon, QObject *parent,
                                   const QString &objectName)
    : InternalTool(host, icon, parent, objectName)
{
}

bool PreprocessorTool::canExecute() const
{
    return targetNode() && internalHost() && internalHost()->canPreprocess(targetNode(), configuration());
}

void PreprocessorTool::runOn(ProjectElement *file)
{
    InternalToolHost *host = internalHost();
    if (!host)
        return;
    ToolKestBuilder builder(host->buildLog(), host, this);
    const QString output = host->preprocess(file, configuration(), &builder);
    if (output.isEmpty())
        return;
    QDateTime loaded;
    if (!host->openTextFile(output, &loaded))
        return;
    // An editor that already showed an earlier output keeps its text until told to reload.
    const QDateTime onDisk = QFileInfo(output).lastModified();
    if (loaded.isValid() && onDisk.isValid() && loaded != onDisk)
        host->reloadTextFile(output);
}

// ---- DefaultBrowserTool

DefaultBrowserTool::DefaultBrowserTool(InternalToolHost *host, const QIcon &icon, QObject *parent,
                                       const QString &objectName)
    : InternalTool(host, icon, parent, objectName)
{
}

bool DefaultBrowserTool::canExecute() const
{
    return !targetNode() && !location().isEmpty();
}

void DefaultBrowserTool::openLocation()
{
    // Nothing is shown when the desktop cannot open it.
    if (internalHost())
        internalHost()->openUrl(QUrl(location().location).toString(QUrl::FullyEncoded));
}

// ---- CodeEditorTool

CodeEditorTool::CodeEditorTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalTool(host, icon, parent, objectName)
{
}

bool CodeEditorTool::canExecute() const
{
    ProjectSystem *system = projectSystem();
    if (ProjectElement *node = targetNode())
        return system && (system->isFile(node) || system->isFolder(node) || system->isSolution(node));
    return Tool::canExecute();
}

void CodeEditorTool::openLocation()
{
    if (internalHost())
        internalHost()->openTextFile(locationPath(), nullptr);
}

void CodeEditorTool::runOn(ProjectElement *file)
{
    if (internalHost())
        internalHost()->openTextFile(nodeFile(file, configuration()), nullptr);
}

// ---- BinaryEditorTool

BinaryEditorTool::BinaryEditorTool(InternalToolHost *host, const QIcon &icon, QObject *parent,
                                   const QString &objectName)
    : InternalTool(host, icon, parent, objectName)
{
}

void BinaryEditorTool::openLocation()
{
    if (internalHost())
        internalHost()->openBinaryFile(locationPath());
}

void BinaryEditorTool::runOn(ProjectElement *file)
{
    if (internalHost())
        internalHost()->openBinaryFile(nodeFile(file, configuration()));
}

// ---- WebSearchTool

WebSearchTool::WebSearchTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName)
    : InternalTool(host, icon, parent, objectName), m_query(guiText(objectName + QLatin1String(".query")))
{
    // A search needs an editor, not a node: the command is never tied to the explorer.
    action()->setEnabled(true);
}

QString WebSearchTool::queryUrl(const QString &queryTemplate, const QString &text)
{
    QString url = queryTemplate;
    return url.replace(QLatin1String("%1"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
}

void WebSearchTool::execute()
{
    InternalToolHost *host = internalHost();
    QString text;
    if (!host || !host->activeEditorSearchText(&text) || text.isEmpty())
        return;
    host->externalBrowserShowURL(queryUrl(m_query, text));
}
