#include "kit/KestFrame.h"

#include "core/ShellServices.h"
#include "kit/KestLinearGradient.h"

#include <QMenu>
#include <QPainter>

#include <cmath>

KestFrame::KestFrame(QWidget *parent, const QString &name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
}

void KestFrame::setFrameColor(const QColor &color)
{
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    update();
}

void KestFrame::setCornerWidget(QWidget *widget)
{
    m_cornerWidget = widget;
    placeCornerWidget();
}

void KestFrame::closeWithPopup()
{
    close();
    if (auto *menu = qobject_cast<QMenu *>(parentWidget()))
        menu->close();
}

void KestFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawKitFrame(painter);
}

void KestFrame::drawKitFrame(QPainter &painter)
{
    const int style = frameStyle();
    if (style == 0)
        return;
    painter.save();
    painter.setPen(m_frameColor.isValid() ? m_frameColor : palette().color(QPalette::Mid));
    if (style == (QFrame::HLine | QFrame::Plain)) {
        const QRect r = frameRect();
        const int y = r.height() / 2;
        painter.drawLine(r.left(), y, r.right() + 1, y);
    } else {
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
    painter.restore();
}

void KestFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    placeCornerWidget();
}

void KestFrame::placeCornerWidget()
{
    if (m_cornerWidget)
        m_cornerWidget->move(width() - m_cornerWidget->width(), height() - m_cornerWidget->height());
}

KestProgressBar::KestProgressBar(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFrameStyle(QFrame::NoFrame);
}

void KestProgressBar::reset()
{
    m_progress = -1;
    update();
}

void KestProgressBar::setTotalSteps(int total)
{
    // A total that the progress already passed cannot be drawn: the bar falls back to grey.
    m_totalSteps = total < m_progress ? -1 : total;
    update();
}

void KestProgressBar::setProgress(int progress)
{
    m_progress = progress;
    update();
    if (m_mirrorToTaskbar)
        setTaskbarProgress(progress, m_totalSteps);
}

void KestProgressBar::setProgress(int progress, int total)
{
    // The total is checked against the new progress, not the one it replaces.
    m_progress = progress;
    if (total != m_totalSteps)
        setTotalSteps(total);
    setProgress(progress);
}

void KestProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
    const QRect r = contentsRect();
    drawProgressBar(painter, r.x(), r.y(), r.width(), r.height(), m_totalSteps, m_progress);
}

int progressDoneWidth(int width, int total, int progress)
{
    if (total < 1 || progress < 1)
        return 0;
    const double done = std::ceil(static_cast<double>(progress) / total * (width - 2));
    return static_cast<int>(std::clamp(done, 0.0, static_cast<double>(std::max(width - 2, 0))));
}

void drawProgressBar(QPainter &painter, int x, int y, int width, int height, int total, int progress)
{
    drawProgressOutline(painter, x, y, width, height);
    const QColor grey(160, 160, 164);
    const int done = progressDoneWidth(width, total, progress);
    if (done == 0) {
        paintGlassSegment(painter, QRect(QPoint(x + 1, y + 1), QPoint(x + width - 2, y + height - 2)), grey);
        return;
    }
    paintGlassSegment(painter, QRect(QPoint(x + 1 + done, y + 1), QPoint(x + width - 2, y + height - 2)), grey);
    paintGlassSegment(painter, QRect(QPoint(x + 1, y + 1), QPoint(x + done, y + height - 2)), QColor(0, 0, 255));
}

void drawProgressOutline(QPainter &painter, int x, int y, int width, int height)
{
    painter.save();
    painter.setPen(QColor(163, 163, 163));
    painter.drawLine(x + 1, y, x + width - 2, y);
    painter.drawLine(x + 1, y + height - 1, x + width - 2, y + height - 1);
    painter.drawLine(x, y + 1, x, y + height - 2);
    painter.drawLine(x + width - 1, y + 1, x + width - 1, y + height - 2);
    painter.restore();
}
