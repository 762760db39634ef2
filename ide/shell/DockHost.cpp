#include "ide/shell/DockHost.h"

#include "ide/editor/Edit.h"
#include "kit/KitHost.h"
#include "project/build/Bookmark.h"

#include <QMimeData>

#include <QObject>
#include <QWidget>

DockHost::~DockHost() = default;

QList<SymbolicDebuggerInterface *> DockHost::liveDebuggers()
{
    if (SymbolicDebuggerInterface *debugger = currentDebugger())
        return {debugger};
    return {};
}

void DockHost::showError(const QString &text)
{
    qWarning("%s", qPrintable(text));
}

void DockHost::showWindow(QWidget *window, bool focus)
{
    if (!window)
        return;
    window->show();
    if (focus)
        window->setFocus();
}

void DockHost::hideWindow(QWidget *window)
{
    if (window)
        window->hide();
}

void DockHost::toggleWindow(QWidget *window)
{
    if (!window)
        return;
    if (window->isVisible())
        hideWindow(window);
    else
        showWindow(window);
}

void DockHost::focusWindow(QWidget *window)
{
    showWindow(window, true);
}

QWidgetList DockHost::openWindows() const
{
    return {};
}

void DockHost::focusEdit(Edit *edit)
{
    if (auto *widget = dynamic_cast<QWidget *>(edit))
        focusWindow(widget);
}

QStringList DockHost::perspectiveNames() const
{
    // A host window is usually the kit's host too, which knows the perspective shown.
    const auto *kit = dynamic_cast<const KitHost *>(this);
    const QString current = kit ? kit->currentPerspective() : QString();
    return current.isEmpty() ? QStringList() : QStringList{current};
}

bool DockHost::openTextFile(const QString & /*path*/, QWidget * /*group*/)
{
    return false;
}

DockHost *dockHostOf(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (auto *host = dynamic_cast<DockHost *>(const_cast<QObject *>(o)))
            return host;
    // A window outside every host gets the plain host, which holds nothing that could change.
    static const DockHost plain{};
    return const_cast<DockHost *>(&plain);
}

namespace {

bool lineLink(const QMimeData *data, Bookmark &link)
{
    const QLatin1String type(Bookmark::dragMimeType);
    return data && data->hasFormat(type) && Bookmark::fromDragData(data->data(type), link) && !link.location.isEmpty()
           && link.line >= 1;
}

} // namespace

bool holdsLineLink(const QMimeData *data)
{
    Bookmark link;
    return lineLink(data, link);
}

bool locateDroppedLink(QWidget *target, const QMimeData *data)
{
    Bookmark link;
    if (!lineLink(data, link))
        return false;
    dockHostOf(target)->locateBookmark(link);
    return true;
}
