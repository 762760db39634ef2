#include "ide/search/DiffEngine.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

QStringList split(const char* text) {
  return QString::fromLatin1(text).split(',', Qt::SkipEmptyParts);
}

std::vector<std::tuple<int, int, int, int, int>> tuples(const QList<DiffHunk>& hunks) {
  std::vector<std::tuple<int, int, int, int, int>> out;
  for (const DiffHunk& h : hunks)
    out.emplace_back(h.leftFirst, h.leftLast, h.rightFirst, h.rightLast, h.kind);
  return out;
}

struct LineCase {
  const char* left;
  const char* right;
  std::vector<std::tuple<int, int, int, int, int>> hunks;
};

class DiffLines : public testing::TestWithParam<LineCase> {};

TEST_P(DiffLines, GivesHunks) {
  const LineCase& c = GetParam();
  DiffEngine engine;
  EXPECT_EQ(tuples(engine.compareLines(split(c.left), split(c.right))), c.hunks)
      << c.left << " | " << c.right;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiffLines,
    testing::Values(LineCase{"", "", {}}, LineCase{"a,b", "a,b", {}},
                    LineCase{"", "a,b,c", {{0, 0, 1, 3, 0}}},
                    LineCase{"a,b,c", "", {{1, 3, 0, 0, 1}}},
                    LineCase{"a,b,c", "a,x,c", {{2, 2, 2, 2, 2}}},
                    LineCase{"a,b", "a,b,c", {{2, 2, 3, 3, 0}}},
                    LineCase{"a,b,c", "b,c", {{1, 1, 0, 0, 1}}},
                    LineCase{"a,b,c,d,e", "x,b,d,y,e,z",
                             {{1, 1, 1, 1, 2}, {3, 3, 2, 2, 1}, {4, 4, 4, 4, 0}, {5, 5, 6, 6, 0}}}));

TEST(DiffEngine, Characters) {
  DiffEngine engine;
  EXPECT_EQ(tuples(engine.compareCharacters("colour", "color")),
            (std::vector<std::tuple<int, int, int, int, int>>{{5, 5, 4, 4, 1}}));
  EXPECT_EQ(tuples(engine.compareCharacters("cat", "cart")),
            (std::vector<std::tuple<int, int, int, int, int>>{{2, 2, 3, 3, 0}}));
}

TEST(DiffEngine, HashOfEmptyTextIsOne) {
  EXPECT_EQ(DiffEngine::lineHash(QString()), 1);
  EXPECT_EQ(DiffEngine::lineHash(""), 1);
}

// Two different two-character texts with one hash, found by brute force.
std::pair<QString, QString> collidingPair() {
  std::vector<std::pair<int, QString>> seen;
  for (char16_t a = 'a'; a <= 'z'; ++a)
    for (char16_t b = 0x20; b < 0x3000; ++b) {
      const QString t = QString(QChar(a)) + QChar(b);
      const int h = DiffEngine::lineHash(t);
      for (const auto& [hash, text] : seen)
        if (hash == h)
          return {text, t};
      if (b % 97 == 0)
        seen.emplace_back(h, t);
    }
  return {};
}

TEST(DiffEngine, HashCollisionIsNotEqual) {
  const auto [x, y] = collidingPair();
  ASSERT_FALSE(x.isEmpty());
  ASSERT_NE(x, y);
  ASSERT_EQ(DiffEngine::lineHash(x), DiffEngine::lineHash(y));
  DiffEngine engine;
  // In the middle and as the last left line (which the common suffix covers).
  EXPECT_EQ(tuples(engine.compareLines({"a", x, "c"}, {"a", y, "c"})),
            (std::vector<std::tuple<int, int, int, int, int>>{{2, 2, 2, 2, 2}}));
  EXPECT_EQ(tuples(engine.compareLines({"a", x}, {"a", y})),
            (std::vector<std::tuple<int, int, int, int, int>>{{2, 2, 2, 2, 2}}));
  EXPECT_EQ(tuples(engine.compareLines({x}, {y})),
            (std::vector<std::tuple<int, int, int, int, int>>{{1, 1, 1, 1, 2}}));
}

int lcsLength(const QStringList& a, const QStringList& b) {
  std::vector<int> prev(b.size() + 1, 0), cur(b.size() + 1, 0);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    for (qsizetype j = 1; j <= b.size(); ++j)
      cur[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], cur[j - 1]);
    std::swap(prev, cur);
  }
  return prev[b.size()];
}

// Applying the hunks must turn left into right, and the unchanged lines must be an LCS.
void checkResult(const QStringList& a, const QStringList& b, const QList<DiffHunk>& hunks,
                 bool expectLcs) {
  QStringList rebuilt;
  int li = 1, ri = 1, removed = 0;
  for (const DiffHunk& h : hunks) {
    const int lFirst = h.kind == 0 ? h.leftFirst + 1 : h.leftFirst;
    const int rFirst = h.kind == 1 ? h.rightFirst + 1 : h.rightFirst;
    ASSERT_EQ(lFirst - li, rFirst - ri);
    for (; li < lFirst; ++li, ++ri) {
      ASSERT_EQ(a[li - 1], b[ri - 1]);
      rebuilt << a[li - 1];
    }
    if (h.kind != 0) {
      removed += h.leftLast - h.leftFirst + 1;
      li = h.leftLast + 1;
    }
    if (h.kind != 1) {
      for (int r = h.rightFirst; r <= h.rightLast; ++r)
        rebuilt << b[r - 1];
      ri = h.rightLast + 1;
    }
  }
  for (; li <= a.size(); ++li)
    rebuilt << a[li - 1];
  EXPECT_EQ(rebuilt, b);
  if (expectLcs) {
    EXPECT_EQ(a.size() - removed, lcsLength(a, b));
  }
}

TEST(DiffEngine, RandomInputsKeepALongestCommonSubsequence) {
  QRandomGenerator rng(54);
  for (int round = 0; round < 400; ++round) {
    QStringList a, b;
    const int alphabet = 2 + rng.bounded(6);
    for (int i = rng.bounded(30); i > 0; --i)
      a << QString(QChar('a' + rng.bounded(alphabet)));
    for (int i = rng.bounded(30); i > 0; --i)
      b << QString(QChar('a' + rng.bounded(alphabet)));
    DiffEngine engine;
    checkResult(a, b, engine.compareLines(a, b), true);
  }
}

TEST(DiffEngine, CandidateLimitFallsBackToOneChange) {
  QStringList a, b;
  a << "head";
  b << "head";
  for (int i = 0; i < 200; ++i) {
    a << (i % 2 ? "x" : "y");
    b << (i % 3 ? "x" : "y");
  }
  a << "tail";
  b << "tail";
  DiffEngine engine(50);
  const QList<DiffHunk> hunks = engine.compareLines(a, b);
  EXPECT_TRUE(engine.candidateLimitHit());
  ASSERT_EQ(hunks.size(), 1);
  EXPECT_EQ(hunks[0].kind, 2);
  checkResult(a, b, hunks, false);
}

}  // namespace
