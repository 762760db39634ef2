#include "kit/ProgressLabel.h"

#include "kit/KestLinearGradient.h"
#include "kit/KitText.h"

#include <QPainter>
#include <QPixmap>

ProgressLabel::ProgressLabel(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ProgressLabel::barWidth() const
{
    return std::min(m_maximumBarWidth, width() / 3);
}

bool ProgressLabel::computeWidths()
{
    const int bar = barWidth();
    int done, remaining;
    if (m_progress == m_totalSteps) {
        done = bar - 2;
        remaining = 0;
    } else {
        done = m_progress * (bar - 2) / m_totalSteps;
        remaining = bar - done - 2;
    }
    const bool changed = done != m_doneWidth || remaining != m_remainingWidth;
    m_doneWidth = done;
    m_remainingWidth = remaining;
    return changed;
}

void ProgressLabel::setTotalSteps(int total)
{
    if (total == m_totalSteps || total <= 0)
        return;
    m_totalSteps = total;
    m_doneWidth = m_remainingWidth = 0;
    m_progress = std::min(total, m_progress);
    computeWidths();
    update();
}

void ProgressLabel::setProgress(int progress)
{
    progress = std::min(progress, m_totalSteps);
    if (progress == m_progress)
        return;
    m_progress = progress;
    if (computeWidths())
        update();
}

void ProgressLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void ProgressLabel::pushState()
{
    m_saved.append({m_progress, m_totalSteps, m_doneWidth, m_remainingWidth, m_text});
}

bool ProgressLabel::popState()
{
    if (m_saved.isEmpty())
        return false;
    const State state = m_saved.takeLast();
    m_progress = state.progress;
    m_totalSteps = state.totalSteps;
    m_text = state.text;
    // The widths are recomputed for the restored values at the next paint.
    m_doneWidth = m_remainingWidth = 0;
    update();
    return true;
}

void ProgressLabel::incrementProgress()
{
    setProgress(m_progress + 1);
}

void ProgressLabel::incrementProgress(int steps)
{
    setProgress(m_progress + steps);
}

void ProgressLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    computeWidths();
}

QSize ProgressLabel::sizeHint() const
{
    return QSize(300, fontMetrics().height() + 4);
}

void ProgressLabel::paintEvent(QPaintEvent *)
{
    QPixmap buffer(size());
    buffer.fill(palette().color(backgroundRole()));
    {
        QPainter painter(&buffer);
        const int bar = barWidth();
        const int h = height();
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawRect(0, 0, bar - 1, h - 1);
        computeWidths();
        if (m_doneWidth > 0)
            KestLinearGradient(52).paint(painter, 1, 1, m_doneWidth, h - 2);
        if (m_remainingWidth != 0)
            KestLinearGradient(55).paint(painter, m_doneWidth + 1, 1, m_doneWidth + m_remainingWidth, h - 2);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString text = elideText(m_text, fontMetrics(), width() - bar - 4);
        painter.drawText(QRect(bar + 5, 0, width() - bar - 5, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}
