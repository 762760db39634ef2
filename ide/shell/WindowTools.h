// The tools the main window offers in its open-with menu: the eight built-in tools, the external
// tools of the user's tools file and the web search providers. All reach the window through one
// tool host; the tools themselves are children of the window.
#pragma once

#include <QList>

class GUIBuilder;
class KestPopupMenu;
class KestToolHost;
class KestWindow;
class QObject;
class Tool;

class WindowTools {
public:
    // Makes the tool host and the built-in tools, in their menu order.
    void createBuiltinTools(KestWindow &window);
    // The external tools of the user's tools file into configuredTools; their texts go to the
    // builder first, since the commands read them by name when they are made.
    void loadConfiguredTools(KestWindow &window, GUIBuilder *builder);
    // The builder's web search providers, each added to the menu when there is one.
    void loadSearchProviders(KestWindow &window, GUIBuilder &builder, KestPopupMenu *menu);

    KestToolHost *toolHost = nullptr;
    QList<Tool *> tools;
    QList<Tool *> configuredTools;
    QList<QObject *> searchProviders;
};
