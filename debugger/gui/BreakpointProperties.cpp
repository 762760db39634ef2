// A breakpoint row as a list of typed properties: "Persistent" values are the row's settings
// and write edits straight back into it, "Current" values show what the current debugger made
// of it. The properties dialog puts accepted edits into effect.
#include "debugger/SymbolicDebuggerInterface.h"
#include "debugger/gui/BreakpointWindow.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/shell/DockHost.h"
#include "kit/KestListView.h"
#include "kit/PageDialog.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QDialog>

namespace {

struct ClassRow {
    const char *name;
    int type;
    const char *group;
    const char *shortText;
    const char *longText;
};

// clang-format off
constexpr ClassRow classRows[] = {
    {"filename", PropertyClass::FileName, "Persistent", "File Name", "The source file name the breakpoint is set on."},
    {"linenumber", PropertyClass::Integer, "Persistent", "Line Number", "The line number the breakpoint is set on."},
    {"expression", PropertyClass::String, "Persistent", "Expression", "The expression the breakpoint is set on."},
    {"count", PropertyClass::Integer, "Persistent", "Ignore Count", "The number of times to ignore the breakpoint."},
    {"useHW", PropertyClass::Boolean, "Persistent", "Use Hardware Breakpoint", "Use a hardware breakpoint rather than a software breakpoint."},
    {"hardware", PropertyClass::Enumeration, "Persistent", "Hardware Breakpoint", "The hardware breakpoint to use."},
    {"trigger", PropertyClass::Enumeration, "Persistent", "Trigger Type", "Specify the breakpoint trigger type."},
    {"action", PropertyClass::Enumeration, "Persistent", "Action Type", "Specify the breakpoint action."},
    {"permanent", PropertyClass::Boolean, "Persistent", "Permanent Breakpoint", "Shows whether the breakpoint is permanent."},
    {"currentcount", PropertyClass::Integer, "Current", "Ignore Count Value", "The current ignore count value."},
    {"currentaddress", PropertyClass::String, "Current", "Start Address", "The start address of the breakpoint."},
    {"currentsize", PropertyClass::Integer, "Current", "Size", "The size of the breakpoint."},
    {"currentmisc", PropertyClass::String, "Current", "Other", "Other information on the breakpoint."},
    {"currentreason", PropertyClass::String, "Current", "Reason", "Reason for no current breakpoint."},
};
// clang-format on

class BreakpointPropertyValue : public PropertyValue {
public:
    BreakpointPropertyValue(PropertyClass *propertyClass, BreakpointListItem *row, const QString &text, bool readOnly)
        : PropertyValue(propertyClass), row(row), text(text)
    {
        setReadOnly(readOnly);
        setAuxiliaryFlag(true);
    }
    PropertyValue *clone() const override { return nullptr; }
    QString value() const override { return text; }
    void setValue(const QString &newText) override
    {
        text = newText;
        const QString name = propertyClass()->name();
        if (name == QLatin1String("filename")) {
            row->file = FilePath(text);
        } else if (name == QLatin1String("linenumber")) {
            row->line = text.toInt();
        } else if (name == QLatin1String("expression")) {
            row->expression = text;
        } else if (name == QLatin1String("count")) {
            row->ignoreCount = text.toInt();
        } else if (name == QLatin1String("useHW")) {
            row->useHardware = text == QLatin1String("Yes");
        } else if (name == QLatin1String("hardware")) {
            row->hardware = text;
        } else if (name == QLatin1String("trigger")) {
            row->trigger = text == QLatin1String("Default") ? QString() : text;
        } else if (name == QLatin1String("action")) {
            row->action = text;
        }
    }

private:
    BreakpointListItem *row;
    QString text;
};

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

void BreakpointWindow::makePropertyClasses()
{
    for (const ClassRow &row : classRows)
        propertyClasses.push_back(std::make_unique<PropertyClass>(
            QLatin1String(row.name), row.type, QString(), QLatin1String(row.group), QLatin1String(row.shortText),
            QLatin1String(row.longText)));
}

PropertyClass *BreakpointWindow::propertyClass(const QString &name) const
{
    for (const auto &made : propertyClasses)
        if (made->name() == name)
            return made.get();
    return nullptr;
}

std::unique_ptr<PropertyValueList> BreakpointWindow::breakpointPropertyValues(BreakpointListItem *row)
{
    auto values = std::make_unique<PropertyValueList>(true);
    if (!row || !row->isBreakpoint)
        return values;
    const auto add = [&](const char *name, const QString &text) {
        const QString key = QLatin1String(name);
        values->append(new BreakpointPropertyValue(propertyClass(key), row, text, key.startsWith(QLatin1String("current"))));
    };
    SymbolicDebuggerInterface *debugger = currentDebugger();
    if (!row->expression.isEmpty()) {
        add("expression", row->expression);
    } else {
        add("filename", row->file.path());
        add("linenumber", row->line == -1 ? QString() : QString::number(row->line));
    }
    add("count", QString::number(row->ignoreCount));
    add("useHW", yesNo(row->useHardware));
    propertyClass(QStringLiteral("hardware"))->setEnumerates(debugger ? debugger->hardwareTriggerList(QString()) : QStringList());
    add("hardware", row->hardware);
    propertyClass(QStringLiteral("trigger"))
        ->setEnumerates(QStringList{QStringLiteral("Default")} + (debugger ? debugger->breakpointAccessTypeNames() : QStringList()));
    add("trigger", row->trigger);
    propertyClass(QStringLiteral("action"))->setEnumerates(debugger ? debugger->breakpointActionNames() : QStringList());
    add("action", row->action);
    add("permanent", yesNo(row->permanent));
    DebuggerBreakpoint *breakpoint = row->debuggerBreakpoint();
    if (breakpoint && breakpoint->isValid()) {
        add("currentcount", QString::number(breakpoint->currentCount()));
        add("currentaddress", breakpoint->addressText());
        add("currentsize", QString::number(breakpoint->size()));
    } else if (!row->reason.isEmpty()) {
        add("currentreason", row->reason);
    }
    return values;
}

void BreakpointWindow::breakpointProperties()
{
    BreakpointListItem *row = currentRow();
    std::unique_ptr<PropertyValueList> values = breakpointPropertyValues(row);
    if (values->isEmpty())
        return;
    guarded([&] {
        SimplePropertiesDialog dialog(QStringLiteral("Set breakpoint properties"), dockHostOf(this)->mainWidget(), *values,
                                      QStringLiteral("Breakpoint"));
        dialog.setWindowTitle(QStringLiteral("Breakpoint Properties"));
        // A cancelled dialog changes nothing; accepted settings go into effect.
        const FilePath file = row->file;
        const int line = row->line;
        const QString expression = row->expression, hardware = row->hardware, trigger = row->trigger,
                      action = row->action;
        const int ignoreCount = row->ignoreCount;
        const bool useHardware = row->useHardware;
        if (dialog.exec() == QDialog::Accepted) {
            emit sourceBreakpointStateChanged(file, line);
            renewBreakpoint(row);
        } else {
            row->file = file;
            row->line = line;
            row->expression = expression;
            row->ignoreCount = ignoreCount;
            row->useHardware = useHardware;
            row->hardware = hardware;
            row->trigger = trigger;
            row->action = action;
        }
    });
}

void BreakpointWindow::showProperties(QTreeWidgetItem *item)
{
    const std::unique_ptr<PropertyValueList> values = breakpointPropertyValues(dynamic_cast<BreakpointListItem *>(item));
    if (KestAction *command = GUIBuilder::findCommand(QStringLiteral("BreakpointProperties")))
        command->setEnabled(!values->isEmpty());
}

void BreakpointWindow::properties()
{
    for (KestDockWindow *dock : KestDockWindow::allDockWindows())
        if (dock->commandId() == QLatin1String("PropertiesWindow"))
            dockHostOf(this)->focusWindow(dock);
}
