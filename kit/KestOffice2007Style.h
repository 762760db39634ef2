// The "Office 2007" look, the default one: the base look's layout painted with warm-orange
// hovers and glass-like blue and grey faces, with the colour scheme applied to the widgets it
// polishes.
#pragma once

#include "kit/KestStyle.h"

#include <memory>

class StyleCustomizer;
class QStyleOptionToolButton;

class KestOffice2007Style : public KestStyle {
public:
    KestOffice2007Style();
    ~KestOffice2007Style() override;

    void polish(QWidget *widget) override;
    using KestStyle::polish;
    void unpolish(QWidget *widget) override;
    using KestStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    void drawMenuItemBackground(QPainter *painter, const QPalette &palette, const QRect &rect,
                                bool disabled) const override;
    void drawMenuCheck(QPainter *painter, const QRect &rect, bool active, bool disabled) const override;

    StyleCustomizer *customizer() const { return m_customizer.get(); }

private:
    void drawToolButton(const QStyleOptionToolButton *option, QPainter *painter, const QWidget *widget) const;
    void drawSpinBox(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    void drawFlatCombo(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    void drawScrollBar(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;

    std::unique_ptr<StyleCustomizer> m_customizer;
};

// Whether a tool button's look asks for the flat form (":flat"), no outline ("-no-border")
// or only its parent's background ("-no-background").
bool flatName(const QWidget *widget);
bool noBorderName(const QWidget *widget);
bool noBackgroundName(const QWidget *widget);
