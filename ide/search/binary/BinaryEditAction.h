// One step of the binary editor's history: every typed nibble or character, every deleted,
// pasted or appended byte is one record, and one undo reverses exactly one record.
#pragma once

#include <QtGlobal>

struct BinaryEditAction {
    enum Type : quint32 { Insert = 1, Change = 2, Delete = 4, Resize = 8 };
    quint32 type = 0;
    // The byte address; for Resize the address whose reaching caused it.
    quint32 position = 0;
    // Change: the byte before; Delete: the removed byte; Resize: the size before.
    quint32 oldValue = 0;
    // Insert: the inserted byte; Change: the byte after; Resize: the size after.
    quint32 newValue = 0;
};
