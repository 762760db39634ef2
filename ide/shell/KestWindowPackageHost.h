// What the package registry asks and reports, shown over the main window: its messages and
// questions as the IDE's boxes, its choosers as the IDE's file dialogs, its status notes in the
// status bar, and its solution steps through the window. Without it the registry answers as a
// run without a user would.
#pragma once

#include "ide/downloads/DownloadList.h"
#include "ide/packages/PackageSystem.h"

#include <QObject>
#include <QPointer>

class KestWindow;

class KestWindowPackageHost : public QObject, public PackageSystemHost {
    Q_OBJECT
public:
    // Becomes the registry's host; a child of the window, it hands the registry back its own
    // default when it goes.
    KestWindowPackageHost(KestWindow *window, PackageSystem *packages);
    ~KestWindowPackageHost() override;

    void showMessage(const QString &caption, const QString &heading, const QString &text) override;
    bool askOkCancel(const QString &caption, const QString &heading, const QString &text) override;
    int askCheck(const QString &caption, const QString &text, int buttons, int defaultButton) override;
    bool chooseDirectory(const QString &caption, const QString &start, QString &chosen) override;
    QStringList chooseFiles(const QString &caption, const QString &acceptText, const QString &filterName,
                            const QString &filterPattern, const QString &startDirectory) override;
    void showNote(const QString &text) override;
    bool hasSolution() override;
    QString solutionPath() override;
    bool queryCloseSolution(const QString &reason) override;
    void loadSolution(const QString &path) override;
    void viewPackages() override;
    // The registry's fetches go through the run's download list; without one nothing is fetched.
    void setDownloads(DownloadList *downloads) { m_downloads = downloads; }
    void download(const QString &url, const QString &directory, std::function<void()> finished) override;

private:
    KestWindow *m_window;
    QPointer<PackageSystem> m_packages;
    QPointer<DownloadList> m_downloads;
};
