// What the kit needs from the main window that hosts it: the current perspective, whether a
// layout is being restored, the icon every dialog shares and the external browser. The shell
// window is the host of the widgets and dialogs it parents; a widget finds its host through its
// parent chain (or, for a dialog without a parent, among the top-level windows). Without a
// host the kit answers with neutral values.
#pragma once

#include <QIcon>
#include <QString>

class KitHost {
public:
    virtual ~KitHost() = default;
    // The name of the perspective being shown; empty when there is none.
    virtual QString currentPerspective() const = 0;
    virtual QIcon windowIcon() const = 0;
    // Shows the URL in the external web browser; false (after telling the user) when the
    // browser cannot be started.
    virtual bool externalBrowserShowURL(const QString &url) = 0;
    // Activates the main window's back (or forward) command, as its menu entry would; a
    // disabled command does nothing.
    virtual void activateNavigationCommand(bool forward) { (void)forward; }

    // Set while the main window restores a layout: tool bars and window groups then write none
    // of their perspective settings.
    bool perspectiveRecordingSuspended() const { return m_recordingSuspended; }
    void setPerspectiveRecordingSuspended(bool suspended) { m_recordingSuspended = suspended; }

private:
    bool m_recordingSuspended = false;
};

class QObject;

// The host of the window the object lives in: the nearest ancestor that is a host, else a
// top-level window that is one (a dialog made without a parent); null when there is none.
KitHost *kitHostOf(const QObject *object);

QString kitCurrentPerspective(const QObject *from);
// The host's back or forward command; nothing without a host.
void kitActivateNavigationCommand(const QObject *from, bool forward);
QIcon kitWindowIcon(const QObject *from);
// The host's flag (see KitHost); false without a host.
bool perspectiveRecordingSuspended(const QObject *from);

// Links in shown text may come from the network; only web and mail links may leave the
// program, since the desktop's opener would also run local files and launchers.
bool isExternalBrowserUrl(const QString &url);
// Hands a web or mail link to the host's browser (or the desktop when there is no host);
// anything else is refused. True when the link was handed on.
bool kitShowExternalUrl(const QObject *from, const QString &url);
