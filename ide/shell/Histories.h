// The histories the main window makes; each lives as long as the window. The parts of the window
// that record or read one name it by this.
#pragma once

enum class History {
    File,
    Project,
    Browser,
    BrowserFavorites,
    BrowserFavoritesAutoAdded,
    PackageDocumentation,
    Task,
    RSS,
    Waypoints,
    Count
};
