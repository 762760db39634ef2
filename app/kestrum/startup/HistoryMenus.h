// The menus over the IDE's history lists that the user-interface description places by name
// (File > Recent Files, File > Recent Projects and their siblings): made once at start-up,
// before the menus are built, and refilled from the history every time they open.
#pragma once

#include "ide/shell/Histories.h"

class KestWindow;

// One menu of the table: its object name, how its links are worded (the presenter's type and
// mode), which of them it lists (the query kind) and from which history.
struct HistoryMenuRow {
    const char *name;
    int type;
    int mode;
    int queryKind;
    History history;
};

// The eight menus, at most this many entries each.
constexpr int historyMenuEntries = 20;
extern const HistoryMenuRow historyMenuRows[8];

// Makes the menus as children of the window, registered with the GUI builder by name; choosing
// an entry opens its link in the window.
void createHistoryMenus(KestWindow *window);
