// Small text and drawing helpers that several kit widgets share.
#pragma once

#include <QColor>
#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

// The text when it fits `width`, else shortened with "..." (cut to two characters when even
// one character and the dots do not fit); empty for a width of 0 or less.
QString elideText(const QString &text, const QFontMetrics &metrics, int width);
// Grows (negative: shrinks) the rectangle by dx and dy on every side.
void inflateRect(QRect &rect, int dx, int dy);
void drawBevelFrame(QPainter &painter, int x, int y, int width, int height,
                    const QColor &outerLight, const QColor &outerDark,
                    const QColor &innerLight, const QColor &innerDark);
QColor lightLineColor();
// "&<index + 1> text" for the first nine entries when menus are numbered, else the text.
QString numberedMenuText(int index, const QString &text);

// A user-interface text by key; empty for an unknown key or before texts are loaded.
QString kitText(const QString &key);
// The part of an object name that keys its texts: up to the first ':'.
QString kitTextName(const QString &objectName);
