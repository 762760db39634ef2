// The main window's check for files changed outside the IDE: one refreshEditors over 200 open
// editors whose files are unchanged (goal under 20 ms; it runs whenever the IDE is activated).
// Run by hand, offscreen, over the shipped kest.xml. Figure on the shared 8-core machine at load
// 18: median 2.5 ms, worst 3.0 ms.
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/KestWindow.h"
#include "BenchIde.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    auto settings = makeBenchSettings();
    QTemporaryDir files;

    KestWindow window;
    window.show();
    window.setDisplayEnabled(true);
    constexpr int editorCount = 200;
    for (int i = 0; i < editorCount; ++i) {
        const QString path = files.filePath(QStringLiteral("module%1.c").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QByteArray("int f(void)\n{\n    return 0;\n}\n").repeated(20));
        file.close();
        if (!window.openTextFile(FilePath(path), 0)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
            return 1;
        }
    }
    app.processEvents();

    std::vector<double> times;
    for (int round = 0; round < 50; ++round) {
        const auto start = std::chrono::steady_clock::now();
        window.refreshEditors();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
    }
    std::sort(times.begin(), times.end());
    std::printf("refreshEditors, %d unchanged editors: median %.3f ms, worst %.3f ms (goal < 20 ms)\n",
                int(window.editorController().edits().size()), times[times.size() / 2], times.back());
    return 0;
}
