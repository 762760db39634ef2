// The per-language editor settings: tabs, indentation, extra keywords and column guides for
// each settings language ("Default", "Java", "C and C++", "Assembly Language"). Each field is
// an ordinary environment setting keyed "Text Editor/Indent/<language>/<field>"; a record only
// names the language and finds its values in the settings object of the moment.
#pragma once

#include <QString>
#include <QStringList>

class EnvironmentSettings;
class PropertyValue;

class LanguageSettings {
public:
    explicit LanguageSettings(const QString &language) : language_(language) {}

    const QString &language() const { return language_; }

    // The values; null when the settings object lacks them (none made yet).
    PropertyValue *tabSize() const { return field("/Tab Size"); }
    PropertyValue *indentSize() const { return field("/Size"); }
    PropertyValue *useTabs() const { return field("/Use Tabs"); }
    PropertyValue *indentMode() const { return field("/Indent Mode"); }
    PropertyValue *openBrace() const { return field("/Open Brace"); }
    PropertyValue *closeBrace() const { return field("/Close Brace"); }
    PropertyValue *contextLines() const { return field("/Context Lines"); }
    PropertyValue *keywords() const { return field("/Keywords"); }
    PropertyValue *columnGuides() const { return field("/Column Guides"); }

    // The record of a settings language; null for any other name, or while the process has no
    // settings object with the language's values.
    static const LanguageSettings *find(const QString &language);
    // The four settings languages in the order the catalogue makes them.
    static const QStringList &languageNames();
    // Makes the nine values of every settings language (the catalogue calls it once).
    static void defineSettings(EnvironmentSettings *settings);

private:
    PropertyValue *field(const char *suffix) const;

    QString language_;
};
