// One environment setting's value: read from its settings file on first use and cached, and
// written back (or removed when it returns to its default) the moment it changes.
#pragma once

#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

class EnvironmentPropertyValue : public QObject, public PropertyValue {
    Q_OBJECT
public:
    // Belongs to the process's settings object from now on and registers itself on its
    // class's page, unless that page is empty or "(Internal)".
    EnvironmentPropertyValue(PropertyClass *propertyClass, int storeIndex);
    ~EnvironmentPropertyValue() override;

    // Editors change the live setting: the clone is the value itself.
    PropertyValue *clone() const override;
    bool isDefault() const override { return true; }
    using PropertyValue::setValue;
    void setValue(const QString &text) override;
    QString value() const override;

    int storeIndex() const { return m_storeIndex; }
    bool isLoaded() const { return m_loaded; }
    // The next use reads the store again.
    void invalidate() { m_loaded = false; }
    // Back to the class default: the stored entry goes, the next use reads the default.
    void resetToDefault();
    EnvironmentSettings *settings() const { return m_settings.data(); }

public slots:
    void setPropertyValue(const QString &text) { setValue(text); }
    QString propertyValue() const { return value(); }

signals:
    void changed(EnvironmentPropertyValue *value);

private:
    QPointer<EnvironmentSettings> m_settings;
    int m_storeIndex;
    mutable bool m_loaded = false;
    mutable QString m_text;
};
