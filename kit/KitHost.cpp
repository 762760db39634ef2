#include "kit/KitHost.h"

#include "core/ShellServices.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QWidget>

KitHost *kitHostOf(const QObject *object)
{
    for (const QObject *o = object; o; o = o->parent())
        if (auto *host = dynamic_cast<KitHost *>(const_cast<QObject *>(o)))
            return host;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *host = dynamic_cast<KitHost *>(window))
            return host;
    return nullptr;
}

QString kitCurrentPerspective(const QObject *from)
{
    KitHost *host = kitHostOf(from);
    return host ? host->currentPerspective() : QString();
}

void kitActivateNavigationCommand(const QObject *from, bool forward)
{
    if (KitHost *host = kitHostOf(from))
        host->activateNavigationCommand(forward);
}

QIcon kitWindowIcon(const QObject *from)
{
    KitHost *host = kitHostOf(from);
    return host ? host->windowIcon() : QIcon();
}

bool kitRunFindDialog(QWidget *view, FindInterface *finder)
{
    KitHost *host = kitHostOf(view);
    if (!host || !host->findDialogFactory() || !finder)
        return false;
    QPointer<QDialog> dialog = host->findDialogFactory()(finder, view);
    if (!dialog)
        return false;
    dialog->exec();
    // The view may have gone while the dialog ran (its window closed); the dialog went with it.
    delete dialog.data();
    return true;
}

bool perspectiveRecordingSuspended(const QObject *from)
{
    KitHost *host = kitHostOf(from);
    return host && host->perspectiveRecordingSuspended();
}

bool isExternalBrowserUrl(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !parsed.host().isEmpty();
}

bool kitShowExternalUrl(const QObject *from, const QString &url)
{
    if (!isExternalBrowserUrl(url))
        return false;
    const QString text = QUrl(url.trimmed(), QUrl::StrictMode).toString(QUrl::FullyEncoded);
    if (KitHost *host = kitHostOf(from))
        return host->externalBrowserShowURL(text);
    return openUrl(text);
}

bool kitControlKeyHeld(const QObject *from)
{
    const KitHost *host = kitHostOf(from);
    return host && host->controlKeyHeld();
}
