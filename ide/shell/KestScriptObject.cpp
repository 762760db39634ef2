// The window's script part: the Kest object (Delay, SetError), the Debug class handed in by the
// debugger's script layer, and the host of the Build object over the window's build commands.

#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "core/PreciseSleep.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/WindowFurniture.h"
#include "project/build/BuildScript.h"
#include "script/engine/ESContext.h"
#include "script/engine/ESNativeBuiltin.h"
#include "script/engine/ESNativeGlobal.h"
#include "script/host/ScriptRunner.h"
#include "script/host/ScriptSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

enum KestMethod { KestDelay = 0, KestSetError = 1 };

class WindowBuildScriptHost : public BuildScriptHost {
public:
    WindowBuildScriptHost(KestWindow &window, BuildController &builds, const ShellContext &context)
        : m_window(window), m_builds(builds), m_context(context)
    {
    }
    bool build(int action) override { return m_builds.buildCommand(action); }
    QString buildConfiguration() override { return m_window.buildConfiguration(); }
    void setBuildConfiguration(const QString &configuration) override { m_window.setBuildConfiguration(configuration); }
    QString activeProjectName() override { return m_window.activeProject(); }
    void setActiveProject(const QString &name) override { m_window.setActiveProject(name); }
    ProjectElement *activeProject() override { return m_window.activeProjectElement(); }
    ProjectSystem *projectSystem() override { return m_context.projectSystem(); }

private:
    KestWindow &m_window;
    BuildController &m_builds;
    const ShellContext &m_context;
};

} // namespace

std::unique_ptr<BuildScriptHost> KestWindow::makeBuildScriptHost()
{
    return std::make_unique<WindowBuildScriptHost>(*this, *buildControl, shellContext);
}

void KestWindow::setDebugScriptClass(std::unique_ptr<ESClass> debugClass)
{
    furnitureParts->scriptClasses.debugScriptClass = std::move(debugClass);
}

ESObject *KestWindow::install(ESContext *context)
{
    installScriptObject(context);
    return nullptr;
}

void KestWindow::installScriptObject(ESContext *context)
{
    ESObject *kest = context->newPlainObject();
    context->putProperty(context->globalObject(), DontEnum, internAtom(QStringLiteral("Kest")),
                         ESValue::fromObject(kest));
    defineNativeMethod(context, kest, makeMethodSpec(QStringLiteral("Delay"), QStringLiteral("Kest.prototype.Delay"), 1, KestDelay),
                       context->functionPrototype(), this);
    defineNativeMethod(context, kest,
                       makeMethodSpec(QStringLiteral("SetError"), QStringLiteral("Kest.prototype.SetError"), 1, KestSetError),
                       context->functionPrototype(), this);
    static_cast<ESNativeGlobal *>(context->nativeClass(ESContext::GlobalClass))->setLoadDirectory(installationDirectory());
}

void KestWindow::call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments)
{
    switch (function->nativeMethodId) {
    case KestDelay: {
        // In slices, so the IDE stays responsive and the stop command ends the wait; the call
        // yields its argument.
        const int ms = context->toInt32(esArgument(argumentCount, arguments, 0));
        if (ms <= 0)
            return;
        QElapsedTimer elapsed;
        elapsed.start();
        for (qint64 left = ms; left > 0; left = ms - elapsed.elapsed()) {
            if (scriptSystemPart && scriptSystemPart->stopRequested())
                return;
            preciseSleep(int(std::min<qint64>(left, ScriptRunner::pumpInterval)));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return;
    }
    case KestSetError:
        // Ends every level of the running scripts; whoever started the outermost one reports it.
        throw HException(context->toString(esArgument(argumentCount, arguments, 0)).toStdString());
    default:
        return;
    }
}
