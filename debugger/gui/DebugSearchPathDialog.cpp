#include "debugger/gui/DebugSearchPathDialog.h"

#include "kit/KestPopupMenu.h"
#include "kit/KestFrame.h"
#include "kit/TextBlock.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <memory>

PathMapEdit::PathMapEdit(const SourcePathMap &pathMap, QWidget *parent, const QString &name)
    : KestListView(parent), map(pathMap)
{
    if (!name.isEmpty())
        setObjectName(name);
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Path"), QString(), QStringLiteral("Mapping")});
    header()->hide();
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &PathMapEdit::contextMenuRequested);
    update();
}

void PathMapEdit::update()
{
    clear();
    // Each new row goes on top: the prefixes in reverse order first, then the files in reverse.
    const auto addRow = [this](const QString &path, const QString &mapping) {
        insertTopLevelItem(0, new QTreeWidgetItem(QStringList{path, QStringLiteral("->"), mapping}));
    };
    for (auto it = map.entries().begin(); it != map.entries().end(); ++it)
        addRow(it.key(), it.value().isEmpty() ? QStringLiteral("[File does not exist]") : it.value());
    for (const SourcePathMap::Prefix &prefix : map.prefixes())
        addRow(prefix.from.join(QLatin1Char('/')), prefix.to.join(QLatin1Char('/')));
}

void PathMapEdit::deleteCurrentMapping()
{
    QTreeWidgetItem *row = currentItem();
    if (!row)
        return;
    map.remove(row->text(0));
    update();
}

void PathMapEdit::deleteAllMappings()
{
    map.clear();
    update();
}

KestPopupMenu *PathMapEdit::menuForItem(QTreeWidgetItem *item)
{
    auto *menu = new KestPopupMenu(this);
    if (item) {
        menu->addAction(QStringLiteral("&Delete Mapping"), this, [this, item] {
            setCurrentItem(item);
            deleteCurrentMapping();
        });
        menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Delete &All Mappings"), this, &PathMapEdit::deleteAllMappings);
    return menu;
}

void PathMapEdit::contextMenuRequested(const QPoint &position)
{
    std::unique_ptr<KestPopupMenu> menu(menuForItem(itemAt(position)));
    menu->clearAccelerators();
    menu->exec(viewport()->mapToGlobal(position));
}

void PathMapEdit::keyPressEvent(QKeyEvent *event)
{
    KestListView::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete)
        deleteCurrentMapping();
}

DebugSearchPathDialog::DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath,
                                             const SourcePathMap &fileMap, bool useMatchingRootDirectories,
                                             QWidget *parent)
    : KestDialog(parent, QStringLiteral("Debug Search Dialog"), true)
{
    setCaption(QStringLiteral("Debug Search Paths"));
    setTitle(QStringLiteral("Debug Search Paths"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    global = new QPathListEdit(mainFrame());
    global->setObjectName(QStringLiteral("global-search-path"));
    global->setLabel(QStringLiteral("&Global Search Path:"));
    global->setPaths(globalPath);
    layout->addWidget(global);
    layout->addSpacing(20);
    session = new QPathListEdit(mainFrame());
    session->setObjectName(QStringLiteral("session-search-path"));
    session->setLabel(QStringLiteral("Project &Session Search Path:"));
    session->setPaths(sessionPath);
    layout->addWidget(session);
    layout->addSpacing(20);
    auto *mapLabel = new QLabel(QStringLiteral("Project Session File &Map:"), mainFrame());
    layout->addWidget(mapLabel);
    layout->addSpacing(1);
    mapEdit = new PathMapEdit(fileMap, mainFrame(), QStringLiteral("session-file-map"));
    mapLabel->setBuddy(mapEdit);
    layout->addWidget(mapEdit);

    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton, 0, 8);
    matching = new QCheckBox(QStringLiteral("Use matching root directories"), buttonFrame());
    matching->setChecked(useMatchingRootDirectories);
    if (auto *row = qobject_cast<QHBoxLayout *>(buttonFrame()->layout()))
        row->insertWidget(1, matching);
    global->editor()->setFocus();
}

QStringList DebugSearchPathDialog::globalPath() const { return global->paths(); }
QStringList DebugSearchPathDialog::sessionPath() const { return session->paths(); }
bool DebugSearchPathDialog::useMatchingRootDirectories() const { return matching->isChecked(); }
