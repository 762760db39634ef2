// The pictures of the named commands and built-in tools. They are compiled into the program as
// PNG resources; each is decoded into a pixmap on its first use and that one pixmap is shared by
// every command that shows it, for the rest of the run. GUI thread only.
#pragma once

#include <QtCore/qcontainerfwd.h>

class QIcon;
class QPixmap;
class QString;

// The pixmap of an icon key ("save", "go-large", ...); a null pixmap (and a warning) for a key
// that has no picture.
const QPixmap &commandIcon(const QString &key);

// The icon sets decode their pictures when first painted, not when made.
// An icon set made from one picture; the toolkit derives the other sizes and modes. A null icon
// (and a warning) for a key that has no picture.
QIcon commandIconSet(const QString &key);

// The back/forward pairs: a drawn disabled picture instead of a greyed copy of the normal one.
QIcon commandIconPair(const QString &normal, const QString &disabled);

// The run controls: a small normal picture plus large normal, disabled and active ones.
QIcon runControlIconSet(const QString &small, const QString &large, const QString &largeDisabled,
                        const QString &largeActive);

// Every key, in the order the catalogue first uses them.
const QStringList &commandIconKeys();

// How many pictures have been decoded so far (each key at most once).
int commandIconDecodeCount();
