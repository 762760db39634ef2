#include "kit/PropertyCheckBox.h"

#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"

#include <QSignalBlocker>

PropertyCheckBox::PropertyCheckBox(const QString &text, EnvironmentPropertyValue *setting, QWidget *parent,
                                   const QString &name)
    : QCheckBox(text, parent), m_setting(setting)
{
    setObjectName(name);
    if (!setting)
        return;
    if (const PropertyClass *property = setting->propertyClass())
        setWhatsThis(property->description());
    connect(setting, &QObject::destroyed, this, [this] { m_setting = nullptr; });
    // Any state but unchecked is on, a partly checked box too.
    connect(this, &QCheckBox::stateChanged, this, [this](int state) {
        if (m_setting && m_setting->toBool() != (state != Qt::Unchecked))
            m_setting->setValue(state != Qt::Unchecked);
    });
    connect(setting, &EnvironmentPropertyValue::changed, this, &PropertyCheckBox::propertyChanged);
    propertyChanged();
}

void PropertyCheckBox::propertyChanged()
{
    if (!m_setting)
        return;
    const QSignalBlocker blocker(this);
    setChecked(m_setting->toBool());
}
