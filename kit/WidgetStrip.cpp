#include "kit/WidgetStrip.h"

#include "kit/KestMacStyle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

WidgetStrip::WidgetStrip(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : KestFrame(parent, name, flags)
{
    setFrameStyle(QFrame::NoFrame);
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->setAlignment(Qt::AlignLeft);
    m_outer->addLayout(m_row);
}

void WidgetStrip::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    m_row->addWidget(widget, stretch, alignment);
    if (stretch != 0)
        m_stretched = true;
}

void WidgetStrip::addSeparator()
{
    if (kitMacLook())
        return;
    m_row->addWidget(new WidgetStripSeparator(this));
}

void WidgetStrip::addStretch(int stretch)
{
    m_row->addStretch(stretch);
    m_stretched = true;
}

void WidgetStrip::addSpacing(int pixels)
{
    m_row->addSpacing(pixels);
}

void WidgetStrip::newRow()
{
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->setAlignment(Qt::AlignLeft);
    m_outer->addLayout(m_row);
}

void WidgetStrip::setMargin(int margin)
{
    m_outer->setContentsMargins(margin, margin, margin, margin);
}

bool WidgetStrip::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        m_stretched = false;
    return KestFrame::event(event);
}

WidgetStripSeparator::WidgetStripSeparator(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    setEnabled(false);
    if (parent) {
        setBackgroundRole(parent->backgroundRole());
        setAutoFillBackground(parent->autoFillBackground());
    }
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void WidgetStripSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

QSize WidgetStripSeparator::sizeHint() const
{
    return QSize(style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this), 0);
}

WidgetSeparator::WidgetSeparator(int thickness, QWidget *parent, bool vertical)
    : QWidget(parent), m_vertical(vertical), m_thickness(thickness)
{
    if (vertical)
        setFixedWidth(thickness);
    else
        setFixedHeight(thickness);
}

WidgetSeparator::WidgetSeparator(QWidget *parent, bool vertical) : WidgetSeparator(3, parent, vertical)
{
}

void WidgetSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(QColor(204, 204, 204));
    if (m_vertical)
        painter.drawLine(1, 1, 1, height() - 1);
    else
        painter.drawLine(0, height() / 2, width(), height() / 2);
}

QSize WidgetSeparator::sizeHint() const
{
    return m_vertical ? QSize(m_thickness, 0) : QSize(0, m_thickness);
}

bool kitMacLook()
{
    return dynamic_cast<const KestMacStyle *>(QApplication::style()) != nullptr;
}
