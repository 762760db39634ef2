#include "ide/shell/Layout.h"

#include "ide/shell/DockHost.h"
#include "ide/shell/HUD.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/WindowGroup.h"
#include "kit/KestToolBar.h"
#include "kit/KitHost.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QHash>
#include <QLayout>
#include <QPointer>

#include <algorithm>

namespace {

const QStringList &stateNames()
{
    static const QStringList names = {QStringLiteral("Hide"), QStringLiteral("Show"), QStringLiteral("Active")};
    return names;
}

// Each window keeps the perspective settings made for it.
EnvironmentPropertyValue *cachedSetting(const QString &perspective, KestDockWindow *window, const QString &leaf,
                                        bool enumerated)
{
    QPointer<EnvironmentPropertyValue> &slot = window->perspectiveSettings()[perspective + leaf];
    if (slot)
        return slot;
    const QString key =
        QStringLiteral("Environment/") + window->title() + QStringLiteral("/Perspectives/") + perspective + leaf;
    const QString internal = QStringLiteral("(Internal)");
    PropertyClass *propertyClass =
        enumerated ? new PropertyClass(key, PropertyClass::Enumeration, stateNames(), internal, internal, internal,
                                       internal, stateNames().at(window->defaultStateFor(perspective)))
                   : new PropertyClass(key, PropertyClass::String, internal, internal, internal, internal,
                                       window->dockSiteFor(perspective));
    slot = internalLayoutSetting(propertyClass);
    return slot;
}

QList<KestDockWindow *> dockWindowsOf(QWidget *mainWidget)
{
    return mainWidget ? mainWidget->findChildren<KestDockWindow *>() : QList<KestDockWindow *>();
}

// The main widget's own splitters, each after the one it sits in.
QList<KestSplitter *> ownSplitters(QWidget *mainWidget)
{
    QList<std::pair<int, KestSplitter *>> ranked;
    for (KestSplitter *splitter : mainWidget->findChildren<KestSplitter *>()) {
        if (splitter->window() != mainWidget->window() || !splitter->perPerspective())
            continue;
        int depth = 0;
        for (QWidget *w = splitter; w && w != mainWidget; w = w->parentWidget())
            ++depth;
        ranked.append({depth, splitter});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<KestSplitter *> splitters;
    for (const auto &entry : std::as_const(ranked))
        splitters.append(entry.second);
    return splitters;
}

} // namespace

void fitSplitters(QWidget *mainWidget, const QString &perspective, bool forgetStored)
{
    if (!mainWidget)
        return;
    // The panes get their room from the window's layout first (a shown widget takes its new
    // geometry at once).
    if (QLayout *layout = mainWidget->window()->layout())
        layout->activate();
    for (KestSplitter *splitter : ownSplitters(mainWidget)) {
        if (forgetStored)
            if (EnvironmentPropertyValue *stored = splitter->sizesSetting(perspective))
                stored->setValue(QString());
        // Sizes go to the panes at once, so the splitters inside see their new extent.
        splitter->restoreSizes(perspective);
    }
}

void saveSplitters(QWidget *mainWidget, const QString &perspective)
{
    if (!mainWidget)
        return;
    for (KestSplitter *splitter : ownSplitters(mainWidget))
        if (splitter->isVisible())
            splitter->saveSizes(perspective);
}

QString perspectiveStateName(int mode)
{
    return stateNames().value(qBound(0, mode, 2));
}

EnvironmentSettings *layoutSettings()
{
    return environmentSettings();
}

EnvironmentPropertyValue *internalLayoutSetting(PropertyClass *propertyClass)
{
    if (EnvironmentSettings *settings = layoutSettings())
        settings->adoptClass(propertyClass);
    return new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
}

EnvironmentPropertyValue *dockSiteHostSetting(const QString &perspective, KestDockWindow *window)
{
    return cachedSetting(perspective, window, QStringLiteral("/Dock Site Host"), false);
}

EnvironmentPropertyValue *perspectiveStateSetting(const QString &perspective, KestDockWindow *window)
{
    return cachedSetting(perspective, window, QStringLiteral("/State"), true);
}

void resetLayout(QWidget *mainWidget, const QString &perspective)
{
    for (KestDockWindow *window : dockWindowsOf(mainWidget)) {
        if (WindowGroup *group = WindowGroup::windowGroupByName(window->dockSiteFor(perspective)))
            group->addWidget(window, window->defaultStateFor(perspective));
    }
    for (WindowGroup *group : WindowGroup::allWindowGroups())
        group->updateVisibility();
}

void reverseLayout(QWidget *mainWidget)
{
    QList<KestDockWindow *> current;
    QList<KestDockWindow *> open;
    const QList<KestDockWindow *> windows = dockWindowsOf(mainWidget);
    for (KestDockWindow *window : windows) {
        WindowGroup *group = enclosingWindowGroup(window);
        if (!group)
            continue;
        if (group->currentWidget() == window)
            current.append(window);
        if (group->openIndexOf(window) >= 0)
            open.append(window);
    }
    for (KestDockWindow *window : windows) {
        WindowGroup *group = enclosingWindowGroup(window);
        if (!group || group->objectName().contains(QLatin1String("Edit")))
            continue;
        QString mirrored = group->objectName();
        if (mirrored.contains(QLatin1String("Left")))
            mirrored.replace(QLatin1String("Left"), QLatin1String("Right"));
        else if (mirrored.contains(QLatin1String("Right")))
            mirrored.replace(QLatin1String("Right"), QLatin1String("Left"));
        for (WindowGroup *target : WindowGroup::allWindowGroups()) {
            if (target->objectName() == mirrored)
                target->addWidget(window, open.contains(window) ? WindowGroup::Show : WindowGroup::Hide);
        }
    }
    for (KestDockWindow *window : std::as_const(current))
        dockHostOf(mainWidget)->showWindow(window, false);
}

bool setPerspective(QWidget *mainWidget, const QString &name, bool saveOldSizes)
{
    const QString old = kitCurrentPerspective(mainWidget);
    if (name == old || !mainWidget)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && !isDescendantOf(focus, mainWidget))
        focus = nullptr;
    const bool updates = mainWidget->updatesEnabled();
    mainWidget->setUpdatesEnabled(false);
    const QList<KestSplitter *> splitters = mainWidget->findChildren<KestSplitter *>();
    if (saveOldSizes)
        for (KestSplitter *splitter : splitters)
            splitter->saveSizes(old);
    dockHostOf(mainWidget)->setCurrentPerspective(name);
    for (WindowGroup *group : WindowGroup::allWindowGroups()) {
        if (!group->window()->inherits("HUD") && isDescendantOf(group, mainWidget))
            group->applyPerspective(name);
    }
    for (KestToolBar *toolbar : mainWidget->findChildren<KestToolBar *>()) {
        if (toolbar->objectName().isEmpty())
            continue;
        const bool blocked = toolbar->blockSignals(true);
        toolbar->setVisible(toolbar->shownInPerspective(name));
        toolbar->blockSignals(blocked);
    }
    for (KestSplitter *splitter : splitters)
        splitter->restoreSizes(name);
    for (HUD *hud : HUD::allHUDs(mainWidget))
        hud->applyPerspective(name);
    mainWidget->setUpdatesEnabled(updates);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    QApplication::restoreOverrideCursor();
    return true;
}
