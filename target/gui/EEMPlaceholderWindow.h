// A dock window of the emulation module that has no contents yet: it takes its place, its
// name and its session entry, so layouts and sessions that name it keep working.
#pragma once

#include "ide/shell/KestDockWindow.h"
#include "project/solution/SessionObject.h"

class EEMPlaceholderWindow final : public KestDockWindow, public SessionObject {
    Q_OBJECT
public:
    EEMPlaceholderWindow(const QString &title, const QString &commandId, const QString &name, QWidget *parent);
    QString defaultDockSite(const QString &perspective) const override;
    // Nothing of its own to keep yet; the entry holds the window's place in the session file.
    void saveSessionState(QDomDocument &, QDomElement &, const QString &) override {}
    void restoreSessionState(QDomDocument &, QDomElement &, const QString &) override {}
};
