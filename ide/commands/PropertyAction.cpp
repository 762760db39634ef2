// The command's on state is the value's truth: every way the state changes (the command's own
// setOn, a click on one of its buttons, a menu) ends in toggled(), which stores it.
#include "ide/commands/PropertyAction.h"

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

PropertyAction::PropertyAction(PropertyValue *value, const QIcon &icon, QObject *parent, const QString &name)
    : KestAction(icon, parent, name, true), m_value(value)
{
    bind();
}

PropertyAction::PropertyAction(PropertyValue *value, QObject *parent, const QString &name)
    : KestAction(parent, name, true), m_value(value)
{
    bind();
}

void PropertyAction::bind()
{
    if (!m_value)
        return;
    setText(m_value->propertyClass()->shortText());
    setStatusTip(m_value->propertyClass()->description());
    // Taken over before the connection, so that showing the value does not write it back.
    setOn(m_value->toBool());
    connect(this, &QAction::toggled, this, &PropertyAction::store);
    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &PropertyAction::settingChanged);
}

void PropertyAction::settingChanged()
{
    if (m_value)
        setOn(m_value->toBool());
}

void PropertyAction::store(bool on)
{
    // A value that already says so is left alone, so following a change never writes it again.
    if (m_value && m_value->toBool() != on)
        m_value->setValue(on);
}
