// The installer's questions without their windows: the button codes of the message box, and
// the prompter through which the widget-free half asks the user. setup installs one backed by
// InstallCheckMessageBox and InstallFindFileDialog; tests install a recording one.
#pragma once

#include <QString>

// Also the order of the buttons from left to right.
namespace InstallButton {
enum : int {
    Yes = 0x1,
    YesToAll = 0x2,
    Ok = 0x4,
    Retry = 0x8,
    No = 0x10,
    NoToAll = 0x20,
    Ignore = 0x40,
    IgnoreAll = 0x80,
    Cancel = 0x100,
};
// Yes, Yes to All, No, No to All and Cancel: the buttons of askUserAll.
constexpr int AllAnswers = Yes | YesToAll | No | NoToAll | Cancel;
} // namespace InstallButton

class InstallPrompter {
public:
    virtual ~InstallPrompter();
    // Shows the message box; the pressed button's code, or 0 when it was closed without one.
    virtual int ask(const QString &heading, const QString &text, int buttons, int defaultButton) = 0;
    // Shows the locate dialog for `path` (written with macros). True after OK, with `path` as
    // the dialog left it; the dialog may change $(SrcDir) or $(DestDir) instead of the path.
    virtual bool locate(QString &path) = 0;
};

// The prompter askUser reaches; none at first (then every question is answered 0, as if the
// box had been closed). The caller keeps ownership.
void setInstallPrompter(InstallPrompter *prompter);
InstallPrompter *installPrompter();

// The pressed button's code, 0 when the box was closed without one.
int askUser(const QString &heading, const QString &text, int buttons, int defaultButton);
// askUser with Yes, Yes to All, No, No to All and Cancel.
int askUserAll(const QString &heading, const QString &text, int defaultButton);
