#include "kit/PropertyCheckBox.h"

#include "properties/EnvironmentSettings.h"
#include "properties/EnvironmentPropertyValue.h"

PropertyCheckBox::PropertyCheckBox(const QString &text, EnvironmentPropertyValue *setting, QWidget *parent,
                                   const QString &name)
    : QCheckBox(text, parent), m_setting(setting)
{
    setObjectName(name);
    if (!setting)
        return;
    setChecked(setting->toBool());
    connect(setting, &QObject::destroyed, this, [this] { m_setting = nullptr; });
    connect(this, &QCheckBox::toggled, setting, [this](bool on) {
        if (m_setting && m_setting->toBool() != on)
            m_setting->setValue(on);
    });
    connect(setting, &EnvironmentPropertyValue::changed, this,
            [this](EnvironmentPropertyValue *changed) { setChecked(changed->toBool()); });
}
