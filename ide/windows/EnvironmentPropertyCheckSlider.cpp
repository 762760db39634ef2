#include "ide/windows/EnvironmentPropertyCheckSlider.h"
#include "properties/EnvironmentSettings.h"

#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

EnvironmentPropertyCheckSlider::EnvironmentPropertyCheckSlider(EnvironmentPropertyValue *value, QWidget *parent,
                                                               const QString &name)
    : CheckSlider(value && value->propertyClass() ? value->propertyClass()->shortText() : QString(), parent, name),
      m_value(value)
{
    connect(this, &QToolButton::clicked, this, &EnvironmentPropertyCheckSlider::toggle);
    showState(value && value->toBool());
}

void EnvironmentPropertyCheckSlider::showState(bool on)
{
    setState(on ? 1 : 0);
    setToolTip(text() + (on ? QStringLiteral(" Enabled") : QStringLiteral(" Disabled")));
}

void EnvironmentPropertyCheckSlider::toggle()
{
    if (!m_value)
        return;
    const bool on = !m_value->toBool();
    showState(on);
    m_value->setValue(on);
}
