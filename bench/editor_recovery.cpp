// The recovery copy of a large document: writing the copy of a 10 MB, 200,000-line C file on a
// timer expiry (aim: under 200 ms), and an expiry with nothing changed since the last copy,
// which must write nothing. Runs offscreen; run by hand after a build.
// Figures on the shared 8-core machine during other builds and a test run (best of 5): an
// 11.2 MB copy written in 17-19 ms (text, UTF-8, locked temporary, fdatasync, rename); an
// unchanged expiry takes under 1 us and writes nothing.
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditRecovery.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QString cText(int lines)
{
    static const char *samples[] = {
        "static int counter_%1 = 0x%1; /* running total */",
        "    if (value_%1 > limit && (flags & 0x80)) {",
        "        printf(\"value %d of %s\\n\", value_%1, nm); // über",
        "    } // closes block %1 of the generated function",
        "#define REGISTER_%1 (*(volatile unsigned *)0x%1)",
        "    for (int i = 0; i < %1; ++i) total += table[i];",
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out << QString::fromUtf8(samples[i % 6]).arg(i);
    return out.join(QLatin1Char('\n'));
}

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    setRootUserDirectory(dir.filePath(QStringLiteral("user")));
    CodeEdit editor;
    editor.setText(cText(200000));
    double write = 1e9, unchanged = 1e9;
    bool rewrote = false;
    for (int round = 0; round < 5; ++round) {
        editor.insertText({0, 0}, QStringLiteral("x"), true);
        auto start = Clock::now();
        editor.autoRecoveryTimeout();
        write = std::min(write, msSince(start));
        const ino_t copy = inodeOf(editor.recoveryFileName());
        start = Clock::now();
        editor.autoRecoveryTimeout();
        unchanged = std::min(unchanged, msSince(start));
        rewrote = rewrote || inodeOf(editor.recoveryFileName()) != copy;
    }
    std::printf("recovery copy of %.1f MB: write %.1f ms, unchanged expiry %.3f ms%s (best of 5)\n",
                QFileInfo(editor.recoveryFileName()).size() / 1e6, write, unchanged,
                rewrote ? " but REWROTE the copy" : ", nothing written");
    editor.markClean();
    return 0;
}
