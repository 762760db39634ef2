// The installer's engine, without windows: the operating mode read from the command line and
// the existing installation, the install medium, the page history, the cancel questions and
// the end state. The page sequence (onNextClicked, start, cancelState) belongs to the derived
// application; pages are handed around as QObject pointers, which the wizard's pages are.
//
// Exceptions never cross the event loop: what a slot throws is caught by `guarded`, which
// shows an InstallException, and quits for it and for a shutdown.
#pragma once

#include "install/InstallCommandLine.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class InstallMacros;
class InstallMedia;
class InstallPrompter;
class RegistryStore;

class InstallApplication : public QObject {
    Q_OBJECT
public:
    enum Mode {
        Minimal = 0,
        Typical = 1,
        Full = 2,
        Custom = 3,
        Modify = 4,
        Repair = 5,
        Remove = 6,
        Upgrade = 7,
    };
    Q_ENUM(Mode)

    // The objects the installer works with are handed in and outlive the application.
    InstallApplication(InstallMacros &macros, InstallPrompter &prompter, RegistryStore &registry,
                       QObject *parent = nullptr);
    ~InstallApplication() override;

    // The one application of the process while it exists (the items read mode and media).
    static InstallApplication *current();

    // Reads the command line, checks the rights, picks the mode and opens the medium. Returns
    // 0, or the exit status (1) after the error box was shown.
    int initialise(const QStringList &arguments, bool administratorRequired);
    // The mode a command line starts in, given the DestDir registered for this version.
    static Mode initialMode(const InstallCommandLine &commandLine, const QString &registeredDestDir);

    Mode mode() const { return m_mode; }
    const InstallCommandLine &commandLine() const { return m_commandLine; }

    // Throws InstallException "No installation media" when there is none.
    InstallMedia &media() const;
    void setMedia(std::unique_ptr<InstallMedia> media);

    // The root of the component tree. When it has a checkWillInstall() slot, every mode change
    // calls it.
    QObject *configurationList() const { return m_configurationList; }
    void setConfigurationList(QObject *list);

    InstallMacros &macros() const { return m_macros; }
    InstallPrompter &prompter() const { return m_prompter; }
    RegistryStore &registry() const { return m_registry; }

    // The key of this version's installer records ("Drevik/<product>/Installer/<version>").
    QString installerKey() const;

    // Calls start, then runs the event loop; the exit status.
    int run();
    // Runs `work`, catching what it throws: an InstallException is shown and ends the run, a
    // shutdown ends it, a user cancel ends it too. True when nothing was thrown.
    bool guarded(const std::function<void()> &work);

    // The error box: heading "Installation Error", the text + ".<p>Click OK to terminate
    // installation", the single button OK.
    void showError(const QString &text);

    // 0 = ended by failure or cancel, 1 = ended normally, 2 = ended after a completed removal.
    int finishState() const { return m_finishState; }
    void setFinishState(int state) { m_finishState = state; }
    QStringList &finishCommands() { return m_finishCommands; }
    // Paths (with macros) only the remover can delete once this process has ended.
    QStringList &removerPaths() { return m_removerPaths; }
    const QList<QObject *> &pageHistory() const { return m_pageHistory; }

    // The heading and first sentence of the cancel question for a mode.
    static QString cancelHeading(Mode mode);
    static QString cancelSentence(Mode mode);
    // The whole question for a cancel state (0 or 1; 2 asks nothing).
    static QString cancelQuestion(Mode mode, int cancelState);

    // 0 ask, 1 ask with the warning that the product may not work, 2 quit without asking.
    virtual int cancelState() const = 0;
    // Chooses the first page or checks the existing installation.
    virtual void start() {}

public slots:
    void setMode(InstallApplication::Mode mode);
    // Throws InstallShutdownException.
    virtual void quit();
    virtual void onHelpClicked(QObject *page);
    virtual void onBackClicked(QObject *page);
    virtual void onNextClicked(QObject *page);
    virtual void onCancelClicked(QObject *page);
    void onCancelClicked();
    void onAboutToShow(QObject *page);

signals:
    void modeChanged(InstallApplication::Mode mode);

protected:
    // Shows a page of the wizard (nothing without one); showing it reaches onAboutToShow.
    virtual void showPage(QObject *page);
    // The page on view: the last of the history.
    virtual QObject *currentPage() const;

private:
    InstallMacros &m_macros;
    InstallPrompter &m_prompter;
    RegistryStore &m_registry;
    InstallCommandLine m_commandLine;
    QStringList m_removerPaths;
    QObject *m_configurationList = nullptr;
    std::unique_ptr<InstallMedia> m_media;
    QList<QObject *> m_pageHistory;
    Mode m_mode = Typical;
    int m_finishState = 1;
    QStringList m_finishCommands;
    bool m_ended = false;
};
