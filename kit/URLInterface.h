// A document window's link to what it shows now, which the main window bookmarks, pins or
// records as any other link. It sits below the editors, which answer it too.
#pragma once

#include "project/build/Bookmark.h"

class URLInterface {
public:
    virtual ~URLInterface() = default;
    // An empty link unless the window has something to point at.
    virtual Bookmark currentLink() const { return Bookmark(); }
};
