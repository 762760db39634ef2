#include "kit/KestStyle.h"

#include "kit/KestLinearGradient.h"
#include "kit/KestPopupMenu.h"
#include "kit/KitText.h"

#include <QComboBox>
#include <QIcon>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>

namespace {

const char *const joinWidthProperty = "kestMenuBarJoinWidth";

}  // namespace

KestStyle::KestStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("Office XP"));
}

int KestStyle::menuBarJoinWidth(const QWidget *menuBar)
{
    return menuBar ? menuBar->property(joinWidthProperty).toInt() : 0;
}

void KestStyle::setMenuBarJoinWidth(const QWidget *menuBar, int width)
{
    // The style draws with a const widget; the width is the bar's note to its menu, not its state.
    if (menuBar)
        const_cast<QWidget *>(menuBar)->setProperty(joinWidthProperty, width);
}

QString KestStyle::headerLabel(const QString &text, Qt::Alignment *alignment)
{
    if (!text.isEmpty()) {
        const QChar c = text.front();
        const Qt::Alignment a = c == QLatin1Char('<') ? Qt::AlignLeft
                              : c == QLatin1Char('>') ? Qt::AlignRight
                              : c == QLatin1Char('=') ? Qt::AlignHCenter : Qt::Alignment();
        if (a) {
            if (alignment)
                *alignment = a;
            return text.mid(1);
        }
    }
    return text;
}

QPixmap KestStyle::badgeImage(bool plus)
{
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 8, 8);
    painter.setPen(Qt::black);
    painter.drawLine(2, 4, 6, 4);
    if (plus)
        painter.drawLine(4, 2, 4, 6);
    return pixmap;
}

void drawToolButtonMenuArrow(QPainter &painter, const QRect &rect, const QColor &colour)
{
    // Two lines and a point: 5, 3 and 1 pixels wide.
    const int x = rect.center().x() - 2, y = rect.center().y() - 1;
    painter.fillRect(x, y, 5, 1, colour);
    painter.fillRect(x + 1, y + 1, 3, 1, colour);
    painter.fillRect(x + 2, y + 2, 1, 1, colour);
}

QPixmap KestStyle::messageBoxImage(StandardPixmap which)
{
    const bool warning = which == SP_MessageBoxWarning;
    QPixmap pixmap(warning ? 31 : 32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    if (warning) {
        // A yellow warning triangle with a black "!".
        QPainterPath triangle;
        triangle.moveTo(15.5, 1.5);
        triangle.lineTo(29.5, 29.5);
        triangle.lineTo(1.5, 29.5);
        triangle.closeSubpath();
        painter.setPen(QPen(QColor(128, 96, 0), 1.5));
        painter.setBrush(QColor(255, 214, 0));
        painter.drawPath(triangle);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 8, 31, 22), Qt::AlignCenter, QStringLiteral("!"));
    } else {
        const bool critical = which == SP_MessageBoxCritical;
        painter.setPen(QPen(critical ? QColor(128, 0, 0) : QColor(0, 48, 128), 1.5));
        painter.setBrush(critical ? QColor(220, 20, 20) : QColor(30, 100, 220));
        painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
        if (critical) {
            painter.drawLine(QPointF(10, 10), QPointF(22, 22));
            painter.drawLine(QPointF(22, 10), QPointF(10, 22));
        } else {
            painter.drawText(QRect(0, 1, 32, 30), Qt::AlignCenter, QStringLiteral("i"));
        }
    }
    return pixmap;
}

bool KestStyle::menuBarFocused(const QStyleOption *option, const QWidget *menuBar)
{
    if (menuBar)
        return menuBar->hasFocus();
    return option && (option->state & State_HasFocus);
}

QIcon KestStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_MessageBoxInformation || icon == SP_MessageBoxWarning || icon == SP_MessageBoxCritical)
        return QIcon(messageBoxImage(icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

int KestStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // A kit menu marked scrollable scrolls its items instead of spreading them over columns.
    if (hint == SH_Menu_Scrollable)
        if (const auto *menu = qobject_cast<const KestPopupMenu *>(widget); menu && menu->isScrollable())
            return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool KestStyle::kitComboLook(const QWidget *combo)
{
    return combo && (!combo->parentWidget() || qobject_cast<const QToolBar *>(combo->parentWidget())
                     || combo->objectName().startsWith(QLatin1Char('<')));
}

namespace {

// The arrow part of a kit-look combo box: narrower on tool bars and in the flat looks.
int comboArrowWidth(const QWidget *combo)
{
    const QString name = combo->objectName();
    return qobject_cast<const QToolBar *>(combo->parentWidget()) || name.endsWith(QLatin1String(":flat"))
                   || name.endsWith(QLatin1String(":gradient"))
               ? 14
               : 16;
}

}  // namespace

QRect KestStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                const QWidget *widget) const
{
    if (control == CC_ComboBox && kitComboLook(widget) && sub != SC_ComboBoxListBoxPopup) {
        const int w = option->rect.width(), h = option->rect.height();
        const int m = comboArrowWidth(widget);
        const bool bevelled = widget->objectName().startsWith(QLatin1Char('<'));
        QRect r;
        if (sub == SC_ComboBoxFrame)
            r = QRect(0, 0, w, h);
        else if (sub == SC_ComboBoxEditField)
            r = bevelled ? QRect(1, 1, w - m - 1, h - 2) : QRect(0, 0, w - m, h);
        else if (sub == SC_ComboBoxArrow)
            r = bevelled ? QRect(w - m, 1, m - 1, h - 2) : QRect(w - m, 0, m, h);
        else
            return QProxyStyle::subControlRect(control, option, sub, widget);
        return visualRect(option->direction, option->rect, r.translated(option->rect.topLeft()));
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void KestStyle::drawToolButton(const QStyleOptionToolButton *option, QPainter *painter, const QWidget *widget) const
{
    const State state = option->state;
    const bool enabled = state & State_Enabled;
    const bool autoRaise = state & State_AutoRaise;
    const bool on = state & State_On;
    const bool buttonDown = (state & State_Sunken) && (option->activeSubControls & SC_ToolButton);
    const bool menuDown = (state & State_Sunken) && (option->activeSubControls & SC_ToolButtonMenu);
    // A button that does not raise itself is always raised; one that does, under the mouse.
    const bool raised = !autoRaise || (enabled && (state & State_MouseOver));
    const QRect button = proxy()->subControlRect(CC_ToolButton, option, SC_ToolButton, widget);
    const QRect menuPart = proxy()->subControlRect(CC_ToolButton, option, SC_ToolButtonMenu, widget);

    if (buttonDown || on || raised) {
        QStyleOptionToolButton panel(*option);
        panel.rect = button;
        panel.state = state & ~State_Sunken;
        if (buttonDown)
            panel.state |= State_Sunken;
        if (raised)
            panel.state |= State_Raised;
        if (autoRaise)
            proxy()->drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
        else
            QProxyStyle::drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
    } else if (const QWidget *parent = widget ? widget->parentWidget() : nullptr) {
        // At rest the button shows its parent's background.
        const QBrush background = parent->palette().brush(parent->backgroundRole());
        if (background.style() == Qt::TexturePattern)
            painter->drawTiledPixmap(button, background.texture(), widget->pos());
    }

    if (option->subControls & SC_ToolButtonMenu) {
        if (menuDown || on || raised) {
            QStyleOption part(*option);
            part.rect = menuPart;
            part.state = state & ~State_Sunken;
            if (menuDown)
                part.state |= State_Sunken;
            if (raised)
                part.state |= State_Raised | (autoRaise ? State_MouseOver : State_None);
            proxy()->drawPrimitive(PE_IndicatorButtonDropDown, &part, painter, widget);
        }
    }
    const QPoint shift = menuDown ? QPoint(pixelMetric(PM_ButtonShiftHorizontal, option, widget),
                                           pixelMetric(PM_ButtonShiftVertical, option, widget))
                                  : QPoint();
    drawToolButtonArrow(option, painter, widget, button, menuPart, false, shift);

    QStyleOptionToolButton label(*option);
    const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
    label.rect = button.adjusted(frame, frame, -frame, -frame);
    if (!buttonDown)
        label.state &= ~State_Sunken;
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);

    if ((state & State_HasFocus) && !(widget && widget->focusProxy())) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.rect = option->rect.adjusted(3, 3, -3, -3);
        proxy()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void KestStyle::drawToolButtonArrow(const QStyleOptionToolButton *option, QPainter *painter, const QWidget *widget,
                                    const QRect &button, const QRect &menuPart, bool rightArrow,
                                    const QPoint &shift) const
{
    const bool enabled = option->state & State_Enabled;
    if (option->subControls & SC_ToolButtonMenu) {
        const QColor arrow = option->palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                   enabled ? QPalette::ButtonText : QPalette::Mid);
        if (rightArrow) {
            QStyleOption right(*option);
            right.rect = menuPart;
            right.palette.setColor(QPalette::ButtonText, arrow);
            proxy()->drawPrimitive(PE_IndicatorArrowRight, &right, painter, widget);
        } else {
            drawToolButtonMenuArrow(*painter, menuPart.translated(shift), arrow);
        }
    } else if (option->features & QStyleOptionToolButton::HasMenu) {
        const int size = pixelMetric(PM_MenuButtonIndicator, option, widget);
        const QRect corner(button.right() - size + 2, button.bottom() - size + 2, size - 2, size - 2);
        drawToolButtonMenuArrow(*painter, corner, option->palette.color(QPalette::ButtonText));
    }
}

void KestStyle::drawTitleBar(const QStyleOptionTitleBar *bar, QPainter *painter, const QWidget *widget) const
{
    painter->save();
    const QPalette &pal = bar->palette;
    painter->fillRect(bar->rect, pal.brush(QPalette::Active, QPalette::Dark));
    const bool active = (bar->titleBarState & Qt::WindowActive) || (bar->state & State_Active);
    const QRect label = proxy()->subControlRect(CC_TitleBar, bar, SC_TitleBarLabel, widget);
    painter->setPen(pal.color(active ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText));
    painter->drawText(label.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, bar->text);
    const bool tool = bar->titleBarFlags & (Qt::Tool & ~Qt::Window);
    const struct {
        SubControl part;
        StandardPixmap image;
    } buttons[] = {{SC_TitleBarCloseButton, tool ? SP_DockWidgetCloseButton : SP_TitleBarCloseButton},
                   {SC_TitleBarMaxButton, SP_TitleBarMaxButton},
                   {SC_TitleBarNormalButton, SP_TitleBarNormalButton},
                   {SC_TitleBarMinButton, SP_TitleBarMinButton}};
    for (const auto &b : buttons) {
        if (!(bar->subControls & b.part))
            continue;
        const QRect r = proxy()->subControlRect(CC_TitleBar, bar, b.part, widget);
        if (!r.isValid())
            continue;
        const bool down = (bar->activeSubControls & b.part) && (bar->state & State_Sunken);
        QStyleOption panel(*bar);
        panel.rect = r;
        panel.state = State_Enabled | State_AutoRaise | State_Raised | (down ? State_Sunken : State_MouseOver);
        proxy()->drawPrimitive(PE_PanelButtonTool, &panel, painter, widget);
        const QPixmap image = proxy()->standardIcon(b.image, bar, widget).pixmap(QSize(10, 10));
        QPoint at = r.center() - QPoint(image.width() / 2, image.height() / 2) + QPoint(1, 1);
        if (down)
            at += QPoint(1, 1);
        painter->drawPixmap(at, image);
    }
    painter->restore();
}

void KestStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (control == CC_ToolButton && !(widget && widget->objectName() == QLatin1String("qt_close_button1")))
        if (const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            drawToolButton(tool, painter, widget);
            return;
        }
    if (control == CC_TitleBar && !(widget && widget->objectName() == QLatin1String("qt_ws_titlebar")))
        if (const auto *bar = qstyleoption_cast<const QStyleOptionTitleBar *>(option)) {
            drawTitleBar(bar, painter, widget);
            return;
        }
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (control != CC_ComboBox || !combo || !kitComboLook(widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QPalette &pal = combo->palette;
    const QRect r = combo->rect;
    painter->save();
    painter->fillRect(r.adjusted(1, 1, -1, -1), pal.base());
    QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    if (widget->objectName().startsWith(QLatin1Char('<'))) {
        painter->fillRect(arrow, pal.button());
        drawBevelFrame(*painter, arrow.x(), arrow.y(), arrow.width(), arrow.height(), pal.light().color(),
                       pal.shadow().color(), pal.midlight().color(), pal.dark().color());
    } else {
        painter->setPen(pal.mid().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        arrow.adjust(2, 2, -2, -2);
        painter->setPen(pal.dark().color());
        painter->setBrush(pal.button());
        painter->drawRect(arrow.adjusted(0, 0, -1, -1));
    }
    QStyleOption down(*combo);
    down.rect = arrow.adjusted(1, 1, -1, -1);
    if (!(combo->state & State_Enabled))
        down.state &= ~State_Enabled;
    if (combo->activeSubControls & SC_ComboBoxArrow && combo->state & State_Sunken)
        down.state |= State_Sunken;
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &down, painter, widget);
    if (!combo->editable && combo->state & State_HasFocus) {
        // The focused field of a drop-down list reads as a selection.
        painter->fillRect(subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).adjusted(2, 2, -1, -2),
                          pal.highlight());
    }
    painter->restore();
}

QPalette KestStyle::standardPalette() const
{
    QPalette palette = QProxyStyle::standardPalette();
    palette.setColor(QPalette::Active, QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Inactive, QPalette::Dark, QColor(128, 128, 128));
    return palette;
}

int KestStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuButtonIndicator:
        return widget && widget->objectName() == QLatin1String("clipboard-ring-button") ? 15 : 10;
    case PM_DockWidgetSeparatorExtent: return 5;
    case PM_DockWidgetHandleExtent:
    case PM_ToolBarHandleExtent: return 8;
    case PM_SplitterWidth: return 4;
    case PM_MenuPanelWidth: return qobject_cast<const KestPopupMenu *>(widget) ? 2 : 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize KestStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    if (type == CT_Menu) {
        // The menu's horizontal frame extra, which a kit menu may switch off.
        const auto *menu = qobject_cast<const KestPopupMenu *>(widget);
        const QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        return menu && menu->sideMarginOff() ? s : s + QSize(4, 0);
    }
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(10, 3);
            QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
            const int fontHeight = item->fontMetrics.height() + 8;
            s.setHeight(std::max({s.height(), fontHeight, 22}));
            // Room for the icon column and a badge.
            s.rwidth() += 30;
            return s;
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void KestStyle::drawMenuItemBackground(QPainter *painter, const QPalette &palette, const QRect &rect,
                                       bool disabled) const
{
    if (disabled) {
        painter->fillRect(rect, palette.base());
        painter->fillRect(QRect(rect.left(), rect.top(), 23, rect.height()), palette.button());
        return;
    }
    painter->fillRect(rect, QColor(0xb6, 0xbd, 0xd2));
    painter->setPen(QColor(0x0a, 0x24, 0x6a));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
}

void KestStyle::drawMenuCheck(QPainter *painter, const QRect &rect, bool active, bool disabled) const
{
    QRect r = rect;
    if (r.height() > r.width()) {
        r.setTop(r.top() + (r.height() - r.width()) / 2);
        r.setHeight(r.width());
    }
    const QColor fill = active && !disabled ? QColor(0x85, 0x92, 0xb5) : QColor(0xd4, 0xd5, 0xd8);
    painter->fillRect(QRect(r.x() + 1, r.y() + 2, r.width() - 2, r.height() - 3), fill);
    painter->setPen(QColor(0x0a, 0x24, 0x6a));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2).adjusted(0, 0, -1, -1));
}

void KestStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element == PE_IndicatorDockWidgetResizeHandle)
        return;
    if (element == PE_FrameMenu && !qobject_cast<const KestPopupMenu *>(widget)) {
        // A plain menu gets a one-pixel box; a kit menu draws its own frame.
        painter->save();
        painter->setPen(option->palette.color(QPalette::WindowText));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_IndicatorButtonDropDown && (option->state & (State_AutoRaise | State_MouseOver))) {
        // The panel's fill; the outline starts a pixel further left, joining the button.
        QStyleOption part(*option);
        part.state |= State_MouseOver;
        drawPrimitive(PE_PanelButtonTool, &part, painter, widget);
        painter->save();
        painter->setPen(QColor(0x0a, 0x24, 0x6a));
        painter->drawRect(option->rect.adjusted(-1, 0, -1, -1));
        painter->restore();
        return;
    }
    if (element == PE_PanelButtonTool) {
        // Flat tool buttons: a fill only while hovered, pressed or on, always with the dark outline.
        const State state = option->state;
        const bool enabled = state & State_Enabled;
        QColor fill;
        if (enabled && (state & State_Sunken))
            fill = QColor(0x85, 0x92, 0xb5);
        else if (state & State_On)
            fill = QColor(0xd4, 0xd5, 0xd8);
        else if (enabled && (state & State_MouseOver))
            fill = QColor(0xb6, 0xbd, 0xd2);
        const bool ring = widget && widget->objectName() == QLatin1String("clipboard-ring-button");
        if (!fill.isValid() && !(ring && (state & State_Raised)))
            return;
        if (fill.isValid())
            painter->fillRect(option->rect, fill);
        painter->save();
        painter->setPen(QColor(0x0a, 0x24, 0x6a));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KestStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    if (element == CE_HeaderSection) {
        // A one-pixel shaded panel, sunken while pressed or on; an "on" section not held down is
        // filled with a dense dot pattern of the light colour.
        const bool down = option->state & State_Sunken;
        const bool on = option->state & State_On;
        const QBrush fill = on && !down ? QBrush(option->palette.light().color(), Qt::Dense4Pattern)
                                        : option->palette.button();
        painter->save();
        if (on && !down)
            painter->fillRect(option->rect, option->palette.button());
        qDrawShadePanel(painter, option->rect, option->palette, down || on, 1, &fill);
        painter->restore();
        return;
    }
    if (element == CE_HeaderLabel) {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            QStyleOptionHeader copy(*header);
            Qt::Alignment alignment;
            copy.text = headerLabel(header->text, &alignment);
            if (alignment)
                copy.textAlignment = (copy.textAlignment & ~Qt::AlignHorizontal_Mask) | alignment;
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
    }
    if (element == CE_ComboBoxLabel && kitComboLook(widget)) {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
            if (!combo->editable && combo->state & State_HasFocus) {
                QStyleOptionComboBox copy(*combo);
                copy.palette.setColor(QPalette::ButtonText, combo->palette.color(QPalette::HighlightedText));
                copy.palette.setColor(QPalette::Text, combo->palette.color(QPalette::HighlightedText));
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
    }
    if (element == CE_ToolButtonLabel) {
        if (const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
            // A down or on button shows its active face (the hover gradient of a kit button),
            // as a hovered auto-raise one does.
            if (button->state & (State_Sunken | State_On)) {
                QStyleOptionToolButton copy(*button);
                copy.state |= State_MouseOver | State_AutoRaise;
                QProxyStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
    }
    if (element == CE_MenuBarItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            const bool active = item->state & State_Selected;
            const bool pressed = item->state & State_Sunken;
            painter->fillRect(item->rect, item->palette.button());
            if (active && pressed) {
                painter->fillRect(item->rect, item->palette.midlight());
                painter->setPen(item->palette.dark().color());
                painter->drawRect(item->rect.adjusted(0, 0, -1, 0));
                setMenuBarJoinWidth(widget, item->rect.width());
            } else if (active && menuBarFocused(option, widget)) {
                drawMenuItemBackground(painter, item->palette, item->rect, false);
            }
            painter->setPen(item->palette.buttonText().color());
            painter->drawText(item->rect, Qt::AlignCenter | Qt::TextShowMnemonic, item->text);
            return;
        }
    }
    if (element == CE_MenuItem) {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (!item) {
            painter->fillRect(option->rect, option->palette.base());
            return;
        }
        const QRect r = item->rect;
        const int c = std::max(item->maxIconWidth, 22);
        const QPalette &pal = item->palette;
        painter->save();
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->fillRect(QRect(r.left(), r.top(), 23, r.height()), pal.button());
            painter->fillRect(QRect(r.left() + 23, r.top(), r.width() - 23, r.height()), pal.base());
            painter->setPen(pal.dark().color());
            const int y = r.top() + r.height() / 2;
            painter->drawLine(r.left() + 29, y, r.right() + 2, y);
            painter->restore();
            return;
        }
        const bool active = item->state & State_Selected;
        const bool disabled = !(item->state & State_Enabled);
        if (!active) {
            painter->fillRect(QRect(r.left(), r.top(), c + 1, r.height()), pal.button());
            painter->fillRect(QRect(r.left() + c + 1, r.top(), r.width() - c - 1, r.height()), pal.base());
        } else {
            drawMenuItemBackground(painter, pal, r, disabled);
        }
        const QRect check(r.left(), r.top(), c, r.height());
        if (item->checked)
            drawMenuCheck(painter, check, active, disabled);
        if (!item->icon.isNull()) {
            const int size = pixelMetric(PM_SmallIconSize, option, widget);
            const QIcon::Mode mode = disabled ? QIcon::Disabled : active ? QIcon::Active : QIcon::Normal;
            const QPixmap pixmap = item->icon.pixmap(size, mode, item->checked ? QIcon::On : QIcon::Off);
            painter->drawPixmap(check.center() - QPoint(pixmap.width() / 2, pixmap.height() / 2), pixmap);
        } else if (item->checked) {
            QStyleOption mark(*item);
            mark.rect = check.adjusted(2, 2, -9, -2);
            mark.state = (item->state & ~State_Off) | State_On;
            proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
        }
        QString text = item->text;
        QString badge;
        const qsizetype mark = text.lastIndexOf(KestPopupMenu::badgeMark);
        if (mark >= 0) {
            badge = text.mid(mark + 1);
            text.truncate(mark);
        }
        QString accelerator;
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            accelerator = text.mid(tab + 1);
            text.truncate(tab);
        }
        const QColor textColor = disabled ? pal.color(QPalette::Disabled, QPalette::Text) : pal.text().color();
        const QRect label(r.left() + c + 7, r.top() + 2, r.width() - c - 7, r.height() - 2);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        painter->setFont(item->font);
        const qsizetype colon = text.indexOf(QLatin1String(": "));
        if (colon >= 0) {
            const QString first = text.left(colon + 2);
            painter->setPen(textColor);
            QRect used;
            painter->drawText(label, flags, first, &used);
            painter->setPen(pal.dark().color());
            painter->drawText(label.adjusted(used.width(), 0, 0, 0), flags, text.mid(colon + 2));
        } else {
            painter->setPen(textColor);
            painter->drawText(label, flags, text);
        }
        if (!accelerator.isEmpty()) {
            painter->setPen(textColor);
            const QRect acc(r.left(), label.top(), r.width() - 26, label.height());
            painter->drawText(acc, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, accelerator);
        }
        if (!badge.isEmpty()) {
            QPixmap pixmap;
            if (badge == QLatin1String("+++") || badge == QLatin1String("---")) {
                pixmap = badgeImage(badge == QLatin1String("+++"));
            } else {
                QFont small = item->font;
                small.setPointSizeF(small.pointSizeF() * 0.9);
                const int fill = disabled ? 3871 : active ? 3842 : 3873;
                pixmap = KestLinearGradient::textPixmap(KestLinearGradient(fill), badge, small, 5, 0);
            }
            painter->drawPixmap(r.right() - 9 - pixmap.width(), r.top() + (r.height() - pixmap.height()) / 2, pixmap);
        }
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            const int side = (r.height() - 4) / 2;
            QStyleOption arrow(*item);
            arrow.rect = QRect(r.right() - 8 - side, r.top() + (r.height() - side) / 2, side, side);
            if (active) {
                arrow.palette.setColor(QPalette::ButtonText, Qt::white);
                arrow.palette.setColor(QPalette::WindowText, Qt::white);
            }
            proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
