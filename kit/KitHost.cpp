#include "kit/KitHost.h"

#include "core/ShellServices.h"

#include <QUrl>

namespace {
KitHost *installedHost = nullptr;
bool recordingSuspended = false;
}

KitHost *kitHost()
{
    return installedHost;
}

void setKitHost(KitHost *host)
{
    installedHost = host;
}

QString kitCurrentPerspective()
{
    return installedHost ? installedHost->currentPerspective() : QString();
}

void kitActivateNavigationCommand(bool forward)
{
    if (installedHost)
        installedHost->activateNavigationCommand(forward);
}

QIcon kitWindowIcon()
{
    return installedHost ? installedHost->windowIcon() : QIcon();
}

bool perspectiveRecordingSuspended()
{
    return recordingSuspended;
}

void setPerspectiveRecordingSuspended(bool suspended)
{
    recordingSuspended = suspended;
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

bool kitShowExternalUrl(const QString &url)
{
    if (!isExternalBrowserUrl(url))
        return false;
    const QString text = QUrl(url.trimmed(), QUrl::StrictMode).toString(QUrl::FullyEncoded);
    if (installedHost)
        return installedHost->externalBrowserShowURL(text);
    return openUrl(text);
}
