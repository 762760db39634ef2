#include "ide/main/KestrumWindow.h"

#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"

#include "kit/KestPopupMenu.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

KestrumWindow::KestrumWindow(GUIBuilder &builder, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrum"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ribbon = new FluentRibbon(central, QStringLiteral("MainRibbon"));
    layout->addWidget(ribbon);
    auto *placeholder = new QLabel(QStringLiteral("Open or create a project to start."), central);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    layout->addWidget(placeholder, 1);
    setCentralWidget(central);

    m_actions = new Actions(this);
    // Until the command wiring exists, only leaving works.
    if (QAction *exit = m_actions->FileExit)
        connect(exit, &QAction::triggered, this, &QWidget::close);

    builder.setMainWindow(this);
    builder.setRibbon(ribbon);
    builder.build(menuBar(), QStringLiteral("MainMenuBar"));
    // The top-level menus are reached by name (tests, screenshots): "Menu-" and the caption.
    for (QAction *item : menuBar()->actions()) {
        if (QMenu *menu = item->menu(); menu && menu->objectName().isEmpty())
            menu->setObjectName(QLatin1String("Menu-") + item->text().remove(QLatin1Char('&')).trimmed());
    }
    for (const QString &name : builder.toolbarNames()) {
        auto *toolbar = new KestToolBar(this, name);
        builder.build(toolbar, name);
        addToolBar(toolbar);
    }
    builder.build(ribbon, QStringLiteral("MainRibbon"));
    ribbon->finish();

    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(1000, 640);
}
