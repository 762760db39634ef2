// Choice actions of settings: the toolkit's check state is the truth for the menu, the
// owner's text the truth for everything else, and toggling on carries one into the other.
#include "properties/gui/EnvironmentAction.h"

#include "properties/PropertyValue.h"

EnvironmentAction::EnvironmentAction(PropertyValue *owner, const QString &choice, QObject *parent)
    : QAction(parent), m_owner(owner), m_choice(choice)
{
}

void EnvironmentAction::setOn(bool on)
{
    setChecked(on);
    // Also when the action was on already (setChecked then reports nothing); a second store
    // through the toggle reaction finds the text unchanged and does nothing.
    if (on)
        m_owner->setValue(m_choice);
}

void EnvironmentAction::connectToOwner()
{
    connect(this, &QAction::toggled, this, &EnvironmentAction::toggledTo, Qt::UniqueConnection);
}

void EnvironmentAction::toggledTo(bool on)
{
    if (on)
        m_owner->setValue(m_choice);
}
