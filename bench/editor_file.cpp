// The editor's files on a large C file: loading and saving a 10 MB, 200,000-line file through
// the editor (aim: under 1 s each), in UTF-8 with LF and in CR LF with a UTF-8 mark. Runs
// offscreen; run by hand after a build.
// Figures on the shared 8-core machine at a load average of 16 (best of 3): 10.9 MB UTF-8 with
// LF, load 26-50 ms and save 49 ms; 11.1 MB CR LF with a mark, load 26-42 ms, save 230-370 ms
// (the save's fsync waits for the other builds' writes).
#include "ide/editor/CodeEdit.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QByteArray cFile(int lines, const char *terminator, bool mark)
{
    static const char *samples[] = {
        "static int counter_%1 = 0x%1; /* running total */",
        "    if (value_%1 > limit && (flags & 0x80)) {",
        "        printf(\"value %d of %s\\n\", value_%1, nm); // über",
        "    } // closes block %1 of the generated function",
        "/* a comment that spans lines, number %1 ...",
        "   and ends here */ unsigned long result_%1 = 0;",
        "#define REGISTER_%1 (*(volatile unsigned *)0x%1)",
        "    for (int i = 0; i < %1; ++i) total += table[i];",
    };
    QByteArray out = mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    out.reserve(lines * 52);
    for (int i = 0; i < lines; ++i)
        out += QString::fromUtf8(samples[i % 8]).arg(i).toUtf8() + terminator;
    return out;
}

void measure(const char *title, const QByteArray &bytes, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return;
    file.close();
    CodeEdit::setBackupDepth(1);
    double load = 1e9, save = 1e9;
    for (int round = 0; round < 3; ++round) {
        CodeEdit editor;
        auto start = Clock::now();
        editor.load(FilePath(path));
        load = std::min(load, msSince(start));
        editor.insertText(editor.buffer().endPosition(), QStringLiteral("x"), true);
        start = Clock::now();
        editor.save();
        save = std::min(save, msSince(start));
    }
    std::printf("%-28s %6.1f MB  load %7.1f ms  save %7.1f ms (best of 3)\n", title, bytes.size() / 1e6, load, save);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    measure("UTF-8, LF, 200,000 lines", cFile(200000, "\n", false), dir.filePath(QStringLiteral("big.c")));
    measure("UTF-8 mark, CR LF", cFile(200000, "\r\n", true), dir.filePath(QStringLiteral("big-crlf.c")));
    return 0;
}
