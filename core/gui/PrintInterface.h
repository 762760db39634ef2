// What every printable view offers the print command and the print preview: prepare fonts on
// the output's painter, paginate for a page geometry, count pages and draw one page at a time.
#pragma once

#include <QRect>

class PrintInterface;
class QPaintDevice;
class QPainter;

// The page geometry and output of one print run, filled by printing or the preview.
struct PrintOptions {
    int count = 1;
    // Paper size in page units, swapped for landscape.
    int pageWidth = 0;
    int pageHeight = 0;
    QPainter *painter = nullptr; // not owned
    QPaintDevice *metrics = nullptr;
    PrintInterface *printable = nullptr;
    // The printable area in page units and in device pixels.
    QRect pageRect{QPoint(0, 0), QPoint(-1, -1)};
    QRect deviceRect{QPoint(0, 0), QPoint(-1, -1)};
};

class PrintInterface {
public:
    virtual ~PrintInterface() = default;
    // Fonts and line metrics on the record's painter.
    virtual void begin(PrintOptions &options) = 0;
    // Paginates for the record's device rectangle.
    virtual void layout(const PrintOptions &options) = 0;
    virtual int pageCount() const = 0;
    // Draws a page (from 0); the painter's origin is the device rectangle's top-left corner.
    virtual void printPage(int page) = 0;
    virtual void printFinished() {}
};
