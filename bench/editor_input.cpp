// Key to repaint at the end of a 200,000-line, 10 MB C file, offscreen: a key event through
// the editor's event entry (the key handler, the key map or typing, the edit operation) and
// the paint of what it made dirty (aim: under 5 ms). Run by hand.
//
// Recorded on the shared 8-core development machine while a full test run was going (median
// of 500 presses): typed character 0.15 ms, Left arrow 0.08 ms, Ctrl+Left 0.09 ms; the key
// handling alone under 0.01 ms. A forced repaint of the whole 1000 x 800 view instead of the
// dirty lines took 8-13 ms at the same time.
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QString cText(int lines)
{
    static const char *samples[] = {
        "static int count_%1 = table[%1] * (v >> 2); /* sum */",
        "    if (v_%1 > limit && (f & 0x80)) { put(v_%1);",
        "    } // closes block %1 of the generated code",
        "#define REG_%1 (*(volatile unsigned *)0x%1) /* reg */",
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out << QString::fromLatin1(samples[i % 4]).arg(i);
    return out.join(QLatin1Char('\n'));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median time from a key press to the end of the paint it asked for, and the median of the
// key handling alone.
std::pair<double, double> keyToRepaint(CodeEdit &editor, int key, Qt::KeyboardModifiers mods, const QString &text)
{
    std::vector<double> total, handling;
    for (int i = 0; i < 500; ++i) {
        const auto start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&editor, &press);
        handling.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The paint of what the key made dirty, as the event loop would do it next.
        QApplication::processEvents();
        total.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return {median(total), median(handling)};
}

void report(const char *what, std::pair<double, double> times)
{
    std::printf("%s to repaint: median %.3f ms (aim < 5 ms), key handling alone %.3f ms\n", what, times.first,
                times.second);
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<CodeEditParser> parser = createParser(QStringLiteral("c"));
    CodeEdit editor;
    editor.setParser(parser.get());
    editor.setLineNumberMode(2);
    const QString text = cText(200000);
    editor.setText(text);
    editor.resize(1000, 800);
    editor.show();
    editor.documentEnd();
    QApplication::processEvents();
    std::printf("document: %d lines, %.1f MB, caret on line %d\n", editor.lineCount(),
                double(text.toUtf8().size()) / (1024 * 1024), editor.caret().line + 1);
    report("typed character", keyToRepaint(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    editor.documentEnd();
    report("Left arrow", keyToRepaint(editor, Qt::Key_Left, Qt::NoModifier, {}));
    report("Ctrl+Left", keyToRepaint(editor, Qt::Key_Left, Qt::ControlModifier, {}));
    return 0;
}
