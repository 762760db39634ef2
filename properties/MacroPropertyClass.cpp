#include "properties/MacroPropertyClass.h"

MacroPropertyClass::MacroPropertyClass(const QString &macroName, bool system, const QString &description)
    : PropertyClass(QStringLiteral("$(") + macroName + QLatin1Char(')'), PropertyClass::String,
                    QStringLiteral("Properties"),
                    system ? QStringLiteral("System Macro Values") : QStringLiteral("(Build Macro Values)"),
                    QStringLiteral("$(") + macroName + QLatin1Char(')'), description, QLatin1String(""), 0),
      m_macroName(macroName)
{
}
