// The installer's operations over the component tree: checking an existing installation when
// started to maintain it, installing, removing, modifying, repairing and upgrading, the two
// registry records that register an installation, the saving of IConf.xml after work, and the
// hand-over to the remover that deletes the installer's own files after a removal.
//
// The wizard's pages are reached through page numbers (1 welcome, 2 upgrade welcome, 11 to 15
// the start pages of the modes, 16 progress, 17 complete, 18 failed); a wizard maps its page
// objects to them and shows the pages the hooks name. Without one, the hooks only record.
#pragma once

#include "install/InstallApplication.h"

#include <QList>
#include <QString>
#include <QStringList>

class InstallStandardInstallerConfigurationList;

// What launchRemover runs: the fresh copy, its arguments (argv[0] first) and the directory it
// runs in.
struct InstallRemoverLaunch {
    QString program;
    QStringList arguments;
    QString directory;
};

class InstallStandardInstallerApplication : public InstallApplication {
    Q_OBJECT
public:
    enum Page {
        WelcomePage = 1,
        UpgradeWelcomePage = 2,
        DestinationPage = 3,
        ProgramFolderPage = 4,
        AssociateFilesPage = 5,
        EnvironmentPage = 6,
        OptionalPage = 7,
        ConfigurationPage = 8,
        CustomSetupPage = 9,
        StartInstallationPage = 11,
        StartRemovalPage = 12,
        StartModifyPage = 13,
        StartRepairPage = 14,
        StartUpgradePage = 15,
        ProgressPage = 16,
        CompletePage = 17,
        FailedPage = 18,
        HelpPage = 19,
        LicencePage = 20,
    };
    // Progress-page kinds.
    enum ProgressKind { Installing = 0, Removing = 1, Upgrading = 4, Checking = 5 };

    // The remover's paths are the installation's copy of the installer and the remover, the
    // two files the tree's "Installer" item leaves in place in Remove mode.
    InstallStandardInstallerApplication(InstallMacros &macros, InstallPrompter &prompter, RegistryStore &registry,
                                        QObject *parent = nullptr);
    ~InstallStandardInstallerApplication() override;

    InstallStandardInstallerConfigurationList *standardList() const;

    void start() override;
    int cancelState() const override;

    // What Next does on a page: the work it starts or ends, or the page it leads to.
    void nextFromPage(int page);
    // The page shown when Next leads towards `page`: pages that would show nothing are passed
    // over (no licence, no choice of levels, not Custom, empty check-box pages).
    int pageReached(int page) const;

    // The registry records, written before the first file is copied.
    void writeRegistration();
    bool installOperation();
    bool removeOperation();
    bool upgradeOperation();
    bool modifyOperation();
    // Starts every finish command detached, ignoring the results.
    void runFinishCommands();

    // Copies the installed remover into a fresh private directory and returns what to run; an
    // empty program when it could not be prepared or the copy is not a remover.
    InstallRemoverLaunch prepareRemover();
    // Replaces this process by the remover; returns only when that failed.
    void launchRemover();

    // The texts of the last result page, for the wizard (and for tests).
    const QString &resultHeading() const { return m_resultHeading; }
    const QString &resultText() const { return m_resultText; }
    int shownPage() const { return m_shownPage; }
    const QList<int> &progressKinds() const { return m_progressKinds; }
    bool licenceAccepted() const { return m_licenceAccepted; }
    void setLicenceAccepted(bool accepted) { m_licenceAccepted = accepted; }
    void setHasLicence(bool hasLicence) { m_hasLicence = hasLicence; }

    // The heading of the complete or failed page in a mode.
    static QString completeHeading(Mode mode);
    static QString failedHeading(Mode mode);
    // The failed page's text after a user cancel in a mode.
    static QString cancelledText(Mode mode);
    // Whether `bytes` holds the remover's 40-byte identification record.
    static bool holdsRemoverRecord(const QByteArray &bytes);

public slots:
    void onNextClicked(QObject *page) override;

protected:
    // Whether the wizard holds the page; without one, the licence page is there with a licence.
    virtual bool hasPage(int page) const;
    // The rows of a check-box page (5, 6, 7); none without a wizard.
    virtual int pageItemCount(int page) const;
    // Finish on the complete page of an installation or upgrade.
    virtual void runFinishActions() {}
    // The page number of a wizard page; -1 without a wizard.
    virtual int pageNumberOf(QObject *page) const;
    // Shows a page by number; the wizard overrides it.
    virtual void showPageNumber(int page);
    // Asks for the installation's folder; empty when the user cancels. No wizard: none.
    virtual QString chooseDirectory(const QString &caption, const QString &startDirectory);

    void showProgressPage(int kind);
    void showCompletePage(const QString &text);
    void showFailedPage(const QString &text);

private:
    void saveRecord();
    void removeEmptyRegistryStore();

    QString m_resultHeading;
    QString m_resultText;
    int m_shownPage = 0;
    QList<int> m_progressKinds;
    bool m_hasLicence = false;
    bool m_licenceAccepted = false;
};
