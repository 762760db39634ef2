// The main window's enabling pass: one updateGUI with 50 editors open and the window list to
// rebuild (goal under 2 ms; it runs after every burst of focus changes), and one setState
// (goal under 5 ms); run by hand, offscreen, over the shipped kest.xml.
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/WindowGroup.h"
#include "BenchIde.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

class BenchWindow : public KestWindow {
public:
    using KestWindow::eventState;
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
    for (int i = 0; i < 50; ++i) {
        auto *editor = new CodeEdit(nullptr);
        editor->setFilePath(FilePath(QStringLiteral("/home/user/firmware/src/module%1.c").arg(i)));
        editor->setText(QStringLiteral("int f%1(void)\n{\n    return %1;\n}\n").arg(i));
        window.furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::Show);
        window.editorController().editorList().append(editor);
    }
    window.show();
    window.setDisplayEnabled(true);
    auto *focused = dynamic_cast<CodeEdit *>(window.editorController().editorList().at(7));
    window.furniture().sites.editLeftGroup->addWidget(focused, WindowGroup::ActiveFocused);
    app.processEvents();

    const double plain = median([&] { window.updateGUI(); }, 200);
    const double withList = median(
        [&] {
            window.eventState.windowListDirty = true;
            window.updateGUI();
        },
        200);
    const double state = median(
        [&] {
            window.setState(1);
            window.setState(0);
        },
        100) / 2;
    int entries = 0;
    for (KestAction *c : windowActions())
        entries += c->isVisible();
    std::printf("window list entries %d, caption \"%s\"\n", entries, qPrintable(window.windowTitle()));
    std::printf("updateGUI, 50 editors: %.3f ms, with the window list rebuilt %.3f ms (goal < 2 ms); "
                "setState %.3f ms (goal < 5 ms)\n",
                plain, withList, state);
    return 0;
}
