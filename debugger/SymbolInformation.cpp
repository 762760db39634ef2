// The text forms of a symbol record: fixed-width hexadecimal addresses and grouped sizes.
#include "debugger/SymbolInformation.h"

SymbolInformation::SymbolInformation(std::uint32_t value, std::uint32_t size, int line, int symbolClass, bool local,
                                     const QString &sourceFile, const QString &name, const QString &typeName,
                                     const QString &sectionName)
    : m_value(value), m_size(size), m_lastAddress(value + size - 1), m_line(line), m_class(symbolClass),
      m_local(local), m_sourceFile(sourceFile), m_name(name), m_typeName(typeName), m_sectionName(sectionName)
{
}

SymbolInformation::~SymbolInformation() = default;

QString SymbolInformation::valueText() const
{
    return QStringLiteral("%1").arg(m_value, 8, 16, QLatin1Char('0'));
}

QString SymbolInformation::sizeText() const
{
    if (m_size == 0)
        return QString();
    QString digits = QString::number(m_size);
    for (int at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString SymbolInformation::addressText() const
{
    return QStringLiteral("%1").arg(m_value, 5, 16, QLatin1Char('0'));
}

QString SymbolInformation::lastAddressText() const
{
    if (m_size == 0)
        return QString();
    return QStringLiteral("%1").arg(m_lastAddress, 5, 16, QLatin1Char('0'));
}

QString SymbolInformation::rangeText() const
{
    if (m_class == Equate)
        return QString();
    if (m_size != 0)
        return addressText() + QLatin1Char('-') + lastAddressText();
    if (m_class == Section)
        return QString();
    return addressText();
}
