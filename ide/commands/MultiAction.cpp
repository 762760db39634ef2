#include "ide/commands/MultiAction.h"

#include "ide/commands/LivePointers.h"

MultiAction::MultiAction(QObject *parent, const QString &name) : KestAction(parent, name, false)
{
    connect(this, &KestAction::activated, this, &MultiAction::activateSelected);
    // The member's key is shown here but stays the member's: the same key active twice in one
    // window would be ambiguous and neither would fire.
    setShortcutContext(Qt::WidgetShortcut);
    actionEnableChanged();
}

void MultiAction::addAction(KestAction *member)
{
    if (!member)
        return;
    m_members.append(member);
    connect(member, &KestAction::enableChanged, this, &MultiAction::actionEnableChanged);
    actionEnableChanged();
}

void MultiAction::setPreferred(KestAction *member)
{
    m_preferred = member;
    actionEnableChanged();
}

QList<KestAction *> MultiAction::members() const
{
    return livePointers(m_members);
}

void MultiAction::actionEnableChanged()
{
    const QList<KestAction *> live = members();
    if (live.isEmpty()) {
        // Nothing to stand for: shown disabled rather than as a command that cannot act.
        m_current = nullptr;
        setEnabled(false);
        return;
    }
    for (KestAction *member : live) {
        if (member->isEnabled()) {
            select(member);
            return;
        }
    }
    select(m_preferred ? m_preferred.data() : live.first());
}

void MultiAction::select(KestAction *member)
{
    m_current = member;
    if (!member)
        return;
    setIcon(member->icon());
    setText(member->text());
    setMenuText(member->menuText());
    setToolTip(member->toolTip());
    setStatusTip(member->statusTip());
    setWhatsThis(member->whatsThis());
    setAccel(member->accel());
    setEnabled(member->isEnabled());
}

void MultiAction::activateSelected()
{
    if (m_current && m_current->isEnabled())
        m_current->activate();
}
