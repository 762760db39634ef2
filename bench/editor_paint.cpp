// The editor widget's painting, offscreen: a full repaint of a page of 60 coloured lines of 120
// columns (aim: under 5 ms), and one character typed at the end of a 200,000-line, 10 MB C file
// with its rescan and the repaint of the touched lines (aim: under 1 ms median). Run by hand.
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// C lines of exactly `width` columns with keywords, numbers, strings, operators and comments.
QString cText(int lines, int width)
{
    static const char *samples[] = {
        "static int counter_%1 = 0x%1 + table[%1] * (value >> 2); /* running total of the samples */",
        "    if (value_%1 > limit && (flags & 0x80) != 0) { printf(\"value %d of %s\\n\", value_%1, name);",
        "    } // closes block %1 of the generated function, then carries on with the next statement",
        "#define REGISTER_%1 (*(volatile unsigned *)0x%1) /* memory-mapped peripheral register */",
    };
    QStringList out;
    for (int i = 0; i < lines; ++i) {
        QString l = QString::fromLatin1(samples[i % 4]).arg(i);
        while (l.size() < width)
            l += QStringLiteral(" x = y + %1;").arg(i);
        out << l.left(width);
    }
    return out.join(QLatin1Char('\n'));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<CodeEditParser> parser = createParser(QStringLiteral("c"));

    {
        CodeEdit editor;
        editor.setParser(parser.get());
        editor.setLineNumberMode(2);
        editor.setText(cText(200, 120));
        editor.show();
        // Room for exactly 60 lines and 120 columns of text.
        editor.resize(editor.textLeft() + 121 * editor.charWidth() + 20, 60 * editor.lineHeight() + 20);
        QApplication::processEvents();
        std::printf("page: %d lines visible, %d columns\n", editor.visibleLines(),
                    editor.textAreaWidth() / editor.charWidth());
        std::vector<double> times;
        for (int i = 0; i < 300; ++i) {
            const auto start = Clock::now();
            editor.repaint();
            times.push_back(msSince(start));
        }
        std::printf("full page repaint through the window system: median %.3f ms\n", median(times));
        // The editor's own share: every layer of every line into an off-screen image.
        QPixmap pixmap(editor.size());
        times.clear();
        for (int i = 0; i < 3000; ++i) {
            const auto start = Clock::now();
            QPainter painter(&pixmap);
            editor.paintAll(painter);
            painter.end();
            times.push_back(msSince(start));
        }
        const std::clock_t cpuStart = std::clock();
        for (int i = 0; i < 300; ++i) {
            QPainter painter(&pixmap);
            editor.paintAll(painter);
        }
        const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / 300;
        std::printf("full page paint of 60 coloured lines of 120 columns: median %.3f ms, processor %.3f ms "
                    "(aim < 5 ms)\n", median(times), cpu);
    }

    // "page" measures the page alone.
    if (argc < 2 || qstrcmp(argv[1], "page") != 0) {
        CodeEdit editor;
        editor.setParser(parser.get());
        editor.setLineNumberMode(2);
        const QString text = cText(200000, 50);
        editor.setText(text);
        editor.resize(1000, 800);
        editor.show();
        const int last = editor.lineCount() - 1;
        editor.setTopLine(last - 10);
        editor.beginEdit();
        editor.moveCaret({last, int(editor.buffer().lineText(last).size())});
        editor.endEdit();
        QApplication::processEvents();
        std::printf("document: %d lines, %.1f MB\n", editor.lineCount(), double(text.size()) / (1024 * 1024));
        std::vector<double> times;
        CodeEdit::resetPaintedLineCount();
        for (int i = 0; i < 1000; ++i) {
            const auto start = Clock::now();
            editor.typeText(i % 10 == 9 ? QStringLiteral(" ") : QStringLiteral("x"));
            QApplication::processEvents();
            times.push_back(msSince(start));
        }
        std::printf("typed character at the end with repaint: median %.3f ms (aim < 1 ms), %.1f lines painted each\n",
                    median(times), double(CodeEdit::paintedLineCount()) / 1000);
    }
    return 0;
}
