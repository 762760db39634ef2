// A menu entry that stands for one choice of a Boolean or enumerated setting: switching it on
// stores the choice, so menus and tool bars change settings without code of their own.
#pragma once

#include <QAction>
#include <QString>

class PropertyValue;

class EnvironmentAction : public QAction {
    Q_OBJECT
public:
    EnvironmentAction(PropertyValue *owner, const QString &choice, QObject *parent);

    // Checks the action; when on, also stores the choice in the owner.
    void setOn(bool on);
    // From now on every toggle to on, also one made by the action group or a click, stores
    // the choice. Until then the action can be set up without side effects.
    void connectToOwner();

    PropertyValue *owner() const { return m_owner; }
    const QString &choice() const { return m_choice; }

private:
    void toggledTo(bool on);

    PropertyValue *m_owner;
    QString m_choice;
};
