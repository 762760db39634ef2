// The gallery's looks page: the same set of widgets side by side in the three looks, and the
// colour scheme the gallery restyles with.
#pragma once

class QWidget;

QWidget *looksPage();
// Installs the gallery's own "Office 2007" colour scheme for the whole run.
void installGalleryScheme();
