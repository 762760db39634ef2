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

QString formattingStylesPath(const MacroSystem *macros)
{
    const QString path = QStringLiteral("$(KestDir)/bin/styles.xml");
    return macros ? macros->expandGlobalMacros(path) : path;
}

bool loadFormattingStyles(EnvironmentSettings &settings, const QString &styleName, const QString &stylesPath)
{
    XMLDocument document;
    if (!document.readFile(QFile::encodeName(stylesPath).constData()) || !document.rootElement())
        return false;
    const XMLElement *style = nullptr;
    for (const XMLNode *node = document.rootElement()->firstChild(); node && !style; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        const auto *element = static_cast<const XMLElement *>(node);
        const char *name = element->attribute("name");
        if (name && QString::fromUtf8(name) == styleName)
            style = element;
    }
    if (!style)
        return false;
    static const QLatin1String prefix("Text Editor/Formatting/");
    for (int id = 0; id < EnvironmentSettings::SettingCount; ++id) {
        EnvironmentPropertyValue *value = settings.setting(id);
        if (!value || !value->propertyClass() || !value->propertyClass()->name().startsWith(prefix))
            continue;
        const QByteArray attribute = value->propertyClass()->name().mid(prefix.size()).toUtf8();
        const char *text = style->attribute(attribute.constData());
        if (!text)
            value->setToDefault();
        else if (value->propertyClass()->type() == PropertyClass::Boolean)
            value->setValue(qstrcmp(text, "true") == 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        else
            value->setValue(QString::fromUtf8(text));
    }
    return true;
}

QStringList formattingStyleNames()
{
    const QString path = formattingStylesPath(macroSystem());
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
