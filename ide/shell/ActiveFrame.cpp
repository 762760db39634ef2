#include "ide/shell/ActiveFrame.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

ActiveFrame::ActiveFrame(QWidget *parent, const QString &name, Qt::WindowFlags flags) : KestFrame(parent, name, flags)
{
    buildPixmaps(10);
    useBackground(true);
}

void ActiveFrame::buildPixmaps(int height)
{
    height = qMax(1, height);
    m_plainPixmap = QPixmap(1, 1);
    m_plainPixmap.fill(Qt::white);
    m_hoverPixmap = QPixmap(1, height);
    QPainter painter(&m_hoverPixmap);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(253, 254, 255));
    gradient.setColorAt(1, QColor(243, 248, 255));
    painter.fillRect(0, 0, 1, height, gradient);
}

void ActiveFrame::useBackground(bool hover)
{
    m_hovered = hover;
    update();
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}

void ActiveFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked();
        return;
    }
    KestFrame::mousePressEvent(event);
}

void ActiveFrame::enterEvent(QEnterEvent *event)
{
    useBackground(true);
    KestFrame::enterEvent(event);
}

void ActiveFrame::leaveEvent(QEvent *event)
{
    m_leftOnce = true;
    useBackground(false);
    KestFrame::leaveEvent(event);
}

void ActiveFrame::resizeEvent(QResizeEvent *event)
{
    KestFrame::resizeEvent(event);
    buildPixmaps(height());
    // The first placement of a frame never entered keeps it lit.
    useBackground(m_leftOnce ? underMouse() : m_hovered);
}

void ActiveFrame::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), background());
    painter.setPen(m_hovered ? QColor(185, 215, 252) : QColor(227, 237, 255));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
