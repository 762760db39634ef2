// The lazy read and the immediate write of an environment setting, and the menu actions that
// follow it when it changes.
#include "properties/EnvironmentPropertyValue.h"

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

EnvironmentPropertyValue::EnvironmentPropertyValue(PropertyClass *propertyClass, int storeIndex)
    : QObject(environmentSettings()), PropertyValue(propertyClass), m_settings(environmentSettings()),
      m_storeIndex(storeIndex)
{
    const QString &page = propertyClass->page();
    if (m_settings && !page.isEmpty() && page != QLatin1String("(Internal)"))
        m_settings->addSetting(page, this);
}

EnvironmentPropertyValue::~EnvironmentPropertyValue()
{
    if (m_settings)
        m_settings->forgetSetting(this);
}

PropertyValue *EnvironmentPropertyValue::clone() const
{
    return const_cast<EnvironmentPropertyValue *>(this);
}

QString EnvironmentPropertyValue::value() const
{
    if (!m_loaded) {
        m_loaded = true;
        m_text = m_settings ? m_settings->readValue(this) : propertyClass()->defaultText();
    }
    return m_text;
}

void EnvironmentPropertyValue::setValue(const QString &text)
{
    if (text == value())
        return;
    m_text = text;
    m_loaded = true;
    // Re-enters setValue through the action, which finds the text unchanged.
    checkActionFor(text);
    if (m_settings)
        m_settings->storeValue(this, text);
    emit changed(this);
}

void EnvironmentPropertyValue::resetToDefault()
{
    m_loaded = false;
    if (m_settings)
        m_settings->removeStoredValue(this);
}
