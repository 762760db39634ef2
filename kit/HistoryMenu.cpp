// Filling a history menu from its source and following the chosen entry.
#include "kit/HistoryMenu.h"

#include "kit/KitText.h"

#include <QAction>
#include <QSet>

#include <algorithm>

namespace {

// Everything the history holds: the menu shows its own maximum of it.
constexpr int wholeHistory = 9999;

// A title row shows its text as it is: mnemonic markers would appear literally.
QString withoutMnemonics(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += text.at(i);
    }
    return plain;
}

} // namespace

HistoryMenu::HistoryMenu(HistorySource *manager, const HistoryQuery *query, BookmarkPresenter *presenter,
                         QWidget *parent, const QString &name, int maximum, QAction *manageCommand)
    : KestPopupMenu(parent, name), m_manager(manager), m_query(query), m_presenter(presenter), m_maximum(maximum),
      m_manageCommand(manageCommand)
{
    connect(this, &QMenu::aboutToShow, this, &HistoryMenu::populateMenu);
}

void HistoryMenu::populateMenu()
{
    m_entries = m_manager && m_query ? m_manager->query(*m_query, wholeHistory) : QList<Bookmark>();
    clearItems();
    if (m_entries.isEmpty()) {
        addAction(QStringLiteral("(No History)"))->setEnabled(false);
        return;
    }
    QSet<QString> headings;
    const int shown = int(std::min<qsizetype>(m_entries.size(), std::max(m_maximum, 0)));
    for (int i = 0; i < shown; ++i) {
        const Bookmark &link = m_entries.at(i);
        const QString heading = m_presenter ? m_presenter->groupText(link) : QString();
        if (!heading.isEmpty() && !headings.contains(heading)) {
            headings.insert(heading);
            beginSection(heading);
        }
        const QString text = m_presenter ? m_presenter->itemText(link) : link.title();
        QAction *item = addAction(m_presenter ? m_presenter->icon(link) : QIcon(), numberedMenuText(i, text));
        item->setData(i);
        setItemTip(item, m_presenter ? m_presenter->tipText(link) : QString());
        connect(item, &QAction::triggered, this, [this, i] { selectMenuItem(i); });
    }
    // Entries beyond the maximum are not offered.
    m_entries.resize(shown);
    if (m_manageCommand) {
        beginSection(QStringLiteral("Manage %1  ").arg(withoutMnemonics(m_manageCommand->text())));
        addAction(m_manageCommand);
    }
}

QString HistoryMenu::listedLocations() const
{
    QStringList locations;
    for (const Bookmark &link : m_entries)
        locations << link.location;
    return locations.join(QLatin1Char('\n'));
}

void HistoryMenu::selectMenuItem(int id)
{
    // The history may have changed since the menu was filled: open what the user saw, not
    // whatever sits at that place now.
    if (id < 0 || id >= m_entries.size())
        return;
    const Bookmark link = m_entries.at(id);
    emit linkClicked(link);
}
