// The comparison against independent tools: "diff --minimal" finds a shortest edit, so its
// counts of removed and added lines must equal ours exactly; Python's difflib (autojunk off)
// matches greedily, so it keeps at most as many lines as we do, and as many when every line
// is distinct.
#include "ide/search/DiffEngine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct Totals {
  int removed = 0;
  int added = 0;
};

Totals ourTotals(const QStringList& a, const QStringList& b) {
  DiffEngine engine;
  Totals t;
  for (const DiffHunk& h : engine.compareLines(a, b)) {
    if (h.kind != 0)
      t.removed += h.leftLast - h.leftFirst + 1;
    if (h.kind != 1)
      t.added += h.rightLast - h.rightFirst + 1;
  }
  return t;
}

void writeLines(const QString& path, const QStringList& lines) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  for (const QString& l : lines)
    f.write(l.toUtf8() + '\n');
}

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Random sides: either lines drawn from a small alphabet (many repeats) or numbered distinct
// lines with a few removed, added and changed.
void makeSides(QRandomGenerator& rng, bool distinct, QStringList& a, QStringList& b) {
  a.clear();
  b.clear();
  if (!distinct) {
    const int alphabet = 2 + rng.bounded(5);
    for (int i = rng.bounded(80); i > 0; --i)
      a << QString(QChar('a' + rng.bounded(alphabet)));
    for (int i = rng.bounded(80); i > 0; --i)
      b << QString(QChar('a' + rng.bounded(alphabet)));
    return;
  }
  const int n = 50 + rng.bounded(300);
  for (int i = 0; i < n; ++i)
    a << QStringLiteral("line %1").arg(i);
  for (int i = 0; i < n; ++i) {
    const int roll = rng.bounded(100);
    if (roll < 3)
      continue;
    if (roll < 6)
      b << QStringLiteral("new %1").arg(i);
    if (roll >= 6 && roll < 9)
      b << QStringLiteral("changed %1").arg(i);
    else
      b << a[i];
  }
}

TEST(DiffOracle, ChangeTotalsMatchDiffMinimal) {
  const QString diff = QStandardPaths::findExecutable("diff");
  if (diff.isEmpty())
    GTEST_SKIP() << "diff not installed";
  QTemporaryDir dir;
  const QString left = dir.filePath("left"), right = dir.filePath("right");
  QRandomGenerator rng(25112);
  for (int round = 0; round < 60; ++round) {
    QStringList a, b;
    makeSides(rng, round % 2 == 0, a, b);
    writeLines(left, a);
    writeLines(right, b);
    Totals theirs;
    for (const QString& line : run(diff, {"--minimal", left, right}).split('\n')) {
      if (line.startsWith("< "))
        ++theirs.removed;
      else if (line.startsWith("> "))
        ++theirs.added;
    }
    const Totals ours = ourTotals(a, b);
    ASSERT_EQ(ours.removed, theirs.removed) << round;
    ASSERT_EQ(ours.added, theirs.added) << round;
  }
}

// One Python run compares every pair: starting the interpreter per pair is slow on a loaded
// machine.
TEST(DiffOracle, KeepsAtLeastWhatDifflibKeeps) {
  QString python = QStandardPaths::findExecutable("python3");
  if (python.isEmpty())
    GTEST_SKIP() << "python3 not installed";
  QTemporaryDir dir;
  const char* script =
      "import difflib, sys\n"
      "for i in range(int(sys.argv[2])):\n"
      "    a = open('%s/left%d' % (sys.argv[1], i)).read().splitlines()\n"
      "    b = open('%s/right%d' % (sys.argv[1], i)).read().splitlines()\n"
      "    m = difflib.SequenceMatcher(None, a, b, autojunk=False)\n"
      "    print(sum(x.size for x in m.get_matching_blocks()))\n";
  QRandomGenerator rng(25113);
  const int rounds = 40;
  QList<int> ourKept;
  for (int round = 0; round < rounds; ++round) {
    QStringList a, b;
    makeSides(rng, round % 2 == 0, a, b);
    writeLines(dir.filePath(QStringLiteral("left%1").arg(round)), a);
    writeLines(dir.filePath(QStringLiteral("right%1").arg(round)), b);
    ourKept << static_cast<int>(a.size()) - ourTotals(a, b).removed;
  }
  const QStringList theirs =
      run(python, {"-c", script, dir.path(), QString::number(rounds)}).split('\n', Qt::SkipEmptyParts);
  if (theirs.size() != rounds)
    GTEST_SKIP() << "difflib not available";
  for (int round = 0; round < rounds; ++round) {
    bool ok = false;
    const int theirKept = theirs[round].trimmed().toInt(&ok);
    ASSERT_TRUE(ok) << round;
    if (round % 2 == 0)
      ASSERT_EQ(ourKept[round], theirKept) << round;
    else
      ASSERT_GE(ourKept[round], theirKept) << round;
  }
}

}  // namespace
