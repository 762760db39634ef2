// The calculator engine's words, number entry, errors and rollback as a table of typed lines:
// each case starts from a fresh engine (hexadecimal, width 32), runs its lines and compares the
// message of the last line and the stack (top first). The bit patterns of floats and doubles
// were computed with Python's struct module (struct.pack('<f', x) and '<d').
#include "ide/windows/core/CalcpadEngine.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct LineCase {
    const char *name;
    QStringList lines;
    QString error;
    QList<quint64> stack;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

const LineCase lineCases[] = {
    // Commands come before numbers: "ac" is not 0xAC, "x" is no number either.
    {"ac clears", {"1 2 3", "ac"}, {}, {}},
    {"hex needs a prefix for ac", {"$ac 0xAC"}, {}, {0xac, 0xac}},
    {"ab is a hex number", {"ab"}, {}, {0xab}},
    {"x swaps", {"1 2 x"}, {}, {1, 2}},
    {"swap swaps", {"1 2 swap"}, {}, {1, 2}},
    {"binary prefix", {"%101"}, {}, {5}},
    {"decimal prefix", {"#10"}, {}, {10}},
    {"words are case-insensitive", {"$FF DUP AND"}, {}, {0xff}},
    {"bad hex", {"$zz"}, QStringLiteral("Bad hex '$zz'"), {}},
    {"bad binary", {"%102"}, QStringLiteral("Bad binary '%102'"), {}},
    {"bad decimal", {"#1a"}, QStringLiteral("Bad decimal '#1a'"), {}},
    {"no sign for integers", {":dec -5"}, QStringLiteral("Bad command '-5'"), {}},
    {"too big for 64 bits", {"$10000000000000000"}, QStringLiteral("Bad hex '$10000000000000000'"), {}},
    // A failed line leaves the stack as it was before it.
    {"integer division by zero", {":dec 7", "5 0 /"}, QStringLiteral("Division by zero"), {7}},
    {"mod by zero", {"5 0 mod"}, QStringLiteral("Division by zero"), {}},
    {"bad command rolls back", {"9", "1 2 + q"}, QStringLiteral("Bad command 'q'"), {9}},
    {"mod on an empty stack", {"3 mod"}, QStringLiteral("Not enough inputs"), {}},
    {"mod is unsigned", {":dec 17 5 mod"}, {}, {2}},
    {"binary operation at float width 16", {":flt :16", "1 2 +"}, QStringLiteral("Bad mode"), {}},
    {"unary at float width 8", {":flt :8 3", "^2"}, QStringLiteral("Bad mode"), {3}},
    {"integers at float width 16 are decimal", {":flt :16 12"}, {}, {12}},
    {"neg on an empty stack", {"neg"}, QStringLiteral("Not enough inputs"), {}},
    {"neg", {"1 neg"}, {}, {0xffffffffffffffffull}},
    {"chs at width 8", {":8 1 chs"}, {}, {0xffffffffffffffffull}},
    {"not", {"0 not"}, {}, {0xffffffffffffffffull}},
    {"sum wraps", {"$ffffffffffffffff 2 +"}, {}, {1}},
    {"unsigned division truncates", {":dec 7 2 /"}, {}, {3}},
    {"square and cube", {":dec 3 ^2 2 ^3"}, {}, {8, 9}},
    {"logic", {"$f0 $3c and $f0 $3c or $f0 $3c xor"}, {}, {0xcc, 0xfc, 0x30}},
    {"logic by symbols", {"$f0 $3c & $f0 $3c | $f0 $3c ^"}, {}, {0xcc, 0xfc, 0x30}},
    {"drop on empty does nothing", {"drop"}, {}, {}},
    {"dup", {"5 enter"}, {}, {5, 5}},
    // Floats as bit patterns.
    {"pi at width 32", {"pi"}, {}, {0x40490fdb}},
    {"pi at width 64", {":64 pi"}, {}, {0x400921fb54442d18ull}},
    {"pi at width 16", {":16 pi"}, QStringLiteral("Bad width for floating constant"), {}},
    {"infinity", {"inf -inf"}, {}, {0xff800000, 0x7f800000}},
    {"infinity at width 64", {":64 +inf"}, {}, {0x7ff0000000000000ull}},
    {"decimal point in hex mode", {"1.5"}, {}, {0x3fc00000}},
    {"bad decimal point", {"1.5.2"}, QStringLiteral("Bad decimal '1.5.2'"), {}},
    {"float division by zero", {":flt 5 0 /"}, {}, {0x7f800000}},
    {"float arithmetic", {":flt 2.5 4 *"}, {}, {0x41200000}},
    {"double arithmetic", {":flt :64 10 4 /"}, {}, {0x4004000000000000ull}},
    {"bad float", {":flt 1e"}, QStringLiteral("Bad command '1e'"), {}},
    {"sine in radians", {":64 1.0 sin"}, {}, {0x3feaed548f090cee}},
    {"log is base 10", {":64 1000.0 log"}, {}, {0x4008000000000000ull}},
    {"functions at width 8", {":8 1", "sin"}, QStringLiteral("Bad width for floating operation"), {1}},
    {"cube of a float", {":flt 2 ^3"}, {}, {0x41000000}},
    // The tax commands: 100 * 1.175 and back, in doubles; floats round.
    {"tax added", {":flt :64 100 +tax"}, {}, {0x405d600000000000ull}},
    {"tax removed", {":flt :64 117.5 -tax"}, {}, {0x4059000000000000ull}},
    {"tax added in floats", {":flt 100 +tax"}, {}, {0x42eaffff}},
    {"tax outside floating mode", {"100 +tax"}, QStringLiteral("Bad mode"), {}},
    {"tax at width 16", {":flt :16 100", "tax"}, QStringLiteral("Bad mode"), {100}},
    {"tax rate set", {":flt :64 0.5 =tax 10 tax"}, {}, {0x4014000000000000ull}},
};

class CalcpadLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(CalcpadLines, LeaveTheStackAndMessage)
{
    const LineCase &c = GetParam();
    CalcpadEngine engine;
    QString error;
    for (const QString &line : c.lines)
        error = engine.processLine(line);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(engine.state().stack, c.stack);
}

INSTANTIATE_TEST_SUITE_P(Table, CalcpadLines, ::testing::ValuesIn(lineCases));

TEST(CalcpadEngine, ModeAndWidthSurviveClearingAndTheTaxRateOnlyChangesByItsWord)
{
    CalcpadEngine engine;
    int cleared = 0;
    engine.clearConsole = [&cleared] { ++cleared; };
    EXPECT_EQ(engine.processLine(QStringLiteral(":dec :64 1 2 new")), QString());
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(engine.state().stack.isEmpty());
    EXPECT_EQ(engine.state().mode, 10);
    EXPECT_EQ(engine.state().width, 64);
    EXPECT_EQ(engine.processLine(QStringLiteral("4 cls")), QString());
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(engine.state().stack, QList<quint64>{4});
    EXPECT_DOUBLE_EQ(engine.state().taxRate, 0.175);
    // A failed line takes back a changed rate too.
    EXPECT_EQ(engine.processLine(QStringLiteral(":flt 0.2 =tax q")), QStringLiteral("Bad command 'q'"));
    EXPECT_DOUBLE_EQ(engine.state().taxRate, 0.175);
    EXPECT_EQ(engine.state().mode, 10);
}

TEST(CalcpadEngine, DisplayWordsReachTheWindow)
{
    CalcpadEngine engine;
    QList<bool> shown;
    engine.showDisplay = [&shown](bool on) { shown << on; };
    engine.process(QStringLiteral(":nodisp"));
    engine.process(QStringLiteral(":DISP"));
    EXPECT_EQ(shown, (QList<bool>{false, true}));
}

TEST(CalcpadEngine, AWordOnItsOwnKeepsWhatItPoppedBeforeItFailed)
{
    CalcpadEngine engine;
    engine.processLine(QStringLiteral(":flt :16 1 2"));
    EXPECT_THROW(engine.process(QStringLiteral("+")), QString);
    EXPECT_TRUE(engine.state().stack.isEmpty());
}

// How the display writes items: the oracle of the float texts is printf's %.7g and %.13g.
struct TextCase {
    int mode;
    int width;
    quint64 item;
    const char *text;
};

TEST(CalcpadEngine, ItemTextsInEveryModeAndWidth)
{
    const TextCase cases[] = {
        {16, 32, 0x40490fdb, "40490fdb"},
        {16, 8, 0xffffffffffffffffull, "ffffffffffffffff"},
        {16, 32, 255, "ff"},
        {2, 32, 255, "11111111"},
        {10, 32, 255, "255"},
        {2, 32, 0, "0"},
        {1, 32, 0x40490fdb, "3.141593"},
        {1, 64, 0x400921fb54442d18ull, "3.14159265359"},
        {1, 32, 0x3dcccccd, "0.1"},
        {1, 64, 0x3fd3333333333334ull, "0.3"},
        {1, 32, 0x7f800000, "inf"},
        {1, 32, 0x4e6e6b28, "1e+09"},
        {1, 64, 0x405d600000000000ull, "117.5"},
        {1, 16, 255, "255"},
    };
    for (const TextCase &c : cases) {
        CalcpadState state;
        state.mode = c.mode;
        state.width = c.width;
        EXPECT_EQ(CalcpadEngine::itemText(state, c.item), QString::fromLatin1(c.text)) << c.text;
    }
}

// A user whose locale writes decimal commas still types and reads points.
TEST(CalcpadEngine, FloatsAreReadAndWrittenInTheCLocale)
{
    const char *before = std::setlocale(LC_ALL, nullptr);
    const std::string saved = before ? before : "C";
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German));
    CalcpadEngine engine;
    EXPECT_EQ(engine.processLine(QStringLiteral(":flt :64 2.5")), QString());
    EXPECT_EQ(engine.state().stack, QList<quint64>{0x4004000000000000ull});
    EXPECT_EQ(CalcpadEngine::itemText(engine.state(), engine.state().stack.first()), QStringLiteral("2.5"));
    EXPECT_EQ(engine.processLine(QStringLiteral("2,5")), QStringLiteral("Bad command '2,5'"));
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, saved.c_str());
    if (!german)
        GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; only the toolkit's locale was German";
}

} // namespace
