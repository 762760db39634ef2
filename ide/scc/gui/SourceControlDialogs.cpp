#include "ide/scc/gui/SourceControlDialogs.h"

#include "core/ProductIdentity.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/gui/PendingChangesWindow.h"
#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"

#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int OkButton = int(KestDialog::Ok) | KestDialog::DefaultButton | KestDialog::AcceptButton;         // 0x2101
constexpr int CancelButton = int(KestDialog::Cancel) | KestDialog::EscapeButton | KestDialog::RejectButton;  // 0x4202

QString fileName(const QString &relativePath)
{
    const qsizetype slash = relativePath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? relativePath : relativePath.mid(slash + 1);
}

} // namespace

SourceCodeControlMultiDialog::SourceCodeControlMultiDialog(QWidget *parent, int code, bool withSetting)
    : KestDialog(parent, QStringLiteral("SourceCodeControlMultiDialog"), true,
                 QStringLiteral("Source Control Multi Dialog"), QSize(520, 360))
{
    const QString name = operationName(code);
    setCaption(QStringLiteral("Source Control"));
    setTitle(QStringLiteral("Source Control ") + name);

    QWidget *frame = mainFrame();
    auto *layout = new QVBoxLayout(frame);
    if (operationTakesComment(code)) {
        auto *label = new QLabel(QStringLiteral("&Comment:"), frame);
        m_comment = new KestLineEdit(frame, QStringLiteral("check-in-comment:flat"));
        m_comment->setDescription(QStringLiteral("Enter an optional comment"));
        label->setBuddy(m_comment);
        layout->addWidget(label);
        layout->addWidget(m_comment);
        layout->addSpacing(10);
    }
    auto *filesLabel = new QLabel(QStringLiteral("Select &files:"), frame);
    m_list = new KestListView(frame, QStringLiteral("SourceCodeControlMultiDialogList"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Path")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);  // rows drawn whole, with their status pictures
    m_list->header()->setStretchLastSection(true);
    filesLabel->setBuddy(m_list);
    layout->addWidget(filesLabel);
    layout->addWidget(m_list, 1);

    setButtons(OkButton, CancelButton);
    if (QPushButton *ok = button(KestDialog::Ok))
        ok->setText(name);

    if (withSetting) {
        KestFrame *buttons = buttonFrame();
        m_showNextTime = new QCheckBox(QStringLiteral("&Show this dialog next time"), buttons);
        m_showNextTime->setObjectName(QStringLiteral("SourceCodeControlShowNextTime"));
        m_showNextTime->setChecked(true);
        // The button row's layout opens with its stretch: the box goes in front of it.
        if (auto *row = qobject_cast<QHBoxLayout *>(buttons->layout())) {
            row->setContentsMargins(8, 8, 8, 8);
            row->setSpacing(8);
            row->insertSpacing(0, 8);
            row->insertWidget(1, m_showNextTime);
        }
    }

    if (operationComparesOnDoubleClick(code))
        connect(m_list, &QTreeWidget::itemDoubleClicked, this, &SourceCodeControlMultiDialog::doubleClicked);
    if (m_comment)
        m_comment->setFocus();
}

QString SourceCodeControlMultiDialog::comment() const
{
    return m_comment ? m_comment->text().trimmed() : QString();
}

bool SourceCodeControlMultiDialog::showNextTimeUnticked() const
{
    return m_showNextTime && !m_showNextTime->isChecked();
}

void SourceCodeControlMultiDialog::doubleClicked(QTreeWidgetItem *item, int)
{
    if (auto *row = dynamic_cast<SourceCodeControlMultiDialogCheckBoxItem *>(item))
        if (m_compare)
            m_compare(row->item());
}

SourceCodeControlMultiDialogCheckBoxItem::SourceCodeControlMultiDialogCheckBoxItem(KestListView *list,
                                                                                   SourceControlItem *item,
                                                                                   const QString &repositoryPath)
    : KestListViewItem(list, {fileName(item->status.relativePath), item->status.statusName,
                              displayPath(repositoryPath, item->status.relativePath)}),
      m_item(item)
{
    setCheckable(true);
    setChecked(item->visible);
    if (!item->fullPath.isEmpty())
        setIcon(0, QFileIconProvider().icon(QFileInfo(item->fullPath)));
    setStatePixmap(sourceControlStatusIcon(item->status));
}

SourceCodeControlSettingsDialog::SourceCodeControlSettingsDialog(QWidget *parent, const QString &providerName,
                                                                 const Credentials &login)
    : KestDialog(parent, QStringLiteral("SourceCodeControlSettingsDialog"), true,
                 QStringLiteral("Source Code Control Settings Dialog"))
{
    setCaption(QStringLiteral("Source Control"));
    setTitle(QStringLiteral("Configure %1 source control").arg(providerName));

    QWidget *frame = mainFrame();
    auto *grid = new QGridLayout(frame);
    m_userName = new KestLineEdit(frame, QStringLiteral("VCSLoginUserName:flat"));
    m_userName->setText(QString::fromStdString(login.userName));
    m_password = new KestLineEdit(frame, QStringLiteral("VCSLoginPassword:flat"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setText(QString::fromStdString(login.password));
    auto *userLabel = new QLabel(QStringLiteral("Username:"), frame);
    auto *passwordLabel = new QLabel(QStringLiteral("Password:"), frame);
    userLabel->setBuddy(m_userName);
    passwordLabel->setBuddy(m_password);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_userName, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);

    setButtons(OkButton, CancelButton);
    if (QPushButton *ok = button(KestDialog::Ok))
        ok->setText(QStringLiteral("Login"));
    m_userName->setFocus();
}

bool loginToSourceControl(QWidget *parent, SourceControlOperationUi &ui, const QString &providerName,
                          Credentials &login, const RepositoryInfo &repository,
                          SourceCodeControlSystemProviderInterface *provider,
                          const std::function<int(SourceCodeControlSettingsDialog &)> &exec)
{
    Credentials typed = login;
    for (;;) {
        SourceCodeControlSettingsDialog dialog(parent, providerName, typed);
        if ((exec ? exec(dialog) : dialog.exec()) != QDialog::Accepted)
            return false;
        typed.userName = dialog.userNameEdit()->text().toStdString();
        typed.password = dialog.passwordEdit()->text().toStdString();
        bool accepted = false;
        {
            QMutexLocker locker(&sourceControl().mutex());
            accepted = provider && provider->login(typed, repository);
        }
        if (accepted) {
            login = typed;
            return true;
        }
        if (provider)
            reportSourceControlFailure(ui, provider);
        else
            return false;
    }
}

bool SourceControlDialogUi::execDialog(int code, const std::vector<SourceControlItem *> &rows,
                                       std::vector<bool> &checked, QString &comment, bool &showNextTime)
{
    SourceCodeControlMultiDialog dialog(m_parent, code, m_hasSetting);
    dialog.setCompare(m_compare);
    std::vector<SourceCodeControlMultiDialogCheckBoxItem *> made;
    made.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        auto *row = new SourceCodeControlMultiDialogCheckBoxItem(dialog.fileList(), rows[i], m_repositoryPath);
        // The runner decides the starting ticks; they follow the same rule as a new row's.
        row->setChecked(i < checked.size() ? bool(checked[i]) : rows[i]->visible);
        made.push_back(row);
    }
    // The names whole, beside their tick, status mark and icon.
    dialog.fileList()->resizeColumnToContents(0);
    if ((m_exec ? m_exec(dialog) : dialog.exec()) != QDialog::Accepted)
        return false;
    checked.assign(rows.size(), false);
    for (size_t i = 0; i < made.size(); ++i)
        checked[i] = made[i]->isChecked();
    comment = dialog.comment();
    showNextTime = !dialog.showNextTimeUnticked();
    return true;
}

bool SourceControlDialogUi::askFailure(const QString &text, const QString &details)
{
    const int answer = KestMessageBox::ask(KestMessageBox::Critical, m_parent, productTitle(), text, details,
                                           int(KestDialog::Ok),
                                           int(KestDialog::Cancel) | KestDialog::DefaultButton | KestDialog::EscapeButton);
    return answer != KestDialog::Cancel && answer != 0;
}

void SourceControlDialogUi::showFailure(const QString &text, const QString &details)
{
    KestMessageBox::ask(KestMessageBox::Critical, m_parent, productTitle(), text, details, KestDialog::OkOnly);
}

void SourceControlDialogUi::requery(SourceControlItem *item)
{
    if (m_requery)
        m_requery(item);
}

void SourceControlDialogUi::restartRefreshTimer()
{
    // The restart runs after the operation has unwound; the window it restarts may be gone by
    // then, and its going cancels the call.
    if (m_restart && m_parent)
        QTimer::singleShot(0, m_parent, m_restart);
    else if (m_restart)
        QTimer::singleShot(0, m_restart);
}
