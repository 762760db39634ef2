// What the main window hands its named logs to: the Output window implements it, so the shell
// adds and raises pages without knowing the window.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QWidget;

class OutputPages {
public:
    virtual ~OutputPages() = default;
    // The page becomes one of the window's under the name (shown without "&"); the actions, if
    // any, are the page's options.
    virtual void addLog(const QString &name, QWidget *page, const QList<QAction *> &options = {}) = 0;
    // Raises the page of the name, written with or without its "&"; nothing for an unknown one.
    virtual void showLog(const QString &name) = 0;
    // Whether a page of the name exists.
    virtual bool hasLog(const QString &name) const = 0;
    // The pages' names as they were added (with their "&"), in the selector's order.
    virtual QStringList logTitles() const = 0;
    // The position in `logTitles` of the page shown; -1 when there is none.
    virtual int currentLogIndex() const = 0;
};

// The window's Output pages: the first child that offers them; null when there is none.
inline OutputPages *outputPagesOf(const QObject *window)
{
    for (QWidget *child : window->findChildren<QWidget *>())
        if (auto *pages = dynamic_cast<OutputPages *>(child))
            return pages;
    return nullptr;
}
