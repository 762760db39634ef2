// The main window's answers to the tools.
#include "ide/shell/KestToolHost.h"

#include "ide/editor/CodeEdit.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/OutputPages.h"
#include "kit/KestMessageBox.h"
#include "project/build/DiagnosticParser.h"
#include "project/model/StandardProjectSystem.h"

#include <QCoreApplication>

namespace {

CodeEdit *codeEditorShowing(const QList<Edit *> &editors, const QString &path)
{
    for (Edit *edit : editors) {
        if (edit->fileName().path() == path)
            return dynamic_cast<CodeEdit *>(edit);
    }
    return nullptr;
}

} // namespace

KestToolHost::KestToolHost(KestWindow *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("kest-tool-host"));
}

KestToolHost::~KestToolHost() = default;

ProjectElement *KestToolHost::currentNode()
{
    return m_window->eventState.selectedProjectItem;
}

QString KestToolHost::currentConfiguration()
{
    return m_window->buildConfiguration();
}

bool KestToolHost::confirm(const QString &caption, const QString &heading, const QString &text)
{
    enum { Ok = 1, Cancel = 2, Default = 0x100, Escape = 0x200 };
    return KestMessageBox::ask(KestMessageBox::Warning, m_window, caption, heading, text, Ok,
                               Cancel | Default | Escape)
           == Ok;
}

ToolLog *KestToolHost::addOutputLog(DiagnosticParser *parser, const QString &caption)
{
    // One page per caption, made on the tool's first run and reused by its later ones.
    const QString name = QStringLiteral("#Tool_Log_") + QString(caption).remove(QLatin1Char('&'));
    auto *log = m_window->findChild<BuildLog *>(name);
    if (!log) {
        log = new BuildLog(m_window, name);
        m_window->addOutputLog(log, caption);
    }
    log->setDiagnosticParser(parser);
    return log;
}

void KestToolHost::showOutputLog(ToolLog *log)
{
    auto *page = dynamic_cast<BuildLog *>(log);
    OutputPages *output = outputPagesOf(m_window);
    if (!page || !output)
        return;
    const QString caption = page->objectName().mid(int(qstrlen("#Tool_Log_")));
    output->showLog(caption);
    if (auto *window = dynamic_cast<QWidget *>(output))
        m_window->showWindow(window);
}

void KestToolHost::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

FileType *KestToolHost::fileTypeFor(const QString &path)
{
    return m_window->fileTypes.find(path);
}

QString KestToolHost::outputFilePath(ProjectElement *node, const QString &configuration)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    return system ? system->nodeOutputPath(node, configuration, true) : QString();
}

bool KestToolHost::focusOpenEditor(const QString &path)
{
    for (Edit *edit : m_window->editorController().openEditors()) {
        if (edit->fileName().path() == path) {
            m_window->focusEdit(edit);
            return true;
        }
    }
    return false;
}

ProjectElement *KestToolHost::activeProject()
{
    ProjectSystem *system = projectSystem();
    return system && system->root() ? system->findProject(system->root(), m_window->activeProject()) : nullptr;
}

void KestToolHost::showDisassembly(FileType *type, const QString &path, ProjectElement *)
{
    type->disassemble(path, 0);
}

bool KestToolHost::canPreprocess(ProjectElement *node, const QString &configuration)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    return system && system->canPreprocess(node, configuration);
}

QString KestToolHost::preprocess(ProjectElement *node, const QString &configuration, Builder *builder)
{
    auto *system = dynamic_cast<StandardProjectSystem *>(projectSystem());
    return system && node ? system->preprocessCommand(node, configuration, builder) : QString();
}

ToolLog *KestToolHost::buildLog()
{
    return m_window->buildController().buildLog();
}

bool KestToolHost::openTextFile(const QString &path, QDateTime *loadedTime)
{
    m_window->openTextFile(FilePath(path), 1);
    CodeEdit *editor = codeEditorShowing(m_window->editorController().openEditors(), path);
    if (loadedTime)
        *loadedTime = editor ? editor->fileTimeStamp() : QDateTime();
    return editor != nullptr;
}

bool KestToolHost::formatOpenDocument(const QString &path) { return CodeEdit::formatOpenDocument(path); }

void KestToolHost::reloadTextFile(const QString &path)
{
    if (CodeEdit *editor = codeEditorShowing(m_window->editorController().openEditors(), path))
        editor->load(FilePath(path));
}

bool KestToolHost::openBinaryFile(const QString &path)
{
    m_window->openBinaryFile(FilePath(path), 0);
    return true;
}

bool KestToolHost::activeEditorSearchText(QString *text)
{
    auto *editor = dynamic_cast<CodeEdit *>(m_window->activeDocument());
    if (!editor)
        return false;
    *text = editor->selectedTextOrWord();
    return true;
}

bool KestToolHost::externalBrowserShowURL(const QString &url)
{
    return m_window->externalBrowserShowURL(url);
}
