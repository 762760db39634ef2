// Construction of property classes from texts, from the user-interface string table, and the
// group and enumerate rules every constructor shares.
#include "properties/PropertyClass.h"

#include "core/XMLNode.h"
#include "properties/PropertyValue.h"

#include <climits>

namespace {

StringProvider *globalStringProvider = nullptr;

const char *const typeNames[] = {"Boolean", "Integer", "IntegerHex", "IntegerRange", "String", "FileName",
                                 "ProjFileName", "StringList", "DirPath", "DirPathList", "Enumeration", "Color",
                                 "Font", "FixedPitchFont", "Custom", "JavaScript"};

} // namespace

StringProvider *stringProvider()
{
    return globalStringProvider;
}

void setStringProvider(StringProvider *provider)
{
    globalStringProvider = provider;
}

PropertyClass::PropertyClass(const QString &name, const QString &page, const QString &group,
                             const QString &shortText, const QString &longText, bool defaultOn, int order)
    : m_name(name), m_group(group), m_short(shortText), m_long(longText),
      m_default(defaultOn ? QStringLiteral("Yes") : QStringLiteral("No")), m_page(page), m_type(Boolean),
      m_enumerates{QStringLiteral("No"), QStringLiteral("Yes")}, m_order(order)
{
    trimGroupSuffix();
}

PropertyClass::PropertyClass(const QString &name, int type, const QString &page, const QString &group,
                             const QString &shortText, const QString &longText, const QString &defaultText,
                             int order)
    : m_name(name), m_group(group), m_short(shortText), m_long(longText), m_default(defaultText), m_page(page),
      m_type(type), m_order(order)
{
    if (type == Boolean && defaultText.isNull())
        m_default = QStringLiteral("No");
    trimGroupSuffix();
}

PropertyClass::PropertyClass(const QString &name, int type, const QStringList &enumerates, const QString &page,
                             const QString &group, const QString &shortText, const QString &longText,
                             const QString &defaultText, int order)
    : m_name(name), m_group(group), m_short(shortText), m_long(longText), m_default(defaultText), m_page(page),
      m_type(type), m_order(order)
{
    setEnumerates(enumerates);
    trimGroupSuffix();
}

PropertyClass::PropertyClass(const QString &name, int type, int minimum, int maximum, const QString &page,
                             const QString &group, const QString &shortText, const QString &longText,
                             int defaultValue, int order)
    : m_name(name), m_group(group), m_short(shortText), m_long(longText), m_page(page), m_type(type),
      m_minimum(minimum), m_maximum(maximum), m_order(order)
{
    m_default = type == IntegerHex ? hexValueText(defaultValue, maximum) : QString::number(defaultValue);
    trimGroupSuffix();
}

PropertyClass::PropertyClass(const QString &name, int type, int order) : m_name(name), m_type(type), m_order(order)
{
    readStringTable(true);
}

PropertyClass::PropertyClass(const QString &name, int type, int minimum, int maximum, int order)
    : m_name(name), m_type(type), m_minimum(minimum), m_maximum(maximum), m_order(order)
{
    readStringTable(false);
}

PropertyClass::PropertyClass(const XMLElement *element)
{
    auto text = [element](const char *name) -> QString {
        const char *value = element->attribute(name);
        return value ? QString::fromUtf8(value) : QString();
    };
    auto has = [element](const char *name) { return element->attribute(name) != nullptr; };
    // Unsigned decimal only: "-1" and "0x10" both read as 0.
    auto number = [&](const char *name) {
        bool ok = false;
        const uint value = text(name).toUInt(&ok, 10);
        return ok && value <= uint(INT_MAX) ? int(value) : 0;
    };
    m_name = text("name");
    m_type = typeFromName(text("type"));
    m_group = text("group");
    m_short = text("short");
    m_long = text("long");
    if (has("default"))
        m_default = text("default");
    if (has("minimum"))
        m_minimum = number("minimum");
    if (has("maximum"))
        m_maximum = number("maximum");
    if (has("enumeration"))
        setEnumerates(text("enumeration").split(QLatin1Char(';'), Qt::SkipEmptyParts));
    if (has("specialvalue"))
        m_specialValue = text("specialvalue");
    if (has("order"))
        m_order = number("order");
    trimGroupSuffix();
}

PropertyClass::~PropertyClass() = default;

void PropertyClass::readStringTable(bool withRange)
{
    StringProvider *provider = globalStringProvider;
    if (!provider)
        return;
    auto text = [&](const char *field) { return provider->text(m_name + QLatin1Char('.') + QLatin1String(field)); };
    m_page = text("page");
    m_group = text("group");
    m_short = text("short");
    m_long = text("long");
    m_default = text("default");
    m_enumerates = text("enumerates").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_categories.clear();
    m_suffix = text("suffix");
    if (withRange) {
        bool ok = false;
        int value = text("minimum").toInt(&ok, 10);
        m_minimum = ok ? value : 0;
        value = text("maximum").toInt(&ok, 10);
        m_maximum = ok ? value : 0;
    }
    trimGroupSuffix();
}

QString PropertyClass::description() const
{
    return m_long;
}

QStringList PropertyClass::enumerates() const
{
    if (m_type == Boolean && m_enumerates.isEmpty())
        return {QStringLiteral("No"), QStringLiteral("Yes")};
    return m_enumerates;
}

void PropertyClass::setEnumerates(const QStringList &list)
{
    m_enumerates.clear();
    m_categories.clear();
    if (list.isEmpty())
        return;
    const QString marker = QStringLiteral("~~");
    if (!list.first().contains(marker)) {
        m_enumerates = list;
        return;
    }
    for (const QString &entry : list) {
        const qsizetype first = entry.indexOf(marker);
        if (first < 0) {
            m_enumerates.append(entry);
            m_categories.append(QString());
            continue;
        }
        m_enumerates.append(entry.left(first));
        const qsizetype from = first + marker.size();
        const qsizetype next = entry.indexOf(marker, from);
        m_categories.append(next < 0 ? entry.mid(from) : entry.mid(from, next - from));
    }
}

void PropertyClass::trimGroupSuffix()
{
    qsizetype at = m_group.indexOf(QLatin1String(" Options"));
    if (at < 0)
        at = m_group.indexOf(QLatin1String(" Settings"));
    if (at >= 0)
        m_group.truncate(at);
}

int PropertyClass::typeFromName(const QString &name)
{
    for (int i = 0; i < int(std::size(typeNames)); ++i) {
        if (name == QLatin1String(typeNames[i]))
            return i;
    }
    return Boolean;
}
