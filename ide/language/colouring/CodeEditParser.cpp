// The scanner base: keyword lookup shared by the scanners and the reader of the output format.
#include "ide/language/colouring/CodeEditParser.h"

CodeEditParser::~CodeEditParser() = default;

QString CodeEditParser::bracketPattern() const
{
    return QStringLiteral("\\{\\}\\[\\]\\(\\)");
}

void indexWordList(const QStringList &list, std::unordered_set<std::u16string_view> &set)
{
    for (const QString &w : list)
        set.insert({reinterpret_cast<const char16_t *>(w.utf16()), static_cast<std::size_t>(w.size())});
}

void CodeEditParser::setKeywordLists(QStringList first, QStringList second, QStringList control)
{
    keywords1_ = std::move(first);
    keywords2_ = std::move(second);
    controlWords_ = std::move(control);
    keywordIndex_.clear();
    controlIndex_.clear();
    indexWordList(keywords1_, keywordIndex_);
    indexWordList(keywords2_, keywordIndex_);
    indexWordList(controlWords_, controlIndex_);
}

bool CodeEditParser::isKeyword(std::u16string_view word) const
{
    return keywordIndex_.count(word) != 0 || (extraKeywords_ && extraKeywords_->count(word) != 0);
}

bool CodeEditParser::isControlWord(std::u16string_view word) const
{
    return controlIndex_.count(word) != 0;
}

const char16_t *scanQuotedLiteral(const char16_t *p, ScannerOutput &o, int &state)
{
    o.switchTo(1);
    if (state == 0) {
        state = *p;
        o.put(*p++);
    }
    for (;;) {
        if (!*p) {
            state = 0;
            return p;
        }
        if (*p == '\\') {
            o.put(*p++);
            if (!*p)
                return p;  // continued: the state keeps the quote
            o.put(*p++);
            continue;
        }
        if (*p == state) {
            o.put(*p++);
            state = 0;
            return p;
        }
        o.put(*p++);
    }
}

std::vector<ColouredCharacter> decodeScannerOutput(const char16_t *output)
{
    std::vector<ColouredCharacter> result;
    if (!output)
        return result;
    int cls = 0;
    int attributes = 0;
    for (const char16_t *p = output; *p; ++p) {
        // A class-0 marker's second unit is zero too; only a zero outside a marker ends.
        if (*p == kScannerMarker) {
            const char16_t c = *++p;
            if ((c & 0xFF) == 0x1B)
                attributes |= c & 0xFF00;
            else if ((c & 0xFF) == 0x1C)
                attributes &= ~(c & 0xFF00);
            else
                cls = c;
            continue;
        }
        result.push_back({*p, cls, attributes});
    }
    return result;
}

QString stripScannerMarkers(const char16_t *output)
{
    QString text;
    for (const ColouredCharacter &c : decodeScannerOutput(output))
        text.append(QChar(c.character));
    return text;
}
