// The comparison of two text sequences (lines of two files, or characters of two lines) by the
// Hunt-McIlroy longest-common-subsequence method; the comparison view draws its hunks.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

// One difference; positions are 1-based in the whole sequences. An insertion anchors its left
// side after leftFirst, a deletion its right side after rightFirst (0 = before the first line).
struct DiffHunk {
  int leftFirst = 0;
  int leftLast = 0;
  int rightFirst = 0;
  int rightLast = 0;
  int kind = 0;  // 0 insertion, 1 deletion, 2 change

  bool operator==(const DiffHunk&) const = default;
};

class DiffEngine {
 public:
  // Candidate records kept at most; past it the differing middle is reported as one change
  // hunk instead, so repetitive inputs cannot exhaust memory.
  static constexpr std::size_t kDefaultCandidateLimit = 4'000'000;

  explicit DiffEngine(std::size_t candidateLimit = kDefaultCandidateLimit);

  QList<DiffHunk> compareLines(const QStringList& left, const QStringList& right);
  QList<DiffHunk> compareCharacters(const QString& left, const QString& right);

  static int lineHash(const QString& text);

  // True when the last comparison hit the candidate limit and fell back to one change.
  bool candidateLimitHit() const { return limitHit_; }

 private:
  std::size_t candidateLimit_;
  bool limitHit_ = false;
};
