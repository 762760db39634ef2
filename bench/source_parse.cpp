// Speed of the source browser's declaration parser over a generated 20,000-line C source, as
// the outline rebuilds it; the aim is at most 100 ms.
#include "ide/language/sourcebrowser/SourceBrowserCParser.h"

#include <QStringList>

#include <chrono>
#include <cstdio>

namespace {

class MemoryParser : public SourceBrowserCParser {
public:
    MemoryParser(SourceBrowserDatabase *db, const QStringList &lines)
        : SourceBrowserCParser(db, nullptr), lines_(lines)
    {
    }
    bool readLine(QString &line) override
    {
        if (next_ >= lines_.size())
            return false;
        line = lines_.at(next_++);
        return true;
    }

private:
    const QStringList &lines_;
    qsizetype next_ = 0;
};

}  // namespace

int main()
{
    QStringList lines;
    for (int i = 0; lines.size() < 20000; ++i) {
        lines << QStringLiteral("/* Returns the count of item %1. */").arg(i);
        lines << QStringLiteral("static int count%1(const struct item *p, int n)").arg(i);
        lines << QStringLiteral("{");
        lines << QStringLiteral("    int total = 0; for (int k = 0; k < n; ++k) total += p[k].v;");
        lines << QStringLiteral("    return total;");
        lines << QStringLiteral("}");
        lines << QStringLiteral("unsigned long value%1, *pointer%1, table%1[16];").arg(i);
        lines << QStringLiteral("#define LIMIT%1 (%1 * 4)").arg(i);
        lines << QStringLiteral("typedef struct { int a; char *name; } record%1;").arg(i);
    }
    qsizetype bytes = 0;
    for (const QString &l : lines)
        bytes += l.size() + 1;
    const auto start = std::chrono::steady_clock::now();
    SourceBrowserDatabase db;
    MemoryParser parser(&db, lines);
    parser.parse(QStringLiteral("bench.c"));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("parse %lld lines (%lld characters): %.1f ms, %zu methods (goal <= 100 ms)\n",
                static_cast<long long>(lines.size()), static_cast<long long>(bytes), ms,
                static_cast<std::size_t>(db.methods.size()));
    return 0;
}
