#include "ide/search/gui/LinkPresenter.h"

#include "core/Formatting.h"
#include "ide/search/FindInFilesSearch.h"
#include "project/build/Bookmark.h"

#include <QUrl>

namespace {

const QString computer = QStringLiteral("<Computer>");

QString dropLastLabel(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

QString LinkPresenter::siteHeading(const QString &location)
{
    const QString host = QUrl(location).host();
    if (host.isEmpty())
        return computer;
    QString name = host;
    if (name.startsWith(QLatin1String("www.")))
        name = name.mid(name.indexOf(QLatin1Char('.')) + 1);
    name = dropLastLabel(name);
    if (name.contains(QLatin1Char('.'))) {
        for (const char *suffix : {".co", ".ac", ".org", ".com", ".edu", ".biz", ".mil", ".info", ".int"}) {
            if (name.endsWith(QLatin1String(suffix))) {
                name = dropLastLabel(name);
                break;
            }
        }
    }
    if (name.contains(QLatin1Char('.')) && name.startsWith(QLatin1String("drevik.")))
        name = name.mid(name.indexOf(QLatin1Char('.')) + 1);
    return QStringLiteral("%1 (%2)").arg(name, host);
}

QString LinkPresenter::groupText(const Bookmark &link) const
{
    switch (type_) {
    case 3:
        return link.importance < 1 ? QStringLiteral("Unrated") : QStringLiteral("%1 Star").arg(link.importance);
    case 6:
        return QString::number(link.hits);
    case 7:
        return dateGroupName(link.time.date());
    case 9:
        return categoryOrDefault(link.category);
    case 10:
        return link.pinned ? QStringLiteral("Pinned") : QStringLiteral("Unpinned");
    case 11:
        return siteHeading(link.location);
    default:
        return link.title();
    }
}

QString LinkPresenter::itemText(const Bookmark &link) const
{
    switch (mode_) {
    case 2:
        return link.location;
    case 3:
    case 4: {
        QString text = shortenPath(link.location, 1, 40);
        if (mode_ == 3 && !link.text.isEmpty())
            text += QLatin1Char('\t') + link.text;
        return text;
    }
    case 5: {
        const QString host = QUrl(link.location).host();
        return host.isEmpty() ? computer : host;
    }
    default:
        return link.title();
    }
}

QString LinkPresenter::tipText(const Bookmark &link) const
{
    return mode_ == 0 ? link.location : QString();
}
