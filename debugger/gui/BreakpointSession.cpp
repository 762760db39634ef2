// The breakpoint rows in the session file: one "BreakpointListItem" element per breakpoint row,
// attributes in a fixed order, and the enabled exceptions as "Exceptions". Exception rows are
// rebuilt from the debugger, so they are neither written nor read.
#include "debugger/gui/BreakpointWindow.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>

namespace {

// Paths that are not files keep their literal form: the rows of the disassembly view and the
// expression rows without a file.
bool isFilePath(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("disassembly");
}

QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The attributes of a "BreakpointListItem" element, in the order the file writes them.
struct SessionAttribute {
    const char *name;
    QString (*value)(const BreakpointListItem &row, const QString &directory);
};

const SessionAttribute sessionAttributes[] = {
    {"counter", [](const BreakpointListItem &row, const QString &) { return QString::number(row.ignoreCount); }},
    {"group", [](const BreakpointListItem &row, const QString &) { return row.group() ? row.group()->name() : QString(); }},
    {"type",
     [](const BreakpointListItem &row, const QString &) {
         return row.isBreakpoint ? QStringLiteral("Breakpoint") : QStringLiteral("Exception");
     }},
    {"state", [](const BreakpointListItem &row, const QString &) { return QString::number(row.state); }},
    {"expression", [](const BreakpointListItem &row, const QString &) { return row.expression; }},
    {"filename",
     [](const BreakpointListItem &row, const QString &directory) {
         const QString path = row.file.path();
         return isFilePath(path) ? relativeOrAbsolutePath(directory, path) : path;
     }},
    {"line", [](const BreakpointListItem &row, const QString &) { return QString::number(row.line); }},
    {"useHWbreakpoint", [](const BreakpointListItem &row, const QString &) { return boolText(row.useHardware); }},
    {"hardwareBreakpoint", [](const BreakpointListItem &row, const QString &) { return row.hardware; }},
    {"isFunctionBreakpoint",
     [](const BreakpointListItem &row, const QString &) { return boolText(row.functionBreakpoint); }},
    {"trigger", [](const BreakpointListItem &row, const QString &) { return row.trigger; }},
    {"action", [](const BreakpointListItem &row, const QString &) { return row.action; }},
};

} // namespace

void BreakpointListItem::saveToSession(QDomDocument &document, QDomElement &parent, const QString &directory) const
{
    QDomElement element = document.createElement(QStringLiteral("BreakpointListItem"));
    for (const SessionAttribute &attribute : sessionAttributes)
        element.setAttribute(QLatin1String(attribute.name), attribute.value(*this, directory));
    parent.appendChild(element);
}

void BreakpointListItem::loadFromSession(const QDomElement &element, const QString &directory)
{
    action = element.attribute(QStringLiteral("action"));
    ignoreCount = element.attribute(QStringLiteral("counter")).toInt();
    const QString type = element.attribute(QStringLiteral("type"));
    if (type == QLatin1String("Breakpoint"))
        isBreakpoint = true;
    else if (type == QLatin1String("Exception"))
        isBreakpoint = false;
    setState(element.attribute(QStringLiteral("state")).toInt());
    expression = element.attribute(QStringLiteral("expression"));
    trigger = element.attribute(QStringLiteral("trigger"));
    if (trigger == QLatin1String("Default"))
        trigger.clear();
    const QString path = element.attribute(QStringLiteral("filename"));
    if (!isFilePath(path) || QDir::isAbsolutePath(path))
        file = FilePath(path);
    else
        file = FilePath(directory + u'/' + path);
    line = element.attribute(QStringLiteral("line")).toInt();
    useHardware = element.attribute(QStringLiteral("useHWbreakpoint")) == QLatin1String("true");
    hardware = element.attribute(QStringLiteral("hardwareBreakpoint"));
    functionBreakpoint = element.attribute(QStringLiteral("isFunctionBreakpoint")) == QLatin1String("true");
    updateIcon();
    updateText();
}

void BreakpointWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    for (BreakpointListItem *row : allRows())
        if (row->isBreakpoint && row->state != BreakpointDeleted)
            row->saveToSession(document, element, directory);
    if (!enabledExceptions.isEmpty()) {
        QDomElement exceptions = document.createElement(QStringLiteral("Exceptions"));
        exceptions.setAttribute(QStringLiteral("set"), enabledExceptions.join(u';'));
        element.appendChild(exceptions);
    }
}

QStringList BreakpointWindow::sessionAttributeOrder(const QString &tag) const
{
    QStringList names;
    if (tag == QLatin1String("BreakpointListItem"))
        for (const SessionAttribute &attribute : sessionAttributes)
            names << QLatin1String(attribute.name);
    return names;
}

void BreakpointWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &directory)
{
    guarded([&] {
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("BreakpointListItem")) {
                // Only exception rows are skipped: a user's group may well be named "My Exceptions".
                if (child.attribute(QStringLiteral("state")).toInt() == BreakpointDeleted ||
                    child.attribute(QStringLiteral("type")) == QLatin1String("Exception"))
                    continue;
                BreakpointGroupItem *group = createGroup(child.attribute(QStringLiteral("group")));
                auto *row = new BreakpointListItem(this, group);
                row->loadFromSession(child, directory);
                if (row->state == BreakpointDeleted)
                    delete row;
            } else if (child.tagName() == QLatin1String("Exceptions")) {
                enabledExceptions = child.attribute(QStringLiteral("set")).split(u';', Qt::SkipEmptyParts);
            }
        }
        active = nullptr;
        defaultItem = nullptr;
        setActiveGroup(defaultGroup());
        for (BreakpointGroupItem *group : groups())
            if (group != defaultItem || group->childCount() != 0)
                group->setHidden(false);
        repaintEditors();
    });
}
