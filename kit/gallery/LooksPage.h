// The gallery's looks page: the same set of widgets side by side in the three looks, and the
// colour scheme the gallery restyles with.
#pragma once

class DomColorScheme;
class QWidget;

QWidget *looksPage();
// Reads the gallery's own "Office 2007" colour scheme into `scheme` and installs it; the caller
// keeps the scheme for the whole run.
void installGalleryScheme(DomColorScheme &scheme);
