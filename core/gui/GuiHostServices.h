// Host services that only make sense in a program with a GUI: the information beep, the
// mouse-wheel step and the images the program carries as PNG bytes.
#pragma once

#include <cstddef>

class QPixmap;

void beep();

// Lines per wheel notch; 3 with `wholePage` set when the system scrolls a page per notch.
int wheelScrollLines(bool &wholePage);
// The same decision for a raw system value, where 0xFFFFFFFF means a page per notch and a
// negative value that the system did not say.
int wheelScrollLinesFrom(long long systemValue, bool &wholePage);

// Decodes the PNG on the first call (while *cache is null) and keeps it in *cache; later
// calls return the cached pixmap. Must run on the GUI thread.
QPixmap *loadEmbeddedPng(QPixmap **cache, const unsigned char *bytes, std::size_t count);
