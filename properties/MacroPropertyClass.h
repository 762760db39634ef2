// The description of one macro, shown in the macro lists: a String class keyed "$(name)".
#pragma once

#include "properties/PropertyClass.h"

class MacroPropertyClass : public PropertyClass {
public:
    MacroPropertyClass(const QString &macroName, bool system, const QString &description);
    const QString &macroName() const { return m_macroName; }

private:
    QString m_macroName;
};
