// The source-control dialogs: the multi-item dialog in which the user confirms an operation,
// picks its files and types a comment, and the login dialog of the active provider; and the
// IDE's answers to what an operation run asks (its dialog, failure boxes, status queries).
#pragma once

#include "ide/scc/SourceControlOperations.h"
#include "kit/KestDialog.h"
#include "kit/KestListViewItem.h"

#include <functional>

class KestLineEdit;
class KestListView;
class QCheckBox;
class QTreeWidgetItem;

class SourceCodeControlMultiDialog : public KestDialog {
    Q_OBJECT
public:
    // `code`: the operation (its base is used); `withSetting`: whether the operation has a
    // confirmation setting, which the "Show this dialog next time" box then sets.
    SourceCodeControlMultiDialog(QWidget *parent, int code, bool withSetting);

    // The comment without surrounding blanks; empty without a comment field.
    QString comment() const;
    bool showNextTimeUnticked() const;
    KestListView *fileList() const { return m_list; }
    QCheckBox *showNextTimeBox() const { return m_showNextTime; }
    KestLineEdit *commentEdit() const { return m_comment; }

    // Asked for a row's item on a double click (Commit, Update, Revert and Get only): compare
    // its file with the repository's copy.
    void setCompare(std::function<void(SourceControlItem *)> compare) { m_compare = std::move(compare); }

private slots:
    void doubleClicked(QTreeWidgetItem *item, int column);

private:
    QCheckBox *m_showNextTime = nullptr;
    KestListView *m_list = nullptr;
    KestLineEdit *m_comment = nullptr;
    std::function<void(SourceControlItem *)> m_compare;
};

// A row of the multi-item dialog over one item (not owned), ticked when the item is visible
// in the project explorer.
class SourceCodeControlMultiDialogCheckBoxItem : public KestListViewItem {
public:
    SourceCodeControlMultiDialogCheckBoxItem(KestListView *list, SourceControlItem *item,
                                             const QString &repositoryPath = QString());
    SourceControlItem *item() const { return m_item; }

private:
    SourceControlItem *m_item;
};

// A row's status picture is the Pending Changes window's (sourceControlStatusIcon).

class SourceCodeControlSettingsDialog : public KestDialog {
    Q_OBJECT
public:
    // `providerName`: the active provider record's name.
    SourceCodeControlSettingsDialog(QWidget *parent, const QString &providerName, const Credentials &login);
    KestLineEdit *userNameEdit() const { return m_userName; }
    KestLineEdit *passwordEdit() const { return m_password; }

private:
    KestLineEdit *m_userName;
    KestLineEdit *m_password;
};

// The login dialog shown until the provider accepts what was typed (each failure reported and
// the dialog shown again with the texts as typed) or the user cancels. The accepted login goes
// into `login`; it lives in memory only, as no password is ever written. False: cancelled.
// `exec` shows a dialog (the dialog's own exec by default; tests answer it).
bool loginToSourceControl(QWidget *parent, SourceControlOperationUi &ui, const QString &providerName,
                          Credentials &login, const RepositoryInfo &repository,
                          SourceCodeControlSystemProviderInterface *provider,
                          const std::function<int(SourceCodeControlSettingsDialog &)> &exec = {});

// What an operation run asks, answered with the dialogs above and the kit's message boxes.
class SourceControlDialogUi : public SourceControlOperationUi {
public:
    explicit SourceControlDialogUi(QWidget *parent) : m_parent(parent) {}

    // The repository path the Path column shows items under (`RepositoryInfo::path`).
    void setRepositoryPath(const QString &path) { m_repositoryPath = path; }
    // A double click in the dialog; none: double clicks do nothing.
    void setCompare(std::function<void(SourceControlItem *)> compare) { m_compare = std::move(compare); }
    // The status of an item an operation touched is to be asked again.
    void setRequery(std::function<void(SourceControlItem *)> requery) { m_requery = std::move(requery); }
    void setRestartRefreshTimer(std::function<void()> restart) { m_restart = std::move(restart); }
    // Shows the dialog made for a run (the dialog's own exec by default; tests answer it).
    void setDialogExec(std::function<int(SourceCodeControlMultiDialog &)> exec) { m_exec = std::move(exec); }
    // The confirmation setting exists for the run about to start: the dialog offers its box.
    void setHasSetting(bool hasSetting) { m_hasSetting = hasSetting; }

    bool execDialog(int code, const std::vector<SourceControlItem *> &rows, std::vector<bool> &checked,
                    QString &comment, bool &showNextTime) override;
    bool askFailure(const QString &text, const QString &details) override;
    void showFailure(const QString &text, const QString &details) override;
    void requery(SourceControlItem *item) override;
    void restartRefreshTimer() override;

private:
    QWidget *m_parent;
    QString m_repositoryPath;
    std::function<void(SourceControlItem *)> m_compare;
    std::function<void(SourceControlItem *)> m_requery;
    std::function<void()> m_restart;
    std::function<int(SourceCodeControlMultiDialog &)> m_exec;
    bool m_hasSetting = false;
};
