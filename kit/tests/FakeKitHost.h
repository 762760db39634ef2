#pragma once

#include "kit/KitHost.h"

#include <QIcon>
#include <QStringList>

// A main window as the kit sees it: a perspective and an icon to hand out, and a record of the
// links sent to the browser and the back and forward commands run.
class FakeKitHost : public KitHost {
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

// Installs a fake host for the life of a test.
struct KitHostInstalled {
    FakeKitHost host;
    KitHostInstalled() { setKitHost(&host); }
    ~KitHostInstalled() { setKitHost(nullptr); }
};
