#include "ide/windows/PropertyAcceptors.h"

#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

namespace {

void describe(QWidget *widget, const PropertyValue *value)
{
    const QString text = value ? value->propertyClass()->longText() : QString();
    if (!text.isEmpty())
        widget->setWhatsThis(text);
}

} // namespace

BooleanCheckBoxPropertyAcceptor::BooleanCheckBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QCheckBox(parent), PropertyAcceptorInterface(value)
{
    setChecked(value && value->toBool());
    describe(this, value);
}

void BooleanCheckBoxPropertyAcceptor::accept()
{
    if (m_value)
        m_value->setValue(isChecked());
}

IntegerSpinBoxPropertyAcceptor::IntegerSpinBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QSpinBox(parent), PropertyAcceptorInterface(value)
{
    if (value) {
        const PropertyClass *propertyClass = value->propertyClass();
        setRange(propertyClass->minimum(), propertyClass->maximum());
        setSingleStep(1);
        if (!propertyClass->specialValue().isEmpty())
            setSpecialValueText(propertyClass->specialValue());
        if (!propertyClass->suffix().isEmpty())
            setSuffix(QLatin1Char(' ') + propertyClass->suffix());
        setValue(value->toInt());
    }
    describe(this, value);
}

void IntegerSpinBoxPropertyAcceptor::accept()
{
    if (m_value)
        m_value->setValue(QString::number(QSpinBox::value()));
}

StringComboBoxPropertyAcceptor::StringComboBoxPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : KestComboBox(parent, QStringLiteral("string-combo-property-acceptor:flat")), PropertyAcceptorInterface(value)
{
    if (value) {
        const QStringList choices = value->propertyClass()->enumerates();
        addItems(choices);
        const QString text = value->value();
        for (int i = 0; i < choices.size(); ++i)
            if (choices.at(i) == text)
                setCurrentIndex(i);
    }
    describe(this, value);
}

void StringComboBoxPropertyAcceptor::accept()
{
    if (m_value)
        m_value->setValue(currentText());
}

StringLineEditPropertyAcceptor::StringLineEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : KestLineEdit(parent, QStringLiteral("acceptor:flat")), PropertyAcceptorInterface(value)
{
    if (value)
        setText(value->value());
    describe(this, value);
}

void StringLineEditPropertyAcceptor::accept()
{
    if (m_value)
        m_value->setValue(text());
}

StringListEditPropertyAcceptor::StringListEditPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QTextEdit(parent), PropertyAcceptorInterface(value)
{
    setAcceptRichText(false);
    if (value)
        setPlainText(value->toStringList().join(QLatin1Char('\n')));
    describe(this, value);
}

void StringListEditPropertyAcceptor::accept()
{
    if (m_value)
        m_value->setValue(toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}
