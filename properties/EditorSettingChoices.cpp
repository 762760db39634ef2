// The fixed encoding table, the style file reader and the mouse options; kept apart from the
// catalogue because the project properties and the editor ask for the same lists.
#include "properties/EditorSettingChoices.h"

#include "core/XMLDocument.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QFile>

namespace {

struct EncodingGroup {
    const char *category;
    std::initializer_list<const char *> names;
};

const EncodingGroup encodingGroups[] = {
    {"Common", {"UTF-8"}},
    {"ISO",
     {"ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5", "ISO-8859-6", "ISO-8859-7", "ISO-8859-8",
      "ISO-8859-9", "ISO-8859-10", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16"}},
    {"Code Pages",
     {"CP 850", "CP 866", "CP 874", "CP 1250", "CP 1251", "CP 1252", "CP 1253", "CP 1254", "CP 1255", "CP 1256",
      "CP 1257", "CP 1258"}},
    {"Eastern",
     {"BIG-5", "BIG5-HKSCS", "EUC-JP", "EUC-KR", "GB2312", "GBK", "GB18030", "ISO-2022-JP", "Shift-JIS", "TSCII",
      "KOI8-R", "KOI8-U", "TIS-620"}},
    {"Others", {"UTF-16", "Apple Roman", "HP-Roman8"}},
};

} // namespace

QStringList textEncodingChoices(bool includeDefault, bool withCategories)
{
    QStringList list;
    auto add = [&](const char *name, const char *category) {
        QString entry = QString::fromLatin1(name);
        if (withCategories)
            entry += QLatin1String("~~") + QLatin1String(category);
        list.append(entry);
    };
    if (includeDefault)
        add("Default", "Common");
    for (const EncodingGroup &group : encodingGroups) {
        for (const char *name : group.names)
            add(name, group.category);
    }
    return list;
}

QStringList formattingStyleNames()
{
    QString path = QStringLiteral("$(KestDir)/bin/styles.xml");
    if (MacroSystem *macros = macroSystem())
        path = macros->expandGlobalMacros(path);
    XMLDocument document;
    if (!document.readFile(QFile::encodeName(path).constData()) || !document.rootElement())
        return {};
    QStringList names;
    for (const XMLNode *node = document.rootElement()->firstChild(); node; node = node->nextSibling()) {
        if (!node->isElement())
            break;
        const char *name = static_cast<const XMLElement *>(node)->attribute("name");
        names.append(name ? QString::fromUtf8(name) : QString());
    }
    return names;
}

QStringList mouseActionChoices()
{
    return {QStringLiteral("Default"),        QStringLiteral("Go To Definition"), QStringLiteral("Find References"),
            QStringLiteral("Find in Solution"), QStringLiteral("Find Help"),       QStringLiteral("Go To Method"),
            QStringLiteral("Go To Include"),  QStringLiteral("Paste")};
}

EnvironmentPropertyValue *defineMouseOption(const QString &gesture, const QString &defaultText)
{
    auto *propertyClass = new PropertyClass(
        QStringLiteral("Environment/Project Explorer/") + gesture + QLatin1String(" Action"), PropertyClass::Enumeration,
        mouseActionChoices(), QStringLiteral("Text Editor"), QStringLiteral("Mouse Options"),
        gesture + QLatin1String(" Action"), QStringLiteral("The action the editor performs on ") + gesture, defaultText);
    if (EnvironmentSettings *settings = environmentSettings())
        settings->adoptClass(propertyClass);
    return new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
}
