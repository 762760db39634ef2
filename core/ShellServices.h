// Handing things to the desktop: showing a file in the file manager, opening a URL or a
// mail message in the user's programs, and progress on the launcher button.
#pragma once

#include <QString>

class FilePath;
class QObject;

// Opens the folder, or the file's folder with the file selected where the file manager can.
bool showInExplorer(const FilePath &path);
// Opens the URL or file with the desktop's handler; true when the handler could be started.
bool openUrl(const QString &url);
// The address, subject and body are percent-encoded into the mailto URL.
QString mailToUrl(const QString &address, const QString &subject, const QString &body);
bool mailTo(const QString &address, const QString &subject, const QString &body);

// There is no common launcher progress interface to talk to; kept so callers need not care.
void setTaskbarProgress(int value, int maximum);

// True when `widget` is `object` itself or one of its parents.
bool isAncestorWidget(const QObject *object, const QObject *widget);
