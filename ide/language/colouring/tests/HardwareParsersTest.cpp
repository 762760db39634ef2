#include "ide/language/colouring/CodeEditSVFParser.h"
#include "ide/language/colouring/CodeEditVHDLParser.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VHDLWords : public ScannerWordTable<CodeEditVHDLParser> {};

TEST_P(VHDLWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, VHDLWords,
    testing::Values(
        // The tick after a name is an operator; after ":=" a quote opens a literal.
        WordClassCase{"if clk'event and clk = '1' then", 0, "'", 7, 0},
        WordClassCase{"if clk'event and clk = '1' then", 0, "event", 0, 0},
        WordClassCase{"if clk'event and clk = '1' then", 0, "'1'", 1, 0},
        WordClassCase{"x := '1';", 0, "'1'", 1, 0},
        WordClassCase{"s(3) 'a'", 0, "'a'", 1, 0},
        WordClassCase{"name 'a", 0, "'", 7, 0},
        WordClassCase{"entity top is", 0, "entity", 3, 0},
        WordClassCase{"ENTITY top IS", 0, "ENTITY", 0, 0},
        WordClassCase{"signal a : bit; -- note", 0, "-- note", 2, 0},
        WordClassCase{"x <= 16#FF#;", 0, "16", 1, 0},
        WordClassCase{"x <= 16#FF#;", 0, "<=", 7, 0},
        WordClassCase{"a_b", 0, "a_b", 0, 0},
        WordClassCase{"report \"part\\", 0, "\"part\\", 1, 34},
        WordClassCase{"rest\" & x", 34, "rest\"", 1, 0},
        WordClassCase{"rest\" & x", 34, "x", 0, 0},
        WordClassCase{"$x @y", 0, "$", 0, 0}));

class SVFWords : public ScannerWordTable<CodeEditSVFParser> {};

TEST_P(SVFWords, Classes) { check(); }

INSTANTIATE_TEST_SUITE_P(
    Table, SVFWords,
    testing::Values(
        WordClassCase{"SDR 16 TDI (ABCD);", 0, "SDR", 3, 0},
        WordClassCase{"SDR 16 TDI (ABCD);", 0, "16", 1, 0},
        WordClassCase{"SDR 16 TDI (ABCD);", 0, "TDI", 3, 0},
        WordClassCase{"SDR 16 TDI (ABCD);", 0, "(", 7, 0},
        WordClassCase{"SDR 16 TDI (ABCD);", 0, "ABCD", 1, 0},
        WordClassCase{"SDR 16 TDI (ABCD);", 0, ");", 7, 0},
        WordClassCase{"ENDIR IDLE; ! back to idle", 0, "! back to idle", 2, 0},
        WordClassCase{"RUNTEST 100 TCK; // wait", 0, "// wait", 2, 0},
        WordClassCase{"FREQUENCY 1E6 HZ;", 0, "1E6", 1, 0},
        WordClassCase{"FREQUENCY 1E6 HZ;", 0, "HZ", 6, 0},
        WordClassCase{"state drpause;", 0, "drpause", 6, 0},
        WordClassCase{"SDR 8 TDI (aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa);", 0,
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 1, 0}));

TEST(HardwareParsers, Lists)
{
    CodeEditVHDLParser vhdl;
    EXPECT_EQ(vhdl.keywords1().size(), 95);
    EXPECT_TRUE(vhdl.controlWords().isEmpty());
    CodeEditSVFParser svf;
    EXPECT_EQ(svf.commands().size(), 20);
    EXPECT_EQ(svf.statesAndUnits().size(), 26);
    // The SVF scanner keeps no state.
    EXPECT_EQ(scan(svf, "SIR 8 TDI (\"", 7).state, 7);
}

}  // namespace
