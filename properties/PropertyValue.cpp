// Typed setters and readers of property values.
#include "properties/PropertyValue.h"

#include "properties/EscapedList.h"
#include "properties/PropertyClass.h"

#include <QObject>
#include <QRect>
#include <QtGlobal>

PropertyValue::PropertyValue(PropertyClass *propertyClass)
    : m_readOnly(propertyClass->readOnly()), m_class(propertyClass)
{
}

PropertyValue::~PropertyValue()
{
    // Through QObject's own destructor: a delete where QObject is only declared frees the
    // memory but destroys neither the group nor its actions.
    delete m_actionGroup.data();
}

void (*PropertyValue::s_checkActionFor)(PropertyValue *, const QString &) = nullptr;

void PropertyValue::checkActionFor(const QString &text)
{
    // The group exists only where the GUI half made it, and that half installed the hook.
    if (m_actionGroup && s_checkActionFor)
        s_checkActionFor(this, text);
}

QString PropertyValue::describe() const
{
    return m_class->description();
}

void PropertyValue::setValue(bool on)
{
    if (m_class->type() != PropertyClass::Boolean)
        qWarning("PropertyValue::setValue(int): Setting a non-Boolean property");
    setValue(on ? 1 : 0);
}

void PropertyValue::setValue(int number)
{
    switch (m_class->type()) {
    case PropertyClass::Boolean:
    case PropertyClass::Enumeration: {
        const QStringList entries = m_class->enumerates();
        if (number >= 0 && number < entries.size()) {
            setValue(entries.at(number));
        } else {
            qWarning("PropertyValue::setValue(int): Setting an enumeration to a value which isn't in its enumerates");
            qWarning("%s", qPrintable(QStringLiteral("--- setting %1 to %2").arg(m_class->name()).arg(number)));
            setValue(QString());
        }
        break;
    }
    case PropertyClass::IntegerHex:
        setValue(hexValueText(number, m_class->maximum()));
        break;
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        setValue(QString::number(number));
        break;
    default:
        qWarning("PropertyValue::setValue(int): Setting a non-integer property");
        break;
    }
}

void PropertyValue::setValue(const char *text)
{
    setValue(QString::fromUtf8(text));
}

void PropertyValue::setValue(const QStringList &list)
{
    setValue(joinEscapedList(list));
}

void PropertyValue::setValue(const QRect &rect)
{
    setValue(QStringLiteral("%1,%2,%3,%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height()));
}

QString PropertyValue::textOrDefault() const
{
    const QString text = value();
    return text.isEmpty() ? m_class->defaultText() : text;
}

bool PropertyValue::toBool() const
{
    const QString text = textOrDefault();
    const qsizetype index = m_class->enumerates().indexOf(text);
    if (index == 0)
        return false;
    if (index == 1)
        return true;
    const QString lower = text.toLower();
    return lower == QLatin1String("true") || lower == QLatin1String("yes") || lower == QLatin1String("1");
}

int PropertyValue::toInt() const
{
    const QString text = textOrDefault();
    const int type = m_class->type();
    if (type == PropertyClass::Boolean || type == PropertyClass::Enumeration)
        return std::max<qsizetype>(0, m_class->enumerates().indexOf(text));
    bool ok = false;
    const int number = text.toInt(&ok, 0);
    return ok ? number : 0;
}

QStringList PropertyValue::toStringList(bool keepEmpty) const
{
    return splitEscapedList(textOrDefault(), keepEmpty);
}

QRect PropertyValue::toRect() const
{
    const QString text = value();
    const QStringList pieces = text.split(QLatin1Char(','));
    if (text.isNull() || pieces.size() != 4)
        return QRect();
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = pieces.at(i).toInt(&ok, 10);
        if (!ok)
            return QRect();
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

void PropertyValue::setToDefault()
{
    setValue(m_class->defaultText());
}

SimplePropertyValue::SimplePropertyValue(PropertyClass *propertyClass) : PropertyValue(propertyClass)
{
    setReadOnly(true);
    setAuxiliaryFlag(true);
}

SimplePropertyValue::SimplePropertyValue(PropertyClass *propertyClass, const QString &text)
    : SimplePropertyValue(propertyClass)
{
    setValue(text);
}

SimplePropertyValue::SimplePropertyValue(PropertyClass *propertyClass, int number) : SimplePropertyValue(propertyClass)
{
    setValue(number);
}

PropertyValue *SimplePropertyValue::clone() const
{
    return new SimplePropertyValue(propertyClass(), m_text);
}

QString hexValueText(int value, int maximum)
{
    const quint32 limit = quint32(maximum);
    int digits = 1;
    for (quint32 bound = 0x10; digits < 8 && limit >= bound; bound <<= 4)
        ++digits;
    return QStringLiteral("0x") + QStringLiteral("%1").arg(quint32(value), digits, 16, QLatin1Char('0'));
}
