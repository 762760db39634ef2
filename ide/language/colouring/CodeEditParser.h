// The colouring scanner interface: one line in, a copy of it with class and attribute markers
// out, one integer of state carried to the next line. Every language's scanner derives from it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

// Marker code in front of a class or attribute unit; a non-character never met in source text.
inline constexpr char16_t kScannerMarker = 0xFDD0;

enum ScannerAttribute : int {
    AttributeMisspelt = 0x100,
    AttributeBold = 0x200,
    AttributeItalic = 0x400,
    AttributeBand = 0x800,
};

// Output units a scan may need for a line of the given length.
inline constexpr std::size_t scannerOutputCapacity(std::size_t lineLength)
{
    return 5 * lineLength + 10;
}

class CodeEditParser {
public:
    virtual ~CodeEditParser();

    // Scans the zero-terminated line into out (capacity units), never writing past it, and
    // returns the position just past the terminating zero. bracketDelta may be null.
    virtual char16_t *scanLine(const char16_t *line, char16_t *out, std::size_t capacity,
                               int *bracketDelta) = 0;
    virtual QString bracketPattern() const;

    int state() const { return state_; }
    void setState(int state) { state_ = state; }

    const QStringList &keywords1() const { return keywords1_; }
    const QStringList &keywords2() const { return keywords2_; }
    const QStringList &controlWords() const { return controlWords_; }

    // Words of the editor's own (a language's user-defined keywords) that count as keywords
    // during the scans that follow; null for none. Scanners are shared, so whoever scans sets it.
    void setExtraKeywords(const std::unordered_set<std::u16string_view> *words) { extraKeywords_ = words; }

protected:
    void setKeywordLists(QStringList first, QStringList second = {}, QStringList control = {});
    bool isKeyword(std::u16string_view word) const;
    bool isControlWord(std::u16string_view word) const;

    int state_ = 0;

private:
    QStringList keywords1_;
    QStringList keywords2_;
    QStringList controlWords_;
    // Views into the lists above, so a lookup allocates nothing.
    std::unordered_set<std::u16string_view> keywordIndex_;
    std::unordered_set<std::u16string_view> controlIndex_;
    const std::unordered_set<std::u16string_view> *extraKeywords_ = nullptr;
};

// Writes markers and characters into a bounded buffer; past the capacity it drops everything
// but keeps the terminating zero, so a wrong size can cut a line but never overrun memory.
class ScannerOutput {
public:
    ScannerOutput(char16_t *out, std::size_t capacity) : begin_(out), cap_(capacity) {}

    // A text character equal to the marker code (a file may hold one) is written as U+FFFD,
    // so that no reader takes it, and the unit after it, for a marker.
    void put(char16_t c)
    {
        if (pos_ + 1 < cap_)
            begin_[pos_++] = c == kScannerMarker ? char16_t(0xFFFD) : c;
    }
    // Marks class c unconditionally; returns the index of the class unit, or npos if cut.
    std::size_t mark(int c)
    {
        inForce_ = c;
        if (pos_ + 3 > cap_)
            return npos;
        begin_[pos_++] = kScannerMarker;
        begin_[pos_++] = static_cast<char16_t>(c);
        return pos_ - 1;
    }
    // Switches to class c, writing a marker only when it differs from the class in force.
    void switchTo(int c)
    {
        if (c != inForce_)
            mark(c);
    }
    void attributeOn(int bits) { marker(static_cast<char16_t>(bits | 0x1B)); }
    void attributeOff(int bits) { marker(static_cast<char16_t>(bits | 0x1C)); }
    void rewrite(std::size_t index, char16_t unit)
    {
        if (index < pos_)
            begin_[index] = unit;
    }
    int inForce() const { return inForce_; }
    void setInForce(int c) { inForce_ = c; }
    char16_t *finish()
    {
        if (cap_ == 0)
            return begin_;
        begin_[pos_] = 0;
        return begin_ + pos_ + 1;
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    void marker(char16_t unit)
    {
        if (pos_ + 3 > cap_)
            return;
        begin_[pos_++] = kScannerMarker;
        begin_[pos_++] = unit;
    }

    char16_t *begin_;
    std::size_t cap_;
    std::size_t pos_ = 0;
    int inForce_ = 0;
};

// The character tests of the "C" locale; code units of 255 and above are in no class.
namespace scanchar {
inline bool isLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
inline bool isAlnum(char16_t c) { return isLetter(c) || isDigit(c); }
inline bool isPunct(char16_t c) { return c > 0x20 && c < 0x7F && !isAlnum(c); }
inline bool isSpace(char16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace scanchar

// The literal rule of the C-like, assembly and VHDL scanners. At state 0 the quote at p opens a
// literal and the state becomes the quote; at state 34 or 39 the literal continues from p. A
// backslash at the end of the line keeps the state, so the literal goes on in the next line.
// Returns the position after the literal.
const char16_t *scanQuotedLiteral(const char16_t *p, ScannerOutput &o, int &state);

// Adds views of the list's words to the set, so lookups allocate nothing; the list must outlive
// the set.
void indexWordList(const QStringList &list, std::unordered_set<std::u16string_view> &set);

// One character of a scan's output, as the editor draws it.
struct ColouredCharacter {
    char16_t character;
    int colourClass;
    int attributes;
};

// Reads a scan's output up to its first zero.
std::vector<ColouredCharacter> decodeScannerOutput(const char16_t *output);
// The characters of a scan's output without markers.
QString stripScannerMarkers(const char16_t *output);
