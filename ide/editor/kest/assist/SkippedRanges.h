// The preprocessor's skipped regions of a file as 0-based inclusive line ranges, kept in step
// with line insertions and removals until libclang is asked again.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

class ClangInterface;

class SkippedRanges {
public:
    using Range = QPair<int, int>;

    const QList<Range> &ranges() const { return ranges_; }
    void clear() { ranges_.clear(); }
    void append(int first, int last) { ranges_.append({first, last}); }
    bool isEmpty() const { return ranges_.isEmpty(); }
    bool contains(int line) const;
    // `count` lines were added at `line` (removed when negative): ranges at or after it move,
    // a range around it grows or shrinks, and one that shrinks to a single line is dropped.
    void linesChanged(int line, int count);
    // Replaces the ranges by the unit's skipped ranges of the file (libclang's lines are 1-based).
    void collect(ClangInterface &clang, uint32_t unit, const QString &fileName);

private:
    QList<Range> ranges_;
};
