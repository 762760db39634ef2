#include "install/setup/SetupMain.h"

#include "core/ProductIdentity.h"
#include "core/RegistryStore.h"
#include "core/instance/SingleInstance.h"
#include "install/InstallApplication.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/setup/InstallPages.h"
#include "install/setup/InstallWidgetPrompter.h"
#include "install/setup/InstallWizard.h"
#include "install/setup/InstallWizardApplication.h"
#include "kit/KitTestHook.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace {

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The toolkit's debug and warning chatter is no business of the person installing.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

QString setupInstanceId()
{
    return companyName() + QLatin1Char(' ') + productTitle() + QLatin1Char(' ') + versionPrefix() + minorVersionText()
           + QStringLiteral(" Setup");
}

int setupMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    SingleInstance instance(setupInstanceId(), QString());
    if (instance.isRunning()) {
        instance.sendMessage(QString(), 5000);
        return 0;
    }
    instance.listen();
    // A second start raises the windows of this one.
    QObject::connect(&instance, &SingleInstance::messageReceived, &app, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                window->raise();
                window->activateWindow();
            }
    });
    qInstallMessageHandler(quietMessages);
    // Tahoma where it is installed, otherwise fontconfig's nearest sans-serif.
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    InstallMacros &macros = InstallMacros::instance();
    macros.defineDefaults(QString::fromLocal8Bit(argv[0]));
    InstallWidgetPrompter prompter;
    setInstallPrompter(&prompter);
    RegistryStore registry;
    ClassicInstallWizard wizard(nullptr, QPixmap(), macros.expand(QStringLiteral("$(Product) $(Version) Setup")));
    startTestSteps(&wizard);

    InstallWizardTexts texts;
    texts.licence = installLicenceText();
    auto application = std::make_unique<InstallWizardApplication>(macros, prompter, registry, wizard, texts);
    // Installing into the user's own data directory needs no rights beyond the user's; root may
    // install too.
    const int status = application->initialise(QApplication::arguments(), false);
    if (status != 0)
        return status;
    application->buildPages();
    wizard.setFocus();
    application->run();
    application.reset();
    // A scripted run that could not do all its steps is a failed run.
    return testStepFailures() > 0 ? 1 : 0;
}
