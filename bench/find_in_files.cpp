// Speed of the find-in-files engine over a generated tree of 10,000 files and 200 MB (warm
// cache after the first pass); the aim is at most 5 s. Pass a folder to reuse a tree.
#include "ide/search/FindInFilesSearch.h"

#include "project/build/Bookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

class CountingHost : public FindInFilesHost {
public:
    void beginFileGroup(const QString &) override {}
    void addResult(const Bookmark &, int, int) override { ++rows; }
    void endFileGroup(const QString &) override {}
    void addClosingRow(const QString &, bool) override {}
    int rows = 0;
};

}  // namespace

int main(int argc, char **argv)
{
    QTemporaryDir tmp;
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    if (argc <= 1) {
        QByteArray line = "    value = compute(alpha, beta) + table[index] * 42; /* comment */\n";
        QByteArray body;
        while (body.size() < 20000)
            body += line;
        body += "    needle_here();\n";
        for (int i = 0; i < 10000; ++i) {
            const QString dir = root + QStringLiteral("/d%1").arg(i / 100);
            QDir().mkpath(dir);
            QFile f(dir + QStringLiteral("/f%1.c").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write(body);
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        CountingHost host;
        FindInFilesSearch search(host);
        FindOptions options;
        options.context = 5;
        options.findText = QStringLiteral("needle_here");
        options.fileTypes = QStringLiteral("*.c");
        options.folder = root;
        const auto start = std::chrono::steady_clock::now();
        search.run(options);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("find in files, pass %d: %d hits in %.2f s (goal <= 5 s warm)\n", pass + 1,
                    host.rows, s);
    }
    return 0;
}
