// The command of a tool. Tools live in the project layer, below the command set, so a tool
// cannot itself be a command; each gets one ToolAction as its child, under the tool's object
// name, through which the GUI builder places it, its texts and keys are found, activation runs
// the tool and the tool's applicability enables the command.
#pragma once

#include "ide/commands/KestAction.h"

class ProjectElement;
struct Bookmark;
class Tool;

class ToolAction : public KestAction {
    Q_OBJECT
public:
    // Becomes a child of the tool and registers under its name; starts enabled as the tool is.
    explicit ToolAction(Tool *tool, const QIcon &icon = QIcon());
    ~ToolAction() override;

    Tool *tool() const;
    // The command of a tool, or null when it has none.
    static ToolAction *of(const Tool *tool);
    // Gives the tool its context and enables the command by the tool's applicability.
    static void setContext(Tool *tool, ProjectElement *node, const QString &configuration);
    // The same for a location in place of a node.
    static void setContext(Tool *tool, const Bookmark &location, const QString &configuration);

private slots:
    void run();
};
