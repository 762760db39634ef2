// Line storage is a vector of records: index lookups are constant time and the references
// handed out stay valid until the next mutation, which is all the editor asks of them.
#include "ide/editor/core/CodeTextBuffer.h"

#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerEnvironment.h"

#include <QtGlobal>

#include <algorithm>

namespace {

std::vector<char16_t> &sharedAnnotation()
{
    static std::vector<char16_t> array(1024);
    return array;
}

// Room a scan of a line of length L needs: the editor's 4L + 10, or more when the scanner
// interface asks for more.
std::size_t annotationNeed(int length)
{
    const auto l = std::size_t(std::max(length, 0));
    return std::max(4 * l + 10, scannerOutputCapacity(l));
}

// Restores the dictionary when the rescan ends, so only scans made for painting spell-check.
class DictionarySuspension {
public:
    DictionarySuspension() : saved_(spellingDictionary()) { setSpellingDictionary(nullptr); }
    ~DictionarySuspension() { setSpellingDictionary(saved_); }

private:
    SpellingDictionary *saved_;
};

}  // namespace

void reportFailedAssertion(const char *condition, const char *file, int line)
{
    qWarning("ASSERT: \"%s\" in %s (%d)", condition, file, line);
}

char16_t *CodeTextBuffer::annotationArray(int lineLength, std::size_t *capacity)
{
    std::vector<char16_t> &array = sharedAnnotation();
    const std::size_t need = annotationNeed(lineLength);
    if (array.size() < need)
        array = std::vector<char16_t>(need);
    if (capacity)
        *capacity = array.size();
    return array.data();
}

CodeTextLine *CodeTextBuffer::line(int index)
{
    if (index < 0 || index >= lineCount()) {
        cursor_ = 0;
        return nullptr;
    }
    cursor_ = index;
    return &lines_[std::size_t(index)];
}

CodeTextLine *CodeTextBuffer::lineAt(int index)
{
    return index < 0 || index >= lineCount() ? nullptr : &lines_[std::size_t(index)];
}

const CodeTextLine *CodeTextBuffer::lineAt(int index) const
{
    return index < 0 || index >= lineCount() ? nullptr : &lines_[std::size_t(index)];
}

CodeTextLine *CodeTextBuffer::firstLine()
{
    cursor_ = 0;
    return lineAt(0);
}

CodeTextLine *CodeTextBuffer::nextLine()
{
    if (cursor_ < lineCount())
        ++cursor_;
    return lineAt(cursor_);
}

QString CodeTextBuffer::lineText(int index) const
{
    const CodeTextLine *l = lineAt(index);
    return l ? l->text : QString();
}

void CodeTextBuffer::markDirty(int first, int last, int shift, int at)
{
    if (lastDirty_ < firstDirty_) {
        firstDirty_ = first;
        lastDirty_ = last;
    } else {
        if (lastDirty_ > at)
            lastDirty_ = std::max(at, lastDirty_ + shift);
        if (firstDirty_ > at)
            firstDirty_ = std::max(at, firstDirty_ + shift);
        firstDirty_ = std::min(firstDirty_, first);
        lastDirty_ = std::max(lastDirty_, last);
    }
    statesDirty_ = true;
}

void CodeTextBuffer::setLineText(int index, const QString &text)
{
    if (index == lineCount())
        appendLine(QString());
    if (index < 0 || index >= lineCount()) {
        statesDirty_ = true;
        return;
    }
    CodeTextLine &l = lines_[std::size_t(index)];
    l.text = text;
    l.scanState = -1;
    markDirty(index, index, 0, index);
}

CodeBufferPosition CodeTextBuffer::insertText(CodeBufferPosition pos, const QString &text, bool keepCarriageReturns)
{
    statesDirty_ = true;
    // The parts between line breaks, each without the CR that ended it.
    std::vector<CodeTextLine> parts;
    for (QStringView part : QStringView(text).tokenize(u'\n')) {
        if (!keepCarriageReturns && part.endsWith(u'\r'))
            part.chop(1);
        parts.emplace_back().text = part.toString();
    }
    const int n = int(parts.size());
    const int count = lineCount();
    pos.line = std::clamp(pos.line, 0, count);
    pos.column = std::max(pos.column, 0);
    const int lastLength = int(parts.back().text.size());

    if (pos.line == count) {
        // One past the last line: the parts become new lines.
        const int firstLength = int(parts.front().text.size());
        lines_.insert(lines_.end(), std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
        markDirty(count, count + n - 1, 0, count);
        if (n == 1)
            return {pos.line, pos.column + firstLength};
        return {pos.line + n - 1, lastLength};
    }

    CodeTextLine &first = lines_[std::size_t(pos.line)];
    if (n == 1) {
        first.text.insert(std::min(pos.column, int(first.text.size())), parts[0].text);
        first.scanState = -1;
        markDirty(pos.line, pos.line, 0, pos.line);
        return {pos.line, pos.column + lastLength};
    }

    const QString rest = first.text.mid(pos.column);
    first.text.truncate(pos.column);
    first.text += parts[0].text;
    first.scanState = -1;
    parts.back().text += rest;
    lines_.insert(lines_.begin() + pos.line + 1, std::make_move_iterator(parts.begin() + 1),
                  std::make_move_iterator(parts.end()));
    markDirty(pos.line, pos.line + n - 1, n - 1, pos.line);
    return {pos.line + n - 1, lastLength};
}

void CodeTextBuffer::removeText(CodeBufferPosition begin, CodeBufferPosition end)
{
    statesDirty_ = true;
    if (end < begin) {
        // Removing a reversed range would duplicate text; nothing is removed.
        reportFailedAssertion("begin <= end", __FILE_NAME__, __LINE__);
        return;
    }
    const int count = lineCount();
    if (begin.line < 0 || begin.line >= count)
        return;
    begin.column = std::max(begin.column, 0);
    end.column = std::max(end.column, 0);
    CodeTextLine &first = lines_[std::size_t(begin.line)];
    if (begin.line == end.line) {
        if (begin.column < first.text.size())
            first.text.remove(begin.column, end.column - begin.column);
        first.scanState = -1;
        markDirty(begin.line, begin.line, 0, begin.line);
        return;
    }
    const QString tail = end.line < count ? lines_[std::size_t(end.line)].text.mid(end.column) : QString();
    first.text.truncate(begin.column);
    first.text += tail;
    first.scanState = -1;
    const int lastErased = std::min(end.line, count - 1);
    const int erased = lastErased - begin.line;
    if (erased > 0)
        lines_.erase(lines_.begin() + begin.line + 1, lines_.begin() + lastErased + 1);
    markDirty(begin.line, begin.line, -erased, begin.line);
}

QString CodeTextBuffer::text(CodeBufferPosition begin, CodeBufferPosition end) const
{
    if (end < begin)
        reportFailedAssertion("begin <= end", __FILE_NAME__, __LINE__);
    if (begin == end)
        return QString();
    const int count = lineCount();
    if (begin.line < 0 || begin.line >= count)
        return QString();
    // A range running past the last line ends where the document ends, as a removal does.
    if (end.line >= count)
        end = endPosition();
    begin.column = std::max(begin.column, 0);
    end.column = std::max(end.column, 0);
    if (begin.line == end.line)
        return lines_[std::size_t(begin.line)].text.mid(begin.column, end.column - begin.column);
    QString result = lines_[std::size_t(begin.line)].text.mid(begin.column);
    for (int i = begin.line + 1; i < end.line; ++i) {
        result += QLatin1Char('\n');
        result += lines_[std::size_t(i)].text;
    }
    if (end.line > begin.line) {
        result += QLatin1Char('\n');
        result += lines_[std::size_t(end.line)].text.left(end.column);
    }
    return result;
}

QString CodeTextBuffer::orderedText(CodeBufferPosition a, CodeBufferPosition b) const
{
    if (b < a)
        swapPositions(a, b);
    return text(a, b);
}

QString CodeTextBuffer::allText() const
{
    QString result;
    qsizetype size = 0;
    for (const CodeTextLine &l : lines_)
        size += l.text.size() + 1;
    result.reserve(size);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            result += QLatin1Char('\n');
        result += lines_[i].text;
    }
    return result;
}

CodeBufferPosition CodeTextBuffer::endPosition() const
{
    if (lines_.empty())
        return {0, 0};
    return {lineCount() - 1, int(lines_.back().text.size())};
}

void CodeTextBuffer::clear()
{
    lines_.clear();
    cursor_ = 0;
    statesDirty_ = true;
    firstDirty_ = 0;
    lastDirty_ = -1;
}

void CodeTextBuffer::appendLine(const QString &text)
{
    CodeTextLine l;
    l.text = text;
    lines_.push_back(std::move(l));
    const int index = lineCount() - 1;
    markDirty(index, index, 0, index);
}

void CodeTextBuffer::invalidateScanStates()
{
    for (CodeTextLine &l : lines_)
        l.scanState = -1;
    statesDirty_ = true;
    firstDirty_ = 0;
    lastDirty_ = lineCount() - 1;
}

void CodeTextBuffer::setExtraKeywords(const QStringList &words)
{
    if (words == extraKeywords_)
        return;
    extraKeywords_ = words;
    extraKeywordIndex_.clear();
    indexWordList(extraKeywords_, extraKeywordIndex_);
    invalidateScanStates();
}

void CodeTextBuffer::scanInto(const QString &text, int state, char16_t *out, std::size_t capacity)
{
    parser_->setState(state);
    parser_->setExtraKeywords(extraKeywordIndex_.empty() ? nullptr : &extraKeywordIndex_);
    parser_->scanLine(reinterpret_cast<const char16_t *>(text.utf16()), out, capacity, nullptr);
    parser_->setExtraKeywords(nullptr);
}

void CodeTextBuffer::updateScanStates()
{
    if (!parser_ || !statesDirty_)
        return;
    statesDirty_ = false;
    DictionarySuspension suspension;
    const int count = lineCount();
    int i = std::max(firstDirty_, 0);
    // Lines before the first marked one are known to hold states; step back over any that
    // do not, so the rescan always starts from a known state.
    while (i > 0 && i <= count && lines_[std::size_t(i - 1)].scanState < 0)
        --i;
    const int last = std::min(lastDirty_, count - 1);
    while (i <= last) {
        if (lines_[std::size_t(i)].scanState >= 0) {
            ++i;
            continue;
        }
        int s = 0;
        if (i > 0) {
            const CodeTextLine &prev = lines_[std::size_t(i - 1)];
            std::size_t cap = 0;
            char16_t *out = annotationArray(int(prev.text.size()), &cap);
            scanInto(prev.text, prev.scanState, out, cap);
            ++scanCount_;
            s = parser_->state();
        }
        while (i < count && lines_[std::size_t(i)].scanState != s) {
            CodeTextLine &l = lines_[std::size_t(i)];
            l.scanState = s;
            std::size_t cap = 0;
            char16_t *out = annotationArray(int(l.text.size()), &cap);
            scanInto(l.text, s, out, cap);
            ++scanCount_;
            s = parser_->state();
            ++i;
        }
    }
    firstDirty_ = count;
    lastDirty_ = -1;
}

const char16_t *CodeTextBuffer::lineAttributes(int index)
{
    CodeTextLine *l = lineAt(index);
    if (!l)
        return nullptr;
    std::size_t cap = 0;
    if (!parser_) {
        char16_t *out = annotationArray(int(l->text.size()), &cap);
        std::copy_n(reinterpret_cast<const char16_t *>(l->text.utf16()), l->text.size(), out);
        out[l->text.size()] = 0;
        return out;
    }
    updateScanStates();
    l = lineAt(index);
    char16_t *out = annotationArray(int(l->text.size()), &cap);
    scanInto(l->text, std::max(l->scanState, 0), out, cap);
    return out;
}
