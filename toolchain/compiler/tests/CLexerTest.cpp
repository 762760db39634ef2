// The C lexer over small texts: punctuators, keywords, the typing and limits of integer
// constants on the 16-bit target, floats, escapes, joined and prefixed string literals.
#include "FrontEndTestSupport.h"

#include "toolchain/compiler/CLexer.h"

#include <cmath>
#include <vector>

namespace {

class CLexerTest : public FrontEndTest {
protected:
    CLexer &lex(const std::string &text)
    {
        m_text = text;
        m_lexer.initLexer(m_text.data(), m_text.size());
        m_lexer.nextToken();
        return m_lexer;
    }
    std::vector<int> codes(const std::string &text)
    {
        std::vector<int> result;
        lex(text);
        while (m_lexer.token() != TokEnd) {
            result.push_back(m_lexer.token());
            m_lexer.nextToken();
        }
        return result;
    }

    std::string m_text;
    CLexer m_lexer{comp};
};

TEST_F(CLexerTest, PunctuatorsDigraphsAndKeywords)
{
    EXPECT_EQ(codes("a->b-- != <: :> <% %> <<= >? <? ... @ __at"),
              (std::vector<int>{32, 49, 32, 48, 54, 91, 93, 123, 125, 57, 61, 97, 98, 64, 64, 64}));
    EXPECT_EQ(codes("int unsigned __packed sfrw _Complex long restrict interrupt"),
              (std::vector<int>{5, 6, 998, 119, 8, 16, 19, 32}));
    EXPECT_FALSE(reported(1007));
    EXPECT_EQ(codes("x $ y"), (std::vector<int>{32, 32}));
    EXPECT_TRUE(reported(1007));
}

TEST_F(CLexerTest, AtSignWarnsOnlyUnderAnsi)
{
    codes("a @ b");
    EXPECT_FALSE(reported(1007));
    comp.settings.ansiWarnings = 1;
    codes("a @ b");
    EXPECT_TRUE(reported(1007));
}

struct IntegerCase {
    const char *text;
    const char *type;  // typeToText of the constant's type
    unsigned long long value;
    int message;  // 0, or the one message expected
};

class IntegerConstants : public CLexerTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerConstants, TypeValueAndMessage)
{
    const IntegerCase &c = GetParam();
    CLexer &l = lex(c.text);
    EXPECT_EQ(l.token(), TokIntConstant) << c.text;
    EXPECT_EQ(typeToText(comp, l.value().type), c.type) << c.text;
    EXPECT_EQ(static_cast<unsigned long long>(l.value().integer), c.value) << c.text;
    if (c.message)
        EXPECT_TRUE(reported(c.message)) << c.text << messages();
    else
        EXPECT_EQ(messages(), "") << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerConstants,
    ::testing::Values(IntegerCase{"32767", "int", 32767, 0}, IntegerCase{"32768", "long int", 32768, 0},
                      IntegerCase{"65535", "long int", 65535, 0},
                      IntegerCase{"0xFFFF", "unsigned int", 65535, 0},
                      IntegerCase{"0177777", "unsigned int", 65535, 0},
                      IntegerCase{"0x7FFF", "int", 32767, 0},
                      IntegerCase{"2147483648", "long long int", 2147483648ULL, 0},
                      IntegerCase{"0x80000000", "unsigned long", 0x80000000ULL, 0},
                      IntegerCase{"4294967295", "long long int", 0xFFFFFFFFULL, 0},
                      IntegerCase{"0x10000", "long int", 65536, 0},
                      IntegerCase{"1u", "unsigned int", 1, 0},
                      IntegerCase{"70000U", "unsigned long", 70000, 0},
                      IntegerCase{"1L", "long int", 1, 0},
                      IntegerCase{"0xFFFFFFFFL", "unsigned long", 0xFFFFFFFFULL, 0},
                      IntegerCase{"1LLU", "unsigned long long", 1, 0},
                      IntegerCase{"1llu", "unsigned long long", 1, 0},
                      IntegerCase{"1ULL", "unsigned long long", 1, 0},
                      IntegerCase{"1lu", "unsigned long", 1, 0},
                      IntegerCase{"5ll", "long long int", 5, 0},
                      IntegerCase{"0b1010", "int", 10, 0},
                      IntegerCase{"0x1FFFFFFFFF", "long long int", 0x1FFFFFFFFFULL, 0},
                      IntegerCase{"4294967296", "long long int", 4294967296ULL, 0},
                      IntegerCase{"4294967296L", "long long int", 4294967296ULL, 0},
                      IntegerCase{"2147483648L", "long long int", 2147483648ULL, 0},
                      IntegerCase{"0x80000000L", "unsigned long", 0x80000000ULL, 0},
                      IntegerCase{"4294967296U", "unsigned long long", 4294967296ULL, 0},
                      IntegerCase{"0x100000000UL", "unsigned long long", 0x100000000ULL, 0},
                      IntegerCase{"9223372036854775807", "long long int", 0x7FFFFFFFFFFFFFFFULL, 0},
                      IntegerCase{"0x8000000000000000", "unsigned long long", 1ULL << 63, 0},
                      IntegerCase{"0x8000000000000000LL", "unsigned long long", 1ULL << 63, 0},
                      IntegerCase{"01000000000000000000000", "unsigned long long", 1ULL << 63, 0},
                      IntegerCase{"9223372036854775807LL", "long long int", 0x7FFFFFFFFFFFFFFFULL, 0},
                      // Too big for long long: unsigned long long keeps it, with a warning.
                      IntegerCase{"9223372036854775808", "unsigned long long", 1ULL << 63, 1008},
                      IntegerCase{"9223372036854775808LL", "unsigned long long", 1ULL << 63, 1008},
                      IntegerCase{"18446744073709551616", "unsigned long long", ~0ULL, 1008},
                      IntegerCase{"0b1111111111111111111111111111111111111111111111111111111111111111111111",
                                  "unsigned long long", ~0ULL, 1008},
                      IntegerCase{"18446744073709551615ULL", "unsigned long long", ~0ULL, 0},
                      IntegerCase{"18446744073709551616ULL", "unsigned long long", ~0ULL, 1008},
                      IntegerCase{"0x", "int", 0, 1004}, IntegerCase{"0b", "int", 0, 1004},
                      IntegerCase{"08", "int", 8, 1005}, IntegerCase{"0b102", "int", 2, 1009},
                      IntegerCase{"1LUL", "unsigned long", 1, 1009},
                      IntegerCase{"12abc", "int", 12, 1009}, IntegerCase{"'a'", "int", 97, 0},
                      IntegerCase{"'ab'", "int", 97, 1006},
                      IntegerCase{"'\\377'", "int", 255, 0},
                      IntegerCase{"'\\x41'", "int", 65, 0},
                      IntegerCase{"L'\\x1234'", "unsigned short", 0x1234, 0},
                      IntegerCase{"'\\q'", "int", 'q', 1020}));

TEST_F(CLexerTest, BinaryConstantsWarnUnderAnsi)
{
    comp.settings.ansiWarnings = 1;
    lex("0b11");
    EXPECT_TRUE(reported(1024));
}

TEST_F(CLexerTest, SignedPlainCharSignExtendsCharacterConstants)
{
    comp.target.unsignedChar = false;
    restartUnit();
    EXPECT_EQ(lex("'\\377'").value().integer, -1);
    EXPECT_EQ(typeToText(comp, comp.types.charType), "char");
    EXPECT_EQ(comp.types.charType->kind, KindSigned);
}

struct FloatCase {
    const char *text;
    const char *type;
    double value;
    int message;
};

class FloatingConstants : public CLexerTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatingConstants, TypeValueAndMessage)
{
    const FloatCase &c = GetParam();
    CLexer &l = lex(c.text);
    EXPECT_EQ(l.token(), TokFloatConstant) << c.text;
    EXPECT_EQ(typeToText(comp, l.value().type), c.type) << c.text;
    if (!c.message || c.message == 1011) {
        EXPECT_DOUBLE_EQ(l.value().floating, c.value) << c.text;
    }
    if (c.message)
        EXPECT_TRUE(reported(c.message)) << c.text << messages();
    else
        EXPECT_EQ(messages(), "") << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingConstants,
                         ::testing::Values(FloatCase{"1.5", "double", 1.5, 0},
                                           FloatCase{".25f", "float", 0.25, 0},
                                           FloatCase{"1e3L", "long double", 1000, 0},
                                           FloatCase{"012.5", "double", 12.5, 0},
                                           FloatCase{"1e-2", "double", 0.01, 0},
                                           FloatCase{"1e40f", "float", 1e40, 1011},
                                           FloatCase{"1e999", "double", HUGE_VAL, 1011},
                                           FloatCase{"1e+", "double", 0, 1010},
                                           FloatCase{"1.5x", "double", 1.5, 1009}));

TEST_F(CLexerTest, NarrowStringsJoinAndKeepBytes)
{
    CLexer &l = lex("\"abc\" \n  \"def\" x");
    ASSERT_EQ(l.token(), TokString);
    EXPECT_EQ(std::string(l.value().string, l.value().length), std::string("abcdef\0", 7));
    EXPECT_EQ(typeToText(comp, l.value().type), "char [7]");
    l.nextToken();
    EXPECT_EQ(l.token(), TokIdentifier);
    EXPECT_EQ(l.place().line, 2);

    lex("\"\\x100\" \"\\400\"");
    EXPECT_TRUE(reported(1018));
    EXPECT_TRUE(reported(1012));
    EXPECT_EQ(std::string(m_lexer.value().string, 2), std::string("\0\0", 2));
}

TEST_F(CLexerTest, StringFaults)
{
    lex("\"abc\nx");
    EXPECT_TRUE(reported(1019));
    EXPECT_EQ(m_lexer.value().length, 4);
    clearMessages();
    lex("\"\\xg\"");
    EXPECT_TRUE(reported(1017));
    EXPECT_EQ(m_lexer.value().length, 2);
    clearMessages();
    lex("\"" + std::string(4100, 'a') + "\"");
    EXPECT_TRUE(reported(1013));
    EXPECT_EQ(m_lexer.value().length, CLexer::maxLiteral + 1);
}

TEST_F(CLexerTest, WideAndPrefixedStrings)
{
    CLexer &l = lex("L\"ab\" L\"c\"");
    EXPECT_EQ(typeToText(comp, l.value().type), "unsigned short [4]");
    EXPECT_EQ(std::string(l.value().string, l.value().length), std::string("a\0b\0c\0\0\0", 8));

    // A plain literal does not continue with a wide one.
    EXPECT_EQ(codes("\"ab\" L\"c\""), (std::vector<int>{TokString, TokString}));

    lex("U\"a\" \"b\"");
    EXPECT_EQ(typeToText(comp, m_lexer.value().type), "unsigned short [3]");

    lex("C\"hi\"");
    EXPECT_TRUE(hasQualifier(unqualified(m_lexer.value().type)->base, KindCodeSpace));
    EXPECT_EQ(typeToText(comp, m_lexer.value().type), "__code char [3]");
    EXPECT_EQ(codes("G\"ab\" \"cd\""), (std::vector<int>{TokString, TokString}));
    EXPECT_EQ(m_lexer.value().length, 3);
}

TEST_F(CLexerTest, GsmPackedStrings)
{
    CLexer &l = lex("G\"hello\"");
    ASSERT_EQ(l.token(), TokString);
    EXPECT_EQ(l.value().length, 5);
    // h=0x68 e=0x65 l=0x6C l o=0x6F packed seven bits each from bit 0.
    const unsigned char hello[] = {0xE8, 0x32, 0x9B, 0xFD, 0x06};
    EXPECT_EQ(std::string(l.value().string, 5), std::string(reinterpret_cast<const char *>(hello), 5));

    lex("G\"1234567\"");
    EXPECT_EQ(m_lexer.value().length, 7);
    // The appended carriage return fills the top seven bits of the last byte.
    EXPECT_EQ(static_cast<unsigned char>(m_lexer.value().string[6]) >> 1, 13);

    lex("G\"a{b\"");
    EXPECT_TRUE(reported(1003));
    EXPECT_EQ(m_lexer.value().length, 2);
}

TEST_F(CLexerTest, LineMarkersSetPlaceAndIdentifiersFindSymbols)
{
    SymbolEntry *x = global("x", comp.types.intType);
    CLexer &l = lex("#line 10 \"a.c\"\n\n  x\n# 3 \"b.h\"\ny");
    EXPECT_EQ(l.token(), TokIdentifier);
    EXPECT_EQ(l.value().symbol, x);
    EXPECT_EQ(l.place().line, 11);
    EXPECT_EQ(l.place().column, 3);
    EXPECT_STREQ(l.place().fileName, "a.c");
    l.nextToken();
    EXPECT_EQ(l.value().symbol, nullptr);
    EXPECT_EQ(l.place().line, 3);
    EXPECT_STREQ(l.place().fileName, "b.h");
}

TEST_F(CLexerTest, ExpectAndRecovery)
{
    CLexer &l = lex("x ; y ++ ) } z");
    l.expect(TokIdentifier);
    EXPECT_EQ(l.token(), 59);
    l.expect(40);
    EXPECT_NE(messages().find("found ';', expecting '('"), std::string::npos) << messages();
    l.nextToken();
    l.nextToken();
    EXPECT_EQ(l.describeToken(), " \"++\"");
    l.expectSkipping(TokRightParen, {ClassStatementStart});
    EXPECT_EQ(l.token(), 125);
    l.skipTo(TokEnd, {ClassStatementStart});
    EXPECT_EQ(l.token(), TokEnd);
    EXPECT_EQ(tokenName(35), "integer constant");
    EXPECT_EQ(tokenName(998), "__packed");
}

} // namespace
