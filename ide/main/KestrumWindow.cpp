#include "ide/main/KestrumWindow.h"

#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolButton.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

KestrumWindow::KestrumWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Kestrum"));

    auto *file = new KestPopupMenu(menuBar(), QStringLiteral("FileMenu"));
    file->setTitle(QStringLiteral("&File"));
    file->beginSection(QStringLiteral("Project"));
    file->addAction(QStringLiteral("&New Project..."));
    file->addAction(QStringLiteral("&Open Project...\tCtrl+Shift+O"));
    file->beginSection(QString());
    QAction *quit = file->addAction(QStringLiteral("E&xit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    menuBar()->addMenu(file);
    const char *others[] = {"&Edit", "&View", "&Project", "&Debug", "&Tools", "&Window", "&Help"};
    for (const char *title : others) {
        auto *menu = new KestPopupMenu(menuBar(), QString::fromLatin1(title).remove(QLatin1Char('&')) + QLatin1String("Menu"));
        menu->setTitle(QString::fromLatin1(title));
        menuBar()->addMenu(menu);
    }

    auto *tools = addToolBar(QStringLiteral("Standard"));
    tools->setObjectName(QStringLiteral("StandardToolbar"));
    const char *buttons[] = {"New", "Open", "Save", "Build", "Debug"};
    for (const char *text : buttons) {
        auto *button = new KestToolButton(tools, QString::fromLatin1(text).toLower() + QLatin1String("-button"));
        button->setText(QString::fromLatin1(text));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setAutoRaise(true);
        tools->addWidget(button);
    }
    tools->addSeparator();
    auto *configuration = new KestComboBox(tools, QStringLiteral("build-configuration-combo:flat"));
    configuration->addItems({QStringLiteral("Debug"), QStringLiteral("Release")});
    configuration->setMinimumWidth(110);
    tools->addWidget(configuration);
    auto *find = new KestLineEdit(tools, QStringLiteral("find-combo:flat"));
    find->setDescription(QStringLiteral("Find"));
    find->setCharacterWidth(24);
    find->setMaximumWidth(find->sizeHint().width());
    tools->addWidget(find);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ribbon = new FluentRibbon(central, QStringLiteral("MainRibbon"));
    const char *panels[][4] = {{"Project", "New", "Open", "Close"},
                               {"Build", "Make", "Rebuild", "Clean"},
                               {"Debug", "Start", "Step", "Stop"}};
    for (auto &p : panels) {
        auto *panel = new FluentPanel(QString::fromLatin1(p[0]), ribbon);
        for (int i = 1; i < 4; ++i) {
            auto *b = new FluentToolButton(panel);
            b->setText(QString::fromLatin1(p[i]));
            b->setAutoRaise(true);
            panel->buttonRow()->addWidget(b);
        }
    }
    ribbon->finish();
    layout->addWidget(ribbon);
    auto *placeholder = new QLabel(QStringLiteral("Open or create a project to start."), central);
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    layout->addWidget(placeholder, 1);
    setCentralWidget(central);
    statusBar()->showMessage(QStringLiteral("Ready"));
    resize(900, 560);
}
