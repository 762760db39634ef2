// The GUI host services on the toolkit: QApplication's beep, the style hints' wheel step
// and QPixmap decoding, with the embedded images decoded once and kept for the run.
#include "core/gui/GuiHostServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QStyleHints>

void beep()
{
    QApplication::beep();
}

int wheelScrollLinesFrom(long long systemValue, bool &wholePage)
{
    wholePage = false;
    if (systemValue == 0xFFFFFFFFLL) {
        wholePage = true;
        return 3;
    }
    if (systemValue < 0)
        return 3;
    return int(systemValue);
}

int wheelScrollLines(bool &wholePage)
{
    if (!qGuiApp)
        return wheelScrollLinesFrom(-1, wholePage);
    return wheelScrollLinesFrom(QGuiApplication::styleHints()->wheelScrollLines(), wholePage);
}

QPixmap *loadEmbeddedPng(QPixmap **cache, const unsigned char *bytes, std::size_t count)
{
    if (!cache)
        return nullptr;
    if (!*cache) {
        auto *pixmap = new QPixmap;
        pixmap->loadFromData(bytes, uint(count), "PNG");
        *cache = pixmap;
    }
    return *cache;
}
