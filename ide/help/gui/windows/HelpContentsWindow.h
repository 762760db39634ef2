// The help contents window: the tree of every loaded documentation set and the result list of
// the last help search, with the search field and previous/next topic in its strip. A click on an
// entry opens its page through the host; the window keeps the tree in step with the page shown,
// gives the viewer's header the trail of titles down to a page, lists the documentation of
// installed packages under three groups, and answers the toolbar search with matching titles.
#pragma once

#include "ide/help/contents/HelpContentsFile.h"
#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "project/build/Bookmark.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class HistoryManager;
class KestAction;
class QStackedWidget;
class QTimer;
class SearchBox;

// The canonical form of a help location, used for every comparison: a local file's relative path
// is taken in the installation's html directory; every file path is cleaned; other addresses
// ("dynamic://packages", http) stand as they are.
QString resolveHelpURL(const QString &location, const QString &installationDirectory);

// What the window asks of the IDE; handed over by whoever makes it.
struct HelpContentsHost {
    std::function<void(const QString &)> linkClicked;
    std::function<void(const QString &)> externalBrowserShowURL;
    // Brings the window forward with the keyboard focus.
    std::function<void(QWidget *)> focusWindow;
    QString productTitle;
    QString installationDirectory;
    // The documented-file links of installed packages; may be null.
    HistoryManager *documentedFiles = nullptr;
    // The picture of a file's type; none when the IDE has none for it.
    std::function<QPixmap(const QString &)> fileTypePicture;
    // Loads a package's contents file under its item (the help system's loader).
    std::function<void(const QString &path, class ContentsListViewItem *parent)> loadContentsFile;
    // Reads every contents file again (the help system's initialize).
    std::function<void()> reload;
    KestAction *previousTopic = nullptr;
    KestAction *nextTopic = nullptr;
};

class ContentsListViewItem : public KestListViewItem {
public:
    // A top-level item (opened at once) or a child; the new item goes before its siblings.
    ContentsListViewItem(QTreeWidget *view, const QString &title, const QString &location,
                         const QString &installationDirectory);
    ContentsListViewItem(QTreeWidgetItem *parent, const QString &title, const QString &location,
                         const QString &installationDirectory);
    // A child made from a link, which the item keeps.
    ContentsListViewItem(QTreeWidgetItem *parent, const Bookmark &link, const QString &installationDirectory);

    QString title() const { return text(0); }
    QString location() const { return m_location; }
    // The location as stored, or resolved (cached on first use).
    QString url(bool resolved = true) const;
    std::optional<qint32> nodeNumber() const { return m_nodeNumber; }
    bool isExternal() const { return m_external; }
    bool isGroup() const { return m_group; }
    const Bookmark &link() const { return m_link; }
    bool isDragEnabled() const { return flags() & Qt::ItemIsDragEnabled; }

    void setGroup(bool group) { m_group = group; }
    void setDragEnabled(bool on);
    // Reads one node with its children from the reader's tree (children placed in reverse).
    void read(const HelpContentsNode &node, const QString &baseDirectory);
    void updatePicture();

    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    void setOpen(bool open) override;

private:
    void setLocation(const QString &location);

    QString m_location;
    QString m_installation;
    mutable QString m_resolved;
    mutable bool m_resolvedKnown = false;
    std::optional<qint32> m_nodeNumber;
    bool m_external = false;
    bool m_group = false;
    Bookmark m_link;
};

// The order of the contents' link index: by resolved location, code unit by code unit.
bool contentsLinkLess(ContentsListViewItem *const &a, ContentsListViewItem *const &b);

class ContentsListView : public KestListView {
    Q_OBJECT
public:
    explicit ContentsListView(QWidget *parent, const HelpContentsHost &host);

    void clear();
    // Forgets the sorted lookup; made again on the next find.
    void invalidateLookup()
    {
        m_lookup.clear();
        m_byNumber.clear();
    }
    ContentsListViewItem *findItemByURL(const QString &resolved);
    ContentsListViewItem *findItemByNumber(qint32 number) const;
    // Every contents item, parents before children, siblings in display order.
    QList<ContentsListViewItem *> allItems() const;
    QPixmap fileTypePicture(const QString &path) const
    {
        return m_host.fileTypePicture ? m_host.fileTypePicture(path) : QPixmap();
    }

public slots:
    void showContextMenu(QTreeWidgetItem *item, const QPoint &pos, int column);
    void addToBookmarks() {}
    void openWithExternalBrowser();

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

private:
    const HelpContentsHost &m_host;
    std::vector<ContentsListViewItem *> m_lookup;
    // The first item in tree order of each node number; made by the first number look-up.
    mutable QHash<qint32, ContentsListViewItem *> m_byNumber;
};

// A page of a word's list; the item is found by its node number on first use.
struct HelpIndexPage {
    qint32 nodeNumber = 0;
    qint32 frequency = 1;
    ContentsListViewItem *item = nullptr;
    // The tree generation the cached item belongs to: items removed since leave it stale.
    quint64 generation = 0;
};

struct HelpIndexWordList {
    QString word;
    std::vector<HelpIndexPage> pages;
};

class HelpSearchListItem : public KestListViewItem {
public:
    HelpSearchListItem(QTreeWidget *view, QTreeWidgetItem *after, const QString &title, const QString &location);
    QString location() const { return text(1); }
};

class HelpSearchList : public KestListView {
    Q_OBJECT
public:
    explicit HelpSearchList(QWidget *parent);
};

class HelpContentsWindow : public KestDockWindow, public SpotlightInterface, public HelpContentsRole {
    Q_OBJECT
    Q_PROPERTY(QString pageName READ pageName)
    Q_PROPERTY(QString topLevelTitles READ topLevelTitles)
    Q_PROPERTY(QString resultTitles READ resultTitles)
    Q_PROPERTY(QString currentTitle READ currentTitle)
public:
    HelpContentsWindow(const QPixmap &icon, QWidget *parent, HelpContentsHost host);
    ~HelpContentsWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // The contents are read when first asked for (the tree shown, a search, a page's place):
    // start-up shows none of them. Without a loader they are whatever was read into the window.
    void setContentsLoader(std::function<void()> loader) { m_loader = std::move(loader); }
    bool contentsPending() const { return bool(m_loader); }
    // Runs the loader once, if it has not run.
    void ensureContents() const;

    ContentsListView *contentsList() const
    {
        ensureContents();
        return m_contents;
    }
    HelpSearchList *resultList() const { return m_results; }
    SearchBox *searchBox() const { return m_search; }
    QTimer *packageTimer() const { return m_timer; }
    bool showsResults() const;
    QString pageName() const { return showsResults() ? QStringLiteral("results") : QStringLiteral("contents"); }
    QString topLevelTitles() const;
    QString resultTitles() const;
    QString currentTitle() const { return m_contents->currentItem() ? m_contents->currentItem()->text(0) : QString(); }
    ContentsListViewItem *groupItem(int index) const
    {
        ensureContents();
        return m_groups[index];
    }
    const HelpContentsHost &host() const { return m_host; }

    void clearContents();
    // The tree of one contents file, then its index; with no parent the root is top-level.
    void readContents(const HelpContents &contents, ContentsListViewItem *parent, const QString &baseDirectory);
    HelpIndexWordList *lookupWord(const QString &word);
    ContentsListViewItem *itemForURL(const QString &location);
    ContentsListViewItem *syncContents(const QString &location);
    QStringList trailForItem(QTreeWidgetItem *item) const;
    void updateNavigation();
    QTreeWidgetItem *nextTopicItem() const;
    QTreeWidgetItem *previousTopicItem() const;
    void setSearchText(const QString &text);

    // SpotlightInterface.
    void spotlightSearch(const QString &text, HistoryManager &results) override;
    // HelpContentsRole.
    HelpContentsEntry findEntry(const QString &address) const override;
    // While the contents wait to be read, the entry is remembered and selected once they are.
    void selectEntry(const QString &address) override;
    void reloadContents() override;

public slots:
    void find();
    void populatePackages() override;

protected slots:
    void focusSearchEdit();
    void doSearch();
    void searchTextChanged();
    void nextTopic();
    void previousTopic();
    void resultClicked(QTreeWidgetItem *item);
    void contentsClicked(QTreeWidgetItem *item);
    void contentsDoubleClicked(QTreeWidgetItem *item);
    void setTopic(QTreeWidgetItem *item);
    void deferredPopulatePackages();

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class HelpSystem;
    void makeGroupItem(int index, const QString &title);
    void showContentsPage();
    void treeChanged();
    QTreeWidgetItem *step(bool down) const;

    HelpContentsHost m_host;
    SearchBox *m_search = nullptr;
    QStackedWidget *m_stack = nullptr;
    ContentsListView *m_contents = nullptr;
    HelpSearchList *m_results = nullptr;
    QTimer *m_timer = nullptr;
    QHash<QString, std::shared_ptr<HelpIndexWordList>> m_index;
    ContentsListViewItem *m_groups[3] = {nullptr, nullptr, nullptr};
    quint64 m_generation = 1;
    mutable std::function<void()> m_loader;
    QString m_pendingEntry;
};
