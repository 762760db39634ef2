// The forward/back box: its layout, arrow pictures and frame.
#include "kit/ForwardBackBox.h"

#include "kit/KestLineEdit.h"
#include "kit/KestToolButton.h"
#include "kit/KitText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// A 16 x 16 arrow pointing left (back) or right, grey at rest and blue under the mouse.
QPixmap arrow(bool back, bool active)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(3, 8);
    path.lineTo(8, 3);
    path.lineTo(8, 6);
    path.lineTo(13, 6);
    path.lineTo(13, 10);
    path.lineTo(8, 10);
    path.lineTo(8, 13);
    path.closeSubpath();
    if (!back)
        path = QTransform(-1, 0, 0, 1, 16, 0).map(path);
    const QColor fill = active ? QColor(40, 110, 210) : QColor(120, 120, 120);
    painter.setPen(QPen(fill.darker(130), 1));
    painter.setBrush(fill);
    painter.drawPath(path);
    return pixmap;
}

QIcon arrowIcon(bool back)
{
    QIcon icon;
    icon.addPixmap(arrow(back, false), QIcon::Normal);
    icon.addPixmap(arrow(back, true), QIcon::Active);
    return icon;
}

KestToolButton *arrowButton(QWidget *parent, const char *name, bool back, const QString &tip)
{
    auto *button = new KestToolButton(parent, QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFixedSize(16, 16);
    button->setIcon(arrowIcon(back));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(tip);
    return button;
}

} // namespace

ForwardBackBox::ForwardBackBox(QWidget *parent, const QString &name) : QFrame(parent)
{
    setObjectName(name);
    setLineWidth(1);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(0);
    m_lineEdit = new KestLineEdit(this);
    m_lineEdit->setFrame(false);
    m_layout->addWidget(m_lineEdit, 100);
    m_layout->addSpacing(2);
    m_back = arrowButton(this, "back-toolbutton-no-background", true, QStringLiteral("Back"));
    m_layout->addWidget(m_back);
    m_layout->addSpacing(2);
    m_forward = arrowButton(this, "forward-toolbutton-no-background", false, QStringLiteral("Forward"));
    m_layout->addWidget(m_forward);
    m_layout->addSpacing(3);

    connect(m_forward, &QAbstractButton::clicked, this, &ForwardBackBox::forwardClicked);
    connect(m_back, &QAbstractButton::clicked, this, &ForwardBackBox::backClicked);
    connect(m_lineEdit, &KestLineEdit::badgeClicked, this, &ForwardBackBox::badgeClicked);
    setFocusProxy(m_lineEdit);

    if (!name.isEmpty())
        m_lineEdit->setDescription(kitText(kitTextName(name) + QLatin1String(".description")));
}

void ForwardBackBox::clearAndFocus()
{
    m_lineEdit->clear();
    m_lineEdit->setFocus();
}

void ForwardBackBox::paintEvent(QPaintEvent *event)
{
    if (frameShape() != QFrame::Box || frameShadow() != QFrame::Plain) {
        QFrame::paintEvent(event);
        return;
    }
    // Drawn as the search box draws its frame: a plain rectangle in the mid colour.
    QPainter painter(this);
    const int width = lineWidth();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Mid));
    const QRect r = rect();
    painter.drawRect(QRect(r.left(), r.top(), r.width(), width));
    painter.drawRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width));
    painter.drawRect(QRect(r.left(), r.top(), width, r.height()));
    painter.drawRect(QRect(r.right() - width + 1, r.top(), width, r.height()));
}
