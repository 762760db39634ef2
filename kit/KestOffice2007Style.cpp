#include "kit/KestOffice2007Style.h"

#include "kit/KestLineEdit.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"
#include "kit/Office2007Looks.h"
#include "kit/StyleCustomizer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSizeGrip>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

using namespace Office2007Looks;

bool flatName(const QWidget *widget)
{
    return widget && widget->objectName().endsWith(QLatin1String(":flat"));
}

bool noBorderName(const QWidget *widget)
{
    return widget && widget->objectName().endsWith(QLatin1String("-no-border"));
}

bool noBackgroundName(const QWidget *widget)
{
    return widget && widget->objectName().endsWith(QLatin1String("-no-background"));
}

namespace {

bool isGradientCombo(const QWidget *widget)
{
    return qobject_cast<const KestComboBox *>(widget) && widget->objectName().endsWith(QLatin1String(":gradient"));
}

bool isFlatCombo(const QWidget *widget)
{
    return qobject_cast<const KestComboBox *>(widget) && flatName(widget);
}

// A widget that lets its parent's gradient show through: one that would erase itself with the
// gradient it inherited stops doing so, since it would restart the gradient at its own top.
void showParentBackground(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (!parent || !widget->autoFillBackground() || widget->testAttribute(Qt::WA_SetPalette))
        return;
    if (parent->palette().brush(widget->backgroundRole()).style() == Qt::TexturePattern)
        widget->setAutoFillBackground(false);
}

// A filled triangle centred on `centre`, its point down or up, drawn row by row so that it
// keeps its shape at every size and has no smoothed edges.
void drawTriangle(QPainter &painter, const QPoint &centre, int width, int height, bool down, const QColor &colour)
{
    const int top = centre.y() - height / 2;
    for (int i = 0; i < height; ++i) {
        const int fromPoint = down ? height - 1 - i : i;
        const int half = (width / 2) * fromPoint / std::max(height - 1, 1);
        painter.fillRect(centre.x() - half, top + i, 2 * half + 1, 1, colour);
    }
}

}  // namespace

KestOffice2007Style::KestOffice2007Style() : m_customizer(std::make_unique<StyleCustomizer>())
{
    setObjectName(QStringLiteral("Office 2007"));
}

KestOffice2007Style::~KestOffice2007Style() = default;

void KestOffice2007Style::polish(QWidget *widget)
{
    KestStyle::polish(widget);
    if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QComboBox *>(widget)
        || qobject_cast<QRadioButton *>(widget) || qobject_cast<QLabel *>(widget)) {
        if (widget->parentWidget() && widget->parentWidget()->backgroundRole() == QPalette::Base)
            widget->setBackgroundRole(QPalette::Base);
    }
    if (auto *button = qobject_cast<QToolButton *>(widget); button && flatName(button))
        button->setAutoRaise(true);
    if (qobject_cast<QMenu *>(widget)) {
        if (m_customizer->applyByName(widget) || m_customizer->applyByClass(widget))
            return;
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Active, QPalette::Dark, QColor(101, 147, 207));
        palette.setColor(QPalette::Active, QPalette::Button, QColor(239, 239, 239));
        palette.setColor(QPalette::Active, QPalette::WindowText, QColor(165, 165, 165));
        palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 0));
        palette.setColor(QPalette::Disabled, QPalette::Button, QColor(239, 239, 239));
        widget->setPalette(palette);
        return;
    }
    if (widget->testAttribute(Qt::WA_SetPalette))
        return;
    if (m_customizer->applyByName(widget) || m_customizer->applyByClass(widget))
        return;
    if (qobject_cast<QLabel *>(widget) || qobject_cast<QSizeGrip *>(widget) || qobject_cast<QRadioButton *>(widget)
        || qobject_cast<QCheckBox *>(widget))
        showParentBackground(widget);
}

void KestOffice2007Style::unpolish(QWidget *widget)
{
    KestStyle::unpolish(widget);
}

int KestOffice2007Style::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        if (qobject_cast<const QToolButton *>(widget) || qobject_cast<const QPushButton *>(widget)
            || qobject_cast<const QHeaderView *>(widget))
            return 0;
        break;
    case PM_ButtonMargin:
    case PM_ButtonDefaultIndicator: return 0;
    case PM_SplitterWidth: return 5;
    case PM_HeaderMargin: return 4;
    case PM_MenuScrollerHeight: return 10;
    default: break;
    }
    return KestStyle::pixelMetric(metric, option, widget);
}

QSize KestOffice2007Style::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                            const QWidget *widget) const
{
    if (type == CT_ToolButton)
        return size + QSize(6, 6);
    if (type == CT_PushButton) {
        // Without a button margin the face would hug its text; a push button keeps the usual
        // 23-pixel height.
        QSize s = KestStyle::sizeFromContents(type, option, size, widget);
        s.setHeight(std::max(s.height(), 23));
        return s;
    }
    return KestStyle::sizeFromContents(type, option, size, widget);
}

int KestOffice2007Style::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                   QStyleHintReturn *returnData) const
{
    if (hint == SH_MainWindow_SpaceBelowMenuBar)
        return 0;
    return KestStyle::styleHint(hint, option, widget, returnData);
}

QRect KestOffice2007Style::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                          SubControl sub, const QWidget *widget) const
{
    if (control == CC_ComboBox && widget && widget->parentWidget() && flatName(widget)
        && sub != SC_ComboBoxListBoxPopup) {
        const int w = option->rect.width(), h = option->rect.height(), m = 14;
        QRect r;
        if (sub == SC_ComboBoxFrame)
            r = QRect(0, 0, w, h);
        else if (sub == SC_ComboBoxEditField)
            r = QRect(1, 1, w - m - 1, h - 2);
        else if (sub == SC_ComboBoxArrow)
            r = QRect(w - m, 0, m, h);
        if (r.isValid())
            return visualRect(option->direction, option->rect, r.translated(option->rect.topLeft()));
    }
    if (control == CC_ToolButton && dynamic_cast<const FluentToolButton *>(widget)
        && (sub == SC_ToolButton || sub == SC_ToolButtonMenu)) {
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        const auto *button = static_cast<const QToolButton *>(widget);
        QRect r = option->rect;
        // A button whose menu opens from a part of its own gets that part at its bottom.
        if (tool && (tool->features & QStyleOptionToolButton::MenuButtonPopup) && button->menu()) {
            if (sub == SC_ToolButton)
                r.setBottom(r.bottom() - 20);
            else
                r.setTop(r.bottom() - 19);
        }
        return r;
    }
    return KestStyle::subControlRect(control, option, sub, widget);
}

void KestOffice2007Style::drawMenuItemBackground(QPainter *painter, const QPalette &, const QRect &rect,
                                                 bool disabled) const
{
    menuItemBackground(*painter, rect, disabled);
}

void KestOffice2007Style::drawMenuCheck(QPainter *painter, const QRect &rect, bool, bool) const
{
    menuCheck(*painter, rect);
}

void KestOffice2007Style::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const State state = option->state;
    const QRect r = option->rect;
    switch (element) {
    case PE_PanelButtonTool: {
        const bool ring = widget && widget->objectName() == QLatin1String("clipboard-ring-button");
        if (!(state & State_AutoRaise) || ring)
            break;
        const bool over = (state & State_MouseOver) && (state & State_Enabled);
        if (over && (state & (State_Sunken | State_On)))
            toolPanel(*painter, r, PressedPanel);
        else if (state & State_On)
            toolPanel(*painter, r, OnPanel);
        else if (over || (state & State_Sunken))
            toolPanel(*painter, r, HoverPanel);
        return;
    }
    case PE_IndicatorButtonDropDown: {
        const bool over = state & State_MouseOver;
        if ((over && (state & (State_Sunken | State_On))) || (state & State_On))
            pressed(*painter, r, true);
        else
            hot(*painter, r, true);
        return;
    }
    case PE_IndicatorSpinUp:
    case PE_IndicatorSpinDown: {
        painter->fillRect(r, option->palette.base());
        if (r.width() < 6)
            return;
        const int shift = state & State_Sunken ? pixelMetric(PM_ButtonShiftVertical, option, widget) : 0;
        const int w = std::clamp((r.width() - 6) / 2 * 2 + 1, 3, 7), h = std::min(w / 2 + 1, std::max(r.height() - 2, 1));
        const QColor colour = option->palette.color(state & State_Enabled ? QPalette::Active : QPalette::Disabled,
                                                    QPalette::ButtonText);
        drawTriangle(*painter, r.center() + QPoint(shift, shift), w, h, element == PE_IndicatorSpinDown, colour);
        return;
    }
    case PE_FrameFocusRect:
    case PE_FrameDockWidget: return;
    case PE_IndicatorToolBarHandle: {
        const bool vertical = state & State_Horizontal;  // a horizontal bar's handle stands upright
        const int length = vertical ? r.height() : r.width();
        const int n = (length - 3) / 4;
        for (int i = 0; i < n; ++i) {
            const int along = ((length - 3) % 4 + 4) / 2 + 1 + 4 * i;
            const QPoint at = vertical ? QPoint(r.right() - 4, r.top() + along) : QPoint(r.left() + along, r.bottom() - 4);
            painter->fillRect(at.x() + 1, at.y() + 1, 2, 2, Qt::white);
            painter->fillRect(at.x(), at.y(), 2, 2, QColor(111, 157, 217));
        }
        return;
    }
    case PE_IndicatorToolBarSeparator: {
        if (state & State_Horizontal) {
            const int x = r.center().x();
            painter->fillRect(QRect(QPoint(x, r.top() + 2), QPoint(x, r.bottom() - 3)), QColor(154, 198, 255));
            painter->fillRect(QRect(QPoint(x + 1, r.top() + 3), QPoint(x + 1, r.bottom() - 2)), Qt::white);
        } else {
            const int y = r.center().y();
            painter->fillRect(QRect(QPoint(r.left() + 2, y), QPoint(r.right() - 3, y)), QColor(154, 198, 255));
            painter->fillRect(QRect(QPoint(r.left() + 3, y + 1), QPoint(r.right() - 2, y + 1)), Qt::white);
        }
        return;
    }
    case PE_IndicatorHeaderArrow:
        drawTriangle(*painter, r.center(), 9, 5, true, QColor(101, 147, 207));
        return;
    default: break;
    }
    KestStyle::drawPrimitive(element, option, painter, widget);
}

void KestOffice2007Style::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        KestStyle::drawControl(element, option, painter, widget);
        // A menu with item tips shows them over the rectangles the items were drawn in.
        if (const auto *menu = qobject_cast<const KestPopupMenu *>(widget); menu && menu->keepsItemRects())
            for (QAction *item : menu->actions())
                if (menu->actionGeometry(item) == option->rect) {
                    menu->recordItemRect(item, option->rect);
                    break;
                }
        return;
    }
    const QRect r = option->rect;
    const State state = option->state;
    switch (element) {
    case CE_PushButtonBevel:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            const bool isDown = state & (State_Sunken | State_On);
            if (!(state & State_Enabled))
                bluePanelFramed(*painter, r);
            else if (button->features & QStyleOptionButton::DefaultButton)
                pushButton(*painter, r, state & State_HasFocus ? FocusedDefaultButton : DefaultButton, isDown);
            else
                pushButton(*painter, r, PlainButton, isDown);
            if (button->features & QStyleOptionButton::HasMenu) {
                QStyleOption arrow(*button);
                const int size = pixelMetric(PM_MenuButtonIndicator, button, widget);
                arrow.rect = QRect(r.right() - size - 4, r.top() + (r.height() - size) / 2, size, size);
                proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            }
            return;
        }
        break;
    case CE_RadioButtonLabel:
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option); button && button->icon.isNull()) {
            int flags = Qt::AlignVCenter | (button->direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
            flags |= proxy()->styleHint(SH_UnderlineShortcut, button, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
            const bool onBase = widget && widget->backgroundRole() == QPalette::Base;
            drawItemText(painter, r, flags, button->palette, state & State_Enabled, button->text,
                         onBase ? QPalette::Text : QPalette::WindowText);
            return;
        }
        break;
    case CE_MenuBarItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if ((state & State_Selected) && !(state & State_Sunken) && menuBarFocused(option, widget)) {
                painter->fillRect(r, item->palette.button());
                KestLinearGradient g;
                g.addStop(0.0f, QColor(255, 245, 204));
                g.addStop(1.0f, QColor(255, 218, 117));
                g.paint(*painter, r.left(), r.top(), r.right(), r.bottom());
                outline(*painter, r, hotOutline);
                painter->setPen(item->palette.buttonText().color());
                painter->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, item->text);
                return;
            }
        }
        break;
    case CE_HeaderSection: {
        KestLinearGradient g;
        const bool down = state & State_Sunken;
        g.addStop(0.0f, down ? QColor(196, 221, 255) : QColor(Qt::white));
        g.addStop(1.0f, down ? QColor(Qt::white) : QColor(196, 221, 255));
        g.paint(*painter, r.left(), r.top(), r.right(), r.bottom());
        painter->fillRect(QRect(QPoint(r.left(), r.bottom()), QPoint(r.right(), r.bottom())), QColor(101, 147, 207));
        if (r.height() > 6)
            painter->fillRect(QRect(QPoint(r.left(), r.top() + 3), QPoint(r.left(), r.bottom() - 3)),
                              QColor(154, 198, 255));
        return;
    }
    case CE_SizeGrip: {
        // Three columns of one, two and three dots rising from the bottom.
        const QPoint origin = r.bottomRight() - QPoint(9, 9);
        for (int column = 0; column < 3; ++column) {
            for (int dot = 0; dot <= column; ++dot) {
                const int x = origin.x() + 8 - 4 * column + 4 * dot, y = origin.y() + 8 - 4 * column;
                painter->fillRect(x + 1, y + 1, 2, 2, Qt::white);
                painter->fillRect(x, y, 2, 2, QColor(111, 157, 217));
            }
        }
        return;
    }
    case CE_Splitter: return;
    case CE_ComboBoxLabel:
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && (isFlatCombo(widget) || isGradientCombo(widget))) {
            QStyleOptionComboBox copy(*combo);
            if (!combo->editable && (state & State_HasFocus)) {
                copy.palette.setColor(QPalette::ButtonText, combo->palette.color(QPalette::HighlightedText));
                copy.palette.setColor(QPalette::Text, combo->palette.color(QPalette::HighlightedText));
            }
            // The flat field starts one pixel inside the outline: keep the text off it.
            painter->save();
            if (isFlatCombo(widget))
                painter->translate(combo->direction == Qt::RightToLeft ? -2 : 2, 0);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            painter->restore();
            return;
        }
        break;
    default: break;
    }
    KestStyle::drawControl(element, option, painter, widget);
}

void KestOffice2007Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                             QPainter *painter, const QWidget *widget) const
{
    switch (control) {
    case CC_ToolButton:
        if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            drawToolButton(tool, painter, widget);
            return;
        }
        break;
    case CC_SpinBox:
        drawSpinBox(option, painter, widget);
        return;
    case CC_ComboBox:
        if (isFlatCombo(widget) || isGradientCombo(widget))
            drawFlatCombo(option, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    case CC_ScrollBar:
        if (qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            drawScrollBar(option, painter, widget);
            return;
        }
        break;
    default: break;
    }
    KestStyle::drawComplexControl(control, option, painter, widget);
}

void KestOffice2007Style::drawToolButton(const QStyleOptionToolButton *option, QPainter *painter,
                                         const QWidget *widget) const
{
    const QRect button = proxy()->subControlRect(CC_ToolButton, option, SC_ToolButton, widget);
    const QRect menuPart = proxy()->subControlRect(CC_ToolButton, option, SC_ToolButtonMenu, widget);
    const State state = option->state;
    const bool enabled = state & State_Enabled;
    const bool over = (state & State_MouseOver) && enabled;
    const bool down = (state & State_Sunken) && (option->activeSubControls & SC_ToolButton);
    const bool menuDown = (state & State_Sunken) && (option->activeSubControls & SC_ToolButtonMenu);
    const bool on = state & State_On;
    // Raised as the older toolkit meant it: a button at rest, or an auto-raise one under the mouse.
    const bool raised = !on && !down && (!(state & State_AutoRaise) || over);
    const bool withOutline = !noBorderName(widget);
    const bool flat = flatName(widget);

    // A button that only shows its parent's background paints nothing of its own there: the
    // toolkit has already painted the parent beneath it.
    if (!noBackgroundName(widget)) {
        if (widget && widget->objectName() == QLatin1String("clipboard-ring-button")) {
            if (raised || on)
                outline(*painter, button, hotOutline);
            if (over && on)
                Office2007Looks::pressed(*painter, button, true);
            else if (!(state & State_AutoRaise)) {
                QStyleOptionToolButton panel(*option);
                panel.rect = button;
                QProxyStyle::drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
            }
        } else if (over && on) {
            if (const KestLinearGradient *g = m_customizer->pressedGradient(widget))
                g->paint(*painter, button.left(), button.top(), button.right(), button.bottom());
            else
                Office2007Looks::pressed(*painter, button, withOutline);
        } else if (raised) {
            if (const KestLinearGradient *g = m_customizer->activeGradient(widget))
                g->paint(*painter, button.left(), button.top(), button.right(), button.bottom());
            else if (over || (widget && widget->objectName() == QLatin1String("stop-button"))) {
                if (flat && withOutline)
                    hotFlat(*painter, button);
                else
                    hot(*painter, button, withOutline);
            } else if (flat) {
                bluePanelFlat(*painter, button,
                              widget && widget->backgroundRole() == QPalette::Base
                                  ? option->palette.color(QPalette::Base) : panelBlue);
            } else {
                bluePanelFramed(*painter, button);
            }
        } else if (on) {
            checked(*painter, button, withOutline);
        } else if (down) {
            Office2007Looks::pressed(*painter, button, withOutline);
        } else if (flat) {
            bluePanelFlat(*painter, button,
                          widget && widget->backgroundRole() == QPalette::Base ? option->palette.color(QPalette::Base)
                                                                               : panelBlue);
        }
    }

    if (option->subControls & SC_ToolButtonMenu) {
        if (menuDown || on || raised) {
            QStyleOption part(*option);
            part.rect = menuPart;
            part.state = state;
            if (!menuDown)
                part.state &= ~State_Sunken;
            proxy()->drawPrimitive(PE_IndicatorButtonDropDown, &part, painter, widget);
        }
    }
    const bool rightArrow =
        widget && (widget->inherits("DirectoryToolButton") || widget->inherits("ProjectToolButton")) && !menuDown;
    drawToolButtonArrow(option, painter, widget, button, menuPart, rightArrow, QPoint());

    QStyleOptionToolButton label(*option);
    const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = button.adjusted(frame, frame, -frame, -frame);
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

void KestOffice2007Style::drawSpinBox(const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
    if (!spin) {
        KestStyle::drawComplexControl(CC_SpinBox, option, painter, widget);
        return;
    }
    const QRect r = spin->rect;
    if (spin->frame && (spin->subControls & SC_SpinBoxFrame)) {
        painter->fillRect(r.adjusted(1, 1, -1, -1), spin->palette.base());
        outline(*painter, r, panelOutline);
    }
    const struct {
        SubControl sub;
        QAbstractSpinBox::StepEnabledFlag step;
        PrimitiveElement arrow, sign;
    } parts[] = {{SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, PE_IndicatorSpinUp, PE_IndicatorSpinPlus},
                 {SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, PE_IndicatorSpinDown, PE_IndicatorSpinMinus}};
    for (const auto &part : parts) {
        if (!(spin->subControls & part.sub))
            continue;
        QStyleOptionSpinBox copy(*spin);
        copy.rect = proxy()->subControlRect(CC_SpinBox, spin, part.sub, widget);
        const bool pressedNow = (spin->activeSubControls & part.sub) && (spin->state & State_Sunken);
        copy.state &= ~(State_Sunken | State_On | State_Raised);
        copy.state |= pressedNow ? (State_Sunken | State_On) : State_Raised;
        if (!(spin->stepEnabled & part.step)) {
            copy.state &= ~State_Enabled;
            copy.palette.setCurrentColorGroup(QPalette::Disabled);
        }
        proxy()->drawPrimitive(spin->buttonSymbols == QAbstractSpinBox::PlusMinus ? part.sign : part.arrow, &copy,
                               painter, widget);
    }
}

void KestOffice2007Style::drawFlatCombo(const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!combo)
        return;
    const QRect r = combo->rect;
    const bool over = combo->state & State_MouseOver;
    const bool arrowDown = (combo->activeSubControls & SC_ComboBoxArrow) && (combo->state & State_Sunken);
    if (isGradientCombo(widget))
        KestLinearGradient(over ? 3879 : 3870).paint(*painter, r.left(), r.top(), r.right(), r.bottom());
    else
        painter->fillRect(r.adjusted(1, 1, -1, -1), combo->palette.base());
    outline(*painter, r, panelOutline);
    const QRect arrow = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    if (over || arrowDown)
        hot(*painter, arrow.adjusted(1, 1, -1, -1), true);
    QStyleOption indicator(*combo);
    indicator.rect = arrow.adjusted(2, 2, -2, -2);
    indicator.palette.setColor(QPalette::ButtonText, panelOutline);
    indicator.palette.setColor(QPalette::WindowText, panelOutline);
    if (arrowDown)
        indicator.state |= State_Sunken;
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &indicator, painter, widget);
    if (!combo->editable && (combo->state & State_HasFocus)) {
        const QRect field = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
        painter->fillRect(field.adjusted(1, 1, -1, -1), combo->palette.highlight());
    }
}

void KestOffice2007Style::drawScrollBar(const QStyleOptionComplex *option, QPainter *painter,
                                        const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const bool enabled = bar->state & State_Enabled;
    // Across the bar: one pixel in from its long sides.
    auto across = [horizontal](const QRect &r) { return horizontal ? r.adjusted(0, 1, 0, -1) : r.adjusted(1, 0, -1, 0); };
    const SubControl lines[] = {SC_ScrollBarSubLine, SC_ScrollBarAddLine};
    const SubControl pages[] = {SC_ScrollBarSubPage, SC_ScrollBarAddPage};
    for (SubControl page : pages) {
        const QRect r = proxy()->subControlRect(CC_ScrollBar, bar, page, widget);
        if (!(bar->subControls & page) || !r.isValid())
            continue;
        painter->fillRect(r, bar->palette.button());
        const bool pagePressed = (bar->activeSubControls & page) && (bar->state & State_Sunken);
        painter->fillRect(r, QBrush(pagePressed ? bar->palette.dark().color() : bar->palette.light().color(),
                                    Qt::Dense4Pattern));
    }
    for (SubControl line : lines) {
        const QRect r = proxy()->subControlRect(CC_ScrollBar, bar, line, widget);
        if (!(bar->subControls & line) || !r.isValid())
            continue;
        painter->fillRect(r, bar->palette.window());
        if ((bar->activeSubControls & line) && (bar->state & State_Sunken))
            sliderGlass(*painter, across(r), true, horizontal);
        QStyleOption arrow(*bar);
        arrow.rect = r.adjusted(3, 3, -3, -3);
        const bool sub = line == SC_ScrollBarSubLine;
        const PrimitiveElement element = horizontal ? (sub ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight)
                                                    : (sub ? PE_IndicatorArrowUp : PE_IndicatorArrowDown);
        proxy()->drawPrimitive(element, &arrow, painter, widget);
    }
    const QRect slider = proxy()->subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    if ((bar->subControls & SC_ScrollBarSlider) && slider.isValid()) {
        painter->fillRect(slider, bar->palette.light());
        if (enabled) {
            const bool sliderDown = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
            sliderGlass(*painter, across(slider), sliderDown, horizontal);
            const int length = horizontal ? slider.width() : slider.height();
            if (length > 10) {
                const QColor grip(125, 134, 146);
                const QPoint c = slider.center();
                const int half = std::max(1, (horizontal ? slider.height() : slider.width()) / 2 - 4);
                for (int i = 0; i < 4; ++i) {
                    const int at = -3 + 2 * i;
                    if (horizontal)
                        painter->fillRect(c.x() + at, c.y() - half + 1, 1, 2 * half - 1, grip);
                    else
                        painter->fillRect(c.x() - half + 1, c.y() + at, 2 * half - 1, 1, grip);
                }
            }
        }
    }
}
