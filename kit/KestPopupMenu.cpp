#include "kit/KestPopupMenu.h"

#include "ide/services/RunServices.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestStyle.h"
#include "kit/KitText.h"

#include <QActionEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidgetAction>

#include <vector>

namespace {

struct AlternativeLabel {
    QPointer<QAction> item;
    QString suffix;
};
struct WindowToggle {
    QPointer<QAction> item;
    QString baseText;
    QPointer<QWidget> window;
};
// The Control-key switch: whether Control is held and the items that follow it. Control
// pressed in any menu relabels the registered items of every menu of the run.
struct ControlSwitch {
    bool held = false;
    std::vector<AlternativeLabel> alternativeLabels;
    std::vector<WindowToggle> windowToggles;
};
ControlSwitch &controlSwitch()
{
    return RunServices::run().use<ControlSwitch>();
}

QString upToMark(const QString &text)
{
    const qsizetype mark = text.indexOf(KestPopupMenu::badgeMark);
    return mark < 0 ? text : text.left(mark);
}

}  // namespace

KestPopupMenu::KestPopupMenu(QWidget *parent, const QString &name) : QMenu(parent)
{
    setObjectName(name);
    setBackgroundRole(QPalette::Base);
    setToolTipsVisible(true);
    if (!name.isEmpty()) {
        const QString caption = kitText(kitTextName(name) + QLatin1String(".caption"));
        if (!caption.isEmpty())
            setTitle(caption);
    }
    connect(this, &QMenu::aboutToShow, this, &KestPopupMenu::conditionallyRemoveAccels);
}

void KestPopupMenu::beginSection(const QString &title)
{
    m_pendingTitle = title;
    m_sectionPending = true;
}

void KestPopupMenu::setItemTip(QAction *item, const QString &tip)
{
    if (tip.isEmpty())
        m_itemTips.remove(item);
    else
        m_itemTips.insert(item, tip);
    if (item)
        item->setToolTip(tip);
}

void KestPopupMenu::conditionallyRemoveAccels()
{
    if (!m_keepAccelerators)
        clearAccelerators();
}

void KestPopupMenu::clearAccelerators()
{
    for (QAction *action : actions())
        action->setShortcut(QKeySequence());
}

void KestPopupMenu::clearItems()
{
    clear();
    m_itemTips.clear();
    m_itemRects.clear();
}

void KestPopupMenu::actionEvent(QActionEvent *event)
{
    if (event->type() == QEvent::ActionAdded && m_sectionPending && !m_insertingSection) {
        const QString title = m_pendingTitle;
        m_pendingTitle.clear();
        m_sectionPending = false;
        m_insertingSection = true;
        QAction *before = event->action();
        if (!title.isEmpty()) {
            auto *row = new QWidgetAction(this);
            row->setProperty(titleRowProperty, true);
            // A heading is not an item: a submenu opened from the keyboard must not start on it,
            // nor Return on it close the menu with nothing chosen. The title paints its own colours.
            row->setEnabled(false);
            auto *label = new MenuTitle(title, this);
            row->setDefaultWidget(label);
            insertAction(before, row);
        } else if (actions().size() > 1) {
            // Only a menu that already has items needs the separator.
            insertSeparator(before);
        }
        m_insertingSection = false;
    }
    if (event->type() == QEvent::ActionRemoved) {
        m_itemTips.remove(event->action());
        m_itemRects.remove(event->action());
    }
    QMenu::actionEvent(event);
}

bool KestPopupMenu::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QAction *item = actionAt(help->pos());
        const QRect rect = item ? m_itemRects.value(item) : QRect();
        const QString tip = item ? m_itemTips.value(item) : QString();
        if (rect.isValid() && !tip.isEmpty()) {
            QToolTip::showText(mapToGlobal(QPoint(help->pos().x(), rect.bottom() + 1)), tip, this, rect);
            return true;
        }
    }
    return QMenu::event(event);
}

void KestPopupMenu::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier || event->key() == Qt::Key_Control)
        setControlHeld(true);
    QMenu::keyPressEvent(event);
    // A section's title row is a heading, not an item: the keys that walk the menu pass over it
    // (Home and Page Up go on downwards from a title at the top, End and Page Down upwards).
    static const QMap<int, int> onwards{{Qt::Key_Up, Qt::Key_Up},     {Qt::Key_Down, Qt::Key_Down},
                                        {Qt::Key_Home, Qt::Key_Down}, {Qt::Key_PageUp, Qt::Key_Down},
                                        {Qt::Key_End, Qt::Key_Up},    {Qt::Key_PageDown, Qt::Key_Up},
                                        {Qt::Key_Tab, Qt::Key_Down},  {Qt::Key_Backtab, Qt::Key_Up}};
    const auto step = onwards.constFind(event->key());
    if (step == onwards.constEnd())
        return;
    for (qsizetype tries = actions().size(); tries > 0 && isTitleRow(activeAction()); --tries) {
        QKeyEvent onward(QEvent::KeyPress, step.value(), Qt::NoModifier);
        QMenu::keyPressEvent(&onward);
    }
}

bool KestPopupMenu::isTitleRow(const QAction *action)
{
    return action && action->property(titleRowProperty).toBool();
}

void KestPopupMenu::keyReleaseEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier || event->key() == Qt::Key_Control)
        setControlHeld(false);
    event->accept();
}

void KestPopupMenu::paintEvent(QPaintEvent *event)
{
    QMenu::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    painter.setPen(QPen(palette().color(QPalette::Base), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Button));
    painter.drawLine(1, 2, 1, r.height() - 3);
    auto *bar = qobject_cast<QMenuBar *>(parentWidget());
    const int join = KestStyle::menuBarJoinWidth(bar);
    if (join != 0) {
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(1, 0, join - 2, 0);
    }
    KestStyle::setMenuBarJoinWidth(bar, 0);
}

void KestPopupMenu::setControlHeld(bool held)
{
    ControlSwitch &state = controlSwitch();
    if (held == state.held)
        return;
    state.held = held;
    for (const AlternativeLabel &entry : state.alternativeLabels) {
        if (!entry.item)
            continue;
        if (held && !entry.suffix.isEmpty())
            entry.item->setText(upToMark(entry.item->text()) + KestPopupMenu::badgeMark + entry.suffix);
        else if (!held && entry.item->text().contains(KestPopupMenu::badgeMark))
            entry.item->setText(upToMark(entry.item->text()));
    }
    for (const WindowToggle &toggle : state.windowToggles) {
        if (!toggle.item)
            continue;
        if (held) {
            const bool visible = toggle.window && toggle.window->isVisible();
            toggle.item->setText(upToMark(toggle.baseText) + KestPopupMenu::badgeMark
                                 + QLatin1String(visible ? "+++" : "---"));
        } else {
            toggle.item->setText(toggle.baseText);
        }
    }
}

bool KestPopupMenu::controlHeld()
{
    return controlSwitch().held;
}

void KestPopupMenu::registerAlternativeLabel(QAction *item, const QString &suffix)
{
    controlSwitch().alternativeLabels.push_back({item, suffix});
}

void KestPopupMenu::registerWindowToggle(QAction *item, const QString &baseText, QWidget *window)
{
    controlSwitch().windowToggles.push_back({item, baseText, window});
}

MenuTitle::MenuTitle(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setMargin(3);
    m_hintFont = font();
    m_hintFont.setPointSizeF(m_hintFont.pointSizeF() * 0.8);
}

MenuTitle::MenuTitle(QWidget *parent) : MenuTitle(QString(), parent) {}

void MenuTitle::setHint(const QString &hint)
{
    m_hint = hint;
    updateGeometry();
    update();
}

QSize MenuTitle::sizeHint() const
{
    QSize s = QLabel::minimumSizeHint();
    if (s.width() >= 0)
        s.rwidth() += 30;
    if (!m_hint.isEmpty())
        s.rwidth() += 10 + QFontMetrics(m_hintFont).horizontalAdvance(m_hint);
    return s;
}

void MenuTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect r = rect();
    painter.fillRect(r, QColor(235, 242, 247));
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(207, 216, 235));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    r.setLeft(r.left() + 10);
    r.setTop(r.top() + 1);
    painter.setPen(palette().color(QPalette::Base));
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.setPen(QColor(76, 96, 122));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text());
    if (!m_hint.isEmpty()) {
        const QPixmap p = KestLinearGradient::textPixmap(KestLinearGradient(48), m_hint, m_hintFont, 5, 0);
        painter.drawPixmap(width() - p.width() - 4, (height() - p.height()) / 2, p);
    }
}

KestMenuSeparator::KestMenuSeparator(QWidget *parent, bool vertical) : QWidget(parent), m_vertical(vertical)
{
    setSizePolicy(vertical ? QSizePolicy::Fixed : QSizePolicy::Minimum,
                  vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed);
}

QSize KestMenuSeparator::sizeHint() const
{
    return m_vertical ? QSize(3, 0) : QSize(0, 3);
}

void KestMenuSeparator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    if (m_vertical)
        painter.drawLine(1, 1, 1, height() - 1);
    else
        painter.drawLine(0, height() / 2, width(), height() / 2);
}
