// The start page: a scrolling column of panes, each rebuilt from scratch from its source (the
// package registry, the project, favourite and news histories, the release check) whenever the
// source changes. The page keeps no data of its own; what a link does is the main window's,
// reached through the page's sources.
#pragma once

#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/DisclosurePanel.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <functional>

class EnvironmentPropertyValue;
class EnvironmentSettings;
class HistoryManager;
class KestLinearGradient;
class PackageSystem;
class PackageSystemPackageInfo;
class QLayoutItem;
class QScrollArea;
class QVBoxLayout;

// What the page shows and what its links do.
struct DashboardSources {
    PackageSystem *packages = nullptr;
    HistoryManager *projects = nullptr;        // "Environment/Project History"
    HistoryManager *favourites = nullptr;      // "Environment/Browser/Favorites"
    HistoryManager *news = nullptr;            // "Environment/RSS History"
    HistoryManager *documentedFiles = nullptr; // the packages' documented files
    EnvironmentSettings *settings = nullptr;
    QString makerName;

    std::function<void(const QString &)> updatePackage;
    std::function<void()> viewPackages;
    std::function<void()> installPackages;
    std::function<void()> updatePackages;
    std::function<void()> managePackages;
    std::function<void()> openSolution;
    std::function<void()> newProject;
    std::function<void()> updateFeeds;
    std::function<void()> showFavorites;
    std::function<void()> showProjectHistory;
    // The text the package records for one of its versions; none without it.
    std::function<QString(const PackageSystemPackageInfo &, const QString &)> versionText;
    // The flat, icon-bearing button of an update notice carrying its link; a plain kit tool
    // button with the link in its "link" property without it.
    std::function<QAbstractButton *(const QPixmap &, const QString &, const QString &, QWidget *)> makeUpdateButton;
};

class DashboardPane : public DisclosurePanel {
    Q_OBJECT
public:
    DashboardPane(const QPixmap &icon, const QString &title, QWidget *parent);
    ~DashboardPane() override;

    void clear();
    void setStatusGradient(const KestLinearGradient &gradient);
    void addItem(QWidget *widget, int stretch = 0, Qt::Alignment alignment = {});
    void addItem(QLayout *layout, int stretch = 0);
    void addSpacing(int size);
    QVBoxLayout *itemLayout() const { return m_itemLayout; }
    QFrame *body() const { return m_body; }
    // After a rebuild: the body's new items reach the layouts around it.
    void itemsChanged();
    // The status strip's gradient value; 0 while hidden.
    int statusGradient() const;

private:
    QVBoxLayout *m_itemLayout = nullptr;
    QFrame *m_body = nullptr;
};

class Dashboard : public KestDockWindow, public DashboardRole {
    Q_OBJECT
public:
    Dashboard(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
              const QString &name, DashboardSources sources);

    QString defaultDockSite(const QString &perspective) const override;
    void setAvailableRelease(const QString &version, const QString &url);
    void populateTasks() override {}

    DashboardPane *packagesPane() const { return m_packagesPane; }
    DashboardPane *updatesPane() const { return m_updatesPane; }
    DashboardPane *projectsPane() const { return m_projectsPane; }
    DashboardPane *newsPane() const { return m_newsPane; }
    DashboardPane *linksPane() const { return m_linksPane; }
    QAbstractButton *updateButton() const { return m_updateButton; }

    // The status marker of a news title: its badge text and gradient value (empty and 0 for
    // none), the title cleaned of it.
    struct NewsStatus {
        QString badge;
        int gradient = 0;
        QString title;
    };
    static NewsStatus newsStatus(const QString &title);

public slots:
    void populatePackages() override;
    void populateSoftwareUpdates();
    void newsFeedsUpdated();
    void linkClicked();
    void projectClicked();
    void updateClicked();
    void tarvexUpdateClicked();
    void populateProjects();
    void populateFavorites();
    void favoritesChanged();
    void manageFeeds();

signals:
    void linkClicked(const QString &location);

private:
    QAbstractButton *makeUpdateButton(const QPixmap &icon, const QString &text, const QString &link, QWidget *parent);
    QWidget *checkSliderRow(const QString &key, QWidget *parent);
    DisclosurePanel *groupPanel(const QString &title, bool dateHeader, QWidget *parent);
    void call(const std::function<void()> &action) const;

    QString m_updateUrl;
    QString m_updateVersion;
    DashboardPane *m_linksPane = nullptr;
    DashboardPane *m_projectsPane = nullptr;
    DashboardPane *m_newsPane = nullptr;
    DashboardPane *m_packagesPane = nullptr;
    DashboardPane *m_updatesPane = nullptr;
    QPointer<QAbstractButton> m_updateButton;
    QScrollArea *m_scrollView = nullptr;
    DashboardSources m_sources;
};
