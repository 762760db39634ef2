// The page geometry shared by printing, the print preview and the page setup dialog: the paper
// table and the one function that turns the printing settings into a record's page and device
// rectangles, so that the preview lays pages out as the printout does.
#pragma once

#include "core/gui/PrintInterface.h"

#include <QPageSize>
#include <QSize>
#include <QString>

// The printing settings: margins in millimetres, orientation (0 portrait, 1 landscape) and the
// index of the paper in the table below.
struct PageSetup {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int orientation = 0;
    int pageSize = 0;
};

// One paper of the page-size setting's list, portrait: its name, its size in points (what the
// page setup's miniature draws) and in whole millimetres (the page units of the layout), and the
// toolkit's size for the printer.
struct PaperSize {
    const char *name;
    int widthPoints;
    int heightPoints;
    int widthMm;
    int heightMm;
    QPageSize::PageSizeId id;
};

// Indices 0 to 30; 30 is "Custom", which the setting does not offer.
inline constexpr int paperSizeCount = 31;
// The paper of an index; null outside the table.
const PaperSize *findPaperSize(int index);
// The name of an index, "Unknown" outside the table.
QString paperSizeName(int index);
// The paper that printing uses: the index's, A4 for one outside the settings' list.
const PaperSize &printedPaperSize(int index);
// The index of the settings' list whose paper is the toolkit's size; -1 for one not in it.
int paperSizeIndex(QPageSize::PageSizeId id);

// Fills the record's page size (millimetres, swapped for landscape), its page rectangle (inside
// the margins, in millimetres) and its device rectangle for a device of that resolution in dots
// per inch. Page units are millimetres throughout: a device pixel is a millimetre times dpi/25.4.
void setPageGeometry(PrintOptions &options, const PageSetup &setup, int dpiX, int dpiY);
