#include "kit/KestLabel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

KestLabel::KestLabel(const QString &text, QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    setObjectName(name);
}

KestLabel::KestLabel(QWidget *parent, const QString &name, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setObjectName(name);
}

void KestLabel::setGradient(const KestLinearGradient &gradient)
{
    m_gradient = gradient;
    update();
}

void KestLabel::drawBackground(QPainter &painter)
{
    if (QWidget *parent = parentWidget()) {
        const QPixmap picture = parent->palette().brush(parent->backgroundRole()).texture();
        if (picture.width() > 0)
            painter.drawTiledPixmap(rect(), picture, pos());
    }
    if (m_gradient.fillId() != 0) {
        const QRect r = contentsRect();
        m_gradient.paint(painter, r.left(), r.top(), r.right(), r.bottom());
    }
}

void KestLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        drawBackground(painter);
    }
    QLabel::paintEvent(event);
}

void KestLabel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    emit contextMenuRequested(event->globalPos());
}

void KestLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    emit doubleClicked();
}

MessageBoxTitleLabel::MessageBoxTitleLabel(const QString &text, QWidget *parent, bool bold)
    : KestLabel(text, parent)
{
    setIndent(20);
    QFont f = font();
    if (f.pointSize() > 0)
        f.setPointSize(static_cast<int>(f.pointSize() * 1.5));
    else
        f.setPixelSize(static_cast<int>(f.pixelSize() * 1.5));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
    setMinimumHeight(static_cast<int>(QFontMetrics(f).height() * 2.5));
}

void MessageBoxTitleLabel::setGradient(const KestLinearGradient &gradient)
{
    KestLabel::setGradient(gradient);
    if (gradient.textColor().isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Text, gradient.textColor());
        p.setColor(QPalette::WindowText, gradient.textColor());
        setPalette(p);
    }
    setAutoFillBackground(false);
}

void MessageBoxTitleLabel::setIcon(const QPixmap &icon)
{
    m_icon = icon;
    setIndent(icon.width() + 20);
    updateGeometry();
    update();
}

void MessageBoxTitleLabel::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        if (m_gradient.fillId() != 0 || m_gradient.stopCount() != 0) {
            const QRect r = contentsRect();
            m_gradient.paint(painter, r.left(), r.top(), r.right(), r.bottom());
        }
        if (!m_icon.isNull())
            painter.drawPixmap(10, (height() - m_icon.height()) / 2, m_icon);
    }
    QLabel::paintEvent(event);
}

QSize MessageBoxTitleLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (size.width() >= 0)
        size.rwidth() += indent();
    return size;
}

QSize MessageBoxTitleLabel::sizeHint() const
{
    return minimumSizeHint();
}

TextIconLabel::TextIconLabel(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : KestLabel(parent, name, flags), m_boldFont(font())
{
    m_boldFont.setWeight(QFont::Bold);
}

void TextIconLabel::setPixmap(int index, const QPixmap &pixmap)
{
    if (!validIndex(index))
        return;
    m_icons[index] = pixmap;
    updateGeometry();
    update();
}

void TextIconLabel::setText(int index, const QString &text)
{
    if (!validIndex(index))
        return;
    if (m_texts[index] != text) {
        m_texts[index] = text;
        // A label of fixed width keeps its geometry however its text changes.
        if (minimumWidth() != maximumWidth())
            updateGeometry();
    }
    update();
}

void TextIconLabel::setBold(int index, bool bold)
{
    if (!validIndex(index) || m_bold[index] == bold)
        return;
    m_bold[index] = bold;
    updateGeometry();
    update();
}

QString TextIconLabel::text(int index) const
{
    return validIndex(index) ? m_texts[index] : QString();
}

bool TextIconLabel::isBold(int index) const
{
    return validIndex(index) && m_bold[index];
}

void TextIconLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawBackground(painter);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics plain(font()), bold(m_boldFont);
    int x = m_leftMargin;
    for (int i = 0; i < segmentCount; ++i) {
        const QPixmap &icon = m_icons[i];
        if (m_iconPosition == 1 && !icon.isNull()) {
            painter.drawPixmap(x, (height() - icon.height()) / 2, icon);
            x += icon.width() + m_iconSpacing;
        }
        if (!m_texts[i].isEmpty()) {
            painter.setFont(m_bold[i] ? m_boldFont : font());
            const QFontMetrics &metrics = m_bold[i] ? bold : plain;
            painter.drawText(QRect(x, 0, metrics.horizontalAdvance(m_texts[i]) + 1, height()),
                             Qt::AlignLeft | Qt::AlignVCenter, m_texts[i]);
            x += metrics.horizontalAdvance(m_texts[i]) + 2;
        }
        if (m_iconPosition == 2 && !icon.isNull())
            painter.drawPixmap(width() - 1 - icon.width() - 4, (height() - icon.height()) / 2, icon);
    }
}

QSize TextIconLabel::sizeHint() const
{
    const QFontMetrics plain(font()), bold(m_boldFont);
    int w = m_leftMargin + 4, h = -1;
    bool counted = false;
    for (int i = 0; i < segmentCount; ++i) {
        if (!m_icons[i].isNull()) {
            w += m_icons[i].width() + (counted ? m_iconSpacing : 0);
            h = std::max(h, m_icons[i].height());
            counted = true;
        }
        if (!m_texts[i].isEmpty()) {
            w += (m_bold[i] ? bold : plain).horizontalAdvance(m_texts[i]) + 2;
            h = std::max(h, plain.height());
            counted = true;
        }
    }
    return QSize(w, h + 2 * m_verticalMargin);
}
