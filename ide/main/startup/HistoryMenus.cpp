#include "ide/main/startup/HistoryMenus.h"

#include "core/Formatting.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/shell/KestWindow.h"
#include "kit/HistoryMenu.h"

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

// Grouped by the age of the visit; the entry's title as the item, its location as the tip.
class RecentPresenter : public BookmarkPresenter {
public:
    QString groupText(const Bookmark &link) const override { return dateGroupName(link.time.date()); }
    QString itemText(const Bookmark &link) const override { return link.title(); }
    QString tipText(const Bookmark &link) const override { return link.location; }
};

// The menu's source, presenter and query live as long as the menu: they are built before it.
struct RecentProjectsParts {
    WindowHistory source{History::Project};
    RecentPresenter presenter;
    HistoryQuery query{SolutionHistoryKind, 20, 0};
};

class RecentProjectsMenu : private RecentProjectsParts, public HistoryMenu {
public:
    explicit RecentProjectsMenu(QWidget *parent)
        : HistoryMenu(&source, &query, &presenter, parent, QStringLiteral("RecentProjectsMenu"), 20)
    {
    }
};

} // namespace

void createHistoryMenus(KestWindow *window)
{
    auto *projects = new RecentProjectsMenu(window);
    QObject::connect(projects, &HistoryMenu::linkClicked, window,
                     qOverload<const Bookmark &>(&KestWindow::linkClicked));
    GUIBuilder::registerObject(projects);
}
