// IDE script runs: the commands' states, the event pump and the error box with "Go To".
#include "script/gui/KestScriptSystem.h"

#include "core/ApplicationPaths.h"
#include "core/ProductIdentity.h"
#include "core/PunctuationProvider.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/DockHost.h"
#include "kit/KestMessageBox.h"
#include "project/build/Bookmark.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeGlobal.h"

#include <QCoreApplication>
#include <QWidget>

KestScriptSystem::KestScriptSystem(QWidget *window, Installer installHostObjects)
    : ScriptSystem(window), m_window(window),
      m_runner([install = std::move(installHostObjects)](ESContext &context) {
          // load() looks in the installation's bin directory first; the host objects' install
          // adds the installation directory after it.
          static_cast<ESNativeGlobal *>(context.nativeClass(ESContext::GlobalClass))
              ->setLoadDirectory(installationDirectory() + QStringLiteral("/bin"));
          if (install)
              install(&context);
      },
               [this](const ScriptFailure &failure) { report(failure); })
{
    setObjectName(QStringLiteral("KestScriptSystem"));
    m_runner.setEventPump([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    m_runner.setRunStateListener([this](bool running) { setCommandsRunning(running); });
}

KestScriptSystem::~KestScriptSystem() = default;

bool KestScriptSystem::runScript(const QString &source, bool processEvents, QStringList *results,
                                 const QString &fileName)
{
    return m_runner.runScript(source, fileName, results, processEvents);
}

bool KestScriptSystem::evaluate(const QString &source, bool processEvents, const QString &fileName)
{
    return runScript(source, processEvents, nullptr, fileName);
}

QStringList KestScriptSystem::evaluateToString(const QString &source, bool processEvents, const QString &fileName)
{
    QStringList results;
    runScript(source, processEvents, &results, fileName);
    return results;
}

QString KestScriptSystem::errorTitle(const QString &message)
{
    return QStringLiteral("Script runtime error ") + sharedPunctuationProvider().dash() + QLatin1Char(' ') + message;
}

void KestScriptSystem::setCommandsRunning(bool running)
{
    if (KestAction *stop = GUIBuilder::findCommand(QStringLiteral("JavaScriptStopScript")))
        stop->setEnabled(running);
    if (KestAction *run = GUIBuilder::findCommand(QStringLiteral("ScriptRun")))
        run->setEnabled(!running);
}

void KestScriptSystem::report(const ScriptFailure &failure)
{
    const bool placed = failure.kind == ScriptFailure::ErrorObject && failure.line >= 1;
    const QString title = failure.kind == ScriptFailure::ErrorObject ? errorTitle(failure.message) : failure.text;
    // The runner's detail already reads "At line N of <file>" and the source line; the file
    // name is in its native form, which here is the form it was given in.
    const QString &detail = failure.detail;
    const int answer = placed ? KestMessageBox::ask(KestMessageBox::Critical, m_window, productTitle(), title, detail,
                                                    KestDialog::GoTo, KestDialog::OkOnly)
                              : KestMessageBox::ask(KestMessageBox::Critical, m_window, productTitle(), title, detail,
                                                    KestDialog::OkOnly);
    if (placed && (answer & 0xff) == KestDialog::GoTo)
        dockHostOf(m_window)->locateBookmark(Bookmark(failure.fileName, failure.line, 0, failure.message, Bookmark::Error));
}
