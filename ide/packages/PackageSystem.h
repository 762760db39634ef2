// The IDE's one registry of support packages: what is installed (the descriptions in the
// packages directory) merged with what is offered (the cached list of available packages),
// refreshed on demand and daily, with installation and removal of package archives.
// Everything that needs windows or the network goes through PackageSystemHost, so the
// registry itself runs in console programs and tests.
#pragma once

#include "ide/packages/PackageDescriptionFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTimer;

// Buttons of the overwrite question, as the check message box numbers them.
enum PackageAnswer {
    AnswerYes = 0x1,
    AnswerYesToAll = 0x2,
    AnswerNo = 0x10,
    AnswerNoToAll = 0x20,
    AnswerCancel = 0x100,
};

// The registry's view of the windows and the downloads around it. The defaults answer as a
// run without a user would: errors go to standard error, questions take their default button.
class PackageSystemHost {
public:
    virtual ~PackageSystemHost();

    virtual void showMessage(const QString &caption, const QString &heading, const QString &text);
    // An OK/Cancel box with Cancel as default; true for OK.
    virtual bool askOkCancel(const QString &caption, const QString &heading, const QString &text);
    // The check message box: returns the pressed button's bit, 0 when closed.
    virtual int askCheck(const QString &caption, const QString &text, int buttons, int defaultButton);
    // A chooser of existing directories; false when cancelled.
    virtual bool chooseDirectory(const QString &caption, const QString &start, QString &chosen);
    // Existing files, several allowed; empty when cancelled.
    virtual QStringList chooseFiles(const QString &caption, const QString &acceptText, const QString &filterName,
                                    const QString &filterPattern, const QString &startDirectory);
    virtual void showNote(const QString &text);
    virtual bool hasSolution();
    virtual QString solutionPath();
    virtual bool queryCloseSolution(const QString &reason);
    virtual void loadSolution(const QString &path);
    virtual void viewPackages();
    // Fetches the URL into the directory (replacing a file of that name) and calls `finished`
    // when the transfer ended, whether or not it succeeded. Without a downloader nothing is
    // fetched and `finished` runs at once.
    virtual void download(const QString &url, const QString &directory, std::function<void()> finished);
};

// The maker's download server for this product line ("https://cdn.drevik.example/msp430"):
// the content-delivery endpoint unless the setting turns it off. Packages and releases live
// below it.
QString makerServerBase();

// One quick-search result: a link to the package's page.
struct PackageSearchHit {
    QString url;
    QString text;
    QString category;
};

class PackageSystem : public QObject {
    Q_OBJECT

public:
    explicit PackageSystem(QObject *parent = nullptr, PackageSystemHost *host = nullptr);
    ~PackageSystem() override;

    // The host stays owned by the caller; null restores the default host.
    void setHost(PackageSystemHost *host);
    PackageSystemHost &host() const;

    void setPackagesDirectory(const QString &directory);
    QString packagesDirectory() const { return m_packagesDirectory; }
    QString downloadsDirectory() const;
    QString packageSourceUrl() const;
    // The address as it is without the content-delivery network, for the user to fetch by hand.
    QString directPackageSourceUrl() const;

    void refreshPackageList(bool forceDownload);
    // While deferred, refreshes are remembered and run when the deferral ends, so windows that
    // hold records (the package manager) never see them deleted under them.
    void setRefreshDeferred(bool deferred);
    bool loadDescriptionFile(const QString &path, bool installed);

    PackageSystemPackageInfo *findPackage(const QString &name) const { return m_list.find(name); }
    bool anyInstalled() const;
    const PackageList &packageList() const { return m_list; }
    static QString statusLink(const PackageSystemPackageInfo &info);
    QList<PackageSearchHit> search(const QString &text) const;
    // The generated page of a "dynamic://packages" address; both texts stay empty when the
    // address names a package the registry does not know.
    void packagePage(const QString &address, QString &html, QString &title) const;

    bool installPackages(const QString &archivePath, const QString &packageName, bool report);
    void installPackageFiles();
    void removePackage(const QString &name);

    QTimer *refreshTimer() const { return m_timer; }

public slots:
    void refreshPackageList() { refreshPackageList(false); }
    void downloadFinished();

signals:
    void packageListChanged();
    void packageInstalled(PackageSystemPackageInfo *info);
    void packageRemoved(PackageSystemPackageInfo *info);
    void documentedFileInstalled(PackageSystemPackageInfo *info, const QString &filename, const QString &title,
                                 const QString &group);
    void progress(int total, int done);
    // Emitted before a refresh deletes the records: views drop the rows that point to them.
    void packageListAboutToChange();

private:
    QString expand(const QString &text) const;
    bool checkCompatibility(const PackageDescriptionFile &description);

    QString m_packagesDirectory;
    PackageList m_list;
    QTimer *m_timer;
    PackageSystemHost *m_host = nullptr;
    std::unique_ptr<PackageSystemHost> m_defaultHost;
    bool m_deferred = false;
    bool m_pendingRefresh = false;
    bool m_pendingForce = false;
};
