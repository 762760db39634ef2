#include "kit/KitColorScheme.h"

namespace {
KitColorScheme *installed = nullptr;
}

KitColorScheme *kitColorScheme()
{
    return installed;
}

void setKitColorScheme(KitColorScheme *scheme)
{
    installed = scheme;
}

QColor kitColor(const QString &key, const QColor &fallback)
{
    const QColor c = installed ? installed->color(key) : QColor();
    return c.isValid() ? c : fallback;
}
