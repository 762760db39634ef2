#include "core/gui/PageGeometry.h"

#include <iterator>

namespace {

// The millimetres are the paper's cut down to whole ones, so nothing is laid out past its edge.
const PaperSize paperSizes[paperSizeCount] = {
    {"A4", 595, 842, 210, 297, QPageSize::A4},
    {"B5 (JIS)", 499, 709, 176, 250, QPageSize::B5},
    {"Letter", 612, 792, 215, 279, QPageSize::Letter},
    {"Legal", 612, 1008, 215, 355, QPageSize::Legal},
    {"Executive", 540, 720, 190, 254, QPageSize::Executive},
    {"A0", 2384, 3370, 841, 1189, QPageSize::A0},
    {"A1", 1684, 2384, 594, 841, QPageSize::A1},
    {"A2", 1191, 1684, 420, 594, QPageSize::A2},
    {"A3", 842, 1191, 297, 420, QPageSize::A3},
    {"A5", 420, 595, 148, 210, QPageSize::A5},
    {"A6", 298, 420, 105, 148, QPageSize::A6},
    {"A7", 210, 298, 74, 105, QPageSize::A7},
    {"A8", 147, 210, 52, 74, QPageSize::A8},
    {"A9", 105, 147, 37, 52, QPageSize::A9},
    {"B0", 2835, 4008, 1000, 1414, QPageSize::B0},
    {"B1", 2004, 2835, 707, 1000, QPageSize::B1},
    {"B10", 88, 125, 31, 44, QPageSize::B10},
    {"B2", 1417, 2004, 500, 707, QPageSize::B2},
    {"B3", 1001, 1417, 353, 500, QPageSize::B3},
    {"B4", 709, 1001, 250, 353, QPageSize::B4},
    {"B6", 354, 499, 125, 176, QPageSize::B6},
    {"B7", 249, 354, 88, 125, QPageSize::B7},
    {"B8", 176, 249, 62, 88, QPageSize::B8},
    {"B9", 125, 176, 44, 62, QPageSize::B9},
    {"Envelope C5", 462, 649, 162, 229, QPageSize::C5E},
    {"Envelope #10", 298, 683, 104, 241, QPageSize::Comm10E},
    {"Envelope DL", 312, 624, 110, 220, QPageSize::DLE},
    {"Folio", 595, 935, 210, 330, QPageSize::Folio},
    // Stored wider than tall, unlike Tabloid.
    {"Ledger", 1225, 791, 431, 279, QPageSize::Ledger},
    {"Tabloid", 791, 1225, 279, 431, QPageSize::Tabloid},
    {"Custom", 1, 1, 1, 1, QPageSize::Custom},
};

} // namespace

const PaperSize *findPaperSize(int index)
{
    return index >= 0 && index < paperSizeCount ? &paperSizes[index] : nullptr;
}

QString paperSizeName(int index)
{
    const PaperSize *paper = findPaperSize(index);
    return paper ? QString::fromLatin1(paper->name) : QStringLiteral("Unknown");
}

const PaperSize &printedPaperSize(int index)
{
    // "Custom" has no size to print on.
    return paperSizes[index >= 0 && index < paperSizeCount - 1 ? index : 0];
}

int paperSizeIndex(QPageSize::PageSizeId id)
{
    for (int index = 0; index < paperSizeCount - 1; ++index)
        if (paperSizes[index].id == id)
            return index;
    return -1;
}

void setPageGeometry(PrintOptions &options, const PageSetup &setup, int dpiX, int dpiY)
{
    const PaperSize &paper = printedPaperSize(setup.pageSize);
    const bool landscape = setup.orientation == 1;
    options.pageWidth = landscape ? paper.heightMm : paper.widthMm;
    options.pageHeight = landscape ? paper.widthMm : paper.heightMm;
    options.pageRect = QRect(QPoint(setup.left, setup.top),
                             QPoint(options.pageWidth - setup.right - 1, options.pageHeight - setup.bottom - 1));

    const double perMmX = dpiX / 25.4;
    const double perMmY = dpiY / 25.4;
    const int left = int(setup.left * perMmX);
    const int top = int(setup.top * perMmY);
    const int right = left + int((options.pageWidth - setup.left - setup.right) * perMmX) - 1;
    const int bottom = top + int((options.pageHeight - setup.top - setup.bottom) * perMmY) - 1;
    options.deviceRect = QRect(QPoint(left, top), QPoint(right, bottom));
}
