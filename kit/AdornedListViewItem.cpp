#include "kit/AdornedListViewItem.h"

#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/KestListView.h"
#include "kit/KitHost.h"
#include "kit/KitIcons.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>

AdornedListViewItem::AdornedListViewItem(QTreeWidgetItem *parent) : KestListViewItem(parent) {}

AdornedListViewItem::AdornedListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after)
    : KestListViewItem(parent, after)
{
}

AdornedListViewItem::AdornedListViewItem(QTreeWidget *parent) : KestListViewItem(parent) {}

AdornedListViewItem::AdornedListViewItem(QTreeWidget *parent, QTreeWidgetItem *after)
    : KestListViewItem(parent, after)
{
}

AdornedListViewItem::~AdornedListViewItem()
{
    closePopups();
    // Not virtual here: a subclass's part is already gone.
    AdornedListViewItem::removeAdornments();
}

QToolButton *AdornedListViewItem::editButton() const
{
    return m_editButton;
}

KestLineEdit *AdornedListViewItem::editor() const
{
    return m_editor;
}

KestListBox *AdornedListViewItem::choiceList() const
{
    return m_choiceList;
}

QWidget *AdornedListViewItem::choicePopup() const
{
    return m_choicePopup;
}


void AdornedListViewItem::addAdornments() {}

void AdornedListViewItem::removeAdornments()
{
    if (m_editButton)
        m_editButton->deleteLater();
    if (m_editor)
        m_editor->deleteLater();
    m_editButton = nullptr;
    m_editor = nullptr;
}

void AdornedListViewItem::focusEditor()
{
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

void AdornedListViewItem::setValue() {}

void AdornedListViewItem::editProperty() {}

QToolButton *AdornedListViewItem::makeEditButton(bool dropDown)
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return nullptr;
    if (m_editButton)
        m_editButton->deleteLater();
    auto *button = new QToolButton(view->viewport());
    button->setObjectName(QStringLiteral("edit-toolbutton:flat"));
    button->setIcon(QIcon(kitIcon(dropDown ? KitIconId::DropDownNotch : KitIconId::EditDots)));
    button->setIconSize(dropDown ? QSize(10, 3) : QSize(10, 2));
    button->setFixedSize(14, 14);
    button->setFocusPolicy(Qt::NoFocus);
    m_editButton = button;
    return button;
}

void AdornedListViewItem::addEditButton()
{
    if (QToolButton *button = makeEditButton(false))
        connect(button, &QToolButton::clicked, this, &AdornedListViewItem::editProperty);
}

void AdornedListViewItem::addDropDownButton()
{
    QToolButton *button = makeEditButton(true);
    if (!button)
        return;
    button->installEventFilter(this);
    // The list opens on the press, so that a drag from the button onto an entry chooses it.
    connect(button, &QToolButton::pressed, this, &AdornedListViewItem::editProperty);
}

KestLineEdit *AdornedListViewItem::makeEditor()
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return nullptr;
    if (m_editor)
        m_editor->deleteLater();
    m_editor = new KestLineEdit(view->viewport(), QStringLiteral("edit-lineedit:flat"));
    m_editor->setFrame(false);
    return m_editor;
}

void AdornedListViewItem::addLineEdit()
{
    if (KestLineEdit *editor = makeEditor())
        editor->setFocusPolicy(Qt::ClickFocus);
}

void AdornedListViewItem::addLineEditWithButton()
{
    if (!makeEditor())
        return;
    // The subclass declares setValue(const QString &) for the typed text.
    connect(m_editor.data(), SIGNAL(textChanged(QString)), this, SLOT(setValue(QString)));
    addEditButton();
}

void AdornedListViewItem::placeAdornments()
{
    QTreeWidget *view = treeWidget();
    if (!view || view->columnCount() < 2 || (!m_editor && !m_editButton))
        return;
    QRect row = view->visualItemRect(this);
    if (row.isEmpty()) {
        view->scrollToItem(this);
        row = view->visualItemRect(this);
        if (row.isEmpty())
            return;
    }
    const int left = view->header()->sectionViewportPosition(1);
    const int width = view->columnWidth(1);
    if (m_editor) {
        const QRect geometry(left + 1, row.top(), width - 1, row.height());
        if (m_editor->geometry() != geometry)
            m_editor->setGeometry(geometry);
        m_editor->show();
    }
    if (m_editButton) {
        const int side = row.height() - 2;
        m_editButton->resize(side, side);
        const QPoint at(left + width - m_editButton->width(), row.top() + 1);
        if (m_editButton->pos() != at)
            m_editButton->move(at);
        m_editButton->show();
        m_editButton->raise();
    }
}

void AdornedListViewItem::followRow()
{
    QTreeWidget *view = treeWidget();
    if (!view || (!m_editor && !m_editButton))
        return;
    const QRect row = view->visualItemRect(this);
    if (row.isEmpty() || !view->viewport()->rect().intersects(row)) {
        if (m_editor)
            m_editor->hide();
        if (m_editButton)
            m_editButton->hide();
        return;
    }
    placeAdornments();
}

void AdornedListViewItem::paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment)
{
    placeAdornments();
    KestListViewItem::paintCell(painter, palette, column, width, alignment);
}

QRect AdornedListViewItem::popupGeometry(int height) const
{
    QTreeWidget *view = treeWidget();
    const QRect row = view->visualItemRect(this);
    const QPoint topLeft = view->viewport()->mapToGlobal(
        QPoint(view->header()->sectionViewportPosition(1), row.bottom() + 1));
    return {topLeft, QSize(view->columnWidth(1) + 1, height)};
}

void AdornedListViewItem::showChoiceList(const QStringList &choices, int current)
{
    QTreeWidget *view = treeWidget();
    if (!view)
        return;
    closePopups();
    m_entered = false;
    auto *list = new KestListBox(view, QStringLiteral("choice-list"), Qt::Popup);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    list->addItems(choices);
    if (current >= 0 && current < choices.size())
        list->setCurrentRow(current);
    list->setFrameStyle(QFrame::Box | QFrame::Plain);
    list->setLineWidth(1);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setMouseTracking(true);
    int rows = 0;
    for (int i = 0; i < list->count() && i < 12; ++i)
        rows += list->sizeHintForRow(i);
    list->setGeometry(popupGeometry(std::max(rows, 16) + 2));
    m_choiceList = list;
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { chooseValue(item->text()); });
    list->show();
    list->setFocus(Qt::PopupFocusReason);
}

void AdornedListViewItem::showTargetChoice(const PropertyClass *property, const QString &filter)
{
    QTreeWidget *view = treeWidget();
    const KitHost *host = view ? kitHostOf(view) : nullptr;
    if (!property || !host || !host->targetChoiceFactory())
        return;
    closePopups();
    m_entered = false;
    QWidget *popup = host->targetChoiceFactory()(property->enumerates(), property->categories(), view);
    if (!popup)
        return;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->installEventFilter(this);
    if (auto *frame = qobject_cast<QFrame *>(popup)) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
    }
    popup->ensurePolished();
    popup->setGeometry(popupGeometry(popup->sizeHint().height()));
    QMetaObject::invokeMethod(popup, "filterChoices", Q_ARG(QString, filter));
    m_choicePopup = popup;
    connect(popup, SIGNAL(selected(QString)), this, SLOT(chooseValue(QString)));
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
}

void AdornedListViewItem::chooseValue(const QString &value)
{
    m_chosenValue = value;
    closePopups();
    // Last: the subclass may rebuild the list and with it this row.
    setValue();
}

void AdornedListViewItem::removeEditor()
{
    if (m_choiceList) {
        KestListBox *list = m_choiceList;
        m_choiceList = nullptr;
        list->removeEventFilter(this);
        list->viewport()->removeEventFilter(this);
        list->hide();
        list->deleteLater();
    }
    if (m_editButton)
        m_editButton->setDown(false);
}

void AdornedListViewItem::removeChoicePopup()
{
    if (m_choicePopup) {
        QWidget *popup = m_choicePopup;
        m_choicePopup = nullptr;
        popup->removeEventFilter(this);
        popup->hide();
        popup->deleteLater();
    }
    if (m_editButton)
        m_editButton->setDown(false);
}

void AdornedListViewItem::closePopups()
{
    removeEditor();
    removeChoicePopup();
}

bool AdornedListViewItem::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editButton && watched == m_editButton && event->type() == QEvent::MouseButtonPress) {
        // The press that closed a popup may be handed on to the button under it; that one
        // must not open the popup again.
        // Platforms that do not hand it on leave the flag set: a later press is the user's.
        if (m_swallowNextPress) {
            m_swallowNextPress = false;
            return static_cast<QMouseEvent *>(event)->timestamp() == m_swallowTimestamp;
        }
        return false;
    }
    QWidget *popup = m_choiceList ? static_cast<QWidget *>(m_choiceList) : m_choicePopup.data();
    if (!popup || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget != popup && !(m_choiceList && widget == m_choiceList->viewport()))
        return false;
    return filterPopupEvent(popup, event);
}

bool AdornedListViewItem::filterPopupEvent(QWidget *popup, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(global)))
            return false;
        m_swallowNextPress = m_editButton && m_editButton->isVisible()
                             && m_editButton->rect().contains(m_editButton->mapFromGlobal(global));
        m_swallowTimestamp = static_cast<QMouseEvent *>(event)->timestamp();
        closePopups();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(global))) {
            // A release on an entry chooses it, also at the end of a drag from the button.
            if (m_choiceList) {
                const QPoint at = m_choiceList->viewport()->mapFromGlobal(global);
                if (QListWidgetItem *item = m_choiceList->itemAt(at)) {
                    chooseValue(item->text());
                    return true;
                }
            }
            return false;
        }
        // The release of the press that opened the list comes first: it must leave it open.
        if (m_entered) {
            closePopups();
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        const QPoint global = move->globalPosition().toPoint();
        if (!m_entered) {
            m_entered = popup->rect().contains(popup->mapFromGlobal(global));
            return false;
        }
        if (m_choiceList) {
            // The entry under the mouse follows it, with or without a button held.
            const QPoint at = m_choiceList->viewport()->mapFromGlobal(global);
            if (QListWidgetItem *item = m_choiceList->itemAt(at))
                m_choiceList->setCurrentItem(item);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            closePopups();
            return true;
        }
        return false;
    default: return false;
    }
}
