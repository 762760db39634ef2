#pragma once

#include "kit/KitHost.h"

#include <QIcon>
#include <QWidget>
#include <QStringList>

// A main window as the kit sees it: a perspective and an icon to hand out, and a record of the
// links sent to the browser and the back and forward commands run. A top-level window (never
// shown), so the widgets of a test find it as their host while it lives.
class FakeKitHost : public QWidget, public KitHost {
public:
    QString currentPerspective() const override { return perspective; }
    QIcon windowIcon() const override { return icon; }
    bool externalBrowserShowURL(const QString &url) override
    {
        urls << url;
        return true;
    }
    void activateNavigationCommand(bool forward) override
    {
        commands << (forward ? QStringLiteral("forward") : QStringLiteral("back"));
    }
    QString perspective;
    QIcon icon;
    QStringList urls;
    QStringList commands;
};

// A fake host for the life of a test.
struct KitHostInstalled {
    FakeKitHost host;
};
