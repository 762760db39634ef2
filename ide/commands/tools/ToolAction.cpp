// Tools as commands: one ToolAction per tool runs it and follows its applicability.
#include "ide/commands/tools/ToolAction.h"

#include "ide/commands/tools/InternalTool.h"
#include "project/tools/Tool.h"

ToolAction::ToolAction(Tool *tool, const QIcon &icon) : KestAction(icon, tool, tool->objectName())
{
    setEnabled(tool->isEnabled());
    connect(tool, &Tool::enabledChanged, this, &QAction::setEnabled);
    connect(this, &KestAction::activated, this, &ToolAction::run);
}

ToolAction::~ToolAction() = default;

Tool *ToolAction::tool() const
{
    return static_cast<Tool *>(parent());
}

ToolAction *ToolAction::of(const Tool *tool)
{
    return tool ? tool->findChild<ToolAction *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ToolAction::setContext(Tool *tool, ProjectElement *node, const QString &configuration)
{
    tool->setTarget(node, configuration);
    // The tool reports only changes of its own state; the command may not have matched it.
    if (ToolAction *action = of(tool))
        action->setEnabled(tool->canExecute());
}

void ToolAction::setContext(Tool *tool, const Bookmark &location, const QString &configuration)
{
    tool->setTarget(nullptr, configuration);
    tool->setLocation(location);
    if (ToolAction *action = of(tool))
        action->setEnabled(tool->canExecute());
}

void ToolAction::run()
{
    // The built-in tools decide between location and node themselves; the others run as
    // every tool does.
    if (auto *internal = qobject_cast<InternalTool *>(tool()))
        internal->execute();
    else
        tool()->execute();
}
