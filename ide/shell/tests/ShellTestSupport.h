#pragma once

#include "ide/commands/GUIBuilder.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/KitHost.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The command set and settings the IDE ships, which the main-window tests build from.
inline const QString kShippedDescription = QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml");

// Made first in fixtures, so the application exists before any widget member.
struct ShellApp {
    ShellApp() { kitTestApp(); }
};

// A stand-in host for the docking tests: owns the groups and dock windows and records the
// window requests the commands make of it.
class DockTestHost : public QWidget, public DockHost, public KitHost {
public:
    DockTestHost()
    {
        setObjectName(QStringLiteral("KestWindow"));
    }

    void showWindow(QWidget *window, bool focus) override
    {
        requests.append((focus ? QStringLiteral("focus ") : QStringLiteral("show ")) + window->objectName());
        DockHost::showWindow(window, focus);
    }
    void hideWindow(QWidget *window) override
    {
        requests.append(QStringLiteral("hide ") + window->objectName());
        DockHost::hideWindow(window);
    }
    QWidgetList openWindows() const override { return open; }
    QWidget *activeDocument() const override { return active; }
    QStringList perspectiveNames() const override { return perspectives; }
    void setCurrentPerspective(const QString &name) override { perspective = name; }
    QString currentPerspective() const override { return perspective; }
    QIcon windowIcon() const override { return QIcon(); }
    bool externalBrowserShowURL(const QString & /*url*/) override { return false; }
    QWidget *mainWidget() const override { return const_cast<DockTestHost *>(this); }
    bool closingDown() const override { return closing; }

    QStringList requests;
    QString perspective = QStringLiteral("Standard");
    QStringList perspectives = {QStringLiteral("Standard"), QStringLiteral("Debug")};
    QWidgetList open;
    QWidget *active = nullptr;
    bool closing = false;
};

// A tool window placed by a fixed default site.
class TestDockWindow : public KestDockWindow {
public:
    TestDockWindow(const QString &title, const QString &commandId, QWidget *parent,
                   const QString &site = QStringLiteral("*DockRightMiddle"), const QPixmap &icon = QPixmap())
        : KestDockWindow(title, icon, commandId, parent, commandId), m_site(site)
    {
    }
    QString defaultDockSite(const QString & /*perspective*/) const override { return m_site; }

private:
    QString m_site;
};

// Main-window tests start as the program does: the builder with the shipped description, then
// the settings (they take their defaults from its texts), then the window, made by make().
template <class Window>
struct MainWindowTest : ::testing::Test {
    ShellApp app;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<Window> window;

    void SetUp() override
    {
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        ASSERT_TRUE(builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
        env = std::make_unique<KitSettings>();
    }
    void TearDown() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    Window &make()
    {
        window = std::make_unique<Window>();
        return *window;
    }
};
