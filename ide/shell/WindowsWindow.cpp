#include "ide/shell/WindowsWindow.h"

#include "core/Formatting.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/Edit.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/FileFilterRegistry.h"
#include "kit/KestListView.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

const char *const showSizesKey = "Environment/Windows/Show Sizes";
const char *const groupingKey = "Environment/Windows/Grouping";

Edit *editOf(QWidget *window)
{
    return dynamic_cast<Edit *>(window);
}

QList<QWidget *> openDocuments(const QObject *owner)
{
    QList<QWidget *> documents;
    for (QWidget *window : dockHostOf(owner)->openWindows())
        if (editOf(window))
            documents.append(window);
    return documents;
}

} // namespace

QString windowTypeName(const QString &fileName)
{
    return FileFilterRegistry::instance().filterNameForExtension(QFileInfo(fileName).suffix());
}

WindowListViewItem::WindowListViewItem(QTreeWidget *parent, QWidget *document)
    : KestListViewItem(parent), m_document(document)
{
}

WindowListViewItem::WindowListViewItem(QTreeWidgetItem *parent, QWidget *document)
    : KestListViewItem(parent), m_document(document)
{
}

Edit *WindowListViewItem::edit() const
{
    return editOf(m_document);
}

int WindowListViewItem::compare(const QTreeWidgetItem *other, int column, bool ascending) const
{
    const auto *item = dynamic_cast<const WindowListViewItem *>(other);
    if (item && edit() && item->edit()) {
        if (column == 1)
            return edit()->lineCount() - item->edit()->lineCount();
        if (column == 2) {
            const qint64 difference = edit()->fileSize() - item->edit()->fileSize();
            return difference < 0 ? -1 : difference > 0 ? 1 : 0;
        }
    }
    return KestListViewItem::compare(other, column, ascending);
}

WindowsWindow::WindowsWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                             const QString &name, Qt::WindowFlags flags)
    : KestDockWindow(title, icon, commandId, parent, name, flags)
{
    m_list = new KestListView(this, QStringLiteral("WindowsList"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Name")});
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSorting(0, true);
    m_list->viewport()->installEventFilter(this);

    m_save = new KestAction(QStringLiteral("Save Selected"), commandIconSet(QStringLiteral("save")),
                            QStringLiteral("&Save Selected"), QKeySequence(), this,
                            QStringLiteral("WindowsSaveSelected"));
    m_save->setStatusTip(QStringLiteral("Saves the selected windows"));
    m_close = new KestAction(QStringLiteral("Close Selected"), commandIconSet(QStringLiteral("close-window")),
                             QStringLiteral("&Close Selected"), QKeySequence(), this,
                             QStringLiteral("WindowsCloseSelected"));
    m_close->setStatusTip(QStringLiteral("Closes the selected windows"));
    m_activate = new KestAction(QStringLiteral("Activate Selected"), commandIconSet(QStringLiteral("open-file")),
                                QStringLiteral("&Activate Selected"), QKeySequence(), this,
                                QStringLiteral("WindowsActivateSelected"));
    m_activate->setStatusTip(QStringLiteral("Activates the selected window"));
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    m_groupByType = new KestAction(QStringLiteral("Group By Type"), QStringLiteral("Group By &Type"), QKeySequence(),
                                   m_viewGroup, QStringLiteral("WindowGroupByType"), true);
    m_groupByType->setStatusTip(QStringLiteral("Groups the windows by the type of file they are editing"));
    m_alphabetical = new KestAction(QStringLiteral("View Alphabetically"), QStringLiteral("Sort &Alphabetically"),
                                    QKeySequence(), m_viewGroup, QStringLiteral("WindowListAlphabetically"), true);
    m_alphabetical->setStatusTip(QStringLiteral("Displays the windows alphabetically"));
    m_viewGroup->addAction(m_groupByType);
    m_viewGroup->addAction(m_alphabetical);

    WidgetStrip *strip = toolStrip();
    if (GUIBuilder *builder = guiBuilder())
        builder->build(strip, QStringLiteral("WindowsWindowStrip"));

    connect(m_close, &KestAction::activated, this, &WindowsWindow::close);
    connect(m_save, &KestAction::activated, this, &WindowsWindow::save);
    connect(m_activate, &KestAction::activated, this, &WindowsWindow::activate);
    connect(m_alphabetical, &QAction::toggled, this, &WindowsWindow::sortAlphabetically);
    connect(m_groupByType, &QAction::toggled, this, &WindowsWindow::groupByType);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &WindowsWindow::activate);
    connect(m_list, &QTreeWidget::itemActivated, this, &WindowsWindow::activate);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &WindowsWindow::selectionChanged);
    if (EnvironmentSettings *settings = environmentSettings())
        connect(settings, &EnvironmentSettings::settingChanged, this, &WindowsWindow::settingChanged);

    setFocusProxy(m_list);
    strip->setFocusProxy(m_list);
    contentsLayout()->addWidget(m_list, 100);

    selectionChanged();
    settingChanged(QString::fromLatin1(showSizesKey));
    settingChanged(QString::fromLatin1(groupingKey));
}

// The list outlives this part of the window (the base deletes it) and clears its rows on the
// way out: neither its selection signal nor its viewport's events may reach a half-gone window.
WindowsWindow::~WindowsWindow()
{
    disconnect(m_list, nullptr, this, nullptr);
    m_list->viewport()->removeEventFilter(this);
}

QString WindowsWindow::defaultDockSite(const QString & /*perspective*/) const
{
    return QStringLiteral("DockRightMiddle");
}

WindowListViewItem *findWindowListItem(QTreeWidgetItem *first, QWidget *window)
{
    QTreeWidgetItem *parent = first ? first->parent() : nullptr;
    QTreeWidget *tree = first ? first->treeWidget() : nullptr;
    int index = !first ? -1 : parent ? parent->indexOfChild(first) : tree ? tree->indexOfTopLevelItem(first) : -1;
    for (QTreeWidgetItem *item = first; item;) {
        if (auto *row = dynamic_cast<WindowListViewItem *>(item); row && row->document() == window)
            return row;
        if (item->childCount() > 0)
            if (WindowListViewItem *found = findWindowListItem(item->child(0), window))
                return found;
        if (index < 0)
            break;
        ++index;
        item = parent ? parent->child(index) : tree ? tree->topLevelItem(index) : nullptr;
    }
    return nullptr;
}

QTreeWidgetItem *WindowsWindow::findItem(QWidget *window) const
{
    return findWindowListItem(m_list->topLevelItem(0), window);
}

QList<QWidget *> WindowsWindow::selectedDocuments() const
{
    QList<QWidget *> selected;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = m_list->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j) {
            auto *child = dynamic_cast<WindowListViewItem *>(top->child(j));
            if (child && child->isSelected() && child->document())
                selected.append(child->document());
        }
        auto *row = dynamic_cast<WindowListViewItem *>(top);
        if (row && row->isSelected() && row->document())
            selected.append(row->document());
    }
    return selected;
}

void WindowsWindow::refresh()
{
    if (QCoreApplication::closingDown())
        return;
    const QList<QWidget *> documents = openDocuments(this);
    m_list->suspendSorting();
    for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *top = m_list->topLevelItem(i);
        if (auto *row = dynamic_cast<WindowListViewItem *>(top)) {
            if (!documents.contains(row->document()))
                delete row;
            continue;
        }
        for (int j = top->childCount() - 1; j >= 0; --j) {
            auto *child = dynamic_cast<WindowListViewItem *>(top->child(j));
            if (child && !documents.contains(child->document()))
                delete child;
        }
        if (top->childCount() == 0)
            delete top;
    }
    for (QWidget *document : documents) {
        if (findItem(document))
            continue;
        if (!m_grouped) {
            new WindowListViewItem(m_list, document);
            continue;
        }
        const QString type = windowTypeName(editOf(document)->fileName().path());
        QTreeWidgetItem *group = nullptr;
        for (int i = 0; i < m_list->topLevelItemCount() && !group; ++i)
            if (m_list->topLevelItem(i)->text(0) == type && !dynamic_cast<WindowListViewItem *>(m_list->topLevelItem(i)))
                group = m_list->topLevelItem(i);
        if (!group) {
            group = new KestListViewItem(m_list, QStringList{type});
            group->setExpanded(true);
        }
        new WindowListViewItem(group, document);
    }
    const int unitMode = environmentSettingText(EnvironmentSettings::SizeDisplayUnit, "1").toInt();
    QWidget *active = dockHostOf(this)->activeDocument();
    QTreeWidgetItem *current = nullptr;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
        auto *item = dynamic_cast<WindowListViewItem *>(*it);
        if (!item) {
            (*it)->setSelected(false);
            continue;
        }
        Edit *edit = item->edit();
        QWidget *document = item->document();
        const QIcon icon = document->windowIcon();
        item->setPixmap(0, icon.isNull() ? commandIcon(QStringLiteral("new-blank-file")) : icon.pixmap(16, 16));
        const QString name = QFileInfo(edit->fileName().path()).fileName();
        item->setText(0, name + (edit->isModified() ? QStringLiteral(" *") : QString()));
        if (m_list->columnCount() > 2) {
            const int lines = edit->lineCount();
            item->setText(1, lines < 0 ? QString() : QString::number(lines) + QLatin1Char(' '));
            const qint64 size = edit->fileSize();
            item->setText(2, size < 0 ? QString()
                                      : formatMemorySize(quint64(size), unitMode, false)
                                            + QLatin1Char(' '));
        }
        const bool isActive = document == active;
        item->setSelected(isActive);
        if (isActive)
            current = item;
    }
    if (current)
        m_list->setCurrentItem(current);
    m_list->resumeSorting();
    if (current)
        m_list->scrollToItem(current);
    selectionChanged();
}

void WindowsWindow::sortAlphabetically(bool on)
{
    if (on && !m_followingSetting)
        if (EnvironmentPropertyValue *value = environmentSetting(EnvironmentSettings::WindowsGrouping))
            value->setValue(1);
}

void WindowsWindow::groupByType(bool on)
{
    if (on && !m_followingSetting)
        if (EnvironmentPropertyValue *value = environmentSetting(EnvironmentSettings::WindowsGrouping))
            value->setValue(0);
}

void WindowsWindow::close()
{
    for (QWidget *document : selectedDocuments()) {
        if (!document->close())
            break;
    }
}

void WindowsWindow::save()
{
    for (QWidget *document : selectedDocuments()) {
        if (!editOf(document)->saveDocument())
            break;
    }
}

void WindowsWindow::activate()
{
    const QList<QWidget *> selected = selectedDocuments();
    if (selected.size() == 1)
        dockHostOf(this)->focusEdit(editOf(selected.first()));
}

void WindowsWindow::selectionChanged()
{
    const qsizetype n = selectedDocuments().size();
    m_activate->setEnabled(n == 1);
    m_close->setEnabled(n > 0);
    m_save->setEnabled(n > 0);
}

void WindowsWindow::settingChanged(const QString &key)
{
    KestDockWindow::settingChanged(key);
    if (key == QLatin1String(showSizesKey)) {
        if (environmentSettingOn(EnvironmentSettings::WindowsShowSizes, false)) {
            m_list->setColumnCount(3);
            m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Lines"), QStringLiteral("Size")});
            m_list->headerItem()->setTextAlignment(1, Qt::AlignRight);
            m_list->headerItem()->setTextAlignment(2, Qt::AlignRight);
            m_list->setHeaderHidden(false);
            m_list->setViewFlags(m_list->viewFlags() | 0x800);
        } else {
            m_list->setColumnCount(1);
            m_list->setHeaderHidden(true);
            m_list->setViewFlags(m_list->viewFlags() & ~0x800);
        }
        m_list->header()->resizeSections(QHeaderView::ResizeToContents);
        refresh();
    } else if (key == QLatin1String(groupingKey)) {
        EnvironmentPropertyValue *value = environmentSetting(EnvironmentSettings::WindowsGrouping);
        const bool alphabetical = value && value->toInt() == 1;
        // The exclusive group must see the change, so the signals go; the slots ignore it.
        m_followingSetting = true;
        (alphabetical ? m_alphabetical : m_groupByType)->setOn(true);
        m_followingSetting = false;
        m_grouped = !alphabetical;
        m_list->clear();
        m_list->setRootIsDecorated(m_grouped);
        refresh();
    }
}

bool WindowsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::ToolTip) {
        if (!environmentSettingOn(EnvironmentSettings::WindowsShowFilenameTooltips, true))
            return true;
        auto *help = static_cast<QHelpEvent *>(event);
        auto *item = dynamic_cast<WindowListViewItem *>(m_list->itemAt(help->pos()));
        if (item && item->edit())
            QToolTip::showText(help->globalPos(), item->edit()->fileName().nativePath(), m_list->viewport(),
                               m_list->visualItemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return KestDockWindow::eventFilter(watched, event);
}
