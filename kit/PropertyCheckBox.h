// A check box that is a Boolean setting: it shows the setting, changes it the moment it is
// clicked, and follows it when something else changes it, without writing it back.
#pragma once

#include <QCheckBox>

class EnvironmentPropertyValue;

class PropertyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    // A null setting leaves a plain check box. The setting's long description is the box's
    // "What's This" help.
    PropertyCheckBox(const QString &text, EnvironmentPropertyValue *setting, QWidget *parent,
                     const QString &name = QString());

    EnvironmentPropertyValue *setting() const { return m_setting; }

public slots:
    // Shows the setting with the box's signals blocked.
    void propertyChanged();

private:
    EnvironmentPropertyValue *m_setting; // null once the setting has gone
};
