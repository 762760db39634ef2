// Choice lists and settings of the editor that the environment catalogue and the project
// catalogue share: text encodings, formatting style names and the mouse gesture options.
#pragma once

#include <QString>
#include <QStringList>

class EnvironmentPropertyValue;
class EnvironmentSettings;
class MacroSystem;

// Encoding names in the editors' order; with categories each entry is name + "~~" + category,
// with includeDefault the list begins with "Default~~Common" (or "Default").
QStringList textEncodingChoices(bool includeDefault, bool withCategories);

// The "name" attributes of the styles in $(KestDir)/bin/styles.xml, in file order; empty
// when the file is missing or unreadable.
QStringList formattingStyleNames();
// The styles file with the macros of the system expanded (unexpanded without one).
QString formattingStylesPath(const MacroSystem *macros);
// Sets every "Text Editor/Formatting/" setting from the attribute of the named style (the
// first child of the file's root element with that "name") named by the rest of its key: a
// missing attribute resets the setting to its default, a Boolean becomes "Yes" for the text
// "true" and "No" for anything else, other settings take the text. False, changing nothing,
// when the file cannot be read or holds no such style.
bool loadFormattingStyles(EnvironmentSettings &settings, const QString &styleName, const QString &stylesPath);

// The choices every mouse gesture option offers.
QStringList mouseActionChoices();

// The Enumeration setting "Environment/Project Explorer/<gesture> Action" on the page
// "Text Editor", group "Mouse Options", stored in the per-version file.
EnvironmentPropertyValue *defineMouseOption(const QString &gesture, const QString &defaultText);
