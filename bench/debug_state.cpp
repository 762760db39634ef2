// The debug display after a stop: updateDebugState over 64 frames with two parameters each
// (goal under 20 ms) and one updateDebugActions (goal under 1 ms; it runs on every step of the
// auto-step loop); run by hand, offscreen, over the shipped kest.xml.
#include "core/ExpressionValue.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestComboAction.h"
#include "kit/KestLineEdit.h"
#include "ide/shell/KestWindow.h"
#include "BenchIde.h"
#include "testing/FakeDebugger.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class FramesDebugger : public FakeDebugger {
public:
    explicit FramesDebugger(int count)
    {
        for (int i = 0; i < count; ++i) {
            frames.push_back(std::make_unique<Frame>());
            frames.back()->setRegister(0, 0x4400 + 16 * unsigned(i));
        }
    }
    bool frameSourceLocation(Frame *frame, QString &, FilePath &, QString &function, int &line, unsigned &callAddress,
                             unsigned &) override
    {
        callAddress = unsigned(frame->registerValue(0));
        function = QStringLiteral("function_%1").arg(callAddress, 4, 16, QLatin1Char('0'));
        line = 10;
        return true;
    }
    void frameParameters(Frame *frame, VariableListBuilder *builder) override
    {
        const auto value = ExpressionValue::fromSigned(qint64(frame->registerValue(0)), 2);
        builder->addItem(QStringLiteral("count"), QStringLiteral("count"), value, QStringLiteral("int"), QString());
        builder->addItem(QStringLiteral("flags"), QStringLiteral("flags"), value, QStringLiteral("unsigned"), QString());
    }
};

class BenchWindow : public KestWindow {
public:
    FramesDebugger debugger{64};
    SymbolicDebuggerInterface *currentDebugger() override { return &debugger; }
    using KestWindow::callFrameAction;
    using KestWindow::statusControl;
};

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    auto settings = makeBenchSettings();

    BenchWindow window;
    window.connectActions();
    window.buildUserInterface();
    window.show();
    window.setDisplayEnabled(true);
    window.statusControl->recordState(KestWindow::Stopped);
    app.processEvents();

    const double state = median([&] { window.updateDebugState(); }, 100);
    const double actions = median([&] { window.updateDebugActions(); }, 500);
    std::printf("call-stack entries %d, first \"%s\"\n", window.callFrameAction->count(),
                qPrintable(window.callFrameAction->master()->itemText(0)));
    std::printf("updateDebugState, 64 frames: %.3f ms (goal < 20 ms); updateDebugActions %.3f ms (goal < 1 ms)\n",
                state, actions);
    return 0;
}
