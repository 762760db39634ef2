// The two sets of quote and dash characters; the composite forms go through the virtual
// single forms so that a subclass changing one character changes every message using it.
#include "core/PunctuationProvider.h"

QString PunctuationProvider::openSingleQuote() const
{
    return m_typographic ? QString(QChar(0x2018)) : QStringLiteral("'");
}

QString PunctuationProvider::closeSingleQuote() const
{
    return m_typographic ? QString(QChar(0x2019)) : QStringLiteral("'");
}

QString PunctuationProvider::openDoubleQuote() const
{
    return m_typographic ? QString(QChar(0x201C)) : QStringLiteral("\"");
}

QString PunctuationProvider::closeDoubleQuote() const
{
    return m_typographic ? QString(QChar(0x201D)) : QStringLiteral("\"");
}

QString PunctuationProvider::joinWithDash(const QString &first, const QString &second) const
{
    return first + dash() + second;
}

QString PunctuationProvider::dash() const
{
    return m_typographic ? QString(QChar(0x2014)) : QStringLiteral("--");
}

QString PunctuationProvider::doubleQuoted(const QString &text) const
{
    return openDoubleQuote() + text + closeDoubleQuote();
}

QString PunctuationProvider::singleQuoted(const QString &text) const
{
    return openSingleQuote() + text + closeSingleQuote();
}

QString PunctuationProvider::quoted(const QString &text) const
{
    return singleQuoted(text);
}

PunctuationProvider &sharedPunctuationProvider()
{
    static PunctuationProvider provider;
    return provider;
}
