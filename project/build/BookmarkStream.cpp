// A link's stream form, written field by field in version 9; a reader of version v reads the
// groups that version had. The stored histories use the printable form, drags the binary one.
#include "project/build/Bookmark.h"
#include "project/build/LinkStream.h"

#include <QUrl>

namespace {

// A file URL becomes its plain path without fragment; a location without a protocol is a file
// path already; any other location is printed back from its URL.
QString normalisedLocation(const QString &location)
{
    const QUrl url(location);
    if (url.scheme().isEmpty() || !url.isValid())
        return location;
    if (url.scheme() == QLatin1String("file"))
        return url.adjusted(QUrl::RemoveFragment).toLocalFile();
    return url.toString();
}

} // namespace

void Bookmark::write(LinkStream &stream) const
{
    stream.writeString(location);
    stream.writeString(text);
    stream.writeInt32(hits);
    stream.writeDateTime(time);
    stream.writeDateTime(lastClosed);
    stream.writeInt32(importance);
    stream.writeString(category.isEmpty() ? QStringLiteral("Uncategorized") : category);
    stream.writeInt32(pinned ? 1 : 0);
    stream.writeStringList(extras);
    stream.writeString(tag);
    // A feed item keeps its channel where a file link keeps its project.
    stream.writeString(project.isEmpty() ? channel : project);
    stream.writeString(content);
    stream.writeString(auxiliaryText);
    stream.writeDateTime(published);
    stream.writeInt32(kind);
    stream.writeInt32(fill);
    stream.writeInt32(-1);
    stream.writeInt32(line);
}

bool Bookmark::read(LinkStream &stream, int version)
{
    version = std::min(version, streamVersion);
    QString readLocation;
    if (!stream.readString(readLocation) || !stream.readString(text) || !stream.readInt32(hits)
        || !stream.readDateTime(time) || !stream.readDateTime(lastClosed))
        return false;
    location = normalisedLocation(readLocation);
    m_siteCached = false;
    if (version >= 2 && (!stream.readInt32(importance) || !stream.readString(category)))
        return false;
    qint32 flag = 0;
    if (version >= 3) {
        if (!stream.readInt32(flag))
            return false;
        pinned = flag != 0;
    }
    if (version >= 4 && (!stream.readStringList(extras) || !stream.readString(tag)))
        return false;
    if (version >= 5) {
        if (!stream.readString(project) || !stream.readString(content) || !stream.readString(auxiliaryText)
            || !stream.readDateTime(published))
            return false;
        channel = project;
    }
    if (version >= 6 && !stream.readInt32(kind))
        return false;
    if (version >= 7 && !stream.readInt32(fill))
        return false;
    qint32 unused = 0;
    if (version >= 8 && !stream.readInt32(unused))
        return false;
    if (version >= 9 && !stream.readInt32(line))
        return false;
    return true;
}

QByteArray Bookmark::toDragData() const
{
    LinkStream stream(false);
    write(stream);
    return stream.data();
}

bool Bookmark::fromDragData(const QByteArray &data, Bookmark &link)
{
    LinkStream stream(data, false);
    Bookmark read;
    if (!read.read(stream, streamVersion))
        return false;
    link = read;
    return true;
}

QByteArray BookmarkListText::write(const QList<Bookmark> &links)
{
    LinkStream stream(true);
    stream.writeInt32(Bookmark::streamVersion);
    for (const Bookmark &link : links)
        link.write(stream);
    return stream.data();
}

QList<Bookmark> BookmarkListText::read(const QByteArray &text, bool *damaged)
{
    QList<Bookmark> links;
    if (damaged)
        *damaged = false;
    if (text.isEmpty())
        return links;
    LinkStream stream(text, true);
    qint32 version = 0;
    if (!stream.readInt32(version) || version < 1) {
        if (damaged)
            *damaged = true;
        return links;
    }
    while (!stream.atEnd()) {
        Bookmark link;
        if (!link.read(stream, version)) {
            if (damaged)
                *damaged = true;
            break;
        }
        links.append(link);
    }
    return links;
}
