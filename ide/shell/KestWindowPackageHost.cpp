#include "ide/shell/KestWindowPackageHost.h"

#include "ide/downloads/DownloadList.h"
#include "ide/downloads/PackageDownloadHost.h"

#include "core/FilePath.h"
#include "ide/shell/FileDialog.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/SessionController.h"
#include "kit/KestMessageBox.h"

#include <QFileDialog>

KestWindowPackageHost::KestWindowPackageHost(KestWindow *window, PackageSystem *packages)
    : QObject(window), m_window(window), m_packages(packages)
{
    if (packages)
        packages->setHost(this);
}

KestWindowPackageHost::~KestWindowPackageHost()
{
    if (m_packages && &m_packages->host() == this)
        m_packages->setHost(nullptr);
}

void KestWindowPackageHost::showMessage(const QString &caption, const QString &heading, const QString &text)
{
    KestMessageBox::ask(KestMessageBox::Critical, m_window, caption, heading, text, KestDialog::OkOnly);
}

bool KestWindowPackageHost::askOkCancel(const QString &caption, const QString &heading, const QString &text)
{
    // Cancel is the default: each of these questions is about going on with something doubtful.
    return KestMessageBox::ask(KestMessageBox::Warning, m_window, caption, heading, text, KestDialog::Ok,
                               int(KestDialog::Cancel) | KestDialog::DefaultButton | KestDialog::EscapeButton)
           == KestDialog::Ok;
}

int KestWindowPackageHost::askCheck(const QString &caption, const QString &text, int buttons, int defaultButton)
{
    KestCheckMessageBox box(m_window, caption, text, KestMessageBox::icon(KestMessageBox::Question), buttons,
                            defaultButton);
    return box.exec();
}

bool KestWindowPackageHost::chooseDirectory(const QString &caption, const QString &start, QString &chosen)
{
    chosen = QFileDialog::getExistingDirectory(m_window, caption, start);
    return !chosen.isEmpty();
}

QStringList KestWindowPackageHost::chooseFiles(const QString &caption, const QString &acceptText,
                                               const QString &filterName, const QString &filterPattern,
                                               const QString &startDirectory)
{
    FileDialog dialog(this);
    dialog.addFilter(filterPattern, filterName);
    dialog.setDefaultFilter(filterPattern);
    return dialog.getOpenFileNames(true, false, startDirectory, QString(), caption, acceptText);
}

void KestWindowPackageHost::showNote(const QString &text) { m_window->showNote(text); }

bool KestWindowPackageHost::hasSolution() { return m_window->sessionController().solutionRoot() != nullptr; }

QString KestWindowPackageHost::solutionPath() { return m_window->sessionController().solutionRootPath(); }

bool KestWindowPackageHost::queryCloseSolution(const QString &reason) { return m_window->queryCloseSolution(reason); }

void KestWindowPackageHost::loadSolution(const QString &path) { m_window->loadSolution(FilePath(path)); }

void KestWindowPackageHost::viewPackages() { m_window->viewPackages(); }

void KestWindowPackageHost::download(const QString &url, const QString &directory, std::function<void()> finished)
{
    if (!m_downloads) {
        PackageSystemHost::download(url, directory, std::move(finished));
        return;
    }
    PackageDownloadHost::downloadThrough(*this, *m_downloads, url, directory, std::move(finished));
}
