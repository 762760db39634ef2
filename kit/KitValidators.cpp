#include "kit/KitValidators.h"

int kitRadix(int radix)
{
    return radix >= 2 && radix <= 36 ? radix : 16;
}

BaseValidator::BaseValidator(QObject *parent, const QString &name, int radix)
    : QIntValidator(parent), m_radix(kitRadix(radix))
{
    setObjectName(name);
}

QValidator::State BaseValidator::validate(QString &text, int &) const
{
    if (text.isEmpty())
        return Intermediate;
    bool ok = false;
    // Leading white space and a sign are accepted, and "0x" in radix 16.
    const int value = text.toInt(&ok, m_radix);
    if (!ok)
        return Invalid;
    return value < bottom() || value > top() ? Intermediate : Acceptable;
}

FileNameValidator::FileNameValidator(QObject *parent, const QString &name) : QValidator(parent)
{
    setObjectName(name);
}

QValidator::State FileNameValidator::validate(QString &text, int &) const
{
    if (text.trimmed().isEmpty())
        return Intermediate;
    for (const QChar c : text) {
        if (c.isLetter() || c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
            c == QLatin1Char('_'))
            continue;
        return Invalid;
    }
    return Acceptable;
}

ColumnValidator::ColumnValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

QValidator::State ColumnValidator::validate(QString &text, int &pos) const
{
    return text.isEmpty() ? Acceptable : QIntValidator::validate(text, pos);
}
