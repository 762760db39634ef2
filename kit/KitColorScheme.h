// The colour-scheme entries the kit paints with, by key ("<scheme>/<entry>"); the GUI builder
// installs the real scheme, tests install fakes. Without one every entry is its fallback.
#pragma once

#include <QColor>
#include <QString>

class KitColorScheme {
public:
    virtual ~KitColorScheme() = default;
    // An invalid colour for a key the scheme does not define.
    virtual QColor color(const QString &key) const = 0;
};

// The installed scheme (the caller keeps ownership), or null.
KitColorScheme *kitColorScheme();
void setKitColorScheme(KitColorScheme *scheme);
QColor kitColor(const QString &key, const QColor &fallback);
