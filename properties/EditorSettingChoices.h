// Choice lists and settings of the editor that the environment catalogue and the project
// catalogue share: text encodings, formatting style names and the mouse gesture options.
#pragma once

#include <QString>
#include <QStringList>

class EnvironmentPropertyValue;

// Encoding names in the editors' order; with categories each entry is name + "~~" + category,
// with includeDefault the list begins with "Default~~Common" (or "Default").
QStringList textEncodingChoices(bool includeDefault, bool withCategories);

// The "name" attributes of the styles in $(KestDir)/bin/styles.xml, in file order; empty
// when the file is missing or unreadable.
QStringList formattingStyleNames();

// The choices every mouse gesture option offers.
QStringList mouseActionChoices();

// The Enumeration setting "Environment/Project Explorer/<gesture> Action" on the page
// "Text Editor", group "Mouse Options", stored in the per-version file.
EnvironmentPropertyValue *defineMouseOption(const QString &gesture, const QString &defaultText);
