// The disassembly colouring: which style each character of each kind of line gets, and the
// header's dashes drawn as em dashes.
#include "debugger/gui/DisassemblyCodeEditParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The line's styles as one digit per character, and the characters as drawn.
struct Scanned {
    std::string styles;
    QString drawn;
};

Scanned scan(const QString &line)
{
    DisassemblyCodeEditParser parser;
    std::vector<char16_t> out(scannerOutputCapacity(std::size_t(line.size())));
    parser.scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out.data(), out.size(), nullptr);
    Scanned result;
    for (const ColouredCharacter &c : decodeScannerOutput(out.data())) {
        result.styles += char('0' + c.colourClass);
        result.drawn += QChar(c.character);
    }
    return result;
}

struct StyleCase {
    const char *line;
    const char *styles;
};

const StyleCase cases[] = {
    // An instruction: blanks and the first word in 4, the rest in 0.
    {"    mov.w #1, r15", "44444444400000000"},
    // A reference to a symbol: "<" to ">" in 3, an offset from "+" in 1.
    {"    call #0x4400 <main>", "44444444000000000333333"},
    {"    jmp $+4 <loop + 0x6>", "444444400000333333111113"},
    {"    br r4 <x> ; y", "44444400003330000"},
    // A "+" outside a reference stays an operand.
    {"    add #1+2, r4", "4444444000000000"},
    // A colon in the seventh place is no instruction: source text.
    {"    ab: x", "222222222"},
    {"<main>", "333333"},
    {"<>", "33"},
    {"int x = 1;", "2222222222"},
    // Fewer than four blanks: source text.
    {"   mov", "222222"},
    {"    ", "4444"},
};

} // namespace

TEST(DisassemblyCodeEditParser, StylesOfEachKindOfLine)
{
    for (const StyleCase &c : cases) {
        const Scanned got = scan(QString::fromLatin1(c.line));
        EXPECT_EQ(got.styles, c.styles) << c.line;
        EXPECT_EQ(got.drawn, QString::fromLatin1(c.line)) << c.line;
    }
}

TEST(DisassemblyCodeEditParser, HeaderIsStyleFiveWithEmDashes)
{
    const Scanned got = scan(QStringLiteral("--- main.c -- 12 ----"));
    EXPECT_EQ(got.styles, std::string(21, '5'));
    EXPECT_EQ(got.drawn, QStringLiteral("\u2014\u2014\u2014 main.c \u2014\u2014 12 \u2014\u2014\u2014\u2014"));
    // Dashes inside a source line stay dashes.
    EXPECT_EQ(scan(QStringLiteral("x--;")).drawn, QStringLiteral("x--;"));
}

TEST(DisassemblyCodeEditParser, EmptyLineAndTinyBuffer)
{
    EXPECT_EQ(scan(QString()).styles, "");
    DisassemblyCodeEditParser parser;
    const QString line = QStringLiteral("    call #0x4400 <main + 0x2>");
    char16_t out[6];
    char16_t *end = parser.scanLine(reinterpret_cast<const char16_t *>(line.utf16()), out, 6, nullptr);
    EXPECT_LE(end, out + 6);
    EXPECT_EQ(end[-1], 0);
}
