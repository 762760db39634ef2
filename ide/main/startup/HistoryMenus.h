// The menus over the IDE's history lists that the user-interface description places by name
// (File > Recent Projects): made once at start-up, before the menus are built, and refilled
// from the history every time they open.
#pragma once

class KestWindow;

// "RecentProjectsMenu": the solutions opened last, most recent first under the age of the visit,
// at most 20; choosing one opens it in the window.
void createHistoryMenus(KestWindow *window);
