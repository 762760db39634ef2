// The installer application with its wizard: the product's component tree, the pages built
// over it and registered in the frame under their numbers, and the frame's buttons led to the
// application's handlers, each guarded so that nothing it throws crosses the event loop.
#pragma once

#include "install/InstallStandardInstallerApplication.h"

#include <memory>

class ClassicInstallWizard;
class ConfigurationList;
class InstallWizardDialog;

struct InstallWizardTexts {
    QString licence;
    QString startCaption = QStringLiteral("Start $(Product) $(Version)");
    QString programPath = QStringLiteral("$(DestDir)/bin/kestrum");
    QString releaseNotesPath = QStringLiteral("$(DestDir)/html/msp430_release_notes.htm");
};

class InstallWizardApplication : public InstallStandardInstallerApplication {
    Q_OBJECT
public:
    InstallWizardApplication(InstallMacros &macros, InstallPrompter &prompter, RegistryStore &registry,
                             ClassicInstallWizard &wizard, InstallWizardTexts texts);
    ~InstallWizardApplication() override;

    // Creates the tree and the pages; after initialise, which sets the mode they start from.
    void buildPages();
    ClassicInstallWizard &wizard() const { return m_wizard; }
    InstallWizardDialog *page(int id) const;

public slots:
    void onNextClicked(QObject *page) override;
    void onHelpClicked(QObject *page) override;
    void onBackClicked(QObject *page) override;
    void onCancelClicked(QObject *page) override;

protected:
    void showPage(QObject *page) override;
    bool hasPage(int page) const override;
    int pageItemCount(int page) const override;
    void runFinishActions() override;
    int pageNumberOf(QObject *page) const override;
    void showPageNumber(int page) override;
    QString chooseDirectory(const QString &caption, const QString &startDirectory) override;

private:
    ClassicInstallWizard &m_wizard;
    InstallWizardTexts m_texts;
    std::unique_ptr<ConfigurationList> m_tree;
    bool m_operating = false;
};
