// The "Latest News" window: the items of the subscribed feeds from the news history, ordered by
// date or grouped by category or by feed as the grouping setting says, as tall rows with the
// feed icon and the bold, wrapped title; its refresh button fetches the feeds again.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "project/build/Bookmark.h"

#include <functional>

class EnvironmentPropertyValue;
class EnvironmentSettings;
class HistoryListView;
class HistoryManager;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;

class RSSWindow : public KestDockWindow {
    Q_OBJECT
    // The rows as text, for scripted runs.
    Q_PROPERTY(QString rowText READ rowText)
    // Written by scripted runs: the feed of that address is fetched into the news.
    Q_PROPERTY(QString requestedFeed READ requestedFeed WRITE requestFeed)
public:
    static constexpr const char *groupingSettingName = "Environment/Latest News/Grouping";

    // The news history is not owned; the settings (may be null) get the grouping setting
    // under "Windows" unless they have it already.
    RSSWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
              const QString &name, HistoryManager *news, EnvironmentSettings *settings);
    ~RSSWindow() override;

    QString defaultDockSite(const QString &perspective) const override;
    // Published (12) for "Grouped by date" and any value not among the three, Category (9),
    // else Channel (16); then 1 and 0.
    BookmarkQuery historyQuery() const;

    HistoryListView *list() const { return m_list; }
    QComboBox *groupingCombo() const { return m_combo; }
    QToolButton *refreshButton() const { return m_refresh; }
    EnvironmentPropertyValue *groupingSetting() const { return m_grouping; }
    QString rowText() const;

    // What the refresh button runs: every subscribed feed fetched again.
    void setRefresh(std::function<void()> refresh) { m_refreshFeeds = std::move(refresh); }
    // Fetches one feed (address, name) into the news.
    void setFeedFetcher(std::function<void(const QString &, const QString &)> fetch) { m_fetch = std::move(fetch); }
    QString requestedFeed() const { return m_requested; }
    void requestFeed(const QString &address);

public slots:
    void settingChanged(const QString &name);
    void refresh();

private:
    void showListOrLabel();

    EnvironmentPropertyValue *m_grouping = nullptr;
    HistoryListView *m_list;
    QStackedWidget *m_stack;
    QLabel *m_empty;
    QComboBox *m_combo;
    QToolButton *m_refresh;
    std::function<void()> m_refreshFeeds;
    std::function<void(const QString &, const QString &)> m_fetch;
    QString m_requested;
};
