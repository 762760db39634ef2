#include "ide/packages/gui/PackageManagerPackagesWidget.h"

#include "ide/packages/PackagePages.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/PackageManagerListView.h"

#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"
#include "kit/KestPopupMenu.h"
#include "kit/OfflineTextDocument.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"

#include "core/ProductIdentity.h"
#include "properties/EnvironmentSettings.h"

#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

PackageManagerPackagesWidget::PackageManagerPackagesWidget(PackageSystem *packages, QWidget *parent)
    : QWidget(parent), m_packages(packages)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);

    auto *strip = new WidgetStrip(this, QStringLiteral("package-manager-toolbar"));
    m_list = new PackageManagerListView(packages, this);
    m_list->setEmptyText(QStringLiteral("No matches"));
    m_search = new SearchBox(strip, QStringLiteral("package-manager-filter"), SearchBox::ClearButton);
    m_search->setFixedWidth(220);
    m_search->setHintText(QStringLiteral("Search Packages"));
    m_search->setTargetList(m_list);
    strip->addWidget(m_search);
    strip->addStretch(100);
    m_refresh = new QToolButton(strip);
    m_refresh->setObjectName(QStringLiteral("package-manager-refresh"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(QStringLiteral("Refresh Package List"));
    m_refresh->setAutoRaise(true);
    strip->addWidget(m_refresh);
    m_options = new QToolButton(strip);
    m_options->setObjectName(QStringLiteral("package-manager-options"));
    m_options->setText(QStringLiteral("Display Options"));
    m_options->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setAutoRaise(true);
    m_menu = new KestPopupMenu(m_options, QStringLiteral("package-manager-display"));
    static const struct {
        int id;
        const char *text;
    } entries[] = {{DisplayAll, "Display All"},
                   {DisplayNotInstalled, "Display Not Installed"},
                   {DisplayInstalled, "Display Installed"},
                   {DisplayUpdates, "Display Updates"},
                   {-1, nullptr},
                   {IncludeLegacy, "Include Legacy Packages"}};
    for (const auto &entry : entries) {
        if (!entry.text) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(QString::fromLatin1(entry.text));
        action->setCheckable(true);
        action->setData(entry.id);
        action->setChecked(entry.id == DisplayAll);
        connect(action, &QAction::triggered, this, [this, id = entry.id] { optionMenuSelected(id); });
    }
    m_options->setMenu(m_menu);
    strip->addWidget(m_options);
    layout->addWidget(strip);
    layout->addWidget(m_list, 100);

    m_pane = new QTextBrowser(this);
    m_pane->setObjectName(QStringLiteral("package-manager-information"));
    m_pane->setDocument(new OfflineTextDocument(m_pane));
    m_pane->setFrameShape(QFrame::NoFrame);
    m_pane->setReadOnly(true);
    m_pane->setOpenLinks(false);
    // A package's description comes from its maker: only its web and mail links leave the IDE.
    connect(m_pane, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { kitShowExternalUrl(this, url.toString()); });
    layout->addWidget(m_pane, 40);

    // The rows go before the registry drops its records; the remembered one with them.
    if (m_packages)
        connect(m_packages, &PackageSystem::packageListAboutToChange, this, [this] { m_shown = nullptr; });
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &PackageManagerPackagesWidget::selectionChanged);
    connect(m_refresh, &QToolButton::clicked, m_list, [this] { QMetaObject::invokeMethod(m_list, "refreshPackageList"); });
    connect(m_search->lineEdit(), &QLineEdit::textChanged, m_list, &PackageManagerListView::filterStringChanged);

    refresh();
    if (!m_packages || m_packages->packageList().byName().empty())
        showWarning();
    m_list->scrollToTop();
}

QAction *PackageManagerPackagesWidget::optionAction(int id) const
{
    for (QAction *action : m_menu->actions())
        if (action->data().isValid() && action->data().toInt() == id)
            return action;
    return nullptr;
}

void PackageManagerPackagesWidget::refresh()
{
    m_shown = nullptr;
    m_list->refresh(true);
    selectionChanged();
}

void PackageManagerPackagesWidget::showWarning()
{
    m_pane->setHtml(packageListWarningPane(environmentSettingFlag(EnvironmentSettings::InternetCheckPackages, true),
                                           productName(),
                                           m_packages ? m_packages->directPackageSourceUrl() : QString()));
}

void PackageManagerPackagesWidget::optionMenuSelected(int id)
{
    if (id == IncludeLegacy) {
        const bool show = !m_list->showLegacyPackages();
        if (QAction *action = optionAction(IncludeLegacy))
            action->setChecked(show);
        m_list->setShowLegacyPackages(show);
        return;
    }
    setOptionMenu(id);
    if (id == DisplayAll)
        m_list->clearStatusFilter();
    else
        m_list->setStatusFilter(PackageSystemPackageInfo::PackageStatus(id));
}

void PackageManagerPackagesWidget::setOptionMenu(int id)
{
    const int current = m_list->statusFilterEnabled() ? int(m_list->statusFilter()) : int(DisplayAll);
    if (QAction *action = optionAction(current))
        action->setChecked(false);
    if (QAction *action = optionAction(m_checkedOption))
        action->setChecked(false);
    if (QAction *action = optionAction(id))
        action->setChecked(true);
    m_checkedOption = id;
}

QString PackageManagerPackagesWidget::totals() const
{
    QList<const PackageSystemPackageInfo *> selected;
    for (const PackageManagerListViewItem *item : m_list->selectedRows())
        selected.append(item->package());
    return packageTotalsPane(m_packages->packageList(), selected);
}

void PackageManagerPackagesWidget::selectionChanged()
{
    if (!m_packages || m_packages->packageList().byName().empty())
        return;
    const PackageManagerListView::Rows selected = m_list->selectedRows();
    if (selected.size() == 1) {
        if (selected.first() == m_shown)
            return;
        m_shown = selected.first();
        m_pane->setHtml(packageInformationPane(*m_shown->package()));
    } else {
        m_shown = nullptr;
        m_pane->setHtml(totals());
    }
    ++m_paneBuilds;
}
