#include "ide/shell/HUD.h"

#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowDrag.h"
#include "ide/shell/WindowGroup.h"

#include <QVBoxLayout>

namespace {

QList<HUD *> &hudList()
{
    // process-wide: every HUD of the run, for the HUD commands
    static QList<HUD *> list;
    return list;
}

// process-wide: numbers new HUDs across the run
int g_nextId = 1;

} // namespace

HUD::HUD(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    build(QStringLiteral("HUD %1").arg(g_nextId++));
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
    hudList().append(this);
}

HUD::~HUD()
{
    hudList().removeAll(this);
}

QList<HUD *> HUD::allHUDs()
{
    return hudList();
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
