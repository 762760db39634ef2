#include "kit/KestStatusBar.h"

#include "kit/KestLinearGradient.h"
#include "kit/KitText.h"
#include "properties/EnvironmentSettings.h"

#include <QContextMenuEvent>
#include <QPainter>

KestStatusBar::KestStatusBar(QWidget *parent, const QString &name) : QStatusBar(parent)
{
    setObjectName(name);
    connect(this, &QStatusBar::messageChanged, this, &KestStatusBar::newText);
}

void KestStatusBar::removeMessage()
{
    m_text.clear();
    update();
}

void KestStatusBar::send(int kind, const QString &text)
{
    m_sendingKind = kind;
    showMessage(text);
    m_sendingKind = Plain;
}

void KestStatusBar::error(const QString &text)
{
    send(Error, text);
}

void KestStatusBar::warning(const QString &text)
{
    send(Warning, text);
}

void KestStatusBar::note(const QString &text)
{
    send(Plain, text);
}

void KestStatusBar::find(const QString &text)
{
    send(Find, text);
}

void KestStatusBar::newText(const QString &text)
{
    if (m_inContextMenu)
        return;
    if (!m_messageClock.isValid())
        m_messageClock.start();
    if (m_sendingKind != Plain) {
        m_lastSpecialAt = m_messageClock.elapsed();
        m_kind = m_sendingKind;
        m_text = text;
        update();
        return;
    }
    const qint64 timeoutMs =
        qint64(environmentSettingText(EnvironmentSettings::ErrorDisplayTimeout, "3").toInt()) * 1000;
    if (m_lastSpecialAt >= 0 && m_messageClock.elapsed() - m_lastSpecialAt < timeoutMs)
        return;
    m_kind = Plain;
    m_text = text;
    update();
}

int KestStatusBar::bandEnd() const
{
    int b = width() - 1;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && !w->isWindow() && w->isVisible() && w->x() < b)
            b = w->x();
    }
    return b;
}

void KestStatusBar::paintEvent(QPaintEvent *event)
{
    QStatusBar::paintEvent(event);
    if (m_kind == Plain || m_text.isEmpty())
        return;
    QPainter painter(this);
    const int b = bandEnd();
    const int h = height();
    const QString text = elideText(m_text, fontMetrics(), b - 13);
    painter.fillRect(b - 5, 0, 4, h, palette().color(QPalette::Button));
    QColor textColor = palette().color(QPalette::Text);
    if (b > 4) {
        const int x2 = b - 1 - (m_kind == Find ? 4 : 1);
        if (m_kind == Find) {
            KestLinearGradient gradient;
            gradient.addStop(0, QColor(183, 201, 238));
            gradient.addStop(1, QColor(118, 157, 218));
            gradient.setEdgeColor(KestLinearGradient::AllEdges, QColor(77, 49, 141));
            gradient.paint(painter, 1, 1, x2, h - 2);
        } else {
            const KestLinearGradient gradient(m_kind == Warning ? 3881 : 3882);
            gradient.paintHorizontal(painter, 1, 1, x2, h - 2);
            if (gradient.textColor().isValid())
                textColor = gradient.textColor();
        }
    }
    painter.setPen(textColor);
    painter.drawText(QRect(QPoint(8, 0), QPoint(b + 2, h - 1)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     text);
}

void KestStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    m_inContextMenu = true;
    emit contextMenuRequested(event->globalPos());
    m_inContextMenu = false;
}
