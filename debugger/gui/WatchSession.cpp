// The watch windows' part of the session file: one "Watches" element with a "Watchpoint" per
// named watch, in list order. Values are not kept; the next stop evaluates them again.
#include "debugger/gui/WatchWindow.h"

#include "core/FilePath.h"
#include "kit/KestLineEdit.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>

void WatchWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    QDomElement watches = document.createElement(QStringLiteral("Watches"));
    watches.setAttribute(QStringLiteral("active"), windowGroup && windowGroup->isActive(this) ? QStringLiteral("1")
                                                                                               : QStringLiteral("0"));
    watches.setAttribute(QStringLiteral("update"), combo ? combo->currentText() : QStringLiteral("Never"));
    for (VariableViewItem *row : watchView()->topRows()) {
        if (row->text(0).isEmpty())
            continue;
        QDomElement point = document.createElement(QStringLiteral("Watchpoint"));
        point.setAttribute(QStringLiteral("filename"),
                           row->contextFile.isEmpty() ? QString()
                                                      : relativeOrAbsolutePath(directory, row->contextFile.path()));
        point.setAttribute(QStringLiteral("linenumber"), QString::number(row->contextLine));
        point.setAttribute(QStringLiteral("name"), row->text(0));
        point.setAttribute(QStringLiteral("expression"), row->expression);
        point.setAttribute(QStringLiteral("radix"), QString::number(row->radix));
        point.setAttribute(QStringLiteral("numelements"), QString::number(row->elementCount));
        point.setAttribute(QStringLiteral("evalMode"), QString::number(row->displayMode));
        point.setAttribute(QStringLiteral("list"), row->listNextField);
        watches.appendChild(point);
    }
    element.appendChild(watches);
}

void WatchWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &directory)
{
    WatchVariableView *view = watchView();
    view->removeAllRows();
    const QDomElement watches = element.firstChildElement(QStringLiteral("Watches"));
    if (!watches.isNull()) {
        if (watches.attribute(QStringLiteral("active")) == QLatin1String("1") && windowGroup)
            windowGroup->setActiveWatchWindow(this);
        if (watches.hasAttribute(QStringLiteral("update")) && combo) {
            const int index = combo->findText(watches.attribute(QStringLiteral("update")));
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
    }
    VariableViewItem *after = nullptr;
    for (QDomElement point = watches.firstChildElement(QStringLiteral("Watchpoint")); !point.isNull();
         point = point.nextSiblingElement(QStringLiteral("Watchpoint"))) {
        QString file = point.attribute(QStringLiteral("filename"));
        if (!file.isEmpty() && QDir::isRelativePath(file))
            file = directory + u'/' + file;
        const int line = point.attribute(QStringLiteral("linenumber"), QStringLiteral("0")).toInt();
        const QString name = point.attribute(QStringLiteral("name"));
        const QString expression = point.attribute(QStringLiteral("expression"));
        bool ok = false;
        int radix = point.attribute(QStringLiteral("radix")).toInt(&ok);
        if (!ok || radix == 0)
            radix = -1;
        if (name.isEmpty() || expression.isEmpty())
            continue;
        auto *row = new VariableViewItem(view, after);
        row->initialise(file.isEmpty() ? FilePath() : FilePath(QDir::cleanPath(file)), line, name, expression,
                        ExpressionValue(), QString(), radix, QString(), 0);
        row->clearValueColumns();
        row->state = VariableViewItem::NotEvaluated;
        if (const int count = point.attribute(QStringLiteral("numelements")).toInt(); count != 0)
            row->elementCount = count;
        if (point.hasAttribute(QStringLiteral("evalMode")))
            row->displayMode = point.attribute(QStringLiteral("evalMode")).toInt();
        if (point.hasAttribute(QStringLiteral("list")))
            row->setListNextField(point.attribute(QStringLiteral("list")));
        row->setNameEditable(true);
        after = row;
    }
    view->ensurePlaceholderRow();
}
