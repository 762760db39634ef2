// The operations of property values that need the GUI toolkit: colours, fonts and the choice
// actions of menus. Kept out of the properties library so console programs link no GUI.
#include "properties/PropertyValue.h"

#include "properties/PropertyClass.h"
#include "properties/gui/EnvironmentAction.h"

#include <QActionGroup>
#include <QColor>
#include <QCoreApplication>
#include <QFont>

namespace {

void checkChoiceAction(PropertyValue *value, const QString &text)
{
    QActionGroup *group = value->existingActionGroup();
    if (!group)
        return;
    for (QAction *action : group->actions()) {
        if (action->text() == text) {
            action->setChecked(true);
            break;
        }
    }
}

} // namespace

QActionGroup *PropertyValue::existingActionGroup() const
{
    return static_cast<QActionGroup *>(m_actionGroup.data());
}

QActionGroup *PropertyValue::actionGroup()
{
    if (m_actionGroup)
        return existingActionGroup();
    if (m_class->type() != PropertyClass::Boolean && m_class->type() != PropertyClass::Enumeration)
        return nullptr;
    s_checkActionFor = checkChoiceAction;
    auto *group = new QActionGroup(QCoreApplication::instance());
    group->setExclusive(true);
    m_actionGroup = group;
    const QString current = value();
    for (const QString &choice : m_class->enumerates()) {
        auto *action = new EnvironmentAction(this, choice, group);
        action->setCheckable(true);
        // Checked before the action reacts to toggling, so building the group stores nothing.
        action->setChecked(current == choice);
        action->setText(choice);
        action->connectToOwner();
    }
    return group;
}

void PropertyValue::setValue(const QFont &font)
{
    setValue(font.toString());
}

QFont PropertyValue::toFont(const QFont &fallback) const
{
    const QString text = textOrDefault();
    if (text.isEmpty())
        return fallback;
    QFont font;
    font.fromString(text);
    return font;
}

QColor PropertyValue::toColor() const
{
    return colorFromName(textOrDefault());
}

QColor colorFromName(const QString &name)
{
    if (name == QLatin1String("Automatic"))
        return QColor();
    return QColor(name);
}
