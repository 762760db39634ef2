#include "app/kestrum/startup/HistoryMenus.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/search/gui/LinkPresenter.h"
#include "ide/shell/KestWindow.h"
#include "kit/HistoryMenu.h"

// Type 7 groups by the age of the last visit, 3 by rating; mode 4 shows the shortened path,
// 3 the path and the title, 0 the title. Query kind 7 is the last visit, 6 the visit count, 3
// the rating.
const HistoryMenuRow historyMenuRows[8] = {
    {"RecentFilesMenu", 7, 4, 7, History::File},
    {"MostVisitedFilesMenu", 7, 3, 6, History::File},
    {"RecentProjectsMenu", 7, 0, 7, History::Project},
    {"MostVisitedProjectsMenu", 7, 4, 6, History::Project},
    {"FavoritesMenu", 3, 0, 3, History::BrowserFavorites},
    {"BrowserHistoryMenu", 7, 0, 7, History::Browser},
    {"MostVisitedPagesMenu", 7, 0, 6, History::Browser},
    {"TasksMenu", 3, 0, 3, History::Task},
};

namespace {

// One history list of the window, asked anew at every fill (the window may replace its lists).
class WindowHistory : public HistorySource {
public:
    explicit WindowHistory(History which) : m_which(which) {}
    QList<Bookmark> query(const HistoryQuery &query, int maximum) const override
    {
        HistoryManager *manager = history(m_which);
        return manager ? manager->items(query.kind, maximum) : QList<Bookmark>();
    }

private:
    History m_which;
};

// The menu's source, presenter and query live as long as the menu: they are built before it.
struct LinkMenuParts {
    explicit LinkMenuParts(const HistoryMenuRow &row)
        : source(row.history), presenter(row.type, row.mode), query{row.queryKind, historyMenuEntries, 0}
    {
    }
    WindowHistory source;
    LinkPresenter presenter;
    HistoryQuery query;
};

class LinkHistoryMenu : private LinkMenuParts, public HistoryMenu {
public:
    LinkHistoryMenu(const HistoryMenuRow &row, QWidget *parent)
        : LinkMenuParts(row),
          HistoryMenu(&source, &query, &presenter, parent, QString::fromLatin1(row.name), historyMenuEntries)
    {
    }
};

} // namespace

void createHistoryMenus(KestWindow *window)
{
    for (const HistoryMenuRow &row : historyMenuRows) {
        auto *menu = new LinkHistoryMenu(row, window);
        QObject::connect(menu, &HistoryMenu::linkClicked, window,
                         qOverload<const Bookmark &>(&KestWindow::linkClicked));
        GUIBuilder::registerObject(menu);
    }
}
