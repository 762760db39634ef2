#pragma once

#include "ide/shell/DockHost.h"
#include "ide/shell/KestDockWindow.h"
#include "kit/KitHost.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"

#include <QWidget>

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
        setDockHost(this);
        setKitHost(this);
    }
    ~DockTestHost() override
    {
        setDockHost(nullptr);
        setKitHost(nullptr);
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

    QStringList requests;
    QString perspective = QStringLiteral("Standard");
    QStringList perspectives = {QStringLiteral("Standard"), QStringLiteral("Debug")};
    QWidgetList open;
    QWidget *active = nullptr;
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
