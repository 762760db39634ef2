// Re-applying the editor settings to 50 open IDE editors after one setting changed (aim: under
// 100 ms for all of them), offscreen, with the shipped command set and settings. Run by hand.
// Measured on the shared development machine: median 0.5 ms, worst 44 ms per change.
#include "BenchIde.h"

#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    GUIBuilder builder;
    if (!loadBenchCommands(builder, QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")))
        return 1;
    std::unique_ptr<EnvironmentSettings> settings = makeBenchSettings();
    ScannerRegistry::global().registerStandardScanners(true);

    QTemporaryDir files;
    std::vector<std::unique_ptr<KestCodeEdit>> editors;
    const char *names[] = {"main.c", "boot.s43", "list.hpp", "notes.txt", "Makefile"};
    for (int i = 0; i < 50; ++i) {
        auto editor = std::make_unique<KestCodeEdit>();
        editor->setFileName(FilePath(files.filePath(QString::number(i) + QLatin1Char('_') + QLatin1String(names[i % 5]))),
                            true);
        editor->setText(QStringLiteral("int x;\n").repeated(200));
        editor->resize(800, 600);
        editor->show();
        editors.push_back(std::move(editor));
    }
    QApplication::processEvents();

    // Each change reaches every editor through the settings' change signal.
    const struct {
        const char *key;
        const char *first;
        const char *second;
    } changes[] = {
        {"Text Editor/Insert Caret Style", "Blinking Block", "Blinking Vertical Bar"},
        {"Text Editor/Indent/C and C++/Tab Size", "4", "8"},
        {"Text Editor/Highlight Cursor Line", "Yes", "No"},
    };
    for (const auto &change : changes) {
        PropertyValue *value = settings->findSetting(QLatin1String(change.key));
        if (!value) {
            std::fprintf(stderr, "no setting %s\n", change.key);
            return 1;
        }
        std::vector<double> times;
        for (int i = 0; i < 40; ++i) {
            const auto start = Clock::now();
            value->setValue(QLatin1String(i % 2 ? change.second : change.first));
            times.push_back(msSince(start));
        }
        std::printf("%s changed, 50 editors re-applied: median %.2f ms, worst %.2f ms (aim < 100 ms)\n",
                    change.key, median(times), *std::max_element(times.begin(), times.end()));
    }
    // The last changes reached the editors: caret style "Blinking Vertical Bar" (6) and the C tab size 8.
    std::printf("editor 0: caret style %d, tab size %d\n", editors[0]->options().insertCaretStyle,
                editors[0]->options().tabSize);
    return 0;
}
