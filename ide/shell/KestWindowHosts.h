// How the main window's controllers reach the window: each host is a small object over the
// window that answers what its controller asks. The window's constructor makes one for each
// controller it owns; a test may make another for a second controller over the same window.
// The window grants them its internals; only the window's own files and its tests include this.
#pragma once

#include "ide/shell/BuildController.h"
#include "ide/shell/DebugController.h"
#include "ide/shell/EditorController.h"
#include "ide/shell/LinksController.h"
#include "ide/shell/NavigationController.h"
#include "ide/shell/SessionController.h"
#include "ide/shell/StatusController.h"

#include <memory>

class KestWindow;

struct KestWindowHosts {
    // KestWindowEditors.cpp, KestWindowSolution.cpp, KestWindowNavigation.cpp and
    // KestWindowLinks.cpp, beside the forwarders of their topic.
    static std::unique_ptr<EditorController::Host> editorHost(KestWindow &window);
    static std::unique_ptr<SessionController::Host> sessionHost(KestWindow &window);
    static std::unique_ptr<NavigationController::Host> navigationHost(KestWindow &window);
    static std::unique_ptr<LinksController::Host> linksHost(KestWindow &window);
    // KestWindowBuild.cpp, KestWindowDebug.cpp and KestWindowStatusBar.cpp.
    static std::unique_ptr<BuildController::Host> buildHost(KestWindow &window);
    static std::unique_ptr<DebugController::Host> debugHost(KestWindow &window);
    static std::unique_ptr<StatusController::Host> statusHost(const KestWindow &window);

    class EditorHost;
    class SessionHost;
    class NavigationHost;
    class LinksHost;
    class BuildHost;
    class DebugHost;
    class StatusHost;
};
