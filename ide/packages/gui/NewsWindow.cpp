// The news window over the news history and its grouping setting.
#include "ide/packages/gui/NewsWindow.h"

#include "ide/downloads/HistoryManager.h"
#include "ide/windows/HistoryWindow.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QStringList groupingValues = {QStringLiteral("Grouped by date"), QStringLiteral("Grouped by category"),
                                    QStringLiteral("Grouped by feed")};

EnvironmentPropertyValue *groupingSettingOf(EnvironmentSettings *settings)
{
    if (!settings)
        return nullptr;
    const QString name = QString::fromLatin1(RSSWindow::groupingSettingName);
    if (auto *known = dynamic_cast<EnvironmentPropertyValue *>(settings->findSetting(name)))
        return known;
    PropertyClass *grouping = settings->adoptClass(
        new PropertyClass(name, PropertyClass::Enumeration, groupingValues, QStringLiteral("Windows"),
                          QStringLiteral("Latest News Options"), QStringLiteral("Article Grouping"),
                          QStringLiteral("How to display the RSS feed articles."), QStringLiteral("Ordered by date")));
    return new EnvironmentPropertyValue(grouping, EnvironmentSettings::VersionStore);
}

} // namespace

RSSWindow::RSSWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                     const QString &name, HistoryManager *news, EnvironmentSettings *settings)
    : KestDockWindow(title, icon, commandId, parent, name), m_grouping(groupingSettingOf(settings)),
      m_list(new HistoryListView(news, nullptr, QStringLiteral("latest-news-list"))), m_stack(new QStackedWidget(this)),
      m_empty(new QLabel(QStringLiteral("No news"), m_stack)), m_combo(new QComboBox(this)),
      m_refresh(new QToolButton(this))
{
    m_list->setQuery(historyQuery());

    m_combo->setObjectName(QStringLiteral("LatestNewsGroupingCombo:flat"));
    m_combo->addItems(groupingValues);
    const int index = m_grouping ? int(groupingValues.indexOf(m_grouping->value())) : -1;
    m_combo->setCurrentIndex(index < 0 ? 0 : index);
    if (m_grouping)
        connect(m_combo, &QComboBox::textActivated, m_grouping, &EnvironmentPropertyValue::setPropertyValue);
    m_refresh->setObjectName(QStringLiteral("LatestNewsRefresh"));
    m_refresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, &RSSWindow::refresh);
    toolStrip()->setObjectName(QStringLiteral("LatestNewsStrip"));
    toolStrip()->addWidget(m_combo);
    toolStrip()->addWidget(m_refresh);

    m_empty->setAlignment(Qt::AlignCenter);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    contentsLayout()->addWidget(m_stack);
    setFocusProxy(m_list);
    if (settings)
        connect(settings, &EnvironmentSettings::settingChanged, this, &RSSWindow::settingChanged);
    if (news)
        connect(news, &HistoryManager::changed, this, [this] {
            m_list->populate();
            showListOrLabel();
        });
    showListOrLabel();
}

RSSWindow::~RSSWindow() = default;

QString RSSWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightMiddle");
}

BookmarkQuery RSSWindow::historyQuery() const
{
    const int index = m_grouping ? int(groupingValues.indexOf(m_grouping->value())) : 0;
    const int kind = index <= 0 ? 12 : index == 1 ? 9 : 16;
    return BookmarkQuery{kind, 1, 0};
}

QString RSSWindow::rowText() const
{
    return m_list->rowText();
}

void RSSWindow::settingChanged(const QString &name)
{
    if (name != QLatin1String(groupingSettingName))
        return;
    m_list->setSortQuery(historyQuery());
    const int index = m_grouping ? int(groupingValues.indexOf(m_grouping->value())) : -1;
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    showListOrLabel();
}

void RSSWindow::refresh()
{
    if (m_refreshFeeds)
        m_refreshFeeds();
}

void RSSWindow::requestFeed(const QString &address)
{
    m_requested = address;
    if (m_fetch)
        m_fetch(address, address);
}

void RSSWindow::showListOrLabel()
{
    const bool empty = !m_list->store() || m_list->store()->links().isEmpty();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_list);
}
