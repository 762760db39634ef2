#include "ide/scc/gui/PendingChangesWindow.h"

#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/scc/SourceControl.h"
#include "kit/WidgetStrip.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

// A disc in the status's colour with its letter; an outline alone for files outside control.
QImage statusPicture(const QColor &fill, QChar letter)
{
    QImage picture(14, 14, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.isValid() ? fill.darker(140) : QColor(150, 150, 150));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(1, 1, 12, 12));
    if (!letter.isNull()) {
        QFont font = painter.font();
        font.setPixelSize(9);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString(letter));
    }
    return picture;
}

} // namespace

QPixmap sourceControlStatusIcon(const ProjectItemInfo &info)
{
    enum Picture { Unknown, NotControlled, Conflict, Changed, New, Gone, Clean, Count };
    // Kept as images: a pixmap must not outlive the application object, as statics do.
    static const std::array<QImage, Count> pictures = [] {
        std::array<QImage, Count> drawn;
        drawn[Unknown] = statusPicture(QColor(140, 140, 140), QLatin1Char('?'));
        drawn[NotControlled] = statusPicture(QColor(), QChar());
        drawn[Conflict] = statusPicture(QColor(204, 40, 40), QLatin1Char('!'));
        drawn[Changed] = statusPicture(QColor(224, 140, 20), QLatin1Char('M'));
        drawn[New] = statusPicture(QColor(40, 150, 60), QLatin1Char('+'));
        drawn[Gone] = statusPicture(QColor(150, 60, 60), QLatin1Char('-'));
        drawn[Clean] = statusPicture(QColor(120, 190, 120), QChar());
        return drawn;
    }();
    Picture picture = Clean;
    if (info.kind == ProjectItemInfo::Unknown)
        picture = Unknown;
    else if (info.kind != ProjectItemInfo::ControlledKind)
        picture = NotControlled;
    else if (info.flags & InConflict)
        picture = Conflict;
    else if (info.flags & Modified)
        picture = Changed;
    else if (info.flags & Added)
        picture = New;
    else if (info.flags & Removed)
        picture = Gone;
    return QPixmap::fromImage(pictures[picture]);
}

PendingChangesItem::PendingChangesItem(QTreeWidget *list, const ProjectItemInfo &info)
    : KestListViewItem(list), m_info(info)
{
    setStatePixmap(sourceControlStatusIcon(info));
    setText(0, QFileInfo(info.relativePath).fileName());
    setText(1, info.statusName);
    setText(2, info.lastAuthor);
}

PendingChangesWindow::PendingChangesWindow(const QString &title, const QPixmap &icon, const QString &commandId,
                                           QWidget *parent, const QString &name, PendingChangesHost *host)
    : KestDockWindow(title, icon, commandId, parent, name), m_host(host)
{
    m_showLog = new KestAction(QStringLiteral("Show Source Control Log"), commandIconSet(QStringLiteral("list-item")),
                               QStringLiteral("&Show Source Control Log"), QKeySequence(), this,
                               QStringLiteral("VersionControlShowLog"));
    m_showLog->setStatusTip(QStringLiteral("Shows the source control log."));

    // The window's own copies of the global commands, so that they act on its rows.
    for (int code = 0; code < SccOperationCodeCount; ++code) {
        const QString globalName = sourceControlActionName(code);
        if (globalName == QLatin1String("SourceControl"))
            continue;
        KestAction *global = GUIBuilder::findCommand(globalName);
        if (!global)
            continue;
        QString name = globalName;
        name.replace(0, int(qstrlen("SourceControl")), QStringLiteral("PendingChanges"));
        auto *copy = new KestAction(global->text(), global->icon(), global->menuText(), QKeySequence(), this, name);
        m_commands[code] = copy;
        connect(copy, &KestAction::activated, this, [this, code] { runVCS(code); });
    }
    for (int base = SccCommit; base <= SccGet; ++base)
        if (m_commands[base])
            m_commands[base]->setContext(m_commands[base | SccImmediate]);

    if (GUIBuilder *builder = guiBuilder())
        builder->build(toolStrip(), QStringLiteral("PendingChangesStrip"));

    m_list = new KestListView(this, name + QStringLiteral("-list"));
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Author"),
                             QStringLiteral("Path")});
    m_list->setRootIsDecorated(false);
    // Whole rows are selected, and only whole rows draw the status picture.
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setStretchLastSection(true);
    m_list->setEmptyText(QStringLiteral("No changes"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    contentsLayout()->addWidget(m_list, 100);
    setFocusProxy(m_list);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &PendingChangesWindow::selectionChanged);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &PendingChangesWindow::listViewDoubleClicked);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        QTreeWidgetItem *item = m_list->itemAt(position);
        listViewContextMenuRequested(item, m_list->viewport()->mapToGlobal(position), m_list->columnAt(position.x()));
    });
    connect(m_showLog, &KestAction::activated, this, &PendingChangesWindow::showLog);
    selectionChanged();
}

// The rows belong to the list.
PendingChangesWindow::~PendingChangesWindow() = default;

QString PendingChangesWindow::defaultDockSite(const QString &) const { return QStringLiteral("DockBottom"); }

void PendingChangesWindow::setHost(PendingChangesHost *host)
{
    m_host = host;
    selectionChanged();
}

KestAction *PendingChangesWindow::command(int code) const
{
    return code >= 0 && code < SccOperationCodeCount ? m_commands[code] : nullptr;
}

void PendingChangesWindow::updateItem(const ProjectItemInfo &info)
{
    if (info.kind == ProjectItemInfo::ControlledKind && (info.flags & PendingBits)) {
        if (m_rows.contains(info.relativePath))
            return;
        auto *row = new PendingChangesItem(m_list, info);
        row->setText(3, displayPath(m_host ? m_host->repositoryPath() : QString(), info.relativePath));
        m_rows.insert(info.relativePath, row);
        return;
    }
    if (PendingChangesItem *row = m_rows.take(info.relativePath)) {
        delete row;
        selectionChanged();
    }
}

void PendingChangesWindow::clear()
{
    const QList<PendingChangesItem *> rows = m_rows.values();
    m_rows.clear();
    qDeleteAll(rows);
    selectionChanged();
}

QString PendingChangesWindow::rowText() const
{
    QStringList lines;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = m_list->topLevelItem(i);
        lines << row->text(3) + QLatin1Char(' ') + row->text(1);
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList PendingChangesWindow::selectedPaths(std::vector<SourceControlItem> *items) const
{
    QStringList paths;
    if (!m_host)
        return paths;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (!it.value()->isSelected())
            continue;
        SourceControlItem item;
        if (!m_host->sourceControlItem(it.key(), item))
            continue;
        paths << it.key();
        if (items)
            items->push_back(item);
    }
    return paths;
}

void PendingChangesWindow::selectionChanged()
{
    std::vector<SourceControlItem> items;
    selectedPaths(&items);
    std::vector<const SourceControlItem *> pointers;
    for (const SourceControlItem &item : items)
        pointers.push_back(&item);
    std::array<int, SccOperationCodeCount> counts{};
    if (!pointers.empty()) {
        // The count asks the provider whether it locks, and providers are only called under the lock.
        QMutexLocker lock(&sourceControl().mutex());
        counts = countApplicableOperations(pointers, m_host->sourceControlConnected(), m_host->sourceControlProvider());
    }
    for (int code = 0; code < SccOperationCodeCount; ++code)
        if (m_commands[code])
            m_commands[code]->setEnabled(counts[code] > 0);
}

void PendingChangesWindow::runVCS(int code)
{
    const QStringList paths = selectedPaths();
    if (m_host && !paths.isEmpty())
        m_host->runSourceControlOnSelectedItems(code, paths);
}

void PendingChangesWindow::selectAll() { m_list->selectAll(); }

void PendingChangesWindow::showLog() { sourceControl().showLog(); }

void PendingChangesWindow::listViewDoubleClicked(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<PendingChangesItem *>(item);
    if (!row || !m_host)
        return;
    SourceControlItem projectItem;
    if (!m_host->sourceControlItem(row->info().relativePath, projectItem))
        return;
    // A modified file is compared with the revision it was taken from, anything else with the
    // newest one.
    m_host->compareWithRevision(row->info().relativePath,
                                row->info().flags & Modified ? QString() : QStringLiteral("HEAD"));
}

KestPopupMenu *PendingChangesWindow::createContextMenu()
{
    auto *menu = new KestPopupMenu(this, QStringLiteral("PendingChangesMenu"));
    const int order[] = {SccCommit, SccUpdate, SccRevert, -1, SccResolved, -1, SccLock, SccUnlock, -1, SccAdd, SccRemove};
    for (int code : order) {
        if (code < 0)
            menu->addSeparator();
        else if (m_commands[code])
            m_commands[code]->addTo(menu);
    }
    menu->clearAccelerators();
    return menu;
}

void PendingChangesWindow::listViewContextMenuRequested(QTreeWidgetItem *, const QPoint &position, int)
{
    std::unique_ptr<KestPopupMenu> menu(createContextMenu());
    menu->exec(position);
}
