// Text rules both XML preprocessors share: comma lists, definitions texts, include names and
// the message prefix.
#pragma once

#include "properties/MacroSystem.h"

namespace preprocessor {

inline const QString messagePrefix = QStringLiteral("XmlPP::processConditionals(): ");
// Includes nest at most this deep; a file that includes itself stops here with a message.
constexpr int maximumIncludeDepth = 32;
// Includes met in one preprocessing run, however they nest: a few files that include each
// other several times each would otherwise multiply into millions of copies. Past the bound
// the run reports it once and reads no further include.
constexpr int maximumIncludes = 4096;
inline QString tooManyIncludes(const QString &fileName)
{
    return QStringLiteral("more than %1 include files read at ").arg(maximumIncludes) + fileName;
}

// Split at ',' with empty entries dropped and nothing trimmed.
inline QStringList commaList(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// A copy of the map with the definitions text (newlines removed) merged over it.
inline MacroMap withDefinitions(const MacroMap &base, QString definitions)
{
    definitions.remove(QLatin1Char('\n'));
    return MacroSystem::mergeMacroMaps(base, MacroSystem::macroMapFromText(definitions));
}

// The value of a macro, entering the name with an empty value when the map lacks it.
inline QString enteredValue(MacroMap &macros, const QString &name)
{
    auto found = macros.find(name);
    if (found == macros.end())
        found = macros.insert(name, QLatin1String(""));
    return *found;
}

// An include name relative to the including file's directory unless it is absolute.
inline QString includePath(const QString &name, const QString &includingFile)
{
    const bool absolute = name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
                          (name.size() >= 2 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':'));
    if (absolute)
        return name;
    const qsizetype slash = includingFile.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : includingFile.left(slash));
    return directory + QLatin1Char('/') + name;
}

} // namespace preprocessor
