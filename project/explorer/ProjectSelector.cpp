#include "project/explorer/ProjectSelector.h"

#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"

#include <QApplication>
#include <QStyle>

ProjectIterator::ProjectIterator(ProjectElement *solution) : m_solution(solution) {}

QList<MatchData> ProjectIterator::matches(const QString &text)
{
    QList<MatchData> found;
    if (!m_solution)
        return found;
    const QPixmap icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16);
    const auto index = m_solution->projectIndex();
    for (auto it = index.cbegin(); it != index.cend(); ++it) {
        const int at = int(it.key().toLower().indexOf(text));
        if (!text.isEmpty() && at < 0)
            continue;
        MatchData entry;
        entry.text = it.key();
        entry.start = text.isEmpty() ? 0 : at;
        entry.length = text.isEmpty() ? 0 : int(text.size());
        entry.icon = icon;
        found.append(entry);
    }
    return found;
}

ProjectSelector::ProjectSelector(ProjectElement *solution, QWidget *parent, const QString &name,
                                 Qt::WindowFlags flags, bool popup)
    : ChoiceNarrowingWidget(new ProjectIterator(solution), parent, name, flags, popup)
{
    searchBox()->setHintText(QStringLiteral("Search Projects"));
    refill(true);
}

void ProjectSelector::itemClicked(int row)
{
    if (row < 0)
        return;
    const QString name = matchAt(row).text;
    if (isPopup())
        closeWithPopup();
    else
        close();
    emit projectSelected(name);
}
