#include "kit/PageDialog.h"

#include "kit/KestFrame.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The page buttons sit on the same white as the pages they switch.
void paintOnBase(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    widget->setBackgroundRole(QPalette::Base);
}

QWidget *listOfValues(const QList<PropertyValue *> &values, QWidget *parent)
{
    auto *view = new KestListView(parent, QStringLiteral("simple-properties-list"));
    view->setColumnCount(2);
    view->setHeaderLabels({QStringLiteral("Setting"), QStringLiteral("Value")});
    view->setAllColumnsShowFocus(true);
    view->setViewFlags(KestListView::RowSeparators | KestListView::ColumnSeparators);
    for (PropertyValue *value : values) {
        const PropertyClass *property = value->propertyClass();
        const QString name = property && !property->shortText().isEmpty() ? property->shortText()
                             : property                                    ? property->name()
                                                                           : QString();
        new KestListViewItem(view, QStringList{name, value->value()});
    }
    view->header()->resizeSection(0, 200);
    return view;
}

}  // namespace

PageDialog::PageDialog(QWidget *parent, const QString &name, int orientation, bool modal, bool withHeader,
                       const QString &geometryKey, const QSize &defaultSize, Qt::WindowFlags flags)
    : KestDialog(parent, name, modal, geometryKey, defaultSize, flags), m_orientation(orientation)
{
    if (withHeader)
        headerFrame();
    QFrame *main = mainFrame();
    QBoxLayout *outer = orientation == 0 ? static_cast<QBoxLayout *>(new QHBoxLayout(main)) : new QVBoxLayout(main);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(5);
    m_pageButtons = new KestFrame(main, QStringLiteral("environment-options-button-frame"));
    paintOnBase(m_pageButtons);
    m_buttonLayout = orientation == 0 ? static_cast<QBoxLayout *>(new QVBoxLayout(m_pageButtons))
                                      : new QHBoxLayout(m_pageButtons);
    m_buttonLayout->setContentsMargins(2, 2, 2, 2);
    m_buttonLayout->addStretch(1);
    m_stack = new QStackedWidget(main);
    outer->addWidget(m_pageButtons, 0);
    outer->addWidget(m_stack, 100);
    setButtons(0x2101, 0, 0, 200);
}

void PageDialog::addPage(const QString &name, QWidget *page)
{
    auto *button = new QToolButton(m_pageButtons);
    button->setText(QStringLiteral("  ") + name + QStringLiteral("  "));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    paintOnBase(button);
    if (m_orientation == 0)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        button->setMinimumHeight(50);
    // Before the closing stretch, so the buttons stay together at the start.
    m_buttonLayout->insertWidget(m_buttonLayout->count() - 1, button, 0);
    m_buttons.insert(name, button);
    m_pages.insert(button, page);
    if (page && m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
    connect(button, &QToolButton::clicked, this, &PageDialog::pageButtonClicked);
}

QString PageDialog::pageName(const QWidget *page) const
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        if (m_pages.value(it.value()) == page)
            return it.key();
    return {};
}

void PageDialog::showPage(const QString &name)
{
    if (m_currentButton)
        m_currentButton->setChecked(false);
    const QString key = name.trimmed();
    QToolButton *button = m_buttons.value(key);
    if (!button)
        return;
    button->setChecked(true);
    QWidget *page = m_pages.value(button);
    if (auto *lazy = dynamic_cast<WidgetInitializer *>(page); lazy && !m_initialised.contains(page)) {
        m_initialised.insert(page);
        lazy->initializeWidgets();
    }
    if (page)
        m_stack->setCurrentWidget(page);
    m_currentButton = button;
    m_currentName = key;
}

QWidget *PageDialog::currentPageWidget() const
{
    return m_currentButton ? m_pages.value(m_currentButton) : nullptr;
}

void PageDialog::pageButtonClicked()
{
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        showPage(button->text());
}

void PageDialog::hideButtons()
{
    m_pageButtons->hide();
}

SimplePropertiesDialog::SimplePropertiesDialog(const QString &title, QWidget *parent,
                                               const QList<PropertyValue *> &values, const QString &kind)
    // The size once shared by every kind ("Simple Properties Dialog/Geometry") is not read: it is
    // whichever dialog was closed last, the very size that should not carry over.
    : PageDialog(parent, QString(), 0, true, true,
                 QStringLiteral("Simple Properties Dialog/") + (kind.isEmpty() ? title : kind), QSize(480, 300),
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setTitle(title, KestLinearGradient(44));
    mainFrame()->setAutoFillBackground(true);
    mainFrame()->setBackgroundRole(QPalette::Base);

    QStringList groups;
    bool ungrouped = false;
    for (PropertyValue *value : values) {
        const QString group = value->propertyClass() ? value->propertyClass()->group() : QString();
        if (group.isEmpty())
            ungrouped = true;
        else if (!groups.contains(group))
            groups << group;
    }
    const KitHost *host = kitHostOf(this);
    const PageFactory makePage =
        host && host->propertiesPageFactory() ? host->propertiesPageFactory() : PageFactory(listOfValues);
    auto addValuesPage = [&](const QString &name, const QList<PropertyValue *> &shown) {
        QWidget *page = makePage(shown, stack());
        page->setAutoFillBackground(true);
        page->setBackgroundRole(QPalette::Base);
        addPage(name, page);
    };
    addValuesPage(QStringLiteral("All"), values);
    if (!groups.isEmpty() && (ungrouped || groups.size() > 1)) {
        for (const QString &group : groups) {
            QList<PropertyValue *> members;
            for (PropertyValue *value : values) {
                if (value->propertyClass() && value->propertyClass()->group() == group)
                    members << value;
            }
            addValuesPage(group, members);
        }
    }
    showPage(QStringLiteral("All"));
    if (pageCount() == 1)
        hideButtons();
}

namespace {

// The height the list needs to show every row that its open branches show, with its header.
int heightOfAllRows(QTreeWidget *list)
{
    int rows = 0;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        bool shown = !(*it)->isHidden();
        for (QTreeWidgetItem *up = (*it)->parent(); shown && up; up = up->parent())
            shown = up->isExpanded();
        if (shown)
            rows += list->visualItemRect(*it).height();
    }
    const int header = list->isHeaderHidden() ? 0 : list->header()->height();
    return rows + header + 2 * list->frameWidth();
}

}  // namespace

void SimplePropertiesDialog::showEvent(QShowEvent *event)
{
    PageDialog::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    if (geometryValue() && !geometryValue()->toRect().isNull())
        return;
    QWidget *page = currentPageWidget();
    auto *list = page ? (qobject_cast<QTreeWidget *>(page) ? qobject_cast<QTreeWidget *>(page)
                                                           : page->findChild<QTreeWidget *>())
                      : nullptr;
    if (!list)
        return;
    layout()->activate();
    const int extra = heightOfAllRows(list) - list->height();
    const QScreen *shown = screen();
    if (extra <= 0 || !shown)
        return;
    // The window manager's title bar and frame come on top of the dialog's own height.
    const QRect area = shown->availableGeometry();
    const int frame = std::max(frameGeometry().height() - height(), 32);
    const int h = std::min(height() + extra, area.height() - frame);
    if (h <= height())
        return;
    QRect r = geometry();
    r.setTop(r.top() - (h - r.height()) / 2);
    r.setHeight(h);
    // Centred where it was, moved only as far as it takes to stay on the screen.
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.top() < area.top() + frame)
        r.moveTop(area.top() + frame);
    setGeometry(r);
}
