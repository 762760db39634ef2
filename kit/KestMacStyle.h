// The third look: the base look's layout with the colour scheme applied to every widget,
// labels that show their parent's background, and grey strip buttons.
#pragma once

#include "kit/KestStyle.h"

#include <QHash>
#include <QPalette>
#include <memory>

class StyleCustomizer;

class KestMacStyle : public KestStyle {
public:
    KestMacStyle();
    ~KestMacStyle() override;

    void polish(QWidget *widget) override;
    using KestStyle::polish;
    void unpolish(QWidget *widget) override;
    using KestStyle::unpolish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;

    StyleCustomizer *customizer() const { return m_customizer.get(); }

    // The face of a tool button on a widget strip: grey when on, blue glass while pressed,
    // nothing of its own otherwise. The bottom row stays the strip's.
    static void drawStripButtonFace(QPainter &painter, const QRect &rect, State state, bool down);

private:
    std::unique_ptr<StyleCustomizer> m_customizer;
    // Widgets the scheme recoloured, with the palette they had; leaving the look gives it back.
    QHash<const QObject *, QPalette> m_savedPalettes;
};
