#include "ide/commands/PropertyValueAction.h"

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

PropertyValueAction::PropertyValueAction(PropertyValue *value, const QString &choice, const QString &menuText,
                                         const QKeySequence &accel, QObject *parent, const QString &name,
                                         EnvironmentSettings *settings)
    : KestAction(value ? value->propertyClass()->shortText() : QString(), menuText, accel, parent, name),
      m_value(value), m_choice(choice)
{
    if (m_value)
        setStatusTip(m_value->propertyClass()->description());
    connect(this, &QAction::toggled, this, &PropertyValueAction::store);
    if (settings)
        connect(settings, &EnvironmentSettings::settingChanged, this, &PropertyValueAction::settingChanged);
}

void PropertyValueAction::settingChanged()
{
    if (m_value && isCheckable() && m_value->value() == m_choice && !isChecked())
        setOn(true);
}

void PropertyValueAction::store(bool on)
{
    // A value that already holds the choice is left alone, so following it never writes it again.
    if (on && m_value && m_value->value() != m_choice)
        m_value->setValue(m_choice);
}
