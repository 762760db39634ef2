// The package manager's list: one row per package of the registry, grouped under its maker's
// row or flat, filtered by typed text with keyword prefixes, by status and by the legacy switch,
// and the actions the user sets on the rows. Setting an action marks what it needs as well and
// asks before it leaves the installation inconsistent.
#pragma once

#include "ide/downloads/DownloadList.h"
#include "ide/packages/PackageSystemPackageInfo.h"

#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"

#include <QHash>
#include <QList>

#include <vector>

class PackageSystem;

class PackageManagerListViewItem : public KestListViewItem {
public:
    enum Action { NoAction = 0, Install = 1, DownloadOnly = 2, Remove = 3, Reinstall = 4, Update = 5 };
    // The operations the dialog derives from an action.
    enum Operation { DownloadOperation = 1, RemoveOperation = 2, InstallOperation = 4 };

    PackageManagerListViewItem(QTreeWidget *parent, QTreeWidgetItem *after, PackageSystemPackageInfo *package);
    PackageManagerListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after, PackageSystemPackageInfo *package);

    PackageSystemPackageInfo *package() const { return m_package; }
    int action() const { return m_action; }
    void setAction(int action);
    QString actionName() const { return actionName(m_action); }
    static QString actionName(int action);
    static int operationsOf(int action);

    int previousAction = NoAction;
    int operations = 0;
    QString errorText;
    int downloadPercentage = 0;
    DownloadInfo download;
    QString badgeText;

    QColor textColor(int column) const override;
    QPixmap decorationPixmap(int column, int index) const override;

private:
    PackageSystemPackageInfo *m_package;
    int m_action = NoAction;
};

class PackageManagerListView : public KestListView {
    Q_OBJECT
public:
    using Rows = QList<PackageManagerListViewItem *>;

    PackageManagerListView(PackageSystem *packages, QWidget *parent = nullptr,
                           const QString &name = QStringLiteral("package-manager-list"));

    PackageSystem *packageSystem() const { return m_packages; }
    bool isGrouped() const { return m_grouped; }
    void setGrouped(bool grouped) { m_grouped = grouped; }
    QString filterString() const { return m_filter; }

    // Every package row in list order, hidden ones included.
    Rows packageRows() const;
    Rows selectedRows() const;
    PackageManagerListViewItem *findRow(const QString &packageName) const;
    PackageManagerListViewItem *rowOf(const PackageSystemPackageInfo *package) const { return m_rows.value(package); }
    void applyFilter(bool ensureSelection);
    void toggleAction(PackageManagerListViewItem *row);

    void markInstall(const Rows &rows);
    void markDownloadOnly(const Rows &rows);
    void markRemove(const Rows &rows);
    void markReinstall(const Rows &rows);
    void markUpdate(const Rows &rows);
    void cancelActions(const Rows &rows);

    // The texts of the context menu for the selection, in order; empty texts are separators.
    QStringList contextMenuTexts() const;

public slots:
    void filterStringChanged(const QString &text);
    void setStatusFilter(PackageSystemPackageInfo::PackageStatus status);
    void clearStatusFilter();
    bool statusFilterEnabled() const { return m_statusFilterEnabled; }
    PackageSystemPackageInfo::PackageStatus statusFilter() const { return m_statusFilter; }
    void setShowLegacyPackages(bool show);
    bool showLegacyPackages() const { return m_showLegacy; }
    void refresh() { refresh(true); }
    void refresh(bool ensureSelection);

protected slots:
    void contextMenuRequested(QTreeWidgetItem *item, const QPoint &position, int column);
    void mouseButtonClicked(int button, QTreeWidgetItem *item, const QPoint &position, int column);
    void doubleClicked(QTreeWidgetItem *item, const QPoint &position, int column);
    void installSelected();
    void removeSelected();
    void reinstallSelected();
    void updateSelected();
    void cancelSelected();
    void selectAll() override;
    void refreshPackageList();
    void headerClicked(int column);

signals:
    void actionsChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool rowVisible(const PackageManagerListViewItem *row, const QStringList &words) const;
    // A needed package's row: Install when not installed, Update when it has an update.
    void markRelated(const PackageSystemPackageInfo *package);
    bool askAbout(const QString &text, QWidget *parent) const;
    void dropRows();

    PackageSystem *m_packages;
    QString m_filter;
    bool m_statusFilterEnabled = false;
    PackageSystemPackageInfo::PackageStatus m_statusFilter = PackageSystemPackageInfo::NotInstalled;
    bool m_showLegacy = false;
    bool m_grouped = true;
    QHash<const PackageSystemPackageInfo *, PackageManagerListViewItem *> m_rows;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
};

// The group key of a package: its board maker (the CPU's when no board maker is given),
// "Generic" when none, with old maker names folded into their successors.
QString packageGroupName(const PackageSystemPackageInfo &package);

// Every package row of a list, in a full walk over its rows; maker rows and other rows are
// skipped.
std::vector<PackageManagerListViewItem *> packageItems(const QTreeWidget *list);
