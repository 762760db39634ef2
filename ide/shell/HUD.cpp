#include "ide/shell/HUD.h"

#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"

#include <QVBoxLayout>

namespace {

// The main widget counts the heads-up windows it has had, so each new one gets a fresh number.
const char *const hudsMadeProperty = "kestHudsMade";

int nextHudNumber(QWidget *owner)
{
    if (!owner)
        return 1;
    const int number = owner->property(hudsMadeProperty).toInt() + 1;
    owner->setProperty(hudsMadeProperty, number);
    return number;
}

} // namespace

HUD::HUD(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    build(QStringLiteral("HUD %1").arg(nextHudNumber(parent)));
}

HUD::HUD(QWidget *parent, const QString &name) : QWidget(parent, Qt::Tool)
{
    build(name);
}

void HUD::build(const QString &name)
{
    setObjectName(name);
    setWindowTitle(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new KestSplitter({1.0}, Qt::Vertical, this, name + QStringLiteral(" Splitter"));
    m_group = new WindowGroup(m_splitter, name + QStringLiteral(" Middle"), name);
    m_splitter->addWidget(m_group);
    layout->addWidget(m_splitter);
}

HUD::~HUD() = default;

QList<HUD *> HUD::allHUDs(const QWidget *owner)
{
    return owner ? owner->findChildren<HUD *>(Qt::FindDirectChildrenOnly) : QList<HUD *>();
}

void HUD::applyPerspective(const QString &perspective)
{
    m_group->applyPerspective(perspective);
    if (m_group->openWindows().isEmpty()) {
        hide();
    } else {
        m_splitter->show();
        show();
    }
}

bool HUD::isUsedInPerspective(const QString &perspective) const
{
    return hostsInPerspective(m_group, perspective);
}
