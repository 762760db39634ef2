#include "CommandsTestSupport.h"
#include "core/ApplicationPaths.h"
#include "ide/commands/Actions.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "kit/KestOffice2007Style.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "properties/EnvironmentSettings.h"
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>
TEST(ZZProbe, Shots)
{
    commandsTestApp();
    QApplication::setStyle(new KestOffice2007Style);
    QTemporaryDir home; qputenv("TARVEX_ROOT_USER_DIR", QFile::encodeName(home.path())); setRootUserDirectory(QString());
    GUIBuilder::clearDictionary();
    GUIBuilder b; ASSERT_TRUE(b.load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
    EnvironmentSettings s; s.setSaveEnabled(false); s.defineSettings();
    QMainWindow w; b.setMainWindow(&w);
    Actions a(&w);
    for (const char *n : {"Tool.Disassembler","Tool.CodeEditor","Tool.BinaryEditor","Tool.SystemWebBrowser","Tool.CodeAnalyzer","Tool.Preprocessor","Tool.SyntaxChecker","Tool.CodeFormatter"}) new KestAction(&w, QLatin1String(n));
    auto *bar = new QMenuBar(&w); w.setMenuBar(bar); b.build(bar, "MainMenuBar");
    for (const QString &n : b.toolbarNames()) { auto *t = new KestToolBar(&w, n); b.build(t, n); w.addToolBar(t); }
    FluentRibbon *r = new FluentRibbon(nullptr); b.setRibbon(r); b.build(r, "MainRibbon"); r->finish(); r->resize(1100, 110); r->show();
    w.resize(1000, 600); w.show(); QApplication::processEvents();
    w.grab().save("/tmp/cat/shot-window.png");
    r->grab().save("/tmp/cat/shot-ribbon.png");
    int i = 0;
    for (QAction *m : bar->actions()) {
        if (!m->menu()) continue;
        m->menu()->popup(QPoint(0,0)); QApplication::processEvents();
        m->menu()->grab().save(QString("/tmp/cat/shot-menu%1.png").arg(i++)); m->menu()->hide();
    }
}
