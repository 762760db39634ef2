// setupgallery: the installer's windows one at a time, for looking at them and for
// tools/screenshots. "locate" shows the locate dialog for the product folder, "help" the
// help page, "custom" the wizard's custom setup page of a Custom installation with a feature's
// menu open, "finished" the finished page of an installation with its two boxes.
#include "core/RegistryStore.h"
#include "install/InstallMacros.h"
#include "install/setup/InstallFindFileDialog.h"
#include "install/setup/InstallHelpDialog.h"
#include "install/setup/InstallPages.h"
#include "install/setup/InstallWidgetPrompter.h"
#include "install/setup/InstallWizard.h"
#include "install/setup/InstallWizardApplication.h"
#include "kit/KitTestHook.h"

#include <QApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The wizard over the product's tree, in a scratch home of its own, showing one page.
int showWizardPage(InstallMacros &macros, const QString &what)
{
    QTemporaryDir home;
    macros.setPathMacro(QStringLiteral("OSConfigDir"), home.filePath(QStringLiteral("config")));
    RegistryStore registry(home.filePath(QStringLiteral("registry.xml")));
    InstallWidgetPrompter prompter;
    setInstallPrompter(&prompter);
    ClassicInstallWizard wizard(nullptr, QPixmap(), macros.expand(QStringLiteral("$(Product) $(Version) Setup")));
    InstallWizardTexts texts;
    texts.licence = installLicenceText();
    InstallWizardApplication application(macros, prompter, registry, wizard, texts);
    // The boxes a user installing for themselves is offered.
    InstallFinishedDialog::setAdministrator(0);
    application.setMode(what == QLatin1String("custom") ? InstallApplication::Custom : InstallApplication::Typical);
    application.buildPages();
    if (what == QLatin1String("custom")) {
        wizard.showDialog(InstallStandardInstallerApplication::CustomSetupPage);
        auto *custom = qobject_cast<InstallCustomSetupDialog *>(wizard.dialog(InstallStandardInstallerApplication::CustomSetupPage));
        QTimer::singleShot(300, custom, [custom] {
            QTreeWidget *list = custom->list();
            QTreeWidgetItem *row = list->topLevelItem(0) ? list->topLevelItem(0)->child(1) : nullptr;
            if (!row)
                return;
            const QRect rect = list->visualItemRect(row);
            const QPoint at(list->header()->sectionPosition(0) + list->header()->sectionSize(0) / 2, rect.center().y());
            list->setCurrentItem(row);
            custom->mouseButtonClicked(Qt::LeftButton, row, list->viewport()->mapToGlobal(at + QPoint(4, 4)), 0);
        });
    } else {
        auto *finished = qobject_cast<InstallFinishedDialog *>(wizard.dialog(InstallStandardInstallerApplication::CompletePage));
        finished->setText(macros.expand(QStringLiteral("$(Product) $(Version) has now been installed."
                                                      "<p>Click Finish to terminate the installer.")));
        wizard.showDialog(InstallStandardInstallerApplication::CompletePage);
    }
    startTestSteps(&wizard);
    const int status = QApplication::exec();
    setInstallPrompter(nullptr);
    return status != 0 || testStepFailures() > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallMacros::instance().defineDefaults(QString::fromLocal8Bit(argv[0]));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("locate");
    if (what == QLatin1String("help")) {
        InstallHelpDialog page;
        page.resize(500, 360);
        page.show();
        startTestSteps(&page);
        return app.exec();
    }
    if (what == QLatin1String("custom") || what == QLatin1String("finished"))
        return showWizardPage(InstallMacros::instance(), what);
    startTestSteps(nullptr);
    InstallFindFileDialog dialog(nullptr, QStringLiteral("$(DestDir)/IConf.xml"));
    dialog.exec();
    return testStepFailures() > 0 ? 1 : 0;
}
