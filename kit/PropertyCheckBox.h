// A check box that is a Boolean setting: it shows the setting, changes it the moment it is
// clicked, and follows it when something else changes it.
#pragma once

#include <QCheckBox>

class EnvironmentPropertyValue;

class PropertyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    // A null setting leaves a plain check box.
    PropertyCheckBox(const QString &text, EnvironmentPropertyValue *setting, QWidget *parent,
                     const QString &name = QString());

    EnvironmentPropertyValue *setting() const { return m_setting; }

private:
    EnvironmentPropertyValue *m_setting; // null once the setting has gone
};
