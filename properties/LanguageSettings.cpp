// The settings languages and their nine values each, made once by the environment catalogue.
#include "properties/LanguageSettings.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <array>

namespace {

const QString keyPrefix = QStringLiteral("Text Editor/Indent/");

} // namespace

const QStringList &LanguageSettings::languageNames()
{
    static const QStringList names{QStringLiteral("Default"), QStringLiteral("Java"), QStringLiteral("C and C++"),
                                   QStringLiteral("Assembly Language")};
    return names;
}

const LanguageSettings *LanguageSettings::find(const QString &language)
{
    static const std::array<LanguageSettings, 4> records{
        LanguageSettings(languageNames()[0]), LanguageSettings(languageNames()[1]),
        LanguageSettings(languageNames()[2]), LanguageSettings(languageNames()[3])};
    for (const LanguageSettings &record : records) {
        if (record.language_ == language)
            return record.tabSize() ? &record : nullptr;
    }
    return nullptr;
}

PropertyValue *LanguageSettings::field(const char *suffix) const
{
    EnvironmentSettings *settings = environmentSettings();
    return settings ? settings->findSetting(keyPrefix + language_ + QLatin1String(suffix)) : nullptr;
}

void LanguageSettings::defineSettings(EnvironmentSettings *settings)
{
    const QString page = QStringLiteral("Languages");
    for (const QString &language : languageNames()) {
        const QString key = keyPrefix + language;
        const QString group = language + QStringLiteral(" Settings");
        auto integer = [&](const char *suffix, const char *title, int minimum, int maximum, const char *unit,
                           int defaultValue, const char *description) {
            auto *c = new PropertyClass(key + QLatin1String(suffix), PropertyClass::IntegerRange, minimum, maximum,
                                        page, group, QString::fromLatin1(title), QString::fromLatin1(description),
                                        defaultValue);
            c->setSuffix(QString::fromLatin1(unit));
            return c;
        };
        auto flag = [&](const char *suffix, const char *title, const char *description) {
            return new PropertyClass(key + QLatin1String(suffix), page, group, QString::fromLatin1(title),
                                     QString::fromLatin1(description), false);
        };
        PropertyClass *classes[] = {
            integer("/Tab Size", "Tab Size", 1, 32, "columns", 8, "The number of columns between tabstops."),
            integer("/Size", "Indent Size", 1, 32, "columns", 2, "The number of columns to indent a code block."),
            flag("/Use Tabs", "Use Tabs", "Insert tabs when indenting."),
            new PropertyClass(key + QStringLiteral("/Indent Mode"), PropertyClass::Enumeration,
                              {QStringLiteral("None"), QStringLiteral("Indent"), QStringLiteral("Smart")}, page, group,
                              QStringLiteral("Indent Mode"), QStringLiteral("How to indent when a new line is inserted."),
                              QStringLiteral("Indent")),
            flag("/Open Brace", "Indent Opening Brace", "Indent the opening brace of compound statements."),
            flag("/Close Brace", "Indent Closing Brace", "Indent the closing brace of compound statements."),
            integer("/Context Lines", "Indent Context", 1, 100, "lines", 100,
                    "The number of lines to use for context when indenting."),
            new PropertyClass(key + QStringLiteral("/Keywords"), PropertyClass::StringList, page, group,
                              QStringLiteral("User-Defined Keywords"),
                              QStringLiteral("Additional identifiers to highlight as keywords."), QString()),
            new PropertyClass(key + QStringLiteral("/Column Guides"), PropertyClass::String, page, group,
                              QStringLiteral("Column Guide Columns"),
                              QStringLiteral("The columns that guides are drawn for."), QString()),
        };
        for (PropertyClass *propertyClass : classes)
            new EnvironmentPropertyValue(settings->adoptClass(propertyClass), EnvironmentSettings::VersionStore);
    }
}
