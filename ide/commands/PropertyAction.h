// A toggle command bound to a Boolean setting: switching it stores the setting, and a change of
// the setting made anywhere else (the options dialog, a script) switches it to match.
#pragma once

#include "ide/commands/KestAction.h"

class PropertyValue;

class PropertyAction : public KestAction {
    Q_OBJECT
public:
    // The value must outlive the command. A null value gives a toggle bound to nothing.
    PropertyAction(PropertyValue *value, const QIcon &icon, QObject *parent, const QString &name);
    PropertyAction(PropertyValue *value, QObject *parent, const QString &name);

    PropertyValue *value() const { return m_value; }

public slots:
    // Follows the value; called for every changed setting, whatever its key.
    void settingChanged();

private:
    void bind();
    void store(bool on);

    PropertyValue *m_value;
};
