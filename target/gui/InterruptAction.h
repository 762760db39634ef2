// One interrupt source of the connected target in the window's Raise Interrupt menu: a toggle in
// an exclusive group that carries the target's number for the source.
#pragma once

#include "ide/commands/KestAction.h"

#include <QActionGroup>

class InterruptAction : public KestAction {
public:
    InterruptAction(int number, const QString &name, const QString &description, QActionGroup *group)
        : KestAction(name, QIcon(), name, QKeySequence(), group, QStringLiteral("InterruptSource%1").arg(number), true),
          m_number(number)
    {
        setStatusTip(description);
        group->addAction(this);
    }
    int number() const { return m_number; }

private:
    int m_number;
};
