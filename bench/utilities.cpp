// Whole-run times of the small utilities, run as installed programs on files in a temporary
// directory: digestlist over 1 GiB (target >= 300 MB/s), regdefgen on a map of 5,000 registers
// (target < 1 s) and filecopy's text mode with macro expansion over 100 MB (target < 2 s).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

QString program(const char *name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/") + QLatin1String(name);
}

// Seconds of one run of the installed program; negative when it failed.
double timedRun(const char *name, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program(name), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", name, process.readAllStandardError().constData());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void digestlist(const QString &directory)
{
    constexpr int files = 16;
    constexpr qsizetype fileSize = qsizetype(64) << 20;
    QDir().mkpath(directory + QStringLiteral("/kit"));
    QByteArray bytes(fileSize, Qt::Uninitialized);
    quint32 x = 51;
    for (char &b : bytes) {
        x = x * 1103515245u + 12345u;
        b = char(x >> 16);
    }
    for (int i = 0; i < files; ++i)
        if (!writeFile(directory + QStringLiteral("/kit/part%1.bin").arg(i), bytes))
            return;
    const double total = double(files) * double(fileSize);
    // The first run may read from the disk; the best of three is the checksum's own speed.
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double seconds = timedRun("digestlist", {"-recursive", "-manifest", "kit"}, directory);
        if (seconds < 0)
            return;
        best = std::min(best, seconds);
    }
    std::printf("digestlist: 1 GiB in %.3f s, %.0f MB/s (target >= 300)\n", best, total / best / 1e6);
}

void regdefgen(const QString &directory)
{
    QByteArray map = "<!DOCTYPE Board_Memory_Definition_File>\n<Root name=\"Big\">\n";
    constexpr int groups = 100;
    constexpr int registersPerGroup = 50;
    for (int g = 0; g < groups; ++g) {
        map += QStringLiteral("  <RegisterGroup name=\"G%1\" start=\"0x%2\">\n").arg(g).arg(0x10000 + g * 0x100, 0, 16).toUtf8();
        for (int r = 0; r < registersPerGroup; ++r) {
            map += QStringLiteral("    <Register name=\"G%1R%2\" start=\"+0x%3\" size=\"2\" aka=\"A%1_%2\">\n")
                       .arg(g).arg(r).arg(r * 2, 0, 16).toUtf8();
            for (int f = 0; f < 8; ++f)
                map += QStringLiteral("      <BitField name=\"F%1\" start=\"%2\" size=\"%3\"/>\n")
                           .arg(f).arg(f * 2).arg(f % 2 + 1).toUtf8();
            map += "    </Register>\n";
        }
        map += "  </RegisterGroup>\n";
    }
    map += "</Root>\n";
    if (!writeFile(directory + QStringLiteral("/big.xml"), map))
        return;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double seconds = timedRun("regdefgen", {"big.xml", "big.h", "Big", "-regbaseoffs", "-fixdefs"}, directory);
        if (seconds < 0)
            return;
        best = std::min(best, seconds);
    }
    std::printf("regdefgen: %d registers with %d bit fields in %.3f s (target < 1 s)\n", groups * registersPerGroup,
                groups * registersPerGroup * 8, best);
}

void filecopyText(const QString &directory)
{
    QByteArray text;
    const QByteArray plain = "A line of source text that carries no macro reference at all, as most lines do.\n";
    const QByteArray withMacro = "#define VERSION \"$(VERSION)\" /* and $(UNKNOWN) stays */\n";
    while (text.size() < 100 * 1000 * 1000)
        text += (text.size() / plain.size()) % 10 == 0 ? withMacro : plain;
    if (!writeFile(directory + QStringLiteral("/text.in"), text))
        return;
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double seconds = timedRun("filecopy", {"-expandmacros", "-D", "VERSION=1.2", "text.in", "text.out"}, directory);
        if (seconds < 0)
            return;
        best = std::min(best, seconds);
    }
    std::printf("filecopy -expandmacros: %.0f MB in %.3f s (target < 2 s)\n", double(text.size()) / 1e6, best);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    digestlist(directory.path());
    QDir(directory.path() + QStringLiteral("/kit")).removeRecursively();
    regdefgen(directory.path());
    filecopyText(directory.path());
    return 0;
}
