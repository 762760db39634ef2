#include "kit/KestToolButton.h"

#include "kit/KestPopupMenu.h"
#include "kit/KitText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

KestToolButton::KestToolButton(const KestLinearGradient &normal, const KestLinearGradient &other,
                               const QString &text, QWidget *parent)
    : QToolButton(parent)
{
    initLooks(normal, other, text);
}

KestToolButton::KestToolButton(const KestLinearGradient &normal, const KestLinearGradient &other,
                               const QString &text, QWidget *parent, const QFont &font)
    : QToolButton(parent)
{
    setFont(font);
    initLooks(normal, other, text);
}

KestToolButton::KestToolButton(QWidget *parent, const QString &name) : QToolButton(parent)
{
    setObjectName(name);
}

void KestToolButton::initLooks(const KestLinearGradient &normal, const KestLinearGradient &other,
                               const QString &text)
{
    setObjectName(QStringLiteral("tool-no-background"));
    m_normal = normal;
    m_hover = m_on = m_onHover = other;
    m_iconDirty = true;
    QToolButton::setText(text);
    setToolTip(QString());  // the face already shows the text
    updateIcon();
    setAutoRaise(true);
}

namespace {

// Takes the look unless it equals the one given; true when it changed.
bool takeLook(KestLinearGradient &current, const KestLinearGradient &look)
{
    if (current == look)
        return false;
    current = look;
    return true;
}

} // namespace

void KestToolButton::setNormalLook(const KestLinearGradient &look)
{
    if (takeLook(m_normal, look)) {
        m_iconDirty = true;
        update();
    }
}

void KestToolButton::setActiveLook(const KestLinearGradient &look)
{
    if (takeLook(m_hover, look)) {
        m_iconDirty = true;
        update();
    }
}

void KestToolButton::setOnLook(const KestLinearGradient &look)
{
    if (takeLook(m_on, look)) {
        m_iconDirty = true;
        update();
    }
}

void KestToolButton::setActiveOnLook(const KestLinearGradient &look)
{
    if (takeLook(m_onHover, look)) {
        m_iconDirty = true;
        update();
    }
}

const KestLinearGradient &KestToolButton::look(int which) const
{
    switch (which) {
    case 1:
        return m_hover;
    case 2:
        return m_on;
    case 3:
        return m_onHover;
    default:
        return m_normal;
    }
}

void KestToolButton::setLooks(const KestLinearGradient &normal, const KestLinearGradient &on,
                              const KestLinearGradient &hover, const KestLinearGradient &hoverOn, const QString &text)
{
    setNormalLook(normal);
    setOnLook(on);
    setActiveLook(hover);
    setActiveOnLook(hoverOn);
    if (text != QToolButton::text())
        m_iconDirty = true;
    QToolButton::setText(text);
    setToolTip(QString());
    rebuildLooks();
}

void KestToolButton::setLooks(const KestLinearGradient &normal, const KestLinearGradient &other, const QString &text)
{
    setLooks(normal, other, other, other, text);
}

void KestToolButton::setLooks(const KestLinearGradient &normal, const KestLinearGradient &other)
{
    // The same text: its tool tip (a document's path) stays.
    setNormalLook(normal);
    setOnLook(other);
    setActiveLook(other);
    setActiveOnLook(other);
    rebuildLooks();
}

void KestToolButton::rebuildLooks()
{
    if (!m_iconDirty)
        return;
    const QString label = text();
    auto face = [&](const KestLinearGradient &look) {
        return KestLinearGradient::textPixmap(look, label, font(), 5, 0);
    };
    QIcon icon;
    const QPixmap normal = face(m_normal);
    icon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    icon.addPixmap(face(m_on), QIcon::Normal, QIcon::On);
    icon.addPixmap(face(m_hover), QIcon::Active, QIcon::Off);
    icon.addPixmap(face(m_onHover), QIcon::Active, QIcon::On);
    setIcon(icon);
    setIconSize(normal.size());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_iconDirty = false;
}

void KestToolButton::setTextLabel(const QString &label)
{
    const bool changed = label != text();
    QToolButton::setText(label);
    if (changed && m_hover.fillId() != 0) {
        m_iconDirty = true;
        updateIcon();
        update();
        setToolTip(QString());
    }
    updateGeometry();
}

void KestToolButton::openPopup()
{
    if (auto *popup = qobject_cast<KestPopupMenu *>(menu()))
        popup->clearAccelerators();
    showMenu();
}

void KestToolButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && isCheckable()) {
        event->accept();
        setChecked(true);
        return;
    }
    if (event->button() == Qt::LeftButton
        && event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        m_modifierPressHit = hitButton(event->position().toPoint());
        event->accept();
        return;
    }
    m_modifierPressHit = false;
    QToolButton::mousePressEvent(event);
}

void KestToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton
        && event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        const bool hit = m_modifierPressHit && hitButton(event->position().toPoint());
        m_modifierPressHit = false;
        event->accept();
        if (hit)
            emit shiftClicked();
        return;
    }
    m_modifierPressHit = false;
    QToolButton::mouseReleaseEvent(event);
}

void KestToolButton::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_contextMenu) {
        event->ignore();
        return;
    }
    event->accept();
    m_contextMenu->popup(event->globalPos());
}

InstallButton::InstallButton(const QString &text, QWidget *parent, const QString &item)
    : KestToolButton(KestLinearGradient(33), KestLinearGradient(14), text, parent), m_item(item)
{
}

LinkButton::LinkButton(QWidget *parent, const QString &text, const QString &link, double fontScale)
    : QToolButton(parent), m_text(text), m_link(link)
{
    init(fontScale);
    setToolTip(link);
}

LinkButton::LinkButton(QWidget *parent, const QString &text, const QObject *receiver, const char *slot,
                       const QPixmap &icon, double fontScale)
    : QToolButton(parent), m_text(text), m_icon(icon)
{
    connect(this, SIGNAL(clicked()), receiver, slot);
    init(fontScale);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

LinkButton::LinkButton(Plain, QWidget *parent, const QString &text, const QString &second, double fontScale)
    : QToolButton(parent), m_plain(true), m_text(text), m_second(second)
{
    init(fontScale);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(QString());
}

void LinkButton::init(double fontScale)
{
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    setAttribute(Qt::WA_Hover);
    if (fontScale != 1.0) {
        QFont f = font();
        f.setPointSize(static_cast<int>(f.pointSizeF() * fontScale));
        setFont(f);
    }
}

const char *LinkButton::bookmarkMimeType()
{
    return "application/x-kestrum-bookmark";
}

void LinkButton::setNoUnderline(bool noUnderline)
{
    m_noUnderline = noUnderline;
    update();
}

void LinkButton::setPixmap(const QPixmap &pixmap)
{
    m_icon = pixmap;
    updateGeometry();
    update();
}

void LinkButton::setTrailingPixmap(const QPixmap &pixmap)
{
    m_trailing = pixmap;
    update();
}

QSize LinkButton::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    const int w = m_plain ? metrics.horizontalAdvance(m_text)
                          : m_icon.width() + std::min(metrics.horizontalAdvance(m_text), 50) + 15;
    const int h = metrics.lineSpacing() >= 16 ? metrics.lineSpacing() + 2 : 18;
    return QSize(w, h);
}

void LinkButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!m_icon.isNull())
        painter.drawPixmap(5, (height() - m_icon.height() + 1) / 2, m_icon);
    QFont f = font();
    if (underMouse()) {
        f.setUnderline(!m_noUnderline);
        painter.setPen(QColor(0, 102, 204));
    } else {
        painter.setPen(QColor(0, 0, 128));
    }
    painter.setFont(f);
    const int left = m_plain ? 0 : m_icon.width() + 10;
    const int right = m_plain ? width() - 1
                    : m_trailing.isNull() ? width() - 6 : width() - 1 - m_trailing.width() - 10;
    const QRect r(QPoint(left, 0), QPoint(right, height() - 1));
    const QString shown = elideText(m_text, QFontMetrics(f), r.width());
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!m_plain && !m_trailing.isNull())
        painter.drawPixmap(r.left() + QFontMetrics(f).horizontalAdvance(shown) + 20,
                           (height() - m_trailing.height() + 2) / 2, m_trailing);
}

void LinkButton::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void LinkButton::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        event->accept();
        setDown(false);
        startBookmarkDrag();
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void LinkButton::startBookmarkDrag()
{
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(bookmarkMimeType()), m_link.toUtf8());
    data->setText(m_link);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction | Qt::LinkAction);
}

PlainLinkButton::PlainLinkButton(QWidget *parent, const QString &text, const QString &second, double fontScale)
    : LinkButton(Plain{}, parent, text, second, fontScale), m_secondText(second)
{
}

TextToolButton::TextToolButton(const QString &text, QWidget *parent, const QString &name) : QToolButton(parent)
{
    setObjectName(name);
    setText(text);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
}

CheckSlider::CheckSlider(const QString &text, QWidget *parent, const QString &name) : QToolButton(parent)
{
    setObjectName(name);
    setText(text);
    setAutoRaise(true);
}

QPixmap CheckSlider::stateImage(int state)
{
    // Built-in pictures: a switch that is on (1), half-way (2) or off (any other state).
    QPixmap pixmap(24, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor track = state == 1 ? QColor(110, 202, 98) : state == 2 ? QColor(255, 211, 74) : QColor(190, 190, 190);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 23, 11), 5.5, 5.5);
    painter.setBrush(Qt::white);
    const qreal x = state == 1 ? 13 : state == 2 ? 7 : 1;
    painter.drawEllipse(QRectF(x, 1, 10, 10));
    return pixmap;
}

QSize CheckSlider::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(2 * stateImage(1).width() + metrics.horizontalAdvance(text()) + 30, metrics.height() + 8);
}

void CheckSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap image = stateImage(m_state);
    painter.drawPixmap(width() - image.width() - 15, (height() - image.height() + 1) / 2, image);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(QPoint(14, 0), QPoint(width() + 11, height() - 1)), Qt::AlignLeft | Qt::AlignVCenter, text());
}

FluentRibbon::FluentRibbon(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void FluentRibbon::addPanel(FluentPanel *panel)
{
    m_layout->addWidget(panel);
}

void FluentRibbon::finish()
{
    m_layout->addStretch(100);
}

FluentPanelLabel::FluentPanelLabel(const QString &text, QWidget *parent, const QString &name)
    : QLabel(text, parent)
{
    setObjectName(name);
}

FluentPanel::FluentPanel(const QString &caption, FluentRibbon *ribbon) : QFrame(ribbon)
{
    m_label = new FluentPanelLabel(caption, this);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setAlignment(Qt::AlignCenter);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(0);
    m_layout->addLayout(m_buttonRow, 100);
    m_layout->addSpacing(1);
    m_layout->addWidget(m_label, 0, Qt::AlignBottom);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    ribbon->addPanel(this);
}

void FluentPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_frameColor.isValid() ? m_frameColor : palette().color(QPalette::Mid));
    const QRect r = frameRect();
    if (frameShape() == QFrame::HLine)
        painter.drawLine(r.left(), r.top() + r.height() / 2, r.right(), r.top() + r.height() / 2);
    else if (frameShape() != QFrame::NoFrame)
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FluentPanel::beginStack()
{
    m_column = new QVBoxLayout;
    m_column->setSpacing(2);
    m_buttonRow->addLayout(m_column, 0);
}

void FluentPanel::beginGroup()
{
    if (!m_column)
        beginStack();
    m_row = new QHBoxLayout;
    m_column->addLayout(m_row, 0);
}

void FluentPanel::addButton(QWidget *button)
{
    if (!m_column)
        beginStack();
    if (m_row)
        m_row->addWidget(button, 0);
    else
        m_column->addWidget(button, 0, Qt::AlignLeft);
}

FluentToolButton::FluentToolButton(QWidget *parent, const QString &name) : KestToolButton(parent, name) {}
