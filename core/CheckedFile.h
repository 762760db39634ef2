// Asking the user before a file is replaced or its missing directory is made: the one
// place where the file helpers talk to the user, through hooks the application can replace.
#pragma once

#include <QFile>
#include <QString>

class QWidget;

// Message-box codes as the hooks exchange them.
enum MessageBoxCode {
    MessageBoxNoButton = 0,
    MessageBoxOk = 1,
    MessageBoxYes = 3,
    MessageBoxNo = 4,
    MessageBoxDefault = 0x100,
    MessageBoxEscape = 0x200,
};

// (parent, caption, heading, text, button 0, button 1, button 2) -> code of the button chosen.
using MessageBoxFunction = int (*)(QWidget *parent, const QString &caption, const QString &heading,
                                   const QString &text, int button0, int button1, int button2);

// Null until the first confirmFileWrite fills them with the defaults below; a GUI
// application installs its own boxes.
extern MessageBoxFunction warningBoxHook;
extern MessageBoxFunction criticalBoxHook;

// The defaults. The core library has no widgets: they print the question to standard error
// and answer with the default button, which declines replacing and agrees to make a directory.
int warningMessageBox(QWidget *parent, const QString &caption, const QString &heading,
                      const QString &text, int button0, int button1, int button2);
int criticalMessageBox(QWidget *parent, const QString &caption, const QString &heading,
                       const QString &text, int button0, int button1, int button2);

// True when the caller may go on and open `path` with `mode`; asks only for write modes.
bool confirmFileWrite(const QString &path, QIODevice::OpenMode mode);

namespace QTx {

// A file that asks before its open replaces an existing file or needs a missing directory.
class QCheckedFile : public QFile {
public:
    explicit QCheckedFile(const QString &name) : QFile(name) {}
    using QFile::open;
    bool open(QIODevice::OpenMode mode) override;
};

} // namespace QTx
