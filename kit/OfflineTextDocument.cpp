#include "kit/OfflineTextDocument.h"

#include <QImage>
#include <QVariant>

QVariant OfflineTextDocument::loadResource(int type, const QUrl &)
{
    // The base reads file: and relative names from the disk, and the image layout reads the
    // name as a file itself when it gets no picture: it gets an empty one.
    if (type == ImageResource) {
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return QString();
}
