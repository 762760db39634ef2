#include "install/setup/InstallWizardApplication.h"

#include "install/InstallComponentTree.h"
#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"
#include "install/setup/InstallHelpDialog.h"
#include "install/setup/InstallPages.h"
#include "install/setup/InstallWizard.h"

#include <QFileDialog>
#include <QVBoxLayout>

namespace {

struct TextPage {
    int id;
    const char *title;
    const char *next;
    int state;
    const char *text;
};

constexpr TextPage textPages[] = {
    {1, "Welcome", "&Next>", 2,
     "Welcome to the installer for $(Product).<p>The installer will allow you to install, modify, repair or remove "
     "$(Product). To continue, click Next."},
    {2, "Welcome", "&Next>", 2,
     "Welcome to the installer for $(Product).<p>The installer will upgrade your existing installation of $(Product). "
     "To continue, click Next."},
    {11, "Start Installation", "&Install", 0, "To start installation of $(Product), click Install."},
    {12, "Start Removal", "&Remove", 2, "To start removal of $(Product), click Remove."},
    {13, "Start Modify", "&Modify", 0, "To start modification of $(Product) $(Version) installation, click Modify."},
    {14, "Start Repair", "&Repair", 0, "To start repair of $(Product) $(Version) installation, click Repair."},
    {15, "Start Upgrade", "&Upgrade", 0, "To start upgrade of $(Product), click Upgrade."},
};

QString progressPrefix(int kind)
{
    switch (kind) {
    case InstallStandardInstallerApplication::Removing:
        return QStringLiteral("Removing ");
    case InstallStandardInstallerApplication::Upgrading:
        return QStringLiteral("Upgrading ");
    case InstallStandardInstallerApplication::Checking:
        return QStringLiteral("Checking ");
    default:
        return QStringLiteral("Installing ");
    }
}

} // namespace

InstallWizardApplication::InstallWizardApplication(InstallMacros &macros, InstallPrompter &prompter,
                                                   RegistryStore &registry, ClassicInstallWizard &wizard,
                                                   InstallWizardTexts texts)
    : InstallStandardInstallerApplication(macros, prompter, registry), m_wizard(wizard), m_texts(std::move(texts))
{
    connect(&m_wizard, &InstallWizard::nextClicked, this, [this](InstallWizardDialog *page) { onNextClicked(page); });
    connect(&m_wizard, &InstallWizard::backClicked, this, [this](InstallWizardDialog *page) { onBackClicked(page); });
    connect(&m_wizard, &InstallWizard::cancelClicked, this,
            [this](InstallWizardDialog *page) { onCancelClicked(page); });
    connect(&m_wizard, &InstallWizard::helpClicked, this, [this](InstallWizardDialog *page) { onHelpClicked(page); });
    connect(&m_wizard, &InstallWizard::aboutToShow, this, [this](InstallWizardDialog *page) { onAboutToShow(page); });
}

InstallWizardApplication::~InstallWizardApplication()
{
    // The pages watch the tree: they go first.
    for (int id = 1; id <= 20; ++id)
        delete m_wizard.dialog(id);
    setConfigurationList(nullptr);
}

void InstallWizardApplication::buildPages()
{
    m_tree = std::make_unique<ConfigurationList>(macros(), registry());
    setConfigurationList(m_tree.get());
    m_tree->checkWillInstall();
    setHasLicence(!m_texts.licence.isEmpty());
    const auto add = [this](InstallWizardDialog *page, int id) {
        page->setObjectName(QStringLiteral("page-%1").arg(id));
        m_wizard.addDialog(page, id);
    };
    for (const TextPage &row : textPages) {
        if (row.id == 11)
            break;
        add(new InstallTextDialog(this, QString::fromLatin1(row.title), QString(), QString::fromLatin1(row.text),
                                  row.state, QString::fromLatin1(row.next)),
            row.id);
    }
    add(new InstallChooseDestinationDialog(this), DestinationPage);
    add(new InstallProgramFolderDialog(this), ProgramFolderPage);
    add(new InstallAssociateFilesDialog(this), AssociateFilesPage);
    add(new InstallEnvironmentVariablesDialog(this), EnvironmentPage);
    add(new InstallOptionalDialog(this), OptionalPage);
    add(new InstallConfigurationDialog(this), ConfigurationPage);
    add(new InstallCustomSetupDialog(this), CustomSetupPage);
    for (const TextPage &row : textPages) {
        if (row.id < 11)
            continue;
        add(new InstallTextDialog(this, QString::fromLatin1(row.title), QString(), QString::fromLatin1(row.text),
                                  row.state, QString::fromLatin1(row.next)),
            row.id);
    }
    add(new InstallProgressDialog(this), ProgressPage);
    add(new InstallFinishedDialog(this, m_texts.startCaption, m_texts.programPath, m_texts.releaseNotesPath),
        CompletePage);
    add(new InstallTextDialog(this, QStringLiteral("Installation Failed"), QString(), QString(),
                              InstallWizardButton::Back | InstallWizardButton::Cancel, QStringLiteral("&Finish")),
        FailedPage);
    auto *help = new InstallWizardDialog(this, QStringLiteral("Help"), QString(),
                                         InstallWizardButton::Help | InstallWizardButton::Next);
    help->pageLayout()->addWidget(new InstallHelpDialog(help));
    add(help, HelpPage);
    if (!m_texts.licence.isEmpty())
        add(new InstallLicenseAgreementDialog(this, m_texts.licence), LicencePage);
}

InstallWizardDialog *InstallWizardApplication::page(int id) const
{
    return m_wizard.dialog(id);
}

void InstallWizardApplication::onNextClicked(QObject *page)
{
    if (auto *licence = qobject_cast<InstallLicenseAgreementDialog *>(page))
        setLicenceAccepted(licence->isAccepted());
    // The operations run inside this call; a Cancel while they do reaches onCancelClicked.
    m_operating = true;
    InstallStandardInstallerApplication::onNextClicked(page);
    m_operating = false;
    if (m_tree)
        m_tree->requestCancel(false);
}

void InstallWizardApplication::onHelpClicked(QObject *)
{
    guarded([this] { showPageNumber(HelpPage); });
}

void InstallWizardApplication::onBackClicked(QObject *page)
{
    guarded([this, page] { InstallStandardInstallerApplication::onBackClicked(page); });
}

void InstallWizardApplication::onCancelClicked(QObject *page)
{
    if (m_operating && m_tree && cancelState() == 1) {
        // Leaving the event loop now would let the work run on unseen: the walk stops at its
        // next item instead, and the run ends on the failed page with its record saved.
        const int answer = prompter().ask(cancelHeading(mode()), cancelQuestion(mode(), 1),
                                          InstallButton::Yes | InstallButton::No, InstallButton::Yes);
        if (answer == InstallButton::Yes)
            m_tree->requestCancel(true);
        return;
    }
    guarded([this, page] { InstallStandardInstallerApplication::onCancelClicked(page); });
}

void InstallWizardApplication::showPage(QObject *page)
{
    auto *dialog = qobject_cast<InstallWizardDialog *>(page);
    const int id = m_wizard.dialogId(dialog);
    if (id > 0)
        InstallStandardInstallerApplication::showPageNumber(id);
    m_wizard.showDialog(dialog);
}

bool InstallWizardApplication::hasPage(int page) const
{
    return m_wizard.dialog(page) != nullptr;
}

int InstallWizardApplication::pageItemCount(int page) const
{
    auto *list = qobject_cast<InstallCheckBoxDialog *>(m_wizard.dialog(page));
    return list ? list->itemCount() : 0;
}

void InstallWizardApplication::runFinishActions()
{
    if (auto *finished = qobject_cast<InstallFinishedDialog *>(m_wizard.dialog(CompletePage)))
        finished->runFinishActions();
}

int InstallWizardApplication::pageNumberOf(QObject *page) const
{
    return m_wizard.dialogId(qobject_cast<InstallWizardDialog *>(page));
}

void InstallWizardApplication::showPageNumber(int id)
{
    InstallStandardInstallerApplication::showPageNumber(id);
    if (id == ProgressPage && !progressKinds().isEmpty()) {
        if (auto *progress = qobject_cast<InstallProgressDialog *>(m_wizard.dialog(id))) {
            progress->setConfigurationPrefix(progressPrefix(progressKinds().last()));
            progress->setMode(progressKinds().last());
        }
    }
    if (id == CompletePage || id == FailedPage) {
        if (auto *result = qobject_cast<InstallTextDialog *>(m_wizard.dialog(id))) {
            result->setTitle(resultHeading(), QString());
            result->setText(resultText());
        }
    }
    m_wizard.showDialog(id);
}

QString InstallWizardApplication::chooseDirectory(const QString &caption, const QString &startDirectory)
{
    return QFileDialog::getExistingDirectory(&m_wizard, caption, startDirectory, QFileDialog::ShowDirsOnly);
}
