#include "ide/search/gui/BookmarkDragObject.h"

#include "project/build/LinkStream.h"

#include "kit/KitIcons.h"

#include <QDir>
#include <QDrag>
#include <QPixmap>
#include <QUrl>
#include <QWidget>


BookmarkDragObject::BookmarkDragObject(const QList<Bookmark> &links) : m_links(links)
{
    setData(QLatin1String(Bookmark::dragMimeType), encode(links));
    QList<QUrl> urls;
    for (const Bookmark &link : links)
        if (!link.location.isEmpty())
            urls << locationUrl(link.location);
    setUrls(urls);
}

QByteArray BookmarkDragObject::encode(const QList<Bookmark> &links)
{
    QByteArray data;
    for (const Bookmark &link : links)
        data += link.toDragData();
    return data;
}

QUrl BookmarkDragObject::locationUrl(const QString &location)
{
    if (QDir::isAbsolutePath(location))
        return QUrl::fromLocalFile(location);
    return QUrl(location);
}

bool BookmarkDragObject::canDecode(const QMimeData *data)
{
    return data && (data->hasFormat(QLatin1String(Bookmark::dragMimeType)) || data->hasUrls());
}

QList<Bookmark> BookmarkDragObject::decode(const QMimeData *data)
{
    QList<Bookmark> links;
    if (!data)
        return links;
    if (data->hasFormat(QLatin1String(Bookmark::dragMimeType))) {
        LinkStream stream(data->data(QLatin1String(Bookmark::dragMimeType)), false);
        while (!stream.atEnd()) {
            Bookmark link;
            if (!link.read(stream, Bookmark::streamVersion))
                break;
            links.append(link);
        }
        return links;
    }
    for (const QUrl &url : data->urls()) {
        const QString location = url.isLocalFile() ? url.toLocalFile() : url.toString();
        Bookmark link;
        link.location = location;
        link.text = location;
        links.append(link);
    }
    return links;
}

Qt::DropAction BookmarkDragObject::startDrag(QWidget *source, const QList<Bookmark> &links)
{
    if (!source || links.isEmpty())
        return Qt::IgnoreAction;
    auto *drag = new QDrag(source);
    drag->setMimeData(new BookmarkDragObject(links));
    // A file link's picture, as the lists show one.
    drag->setPixmap(kitIcon(KitIconId::Document));
    drag->setHotSpot(QPoint(11, 11));
    return drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
