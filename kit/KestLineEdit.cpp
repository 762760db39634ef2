#include "kit/KestLineEdit.h"

#include "kit/KitText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

KestLineEdit::KestLineEdit(QWidget *parent, const QString &name) : QLineEdit(parent)
{
    setObjectName(name);
    setDragEnabled(false);
    if (name.endsWith(QLatin1String(":flat")))
        setFrame(false);  // the flat look draws its own one-pixel box
    setMouseTracking(true);
}

void KestLineEdit::setDescription(const QString &text)
{
    if (text == m_description)
        return;
    m_description = text;
    update();
}

void KestLineEdit::setBadge(const QString &text)
{
    if (text == m_badge && m_badgeGradient.fillId() == 0)
        return;
    m_badge = text;
    m_badgeGradient = KestLinearGradient();
    m_badgeHoverGradient = KestLinearGradient();
    update();
}

void KestLineEdit::setBadge(const QString &text, const KestLinearGradient &gradient)
{
    if (text == m_badge && gradient.fillId() == m_badgeGradient.fillId())
        return;
    m_badge = text;
    m_badgeGradient = gradient;
    m_badgeHoverGradient = KestLinearGradient();
    update();
}

void KestLineEdit::setProgress(double fraction)
{
    m_progress = fraction;
    update();
}

void KestLineEdit::setShowDescriptionWhenFocused(bool show)
{
    if (show == m_showDescriptionWhenFocused)
        return;
    m_showDescriptionWhenFocused = show;
    update();
}

void KestLineEdit::setShowBadgeWhenFocused(bool show)
{
    if (show == m_showBadgeWhenFocused)
        return;
    m_showBadgeWhenFocused = show;
    update();
}

void KestLineEdit::setPrompt(const QString &text)
{
    m_prompt = text;
    update();
}

bool KestLineEdit::hintShown() const
{
    return text().isEmpty() && !m_description.isEmpty()
        && (!hasFocus() || m_showDescriptionWhenFocused);
}

bool KestLineEdit::badgeAllowed() const
{
    if (m_badge.isEmpty() || (hasFocus() && !m_showBadgeWhenFocused))
        return false;
    const QFontMetrics metrics(font());
    const int a = metrics.horizontalAdvance(displayText());
    const int b = metrics.horizontalAdvance(m_badge + QLatin1Char(' '));
    return a + b + 20 < width();
}

QRect KestLineEdit::badgeRect() const
{
    if (!badgeAllowed())
        return {};
    const QPixmap p = KestLinearGradient::textPixmap(m_badgeGradient, m_badge, font(), 5, 0);
    const QRect cr = contentsRect();
    const int left = cr.right() - cr.left() - p.width() - 3;
    const int top = cr.top() + (cr.height() - p.height()) / 2;
    return QRect(QPoint(left, top), p.size());
}

QRect KestLineEdit::hintRect() const
{
    const QRect cr = contentsRect();
    const int fontHeight = QFontMetrics(font()).height();
    const int top = cr.top() + (cr.height() - fontHeight + 1) / 2;
    return QRect(cr.left() + 1, top, cr.width() - 2, fontHeight);
}

QSize KestLineEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frameWidth = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) : 0;
    const int w = metrics.horizontalAdvance(QLatin1Char('x')) * m_characterWidth + 2 * frameWidth;
    const int h = std::max(metrics.lineSpacing(), 14) + 2 + 2 * frameWidth;
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(w, h), this);
}

void KestLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    if (objectName().endsWith(QLatin1String(":flat"))) {
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    if (!m_prompt.isEmpty() && text().isEmpty() && !hasFocus()) {
        painter.setPen(grey);
        painter.drawText(hintRect(), Qt::AlignLeft | Qt::AlignVCenter, m_prompt);
        return;
    }
    if (hintShown()) {
        const QString hint = QLatin1Char(' ') + m_description;
        painter.setPen(grey);
        painter.drawText(hintRect(), Qt::AlignLeft | Qt::AlignVCenter, hint);
        if (m_progress != 0) {
            const int w = static_cast<int>(width() * m_progress);
            static const KestLinearGradient done(35);
            done.paint(painter, 0, 0, w - 1, height() - 1);
            QRect r = hintRect();
            r.setRight(w - 1);
            painter.save();
            painter.setClipRect(r);
            painter.setPen(done.textColor());
            painter.drawText(hintRect(), Qt::AlignLeft | Qt::AlignVCenter, hint);
            painter.restore();
        }
    }
    if (badgeAllowed()) {
        if (m_badgeGradient.fillId() != 0) {
            const KestLinearGradient &g =
                m_badgeHovered && m_badgeHoverGradient.fillId() != 0 ? m_badgeHoverGradient : m_badgeGradient;
            const QPixmap p = KestLinearGradient::textPixmap(g, m_badge, font(), 5, 0);
            const QRect cr = contentsRect();
            painter.drawPixmap(cr.right() - cr.left() - p.width() - 3, (height() - p.height()) / 2, p);
        } else {
            painter.setPen(grey);
            painter.drawText(contentsRect(), Qt::AlignRight | Qt::AlignVCenter, m_badge + QLatin1Char(' '));
        }
    }
}

void KestLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_badgeClickable && badgeRect().contains(event->position().toPoint())) {
        event->accept();
        emit badgeClicked();
        return;
    }
    if (m_swallowNextClick) {
        // The selection made when the click gave us the focus stays.
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void KestLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_swallowNextClick)
        QLineEdit::mouseReleaseEvent(event);
    else
        event->accept();
    m_swallowNextClick = false;
}

void KestLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_swallowNextClick)
        QLineEdit::mouseMoveEvent(event);
    const bool over = m_badgeClickable && badgeRect().contains(event->position().toPoint());
    setCursor(over ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (over != m_badgeHovered) {
        m_badgeHovered = over;
        update(badgeRect());
    }
}

void KestLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // After the toolkit, which would otherwise drop a mouse-focus selection.
    if (event->reason() == Qt::MouseFocusReason)
        selectAll();
    m_swallowNextClick = true;
}

void KestLineEdit::focusOutEvent(QFocusEvent *event)
{
    update();
    QLineEdit::focusOutEvent(event);
}

void KestLineEdit::leaveEvent(QEvent *event)
{
    if (m_badgeHovered) {
        m_badgeHovered = false;
        update(badgeRect());
    }
    QLineEdit::leaveEvent(event);
}

KestComboBox::KestComboBox(QWidget *parent, const QString &name) : QComboBox(parent)
{
    init(name);
}

KestComboBox::KestComboBox(bool editable, QWidget *parent, const QString &name) : QComboBox(parent)
{
    if (editable) {
        setEditable(true);
        m_editor = new KestLineEdit(this);
        setLineEdit(m_editor);
    }
    init(name);
}

void KestComboBox::init(const QString &name)
{
    setObjectName(name);
    setMouseTracking(true);
    if (!name.isEmpty())
        setDescription(kitText(kitTextName(name) + QLatin1String(".description")));
}

void KestComboBox::setDescription(const QString &text)
{
    m_description = text;
    if (m_editor)
        m_editor->setDescription(text);
}

void KestComboBox::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    if (m_editor)
        m_editor->setBadge(text);
    update();
}

void KestComboBox::setEmptyText(const QString &text, const KestLinearGradient &gradient)
{
    if (text == m_emptyText && gradient.fillId() == m_emptyGradient.fillId())
        return;
    m_emptyText = text;
    m_emptyGradient = gradient;
    if (m_editor)
        m_editor->setBadge(text);
    update();
}

void KestComboBox::setShowDescriptionWhenFocused(bool show)
{
    if (m_editor)
        m_editor->setShowDescriptionWhenFocused(show);
}

QSize KestComboBox::sizeHint() const
{
    const QSize hint = QComboBox::sizeHint();
    if (maximumWidth() != QWIDGETSIZE_MAX)
        return QSize(maximumWidth(), hint.height());
    return hint;
}

void KestComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (count() != 0 || m_emptyText.isEmpty() || m_editor)
        return;
    QPainter painter(this);
    const QRect r(QPoint(4, 2), QPoint(width() - 20, height() - 3));
    if (m_emptyGradient.fillId() != 0) {
        const QPixmap p = KestLinearGradient::textPixmap(m_emptyGradient, m_emptyText, font(), 15, 0);
        painter.drawPixmap(r.left() + r.width() / 2 - p.width() / 2,
                           r.top() + r.height() / 2 - p.height() / 2, p);
    } else {
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_emptyText);
    }
}

void KestComboBox::mouseMoveEvent(QMouseEvent *event)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const bool over = arrow.contains(event->position().toPoint());
    if (over != m_arrowHovered) {
        m_arrowHovered = over;
        update();
    }
    QComboBox::mouseMoveEvent(event);
}

void KestComboBox::enterEvent(QEnterEvent *event)
{
    update();
    QComboBox::enterEvent(event);
}

void KestComboBox::leaveEvent(QEvent *event)
{
    m_arrowHovered = false;
    update();
    QComboBox::leaveEvent(event);
}
