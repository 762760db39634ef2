// The overwrite and missing-directory questions before a file is written, with console
// defaults, since the core library never links the widget toolkit.
#include "core/CheckedFile.h"

#include "core/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

MessageBoxFunction warningBoxHook = nullptr;
MessageBoxFunction criticalBoxHook = nullptr;

namespace {

int consoleMessageBox(const QString &caption, const QString &heading, const QString &text,
                      int button0, int button1, int button2)
{
    QString message = caption + ": " + heading + '\n' + text + '\n';
    std::fputs(message.toLocal8Bit().constData(), stderr);
    int fallback = MessageBoxNoButton;
    for (int button : {button0, button1, button2}) {
        if (button & MessageBoxDefault)
            return button & 0xFF;
        if (fallback == MessageBoxNoButton)
            fallback = button & 0xFF;
    }
    return fallback;
}

QString fileNamePart(const QString &path)
{
    int slash = path.lastIndexOf('/');
    if (slash < 0)
        slash = path.lastIndexOf(':');
    return path.mid(slash + 1);
}

} // namespace

int warningMessageBox(QWidget *, const QString &caption, const QString &heading,
                      const QString &text, int button0, int button1, int button2)
{
    return consoleMessageBox(caption, heading, text, button0, button1, button2);
}

int criticalMessageBox(QWidget *, const QString &caption, const QString &heading,
                       const QString &text, int button0, int button1, int button2)
{
    return consoleMessageBox(caption, heading, text, button0, button1, button2);
}

bool confirmFileWrite(const QString &path, QIODevice::OpenMode mode)
{
    if (!warningBoxHook)
        warningBoxHook = warningMessageBox;
    if (!criticalBoxHook)
        criticalBoxHook = criticalMessageBox;
    if (!(mode & QIODevice::WriteOnly))
        return true;

    if (QFileInfo::exists(path)) {
        int answer = warningBoxHook(nullptr, QStringLiteral("Warning"),
                                    QStringLiteral("File '%1' exists").arg(fileNamePart(path)),
                                    "The file '" + path + "' already exists.\n\n"
                                        + "Do you want to replace it?",
                                    MessageBoxYes, MessageBoxNo | MessageBoxDefault | MessageBoxEscape,
                                    MessageBoxNoButton);
        if (answer == MessageBoxNo)
            return false;
    }

    QDir dir = QFileInfo(path).dir();
    if (!dir.exists()) {
        int answer = warningBoxHook(nullptr, QStringLiteral("Warning"),
                                    QStringLiteral("Directory does not exist"),
                                    "The directory '" + dir.path()
                                        + "' does not exist.\n\nDo you want to create it?",
                                    MessageBoxYes | MessageBoxDefault, MessageBoxNo | MessageBoxEscape,
                                    MessageBoxNoButton);
        if (answer == MessageBoxNo)
            return false;
        if (!makeDirectoryPath(dir)) {
            criticalBoxHook(nullptr, QStringLiteral("Error"), QStringLiteral("Can't create directory"),
                            "Cannot create directory '" + dir.path() + "'.",
                            MessageBoxOk | MessageBoxDefault, MessageBoxNoButton, MessageBoxNoButton);
            return false;
        }
    }
    return true;
}

namespace QTx {

bool QCheckedFile::open(QIODevice::OpenMode mode)
{
    if (!confirmFileWrite(fileName(), mode))
        return false;
    return QFile::open(mode);
}

} // namespace QTx
