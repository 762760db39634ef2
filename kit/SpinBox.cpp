#include "kit/SpinBox.h"

#include "kit/KitValidators.h"

#include <QLineEdit>

SpinBox::SpinBox(int minimum, int maximum, int step, QWidget *parent, const QString &name, int radix)
    : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
    setSingleStep(step);
    lineEdit()->setFrame(false);
    setRadix(radix);
}

void SpinBox::setRadix(int radix)
{
    m_radix = kitRadix(radix);
    delete m_validator;
    m_validator = new BaseValidator(this, QString(), m_radix);
    // Setting the prefix also redraws the value in the new radix.
    setPrefix(m_radix == 16 ? QStringLiteral("0x") : QString());
}

QString SpinBox::textFromValue(int value) const
{
    return QString::number(value, m_radix);
}

QString SpinBox::withoutAffixes(const QString &text) const
{
    QString clean = text;
    if (!prefix().isEmpty() && clean.startsWith(prefix()))
        clean.remove(0, prefix().size());
    if (!suffix().isEmpty() && clean.endsWith(suffix()))
        clean.chop(suffix().size());
    return clean.trimmed();
}

int SpinBox::valueFromText(const QString &text) const
{
    bool ok = false;
    const int number = withoutAffixes(text).toInt(&ok, m_radix);
    return ok ? number : value();
}

QValidator::State SpinBox::validate(QString &text, int &pos) const
{
    QString clean = withoutAffixes(text);
    // The spin box's own range rates a number that cannot be reached as unfinished.
    // (The toolkit validates while the spin box is still being built, before setRadix.)
    BaseValidator bounded(nullptr, QString(), m_radix);
    bounded.setRange(minimum(), maximum());
    return bounded.validate(clean, pos);
}
