// What the editors ask of the clipboard ring, the IDE's window of cut and copied texts: its
// current item, a step back to the previous item, and all items joined. The ring window
// implements it and installs itself with CodeEdit::setClipboardRing.
#pragma once

#include <QString>

class ClipboardRing {
public:
    virtual ~ClipboardRing() = default;
    // The text of the item toggled on; empty when none is.
    virtual QString currentItemText() const = 0;
    // Toggles on the item before the current one, cyclically (the last when none is on).
    virtual void selectPreviousItem() = 0;
    // The texts of all items in their order, without separators.
    virtual QString allItemsText() const = 0;
};
