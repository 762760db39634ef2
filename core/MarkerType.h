// The location object behind marker values: the expression language only knows that a marker
// names some storage; the host of the parser (the debugger) says what it is and what it holds.
#pragma once

#include <QString>

class ExpressionValue;

// The host owns every MarkerType and keeps it alive while values may refer to it; values only
// count their shared references to it (see ExpressionValue).
class MarkerType {
public:
    MarkerType() = default;
    MarkerType(const MarkerType &) = default;
    MarkerType &operator=(const MarkerType &) = default;
    virtual ~MarkerType();

    // Display text of the location, with offset added to its address.
    virtual QString text(int offset) const = 0;
    // The value currently stored at the location (for the debugger this reads the target).
    virtual ExpressionValue value() = 0;
    virtual bool equals(const MarkerType &other) const = 0;
    // Ordering of locations for sorted displays.
    virtual bool lessThan(const MarkerType &other) const = 0;
    // Makes this object refer to the location the text names; every value sharing it follows.
    virtual void setFromText(const QString &text) = 0;
};
