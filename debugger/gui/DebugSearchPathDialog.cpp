#include "debugger/gui/DebugSearchPathDialog.h"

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

DebugSearchPathDialog::DebugSearchPathDialog(const QStringList &globalPath, const QStringList &sessionPath,
                                             const PathMap &fileMap, bool useMatchingRootDirectories,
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
