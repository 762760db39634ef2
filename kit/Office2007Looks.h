// The fixed shapes the "Office 2007" look paints with: the warm hover, checked and pressed
// faces, the blue panel, the glass of sliders and push buttons, and the menu highlight.
#pragma once

#include <QColor>
#include <QRect>

class KestLinearGradient;
class QPainter;

namespace Office2007Looks {

// Stops at 0, 8/21, 8/21 + 0.001 and 1.
KestLinearGradient fourStop(const QColor &a, const QColor &b, const QColor &c, const QColor &d);
// Stops at 0, 0.49, 0.5 and 1.
KestLinearGradient glass(const QColor &a, const QColor &b, const QColor &c, const QColor &d);

void outline(QPainter &painter, const QRect &rect, const QColor &colour);
void hot(QPainter &painter, const QRect &rect, bool withOutline);
void hotFlat(QPainter &painter, const QRect &rect);
void checked(QPainter &painter, const QRect &rect, bool withOutline);
void pressed(QPainter &painter, const QRect &rect, bool withOutline);
// The flat variant fills with `fill` (the caller's base colour or the panel blue).
void bluePanelFlat(QPainter &painter, const QRect &rect, const QColor &fill);
void bluePanelFramed(QPainter &painter, const QRect &rect);
// Rows for a horizontal control, columns otherwise.
void sliderGlass(QPainter &painter, const QRect &rect, bool pressed, bool horizontal);

enum PushButtonKind { PlainButton, DefaultButton, FocusedDefaultButton };
void pushButton(QPainter &painter, const QRect &rect, PushButtonKind kind, bool pressed);

// The panel of a tool button seen on its own (not the face of a whole tool button).
enum PanelState { HoverPanel, OnPanel, PressedPanel };
void toolPanel(QPainter &painter, const QRect &rect, PanelState state);

void menuItemBackground(QPainter &painter, const QRect &rect, bool disabled);
void menuCheck(QPainter &painter, const QRect &rect);

inline const QColor hotOutline{255, 189, 105};
inline const QColor hotFlatFill{255, 231, 162};
inline const QColor panelBlue{169, 199, 240};
inline const QColor panelOutline{127, 157, 185};

}  // namespace Office2007Looks
