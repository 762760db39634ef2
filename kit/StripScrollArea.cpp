#include "kit/StripScrollArea.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// Enough for a strip's first button or label.
constexpr int LeastWidth = 48;

} // namespace

StripScrollArea::StripScrollArea(QWidget *strip, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(strip);
    // The strip's contents change (a field shown, a button added): so does the height.
    strip->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
}

int StripScrollArea::neededHeight(int width) const
{
    const QWidget *strip = widget();
    if (!strip || strip->isHidden())
        return 0;
    const int height = strip->sizeHint().height();
    const bool fits = strip->minimumSizeHint().width() <= width;
    return fits ? height : height + horizontalScrollBar()->sizeHint().height();
}

QSize StripScrollArea::sizeHint() const
{
    const QWidget *strip = widget();
    const int width = strip ? strip->sizeHint().width() : LeastWidth;
    return QSize(width, neededHeight(this->width()));
}

QSize StripScrollArea::minimumSizeHint() const
{
    return QSize(LeastWidth, neededHeight(width()));
}

void StripScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const QWidget *strip = widget();
    const bool fits = !strip || strip->minimumSizeHint().width() <= event->size().width();
    if (fits != m_fits) {
        m_fits = fits;
        updateGeometry();
    }
}

bool StripScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show
                                || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
