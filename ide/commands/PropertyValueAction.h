// A command that stands for one choice of a setting, for the entries of a choice menu: switching
// it on stores the choice, and the setting taking that choice anywhere else switches it on.
#pragma once

#include "ide/commands/KestAction.h"

class EnvironmentSettings;
class PropertyValue;

class PropertyValueAction : public KestAction {
    Q_OBJECT
public:
    // The value must outlive the command. The command follows the changes the settings
    // announce; without settings it only stores. Not a toggle until the caller makes it one.
    PropertyValueAction(PropertyValue *value, const QString &choice, const QString &menuText,
                        const QKeySequence &accel, QObject *parent, const QString &name,
                        EnvironmentSettings *settings);

    PropertyValue *value() const { return m_value; }
    QString choice() const { return m_choice; }

public slots:
    // On when the value holds the choice; otherwise left as it is (an exclusive group switches
    // the others off).
    void settingChanged();

private:
    void store(bool on);

    PropertyValue *m_value;
    QString m_choice;
};
