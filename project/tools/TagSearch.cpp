// Tag comment search: the pattern and the options the find window is handed.
#include "project/tools/TagSearch.h"

#include <QRegularExpression>

#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

QString tagCommentPattern(const QStringList &tags)
{
    // A separator only once something is joined: empty leading entries leave none behind.
    QString joined;
    for (const QString &tag : tags) {
        if (!joined.isEmpty())
            joined += QLatin1Char('|');
        // A tag is a word, never an expression: "C++" or "?" must not change the pattern.
        joined += QRegularExpression::escape(tag);
    }
    return QStringLiteral("(//|/\\*)\\s*\\b(") + joined + QStringLiteral(")\\b");
}

FindOptions tagSearchOptions(const QStringList &tags, bool searchDependencies)
{
    FindOptions options;
    options.context = 3;  // "Entire Solution"
    options.findText = tagCommentPattern(tags);
    // Case matters whatever the find window's own setting: "fixme" is not the tag FIXME.
    options.flags = FindParameters::Regexp | FindParameters::MatchCase;
    if (searchDependencies)
        options.flags |= FindParameters::Dependencies;
    options.fileTypes = QStringLiteral("*.*");
    return options;
}

void findTags(const QStringList &tags, const EnvironmentSettings *settings, FindInFiles &engine)
{
    const PropertyValue *dependencies =
        settings ? settings->catalogueSetting(QStringLiteral("Find In Files/Search Dependencies")) : nullptr;
    engine.findInFiles(tagSearchOptions(tags, dependencies && dependencies->toBool()));
}

QStringList tagSettingWords(const EnvironmentSettings *settings, const QString &key)
{
    const PropertyValue *value = settings ? settings->catalogueSetting(key) : nullptr;
    return value ? value->toStringList() : QStringList();
}
