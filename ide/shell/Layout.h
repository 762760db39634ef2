// Where each dock window lives and whether it is open, per perspective, and the layout
// operations built on that: applying a perspective, resetting it to the windows' default
// sites, mirroring it left to right, and the perspective switch itself.
#pragma once

#include <QString>

class EnvironmentPropertyValue;
class EnvironmentSettings;
class PropertyClass;
class KestDockWindow;
class QWidget;

// The settings the layout is kept in; null without them (a console run).
EnvironmentSettings *layoutSettings();
// A value of the per-version store for the class, which the settings keep for the whole run.
EnvironmentPropertyValue *internalLayoutSetting(PropertyClass *propertyClass);
// "Environment/<title>/Perspectives/<perspective>/Dock Site Host": the object name of the
// window's group; defaults to the window's own default site there.
EnvironmentPropertyValue *dockSiteHostSetting(const QString &perspective, KestDockWindow *window);
// "Environment/<title>/Perspectives/<perspective>/State": "Hide", "Show" or "Active".
EnvironmentPropertyValue *perspectiveStateSetting(const QString &perspective, KestDockWindow *window);
// The stored name of a window mode (0 Hide, 1 Show, 2 Active).
QString perspectiveStateName(int mode);

// Every dock window under the main widget goes to its default site with its default state.
void resetLayout(QWidget *mainWidget, const QString &perspective);
// The splitters of the main widget (not of its heads-up windows), outer ones first, take the
// sizes stored for the perspective, or their proportions of the room they have now; with
// `forgetStored` the stored sizes are cleared first. Called once the window has its size.
void fitSplitters(QWidget *mainWidget, const QString &perspective, bool forgetStored);
// The splitters of the main widget keep their present sizes for the perspective.
void saveSplitters(QWidget *mainWidget, const QString &perspective);
// Windows of the left sites move to the matching right site and the other way round; the
// editor groups and the sites without a side stay as they are.
void reverseLayout(QWidget *mainWidget);

// The layout side of a perspective switch on the main widget: the splitters keep their sizes
// for the old perspective, the host makes the new one current, every group pulls in its
// windows, tool bars follow their setting for it, the splitters take its sizes and the
// heads-up windows apply it; the display is frozen meanwhile and the focus given back. The
// same name does nothing; returns whether anything was switched. Without `saveOldSizes` the
// splitters keep the sizes stored for the perspective left, whatever they show now.
bool setPerspective(QWidget *mainWidget, const QString &name, bool saveOldSizes = true);
