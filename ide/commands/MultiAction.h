// One command standing for several (an `item` naming "a,*b" in the description): it looks and
// acts like its first enabled member, or like the preferred member while none is enabled.
#pragma once

#include "ide/commands/KestAction.h"

class MultiAction : public KestAction {
    Q_OBJECT
public:
    MultiAction(QObject *parent, const QString &name);

    void addAction(KestAction *member);
    void setPreferred(KestAction *member);
    void select(KestAction *member);
    KestAction *current() const { return m_current; }
    QList<KestAction *> members() const;

public slots:
    void activateSelected();

private slots:
    void actionEnableChanged();

private:
    QPointer<KestAction> m_current;
    QPointer<KestAction> m_preferred;
    QList<QPointer<KestAction>> m_members;
};
