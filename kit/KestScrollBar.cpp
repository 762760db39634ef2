#include "kit/KestScrollBar.h"

#include "kit/KitIcons.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

KestScrollBar::KestScrollBar(Qt::Orientation orientation, QWidget *parent, const QString &name)
    : QScrollBar(orientation, parent), m_repeatTimer(new QTimer(this))
{
    setObjectName(name);
    connect(m_repeatTimer, &QTimer::timeout, this, &KestScrollBar::repeaterTimeout);
}

void KestScrollBar::mousePressEvent(QMouseEvent *event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QPoint at = event->position().toPoint();
    const QStyle::SubControl hit = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, at, this);
    const bool vertical = orientation() == Qt::Vertical;
    m_pendingMove = None;
    if (hit == QStyle::SC_ScrollBarAddLine && value() == maximum())
        m_pendingMove = vertical ? Down : Right;
    else if (hit == QStyle::SC_ScrollBarSubLine && value() == minimum())
        m_pendingMove = vertical ? Up : Left;
    else if (hit == QStyle::SC_ScrollBarSlider && minimum() == maximum())
        m_pendingMove = vertical ? (at.y() > height() / 2 ? DownPage : UpPage)
                                 : (at.x() > width() / 2 ? RightPage : LeftPage);
    if (m_pendingMove != None) {
        emitPendingMove();
        m_repeatTimer->start(500);
    }
    QScrollBar::mousePressEvent(event);
}

void KestScrollBar::repeaterTimeout()
{
    m_repeatTimer->setInterval(50);
    emitPendingMove();
}

void KestScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pendingMove != None) {
        m_repeatTimer->stop();
        m_pendingMove = None;
    }
    QScrollBar::mouseReleaseEvent(event);
}

void KestScrollBar::wheelEvent(QWheelEvent *event)
{
    if (m_wheelEnabled)
        QScrollBar::wheelEvent(event);
    else
        event->ignore();
}

void KestScrollBar::emitPendingMove()
{
    switch (m_pendingMove) {
    case Up: emit moveUp(); break;
    case Down: emit moveDown(); break;
    case Left: emit moveLeft(); break;
    case Right: emit moveRight(); break;
    case UpPage: emit moveUpPage(); break;
    case DownPage: emit moveDownPage(); break;
    case LeftPage: emit moveLeftPage(); break;
    case RightPage: emit moveRightPage(); break;
    default: break;
    }
}

KestSlider::KestSlider(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : WidgetStrip(parent, name, flags)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_slider = new QSlider(this);
    m_slider->setBackgroundRole(QPalette::Base);
    auto makeButton = [this](const QPixmap &icon) {
        auto *button = new QToolButton(this);
        button->setIcon(icon);
        button->setAutoRepeat(true);
        button->setAutoRaise(true);
        button->setBackgroundRole(QPalette::Base);
        return button;
    };
    m_decrease = makeButton(kitIcon(KitIconId::SliderDecrease));
    m_increase = makeButton(kitIcon(KitIconId::SliderIncrease));
    m_decrease->setObjectName(QStringLiteral("slider-decrease"));
    m_increase->setObjectName(QStringLiteral("slider-increase"));
    connect(m_decrease, &QToolButton::clicked, m_slider, [this] { m_slider->triggerAction(QAbstractSlider::SliderSingleStepSub); });
    connect(m_increase, &QToolButton::clicked, m_slider, [this] { m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd); });
    addWidget(m_decrease);
    row()->addSpacing(2);
    addWidget(m_slider);
    row()->addSpacing(2);
    addWidget(m_increase);
}
