// The desktop services of Linux: xdg-open for URLs and folders, the freedesktop file
// manager interface (over dbus-send) to select a file, every program started with an argv.
#include "core/ShellServices.h"

#include "core/FilePath.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QUrl>

namespace {

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool showItemInFileManager(const QString &file)
{
    // dbus-send separates array elements at commas, so those are encoded too.
    QString url = QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded());
    url.replace(',', QLatin1String("%2C"));
    QProcess process;
    process.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                   QStringLiteral("--reply-timeout=3000"),
                   QStringLiteral("--dest=org.freedesktop.FileManager1"),
                   QStringLiteral("/org/freedesktop/FileManager1"),
                   QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                   QStringLiteral("array:string:") + url, QStringLiteral("string:")});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool showInExplorer(const FilePath &path)
{
    if (path.isEmpty())
        return false;
    QFileInfo info(path.path());
    QString absolute = info.absoluteFilePath();
    if (info.isDir())
        return startDetached(QStringLiteral("xdg-open"), {absolute});
    if (info.exists() && showItemInFileManager(absolute))
        return true;
    return startDetached(QStringLiteral("xdg-open"), {info.absolutePath()});
}

bool openUrl(const QString &url)
{
    QString text = QUrl(url).toString();
    // xdg-open would read a leading "-" as one of its options.
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return false;
    return startDetached(QStringLiteral("xdg-open"), {text});
}

QString mailToUrl(const QString &address, const QString &subject, const QString &body)
{
    return QLatin1String("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"))
        + QLatin1String("?subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject))
        + QLatin1String("&body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
}

bool mailTo(const QString &address, const QString &subject, const QString &body)
{
    return openUrl(mailToUrl(address, subject, body));
}

void setTaskbarProgress(int, int)
{
}

bool isAncestorWidget(const QObject *object, const QObject *widget)
{
    if (!widget)
        return false;
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == widget)
            return true;
    }
    return false;
}
