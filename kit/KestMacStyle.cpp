#include "kit/KestMacStyle.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestOffice2007Style.h"
#include "kit/StyleCustomizer.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSizeGrip>
#include <QStyleOption>
#include <QToolButton>

KestMacStyle::KestMacStyle() : m_customizer(std::make_unique<StyleCustomizer>())
{
    setObjectName(QStringLiteral("Mac"));
}

KestMacStyle::~KestMacStyle() = default;

void KestMacStyle::polish(QWidget *widget)
{
    KestStyle::polish(widget);
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QSizeGrip *>(widget)) {
        // The parent's gradient shows through unless the widget erases with a colour of its own.
        if (widget->autoFillBackground() && !widget->testAttribute(Qt::WA_SetPalette))
            widget->setAutoFillBackground(false);
    }
    if (auto *button = qobject_cast<QToolButton *>(widget); button && flatName(button))
        button->setAutoRaise(true);
    const bool menu = qobject_cast<QMenu *>(widget);
    if (!menu && widget->testAttribute(Qt::WA_SetPalette))
        return;
    const bool ownPalette = widget->testAttribute(Qt::WA_SetPalette);
    const QPalette before = widget->palette();
    if (!m_customizer->applyByName(widget))
        m_customizer->applyByClass(widget);
    if (!ownPalette && widget->testAttribute(Qt::WA_SetPalette) && !m_savedPalettes.contains(widget)) {
        m_savedPalettes.insert(widget, before);
        QObject::connect(widget, &QObject::destroyed, m_customizer.get(),
                         [this](QObject *gone) { m_savedPalettes.remove(gone); });
    }
}

void KestMacStyle::unpolish(QWidget *widget)
{
    const auto it = m_savedPalettes.find(widget);
    if (it != m_savedPalettes.end()) {
        // The widget had no palette of its own: it inherits again.
        widget->setPalette(QPalette());
        m_savedPalettes.erase(it);
    }
    KestStyle::unpolish(widget);
}

void KestMacStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == PE_FrameDockWidget)
        return;
    KestStyle::drawPrimitive(element, option, painter, widget);
}

void KestMacStyle::drawStripButtonFace(QPainter &painter, const QRect &rect, State state, bool down)
{
    if (state & State_On) {
        KestLinearGradient grey;
        grey.addStop(0.0f, QColor(165, 165, 165));
        grey.addStop(0.49f, QColor(158, 158, 158));
        grey.addStop(0.5f, QColor(150, 150, 150));
        grey.addStop(1.0f, QColor(150, 150, 150));
        if (rect.height() > 1)
            grey.paint(painter, rect.left(), rect.top(), rect.right(), rect.bottom() - 1);
    } else if (down) {
        KestLinearGradient(50).paint(painter, rect.left(), rect.top(), rect.right(), rect.bottom());
    }
}

void KestMacStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    const bool strip = widget && widget->parentWidget() && widget->parentWidget()->inherits("WidgetStrip");
    if (control != CC_ToolButton || !tool || !(noBackgroundName(widget) || strip)) {
        KestStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The parent's background is already beneath the button; only a strip button paints a face.
    const QRect button = proxy()->subControlRect(CC_ToolButton, tool, SC_ToolButton, widget);
    if (strip && !noBackgroundName(widget)) {
        const bool down = (tool->state & State_Sunken) && (tool->activeSubControls & SC_ToolButton);
        drawStripButtonFace(*painter, button, tool->state, down);
    }
    QStyleOptionToolButton label(*tool);
    const int frame = pixelMetric(PM_DefaultFrameWidth, tool, widget);
    label.rect = button.adjusted(frame, frame, -frame, -frame);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}
