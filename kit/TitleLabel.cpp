#include "kit/TitleLabel.h"

#include <QPainter>

TitleLabel::TitleLabel(const QString &text, QWidget *parent, double scale) : QLabel(parent), m_text(text)
{
    if (scale != 1.0) {
        QFont f = font();
        if (f.pointSize() > 0)
            f.setPointSize(static_cast<int>(f.pointSize() * scale));
        else
            f.setPixelSize(static_cast<int>(f.pixelSize() * scale));
        setFont(f);
    }
}

void TitleLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void TitleLabel::setPixmap(const QPixmap &icon)
{
    m_icon = icon;
}

void TitleLabel::setLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

void TitleLabel::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    updateGeometry();
    update();
}

void TitleLabel::setHintVisible(bool visible)
{
    if (visible == m_hintVisible)
        return;
    m_hintVisible = visible;
    update();
}

void TitleLabel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TitleLabel::setIconPosition(int position)
{
    m_iconPosition = position;
    update();
}

void TitleLabel::setIconSpacing(int spacing)
{
    m_iconSpacing = spacing;
    updateGeometry();
    update();
}

void TitleLabel::setGradient(const KestLinearGradient &gradient, bool paint)
{
    m_gradient = gradient;
    m_paintGradient = paint;
    update();
}

void TitleLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int h = height();
    int x = std::max(indent(), 0);
    if (m_paintGradient)
        m_gradient.paint(painter, 0, 0, width() - 1, h - 1);
    if (m_iconPosition == 1) {
        if (!m_icon.isNull()) {
            painter.drawPixmap(x, (h - m_icon.height()) / 2, m_icon);
            x += m_icon.width();
        }
        x += m_iconSpacing;
    }
    const QFontMetrics metrics = fontMetrics();
    if (!m_text.isEmpty()) {
        painter.setPen(m_textColor.isValid() ? m_textColor : palette().color(QPalette::WindowText));
        const QRect r(x, 0, width() - x, contentsRect().height());
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, m_text);
        x += metrics.horizontalAdvance(QString(m_text).remove(QLatin1Char('&')));
    }
    if (m_iconPosition == 2) {
        if (!m_icon.isNull())
            painter.drawPixmap(width() - 1 - m_icon.width() - 4, (h - m_icon.height()) / 2, m_icon);
        x -= 9;
    } else {
        x += metrics.horizontalAdvance(QLatin1Char(' '));
    }
    if (m_hintVisible && !m_hint.isEmpty()) {
        painter.setPen(QColor(0, 0, 128));
        const int hintWidth = metrics.horizontalAdvance(m_hint);
        painter.drawText(QRect(x, 0, hintWidth + 1, h), Qt::AlignLeft | Qt::AlignVCenter, m_hint);
        x += hintWidth + metrics.horizontalAdvance(QStringLiteral("  "));
    }
    m_lineStart = -1;
    if (m_iconPosition == 1 && m_lineColor.isValid()) {
        painter.setPen(m_lineColor);
        painter.drawLine(x, h / 2, width() - 1 - 4, h / 2);
        m_lineStart = x;
    }
}

QSize TitleLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int w = 6, h = -1;
    if (!m_icon.isNull()) {
        w = m_iconSpacing + m_icon.width() + 6;
        h = std::max(h, m_icon.height());
    }
    if (!m_text.isEmpty()) {
        w += metrics.horizontalAdvance(QString(m_text).remove(QLatin1Char('&'))) + 2;
        h = std::max(h, metrics.height());
    }
    if (!m_hint.isEmpty()) {
        w += metrics.horizontalAdvance(m_hint) + 2;
        h = std::max(h, metrics.height());
    }
    return QSize(w, h);
}
