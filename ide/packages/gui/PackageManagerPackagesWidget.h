// The package manager's first page: a search box, the refresh button and the display options
// above the package list, and below it a pane that describes the one selected package or counts
// the packages, or explains why the list is empty.
#pragma once

#include <QWidget>

class PackageManagerListView;
class PackageManagerListViewItem;
class PackageSystem;
class PackageSystemPackageInfo;
class QAction;
class QMenu;
class QTextBrowser;
class QToolButton;
class SearchBox;

class PackageManagerPackagesWidget : public QWidget {
    Q_OBJECT
public:
    // The entries of the display options menu.
    enum OptionId { DisplayNotInstalled = 0, DisplayInstalled = 1, DisplayUpdates = 2, DisplayAll = 10,
                    IncludeLegacy = 11 };

    PackageManagerPackagesWidget(PackageSystem *packages, QWidget *parent = nullptr);

    PackageManagerListView *listView() const { return m_list; }
    SearchBox *searchBox() const { return m_search; }
    QTextBrowser *informationPane() const { return m_pane; }
    QToolButton *refreshButton() const { return m_refresh; }
    QMenu *optionMenu() const { return m_menu; }
    QAction *optionAction(int id) const;
    // How often the pane was built: a repeated selection of one row does not build it again.
    int paneBuilds() const { return m_paneBuilds; }

public slots:
    void refresh();
    void setOptionMenu(int id);

protected slots:
    void selectionChanged();
    void optionMenuSelected(int id);

private:
    void showWarning();
    QString totals() const;

    PackageSystem *m_packages;
    SearchBox *m_search = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_options = nullptr;
    QMenu *m_menu = nullptr;
    PackageManagerListView *m_list = nullptr;
    QTextBrowser *m_pane = nullptr;
    const PackageManagerListViewItem *m_shown = nullptr;
    int m_checkedOption = DisplayAll;
    int m_paneBuilds = 0;
};
