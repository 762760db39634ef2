// The numbered diagnostics: catalogue contents, format directives, -w and -we, notes and
// redefinitions, all through one ToolDiagnostics sink whose lines and counts are checked.
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/Compilation.h"

#include "core/ToolDiagnostics.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override
    {
        comp.diagnosticSettings = {};
        setCurrentTokenPlace(comp, {12, 3, "t.c"});
    }
    void TearDown() override { comp.diagnosticSettings = {}; }

    std::ostringstream m_out;
    ToolDiagnostics m_diagnostics {"mccomp", m_out};
    Compilation comp{m_diagnostics};
};

TEST(CompilerMessages, CatalogueHasEveryNumberButTheGaps)
{
    std::set<int> numbers;
    for (const CompilerMessage &m : compilerMessages())
        numbers.insert(m.number);
    EXPECT_EQ(numbers.size(), compilerMessages().size()) << "numbers are unique";
    for (int n = 1000; n <= 1027; ++n)
        EXPECT_EQ(numbers.count(n), n == 1015 ? 0u : 1u) << n;
    for (int n = 2000; n <= 2135; ++n)
        EXPECT_EQ(numbers.count(n), n == 2016 || n == 2021 ? 0u : 1u) << n;
    for (int n = 8000; n <= 8013; ++n)
        EXPECT_EQ(numbers.count(n), 1u) << n;
    EXPECT_EQ(numbers.size(), 175u);
}

TEST(CompilerMessages, TextsAreExact)
{
    EXPECT_STREQ(compilerMessage(1002).text, "missing \" in preprocessor line");
    EXPECT_STREQ(compilerMessage(1023).text, "preprocessing error");
    EXPECT_STREQ(compilerMessage(2050).text, "undeclared identifier '%s'");
    EXPECT_STREQ(compilerMessage(2065).text, "size of '%t[%d] too big");
    EXPECT_STREQ(compilerMessage(8012).text, "function return of structures is not supported");
    EXPECT_STREQ(compilerMessage(2009).severities, "W/E");
}

TEST(CompilerMessagesDeathTest, UnknownNumberEndsTheProcess)
{
    EXPECT_DEATH(compilerMessage(2016), "");
}

TEST(CompilerMessages, FormatDirectives)
{
    EXPECT_EQ(formatMessage("bad character '%c'", {'@'}), "bad character '@'");
    EXPECT_EQ(formatMessage("case %d never matched", {-7}), "case -7 never matched");
    EXPECT_EQ(formatMessage("found %s, expecting '%k'", {"'x'", "identifier"}),
              "found 'x', expecting 'identifier'");
    EXPECT_EQ(formatMessage("from '%t' to '%t'", {"int", ""}), "from 'int' to 'void'");
    EXPECT_EQ(formatMessage("too many arguments to %f", {""}), "too many arguments to a function");
    EXPECT_EQ(formatMessage("result of '%o' is always zero", {"&"}), "result of '&' is always zero");
    EXPECT_EQ(formatMessage("result of '%o' is always zero", {""}),
              "result of 'an operator' is always zero");
    EXPECT_EQ(formatMessage("100%% sure %x", {}), "100% sure x");
    EXPECT_EQ(formatMessage("missing type '%t'", {}), "missing type 'void'");
}

TEST_F(Diagnostics, ErrorLineHasPlaceLetterAndFourDigits)
{
    reportError(comp, 2050, {"x"});
    EXPECT_EQ(m_out.str(), "t.c(12): error E2050: undeclared identifier 'x'\n");
    EXPECT_EQ(m_diagnostics.errorCount(), 1);
    reportErrorAt(comp, {1, 0, nullptr}, 2054);
    EXPECT_EQ(m_out.str().substr(m_out.str().find('\n') + 1), "<no file>(1): error E2054: illegal expression\n");
}

TEST_F(Diagnostics, WarningsObeyWAndWe)
{
    reportWarning(comp, 2011);
    EXPECT_EQ(m_out.str(), "t.c(12): warning W2011: switch statement with no cases\n");
    EXPECT_EQ(m_diagnostics.warningCount(), 1);

    m_out.str("");
    comp.diagnosticSettings.warningsAsErrors = 1;
    reportWarning(comp, 2011);
    EXPECT_EQ(m_out.str(), "t.c(12): error E2011: switch statement with no cases\n");
    EXPECT_EQ(m_diagnostics.errorCount(), 1);

    m_out.str("");
    comp.diagnosticSettings.suppressWarnings = 1;
    reportWarningAt(comp, {3, 0, "u.c"}, 2011);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_EQ(m_diagnostics.errorCount(), 1);
    EXPECT_EQ(m_diagnostics.warningCount(), 1);
}

TEST_F(Diagnostics, NoteOnlyWithW)
{
    reportNote(comp, 2119, {"struct s", "arg"});
    EXPECT_EQ(m_out.str(), "");
    comp.diagnosticSettings.suppressWarnings = 1;
    reportNote(comp, 2119, {"struct s", "arg"});
    EXPECT_EQ(m_out.str(), "t.c(12): note N2119: argument 'struct s arg' is a structure passed by value\n");
    EXPECT_EQ(m_diagnostics.errorCount() + m_diagnostics.warningCount(), 0);
}

TEST_F(Diagnostics, RedefinitionCountsTwoErrors)
{
    reportRedefinition(comp, 2008, "count", {4, 1, "old.h"});
    EXPECT_EQ(m_out.str(), "t.c(12): error E2008: redefinition of 'count'...\n"
                           "old.h(4): error E2009: ...'count' previously defined here\n");
    EXPECT_EQ(m_diagnostics.errorCount(), 2);
}

} // namespace
