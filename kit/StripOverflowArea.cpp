#include "kit/StripOverflowArea.h"

#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace {

// Enough for a strip's first button or label.
constexpr int LeastWidth = 48;

// Set on the strip's widgets the area hid to make room; a widget hidden without it was hidden
// by its window, and stays so.
constexpr const char *parkedProperty = "stripOverflowParked";

bool isParked(const QWidget *w)
{
    return w->property(parkedProperty).toBool();
}

// What the strip's layout gives the widget at least (the layout's own rule: a widget that may
// shrink gets its least size hint, one that may not its size hint; a least width set wins).
int leastWidth(const QWidget *w)
{
    const QSizePolicy::Policy policy = w->sizePolicy().horizontalPolicy();
    int width = 0;
    if (policy != QSizePolicy::Ignored)
        width = (policy & QSizePolicy::ShrinkFlag) ? w->minimumSizeHint().width()
                                                   : std::max(w->sizeHint().width(), w->minimumSizeHint().width());
    width = std::min(width, w->maximumWidth());
    if (w->minimumWidth() > 0)
        width = w->minimumWidth();
    return std::max(width, 0);
}

// A field takes text or a choice: a line edit, combo or spin box, or a box holding one.
bool isField(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    return !qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QLabel *>(w)
           && (w->findChild<QLineEdit *>() || w->findChild<QComboBox *>());
}

// A field kept in a narrow strip still shows a few words: the layout squeezes it no further
// than this, or than its own size hint where that is less. A field its window sized keeps that.
int fieldWidth(const QWidget *w)
{
    if (w->minimumWidth() > 0 || w->maximumWidth() < QWIDGETSIZE_MAX)
        return leastWidth(w);
    const int sensible = w->fontMetrics().averageCharWidth() * 12;
    return std::max(leastWidth(w), std::min(w->sizeHint().width(), sensible));
}

QString plainText(QString text)
{
    return text.remove(QLatin1Char('&')).trimmed();
}

} // namespace

struct StripOverflowArea::Unit {
    // A label first, then the widget it names; a separator alone; none for a spacer.
    QList<QWidget *> widgets;
    bool separator = false;
    bool field = false;
    int width = 0;
    bool parked = false;
    // The fixed spacing that follows the unit's widget: it goes with it.
    QList<QSpacerItem *> spacing = {};
    int spacingWidth = 0;

    QWidget *main() const { return widgets.isEmpty() ? nullptr : widgets.last(); }
    bool movable() const { return !separator && !widgets.isEmpty(); }
};

namespace {

// Which units of a row show: every unit not parked, and a separator only between two shown
// units with no other shown separator between them.
template <typename Unit> QList<bool> shownUnits(const QList<Unit> &row)
{
    QList<bool> shown(row.size(), false);
    bool before = false;
    int pending = -1;
    for (int i = 0; i < row.size(); ++i) {
        const Unit &unit = row[i];
        if (unit.separator) {
            if (before && pending < 0)
                pending = i;
            continue;
        }
        if (unit.widgets.isEmpty()) {
            shown[i] = true;
            continue;
        }
        if (unit.parked)
            continue;
        if (pending >= 0)
            shown[pending] = true;
        pending = -1;
        shown[i] = true;
        before = true;
    }
    return shown;
}

// The last shown unit of a row some of which is hidden: the overflow button follows it, so the
// spacing after it goes too.
template <typename Unit> int lastShownBeforeButton(const QList<Unit> &row, const QList<bool> &shown)
{
    bool parked = false;
    int last = -1;
    for (int i = 0; i < row.size(); ++i) {
        parked = parked || (row[i].movable() && row[i].parked);
        if (shown[i] && row[i].movable())
            last = i;
    }
    return parked ? last : -1;
}

template <typename Unit> int rowWidth(const QList<Unit> &row)
{
    const QList<bool> shown = shownUnits(row);
    const int last = lastShownBeforeButton(row, shown);
    int width = 0;
    for (int i = 0; i < row.size(); ++i)
        if (shown[i])
            width += row[i].width + (i == last ? 0 : row[i].spacingWidth);
    return width;
}

} // namespace

StripOverflowArea::StripOverflowArea(WidgetStrip *strip, QWidget *parent)
    : QScrollArea(parent), m_strip(strip), m_button(new QToolButton(this)),
      m_menu(new KestPopupMenu(m_button, QStringLiteral("strip-overflow-menu")))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(strip);
    setFocusPolicy(Qt::NoFocus);
    // The strip's contents change (a field shown, a button added): so do what fits and the height.
    strip->installEventFilter(this);
    for (QObject *child : strip->children())
        if (child->isWidgetType())
            child->installEventFilter(this);

    m_button->setObjectName(QStringLiteral("strip-overflow-button"));
    m_button->setAutoRaise(true);
    m_button->setText(QStringLiteral("\u00BB"));
    m_button->setToolTip(QStringLiteral("More"));
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] {
        m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
    });
    connect(m_menu, &QMenu::aboutToShow, this, &StripOverflowArea::fillMenu);
    // After the chosen item has run: a field typed into keeps its text back in the strip.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(this, &StripOverflowArea::returnLentFields, Qt::QueuedConnection);
    });
}

StripOverflowArea::~StripOverflowArea()
{
    returnLentFields();
}

QList<QList<StripOverflowArea::Unit>> StripOverflowArea::units() const
{
    QList<QList<Unit>> rows;
    QLayout *outer = m_strip->layout();
    for (int r = 0; outer && r < outer->count(); ++r) {
        QLayout *row = outer->itemAt(r)->layout();
        if (!row)
            continue;
        QList<Unit> units;
        QLabel *label = nullptr;
        auto flushLabel = [&] {
            if (label)
                units.append(Unit{{label}, false, false, leastWidth(label), isParked(label)});
            label = nullptr;
        };
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem *item = row->itemAt(i);
            QWidget *w = item->widget();
            if (!w) {
                flushLabel();
                QSpacerItem *spacer = item->spacerItem();
                const bool fixed = spacer && spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
                if (fixed && !units.isEmpty() && units.last().movable()) {
                    const int width = m_spacings.value(spacer, spacer->sizeHint().width());
                    units.last().spacing.append(spacer);
                    units.last().spacingWidth += width;
                    continue;
                }
                units.append(Unit{{}, false, false, item->minimumSize().width(), false});
                continue;
            }
            // Hidden by its window: not the strip's to show.
            if (w->isHidden() && !isParked(w))
                continue;
            if (qobject_cast<WidgetStripSeparator *>(w)) {
                flushLabel();
                units.append(Unit{{w}, true, false, leastWidth(w), false});
                continue;
            }
            if (auto *named = qobject_cast<QLabel *>(w)) {
                flushLabel();
                label = named;
                continue;
            }
            Unit unit;
            if (label)
                unit.widgets.append(label);
            label = nullptr;
            unit.widgets.append(w);
            unit.field = isField(w);
            unit.parked = isParked(w);
            for (QWidget *part : unit.widgets)
                unit.width += part == w && unit.field ? fieldWidth(w) : leastWidth(part);
            units.append(unit);
        }
        flushLabel();
        rows.append(units);
    }
    return rows;
}

int StripOverflowArea::neededWidth(const QList<QList<Unit>> &rows) const
{
    int widest = 0;
    for (const QList<Unit> &row : rows)
        widest = std::max(widest, rowWidth(row));
    const QMargins strip = m_strip->contentsMargins();
    const QMargins outer = m_strip->layout() ? m_strip->layout()->contentsMargins() : QMargins();
    return widest + strip.left() + strip.right() + outer.left() + outer.right();
}

void StripOverflowArea::fit()
{
    if (m_applying || !m_lent.isEmpty())
        return;
    QList<QList<Unit>> rows = units();
    for (QList<Unit> &row : rows)
        for (Unit &unit : row)
            unit.parked = false;
    if (neededWidth(rows) > width()) {
        const int room = width() - m_button->sizeHint().width();
        // Buttons from each row's end first, then fields, until the row fits beside the button.
        // Where fields had to go too, the buttons of the strip's start take back what room that made.
        for (QList<Unit> &row : rows) {
            bool fieldsWent = false;
            for (const bool fields : {false, true})
                for (int i = int(row.size()) - 1; i >= 0 && neededWidth({row}) > room; --i)
                    if (row[i].movable() && row[i].field == fields) {
                        row[i].parked = true;
                        fieldsWent = fieldsWent || fields;
                    }
            for (int i = 0; fieldsWent && i < row.size(); ++i) {
                if (!row[i].parked || row[i].field)
                    continue;
                row[i].parked = false;
                if (neededWidth({row}) > room) {
                    row[i].parked = true;
                    break;
                }
            }
        }
    }
    apply(rows);
}

void StripOverflowArea::apply(const QList<QList<Unit>> &rows)
{
    m_applying = true;
    bool any = false;
    bool spacingChanged = false;
    for (const QList<Unit> &row : rows) {
        const QList<bool> shown = shownUnits(row);
        const int last = lastShownBeforeButton(row, shown);
        for (int i = 0; i < row.size(); ++i) {
            const bool hide = row[i].separator ? !shown[i] : row[i].parked;
            const bool spaced = !hide && i != last;
            any = any || (row[i].movable() && row[i].parked);
            for (QSpacerItem *spacer : row[i].spacing) {
                const int width = m_spacings.value(spacer, spacer->sizeHint().width());
                m_spacings.insert(spacer, width);
                if (spacer->sizeHint().width() != (spaced ? width : 0)) {
                    spacer->changeSize(spaced ? width : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
                    spacingChanged = true;
                }
            }
            for (QWidget *w : row[i].widgets) {
                if (hide) {
                    if (!w->isHidden()) {
                        w->hide();
                        // So that a later hide() of the window's own still reaches the widget
                        // (and this area) rather than being taken as done already.
                        w->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
                    }
                    w->setProperty(parkedProperty, true);
                } else if (isParked(w)) {
                    w->setProperty(parkedProperty, false);
                    w->show();
                }
            }
        }
    }
    if (spacingChanged && m_strip->layout())
        m_strip->layout()->invalidate();
    m_button->setVisible(any);
    setViewportMargins(0, 0, any ? m_button->sizeHint().width() : 0, 0);
    placeButton();
    m_applying = false;
    const bool fits = m_strip->isHidden() || m_strip->minimumSizeHint().width() <= viewport()->width();
    if (fits != m_fits) {
        m_fits = fits;
        updateGeometry();
    }
}

QList<QWidget *> StripOverflowArea::overflowed() const
{
    QList<QWidget *> hidden;
    for (const QList<Unit> &row : units())
        for (const Unit &unit : row)
            if (unit.movable() && unit.parked)
                hidden.append(unit.main());
    return hidden;
}

void StripOverflowArea::scheduleFit()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fit();
        },
        Qt::QueuedConnection);
}

void StripOverflowArea::placeButton()
{
    const int width = m_button->sizeHint().width();
    m_button->setGeometry(this->width() - width, 0, width, height());
    m_button->raise();
}

void StripOverflowArea::fillMenu()
{
    returnLentFields();
    m_menu->clearItems();
    bool added = false;
    bool separate = false;
    m_applying = true;
    for (const QList<Unit> &row : units()) {
        separate = added;
        for (const Unit &unit : row) {
            if (unit.separator) {
                separate = added;
                continue;
            }
            if (!unit.movable() || !unit.parked)
                continue;
            QWidget *w = unit.main();
            auto *button = qobject_cast<QAbstractButton *>(w);
            auto *toolButton = qobject_cast<QToolButton *>(w);
            if (qobject_cast<QLabel *>(w))
                continue;
            if (toolButton && toolButton->defaultAction() && !toolButton->defaultAction()->isVisible())
                continue;
            if (separate)
                m_menu->addSeparator();
            separate = false;
            added = true;
            if (toolButton && toolButton->defaultAction()) {
                m_menu->addAction(toolButton->defaultAction());
            } else if (button) {
                // A button without a command of its own: an item that presses it, named by its
                // text or else its tip, with its check and its menu.
                const QString text = plainText(button->text()).isEmpty() ? plainText(button->toolTip())
                                                                         : plainText(button->text());
                auto *item = new QAction(button->icon(), text, m_menu);
                item->setEnabled(button->isEnabled());
                if (toolButton && toolButton->menu()) {
                    item->setMenu(toolButton->menu());
                } else {
                    item->setCheckable(button->isCheckable());
                    item->setChecked(button->isChecked());
                    connect(item, &QAction::triggered, button, &QAbstractButton::click);
                }
                m_menu->addAction(item);
            } else {
                // A field, with its label, lent to the menu while it is open.
                auto *holder = new QWidget;
                auto *layout = new QHBoxLayout(holder);
                layout->setContentsMargins(8, 2, 8, 2);
                if (unit.widgets.size() > 1)
                    layout->addWidget(new QLabel(qobject_cast<QLabel *>(unit.widgets.first())->text(), holder));
                auto *placeholder = new QWidget(m_strip);
                placeholder->hide();
                m_strip->layout()->replaceWidget(w, placeholder);
                layout->addWidget(w, 1);
                w->show();
                // The menu's keys reach the field: the menu gives the focus to the item's holder.
                holder->setFocusPolicy(Qt::TabFocus);
                holder->setFocusProxy(w);
                // Return in the field does what it does in the strip, and closes the menu.
                QList<QLineEdit *> edits = w->findChildren<QLineEdit *>();
                if (auto *edit = qobject_cast<QLineEdit *>(w))
                    edits.append(edit);
                for (QLineEdit *edit : edits)
                    connect(edit, &QLineEdit::returnPressed, holder, [this] { m_menu->hide(); });
                auto *item = new QWidgetAction(m_menu);
                item->setDefaultWidget(holder);
                m_menu->addAction(item);
                m_lent.append(Lent{w, placeholder});
            }
        }
    }
    m_applying = false;
    if (!added)
        m_menu->addAction(QStringLiteral("(Nothing hidden)"))->setEnabled(false);
}

void StripOverflowArea::returnLentFields()
{
    if (m_lent.isEmpty())
        return;
    m_applying = true;
    for (const Lent &lent : std::as_const(m_lent)) {
        if (lent.field) {
            // Hidden first, so that the strip's layout does not show it again on its own.
            lent.field->hide();
            m_strip->layout()->replaceWidget(lent.placeholder, lent.field);
            lent.field->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
            lent.field->setProperty(parkedProperty, true);
        }
        delete lent.placeholder;
    }
    m_lent.clear();
    m_applying = false;
    // The holders go with their items; the fields are back in the strip.
    m_menu->clearItems();
    scheduleFit();
}

int StripOverflowArea::neededHeight(int width) const
{
    if (m_strip->isHidden())
        return 0;
    const int height = m_strip->sizeHint().height();
    const bool fits = m_strip->minimumSizeHint().width() <= width;
    return fits ? height : height + horizontalScrollBar()->sizeHint().height();
}

QSize StripOverflowArea::sizeHint() const
{
    return QSize(m_strip->sizeHint().width(), neededHeight(viewport()->width()));
}

QSize StripOverflowArea::minimumSizeHint() const
{
    return QSize(LeastWidth, neededHeight(viewport()->width()));
}

void StripOverflowArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
    placeButton();
}

bool StripOverflowArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip) {
        switch (event->type()) {
        case QEvent::ChildAdded:
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            scheduleFit();
            break;
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::Hide:
            updateGeometry();
            scheduleFit();
            break;
        default:
            break;
        }
    } else if (!m_applying && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
               && watched->parent() == m_strip) {
        // The window showed or hid one of its widgets: from now on that is the widget's state.
        watched->setProperty(parkedProperty, false);
        scheduleFit();
    }
    return QScrollArea::eventFilter(watched, event);
}
