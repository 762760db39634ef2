#include "kit/ApplicationStyle.h"

#include "kit/KestMacStyle.h"
#include "kit/KestOffice2007Style.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

KestStyle *createApplicationStyle(int skin)
{
    switch (skin) {
    case 0: return new KestStyle;
    case 2: return new KestMacStyle;
    default: return new KestOffice2007Style;
    }
}

int applicationSkin()
{
    EnvironmentSettings *settings = environmentSettings();
    EnvironmentPropertyValue *value = settings ? settings->setting(EnvironmentSettings::GeneralSkin) : nullptr;
    if (!value)
        return 1;
    const QString text = value->value().trimmed();
    const qsizetype choice = value->propertyClass()->enumerates().indexOf(text);
    if (choice >= 0)
        return static_cast<int>(choice);
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : 1;
}
