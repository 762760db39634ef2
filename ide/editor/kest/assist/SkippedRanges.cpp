#include "ide/editor/kest/assist/SkippedRanges.h"

#include "ide/language/ClangInterface.h"

bool SkippedRanges::contains(int line) const
{
    for (const Range &range : ranges_) {
        if (range.first <= line && line <= range.second)
            return true;
    }
    return false;
}

void SkippedRanges::linesChanged(int line, int count)
{
    for (auto it = ranges_.begin(); it != ranges_.end();) {
        if (it->first >= line) {
            it->first += count;
            it->second += count;
        } else if (it->second >= line) {
            it->second += count;
            if (it->second <= it->first) {
                it = ranges_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void SkippedRanges::collect(ClangInterface &clang, uint32_t unit, const QString &fileName)
{
    ranges_.clear();
    clang.collectSkippedRanges(unit, fileName);
    int first = 0, last = 0;
    while (clang.nextSkippedRange(first, last))
        ranges_.append({first - 1, last - 1});
}
