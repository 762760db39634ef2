// Speed of the comparison views: a comparison document on two 50,000-line files with 1 % of
// their lines changed, inserted or deleted (read, compared and both panes filled and painted;
// goal at most 1 s), and the side-by-side text difference view given 10,000 lines a side with
// every tenth line differing (paired, marked and painted; goal at most 100 ms).
// Figures (medians of 5 and 7, pinned with taskset to one core, load average 24-27 on the
// shared machine, three runs): the document 228-316 ms for 492 differences; the side-by-side
// view 26-29 ms.
#include "BenchIde.h"

#include "ide/help/gui/TextView.h"
#include "ide/search/gui/diff/DiffDisplayWidget.h"
#include "ide/search/gui/diff/DiffDocument.h"
#include "ide/windows/SimpleTextDiffWidget.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QRandomGenerator>

namespace {

bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    QRandomGenerator rng(1);
    QStringList left;
    for (int i = 0; i < 50000; ++i)
        left << QStringLiteral("    value_%1 = compute(%2, table[%3]);").arg(i).arg(rng.bounded(1000)).arg(i % 97);
    QStringList right = left;
    for (int i = 0; i < 500; ++i) {
        const int at = rng.bounded(int(right.size()));
        switch (i % 3) {
        case 0: right[at] = right[at] + QStringLiteral(" /* changed */"); break;
        case 1: right.insert(at, QStringLiteral("    inserted_%1();").arg(i)); break;
        default: right.removeAt(at); break;
        }
    }
    const QString leftPath = environment.home.filePath(QStringLiteral("left.c"));
    const QString rightPath = environment.home.filePath(QStringLiteral("right.c"));
    if (!writeLines(leftPath, left) || !writeLines(rightPath, right)) {
        std::fprintf(stderr, "cannot write the files\n");
        return 1;
    }
    DiffDocument document;
    document.resize(1000, 700);
    document.show();
    document.setLeftFileName(leftPath);
    document.setRightFileName(rightPath);
    const double compare = median(
        [&] {
            document.recompare();
            QApplication::processEvents();
            (void)document.grab();
        },
        5);
    std::printf("comparison document, two 50,000-line files: %.1f ms, %d differences (goal <= 1000 ms)\n", compare,
                document.view()->differenceCount());

    QStringList a;
    QStringList b;
    for (int i = 0; i < 10000; ++i) {
        a << QStringLiteral("%1: 3F 40 00 02 B0 12 44 C0 3C 40 %2 A4").arg(i * 16, 8, 16, QLatin1Char('0')).arg(i % 256, 2, 16, QLatin1Char('0'));
        b << (i % 10 == 0 ? QString(a.last()).replace(QStringLiteral("B0"), QStringLiteral("B1")) : a.last());
    }
    const double sideBySide = median(
        [&] {
            SimpleTextDiffWidget view(QStringLiteral("File"), QStringLiteral("Target"));
            view.resize(1000, 700);
            view.show();
            view.append(a, b);
            QApplication::processEvents();
            (void)view.grab();
        },
        7);
    std::printf("side-by-side view, 10,000 lines a side: %.1f ms (goal <= 100 ms)\n", sideBySide);
    return 0;
}
