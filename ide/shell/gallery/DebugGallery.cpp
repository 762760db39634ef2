// debuggallery: the main window stopped in a debug session of the sample solution, with a
// scripted debugger: the "Debug" perspective, the call-stack box, the current statement and a
// breakpoint in the editor, for looking at it and for debug-stopped.png.
#include "GallerySolution.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "testing/FakeDebugger.h"

#include <QCloseEvent>

#include <memory>

namespace {

// Stopped in the sample's loop, called from the reset code, which has no symbols.
class StoppedDebugger : public FakeDebugger {
public:
    explicit StoppedDebugger(QString source) : main(std::move(source))
    {
        addressBytes = 2;
        frames.push_back(std::make_unique<Frame>());
        frames.push_back(std::make_unique<Frame>());
    }
    bool frameSourceLocation(Frame *frame, QString &, FilePath &file, QString &function, int &line,
                             unsigned &callAddress, unsigned &) override
    {
        if (frame == frames[0].get()) {
            file = FilePath(main);
            function = QStringLiteral("start");
            line = 10;
            callAddress = 0xC012;
        } else {
            callAddress = 0xFFFE;
        }
        return true;
    }
    QString main;
};

// The editor shows a breakpoint where the breakpoint window would have set one.
class BreakpointEdit : public CodeEdit {
public:
    using CodeEdit::CodeEdit;
    int lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const override
    {
        if (alternative)
            *alternative = false;
        return line == 10 ? 2 : 1;
    }
};

// The session is left open on purpose: the steps' quit closes the window without the
// questions that closing during a session asks.
class StoppedWindow : public TestKestWindow {
protected:
    void closeEvent(QCloseEvent *event) override { event->accept(); }
};

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    const QTemporaryDir &home = gallery.home;
    GallerySolution solution(home, "blinklib", "blinklib.kxp",
                             {"blinklib.kxp", "memory.xml", "delay/delay.s", "blink/main.s"});

    const QString mainFile = home.filePath(QStringLiteral("blink/main.s"));
    StoppedDebugger debugger(mainFile);
    auto window = std::make_unique<StoppedWindow>();
    window->debugger = &debugger;
    window->targetConnected = true;
    // Wide enough for the standard, build and debug toolbars with the call-stack box in one row.
    showGalleryWindow(*window, solution.project("Blink"), 1260, 720);

    auto *editor = new BreakpointEdit(window.get());
    editor->load(FilePath(mainFile));
    window->editorController().addEditor(editor, nullptr);
    window->setPerspective(QStringLiteral("Debug"));
    window->setState(KestWindow::Running);
    window->setState(KestWindow::Stopped);

    const int status = gallery.run(window.get());
    window.reset();
    return status;
}
