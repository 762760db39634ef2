// The wizard's pages: the licence, the destination and program folders, the configuration type,
// the custom setup tree, the three check-box pages, the progress page and the finished page.
// Each gets what it uses from the installer application that owns it.
#pragma once

#include "install/InstallApplication.h"
#include "install/InstallConfigurationItem.h"
#include "install/setup/InstallWizard.h"

#include <QTreeWidgetItem>

class KestProgressBar;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTreeWidget;

class InstallLicenseAgreementDialog : public InstallWizardDialog {
    Q_OBJECT
public:
    InstallLicenseAgreementDialog(InstallApplication *application, const QString &licenceText);
    bool isAccepted() const { return m_accepted; }

public slots:
    void buttonSelected(int id);

private:
    bool m_accepted = false;
    QButtonGroup *m_choice;
};

// The destination (DestDir) and the program folder (ProgramFolderDir): every keystroke is the
// macro's new value.
class InstallFolderDialog : public InstallWizardDialog {
    Q_OBJECT
public:
    QLineEdit *folderEdit() const { return m_edit; }
    void updateFolder();

public slots:
    void textChanged(const QString &text);

protected:
    InstallFolderDialog(InstallApplication *application, const QString &title, const QString &subtitle,
                        const QString &text, const QString &groupTitle, const QString &macro, bool browse);
    // The directory the user picks; empty when the dialog is cancelled.
    virtual QString chooseDirectory(const QString &caption, const QString &start);

private:
    QString m_macro;
    QLineEdit *m_edit;
};

class InstallChooseDestinationDialog : public InstallFolderDialog {
    Q_OBJECT
public:
    explicit InstallChooseDestinationDialog(InstallApplication *application);
    // A test replaces the system's directory dialog with an answer of its own.
    std::function<QString(const QString &caption, const QString &start)> directoryChooser;

public slots:
    void browse();

protected:
    QString chooseDirectory(const QString &caption, const QString &start) override;
};

class InstallProgramFolderDialog : public InstallFolderDialog {
    Q_OBJECT
public:
    explicit InstallProgramFolderDialog(InstallApplication *application);
};

class InstallConfigurationDialog : public InstallWizardDialog {
    Q_OBJECT
public:
    explicit InstallConfigurationDialog(InstallApplication *application);
    QButtonGroup *typeGroup() const { return m_group; }

public slots:
    void update(int id);
    void installationModeChanged(InstallApplication::Mode mode);

private:
    QButtonGroup *m_group;
};

class InstallCustomSetupDialog;

class CustomItem : public QObject, public QTreeWidgetItem {
    Q_OBJECT
public:
    CustomItem(QTreeWidgetItem *parent, InstallConfigurationItem *item);
    CustomItem(QTreeWidget *list, InstallConfigurationItem *item);
    InstallConfigurationItem *component() const { return m_item; }

public slots:
    void update();

private:
    void connectItem();
    InstallConfigurationItem *m_item;
};

class InstallCustomSetupDialog : public InstallWizardDialog, public InstallConfigurationItemBuilder {
    Q_OBJECT
public:
    explicit InstallCustomSetupDialog(InstallApplication *application);
    void *addItem(void *parentRow, InstallConfigurationItem *item) override;
    QTreeWidget *list() const { return m_list; }
    QLabel *descriptionLabel() const { return m_description; }
    // The menu the last click opened (shown without blocking, so a test or a user picks from it).
    QMenu *menu() const { return m_menu; }
    static QString description(const InstallConfigurationItem *item);

public slots:
    void onSelection(QTreeWidgetItem *row);
    void mouseButtonClicked(int button, QTreeWidgetItem *row, const QPoint &point, int column);
    void popupSelected(int id);
    void update();
    void update(CustomItem *row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *m_list;
    QLabel *m_description;
    QMenu *m_menu = nullptr;
};

class InstallCheckBoxDialog;

class InstallConfigurationItemCheckBox : public QObject, public QTreeWidgetItem {
    Q_OBJECT
public:
    InstallConfigurationItemCheckBox(const QString &text, const QString &description, InstallCheckBoxDialog *page,
                                     InstallConfigurationItem *component);
    InstallConfigurationItem *component() const { return m_component; }
    const QString &description() const { return m_description; }
    // The user's tick, passed on to the component.
    void ticked(bool on);

public slots:
    void willInstallChanged(int on);

private:
    InstallConfigurationItem *m_component;
    QString m_description;
    bool m_updating = false;
};

class InstallCheckBoxDialog : public InstallTextDialog {
    Q_OBJECT
public:
    InstallCheckBoxDialog(InstallApplication *application, const QString &title, const QString &subtitle,
                          const QString &text, int state);
    InstallConfigurationItemCheckBox *addItem(const QString &text, const QString &description,
                                              InstallConfigurationItem *component);
    int itemCount() const;
    QTreeWidget *list() const { return m_list; }
    QLabel *descriptionLabel() const { return m_description; }

public slots:
    void selectionChanged();

protected:
    // Rows for every component of `className` (and the kinds below it) that applies here.
    QList<InstallConfigurationItem *> components(const char *className) const;

private:
    QTreeWidget *m_list;
    QLabel *m_description;
};

class InstallAssociateFilesDialog : public InstallCheckBoxDialog {
    Q_OBJECT
public:
    explicit InstallAssociateFilesDialog(InstallApplication *application);
};

class InstallEnvironmentVariablesDialog : public InstallCheckBoxDialog {
    Q_OBJECT
public:
    explicit InstallEnvironmentVariablesDialog(InstallApplication *application);
};

class InstallOptionalDialog : public InstallCheckBoxDialog {
    Q_OBJECT
public:
    explicit InstallOptionalDialog(InstallApplication *application);
};

class InstallProgressDialog : public InstallWizardDialog {
    Q_OBJECT
public:
    explicit InstallProgressDialog(InstallApplication *application);
    int taskKind() const { return m_kind; }
    int doneCount() const { return m_done; }
    KestProgressBar *currentBar() const { return m_currentBar; }
    KestProgressBar *totalBar() const { return m_totalBar; }
    QLabel *itemLabel() const { return m_item; }
    bool showsCurrent() const { return m_showCurrent; }

public slots:
    void show();
    void starting(InstallConfigurationItem *item);
    void finished(InstallConfigurationItem *item);
    void skipped(int count);
    void setConfigurationPrefix(const QString &prefix);
    void setTask(const QString &text);
    void setTaskTotalSteps(int steps);
    void setTaskProgress(int step);
    void setMode(int kind);
    void update();
    void showCurrentProgress(bool on);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_kind = 0;
    int m_done = 0;
    bool m_showCurrent = true;
    QString m_prefix;
    QLabel *m_item;
    QLabel *m_detail;
    QLabel *m_currentLabel;
    KestProgressBar *m_currentBar;
    KestProgressBar *m_totalBar;
    QList<QMetaObject::Connection> m_itemConnections;
};

class InstallFinishedDialog : public InstallTextDialog {
    Q_OBJECT
public:
    InstallFinishedDialog(InstallApplication *application, const QString &startCaption, const QString &programPath,
                          const QString &releaseNotesPath);
    QCheckBox *startBox() const { return m_startBox; }
    QCheckBox *releaseNotesBox() const { return m_releaseNotesBox; }
    void runFinishActions();
    // The shell's "open" and a detached start; tests replace them.
    std::function<void(const QString &path)> openDocument;
    std::function<void(const QString &program, const QString &directory)> startProgram;
    // Decided once, at construction; a test may ask for the other answer.
    static bool administrator();
    // -1 asks the system (root counts as administrator), 0 and 1 answer for it.
    static void setAdministrator(int answer);

private:
    QString m_startCaption;
    QString m_programPath;
    QString m_releaseNotesPath;
    QCheckBox *m_startBox = nullptr;
    QCheckBox *m_releaseNotesBox = nullptr;
    bool m_administrator;
};

// The suite's own licence, shown on the licence page.
QString installLicenceText();
