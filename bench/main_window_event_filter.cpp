// The main window filters every event of the application; an event it has nothing to do with
// (a timer, hover, enter and leave, a custom event) should cost under 5 us on top of the
// delivery itself. Measured through QApplication::notify on a shown window with 20 editors,
// against the same events with the filter removed; run by hand, offscreen, over the shipped
// kest.xml.
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/WindowGroup.h"
#include "BenchIde.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

class BenchWindow : public KestWindow {};

// Nanoseconds per delivery of each idle event kind, the median of several rounds.
double deliveryNs(QWidget *target, int rounds, int perRound)
{
    QTimerEvent timer(12345);
    QEvent hover(QEvent::HoverMove);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QEvent custom(static_cast<QEvent::Type>(QEvent::User + 77));
    QEvent *const events[] = {&timer, &hover, &enter, &leave, &custom};
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i)
            for (QEvent *event : events)
                QApplication::sendEvent(i % 2 ? target : target->parentWidget(), event);
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count() / (perRound * double(std::size(events))));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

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
    for (int i = 0; i < 20; ++i) {
        auto *editor = new CodeEdit(nullptr);
        editor->setFilePath(FilePath(QStringLiteral("/home/user/firmware/src/module%1.c").arg(i)));
        window.furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Show);
        window.editorController().editorList().append(editor);
    }
    window.show();
    window.setDisplayEnabled(true);
    app.processEvents();
    auto *target = dynamic_cast<CodeEdit *>(window.editorController().editorList().at(5));

    deliveryNs(target, 3, 2000);
    const double filtered = deliveryNs(target, 15, 20000);
    qApp->removeEventFilter(&window);
    const double bare = deliveryNs(target, 15, 20000);
    qApp->installEventFilter(&window);

    std::printf("idle event with the main window's filter: %.0f ns, without: %.0f ns\n", filtered, bare);
    std::printf("filter cost per idle event: %.2f us (goal < 5 us)\n", std::max(0.0, filtered - bare) / 1000.0);
    return 0;
}
