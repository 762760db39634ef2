// The terms of data breakpoint expressions as a table: comparisons with and without a mask,
// ranges, negated ranges, joined terms, and every failure a row can show.
#include "core/DebugMarkerType.h"
#include "core/SimpleExpressionParser.h"
#include "debugger/DataBreakpointTerm.h"
#include "debugger/DebuggerTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TermMarker : public DebugMarkerType {
public:
    TermMarker(int kind, uint64_t address, int offset, int size)
        : DebugMarkerType(kind, false, 2, address, offset, size, 0, 0)
    {
    }
    QString registerName() const override { return QStringLiteral("R5"); }
    ExpressionValue value() override { return ExpressionValue::fromUnsigned(0, byteSize()); }
    void setFromText(const QString &) override {}
};

// x: two bytes at 0x200 + 4; y: one byte at 0x300; r: register 5 (two bytes).
class TermParser : public SimpleExpressionParser {
public:
    MarkerType *lookupSymbol(const QByteArray &name) override
    {
        if (name == "x")
            return keep(std::make_unique<TermMarker>(0, 0x200, 4, 2));
        if (name == "y")
            return keep(std::make_unique<TermMarker>(0, 0x300, 0, 1));
        if (name == "r")
            return keep(std::make_unique<TermMarker>(DebugMarkerType::RegisterLocation, 5, 0, 2));
        return SimpleExpressionParser::lookupSymbol(name);
    }
    ExpressionValue valueOf(MarkerType *marker) override { return marker->value(); }

private:
    MarkerType *keep(std::unique_ptr<MarkerType> marker)
    {
        markers.push_back(std::move(marker));
        return markers.back().get();
    }
    std::vector<std::unique_ptr<MarkerType>> markers;
};

struct TermCase {
    const char *text;
    // "comparison register address size value mask" per term, or the failure.
    std::vector<const char *> terms;
    const char *failure;
    bool conjunction = true;
};

QString describe(const DataBreakpointTerm &t)
{
    return QStringLiteral("%1 %2 0x%3 %4 0x%5 0x%6")
        .arg(t.comparison)
        .arg(t.isRegister ? 1 : 0)
        .arg(t.address, 0, 16)
        .arg(t.size)
        .arg(t.value, 0, 16)
        .arg(t.mask, 0, 16);
}

TEST(DataBreakpointTerms, TermsAndFailuresOfDataExpressions)
{
    const std::vector<TermCase> cases = {
        {"(x & 0xF0) == 0x10", {"2 0 0x204 2 0x10 0xf0"}, nullptr},
        {"x != 7", {"3 0 0x204 2 0x7 0xffffffff"}, nullptr},
        {"r >= 1", {"4 1 0x5 2 0x1 0xffffffff"}, nullptr},
        {"0x200", {"0 0 0x200 1 0x0 0xffffffff"}, nullptr},
        {"!x", {"1 0 0x204 2 0x0 0xffffffff"}, nullptr},
        {"x == 1 && y", {"2 0 0x204 2 0x1 0xffffffff", "0 0 0x300 1 0x0 0xffffffff"}, nullptr},
        {"y || x < 2 || !y", {"0 0 0x300 1 0x0 0xffffffff", "7 0 0x204 2 0x2 0xffffffff", "1 0 0x300 1 0x0 0xffffffff"},
         nullptr, false},
        {"3 == 4", {}, "Symbol required for lhs"},
        {"x == y", {}, "Constant required for rhs"},
        {"3 == x", {}, "Constant required for rhs"},
        {"(x & y) == 1", {}, "Constant required for rhs of mask"},
        {"!(x == 1)", {}, "! only applicable to range expressions"},
        {"y && \"text\"", {}, "Expression has no address"},
    };
    for (const TermCase &c : cases) {
        TermParser parser;
        bool conjunction = false;
        try {
            QStringList got;
            for (const DataBreakpointTerm &term : dataBreakpointTerms(parser, QLatin1String(c.text), conjunction))
                got << describe(term);
            QStringList want;
            for (const char *term : c.terms)
                want << QLatin1String(term);
            EXPECT_EQ(c.failure, nullptr) << c.text;
            EXPECT_EQ(got, want) << c.text;
            EXPECT_EQ(conjunction, c.conjunction) << c.text;
        } catch (const DebuggerBreakpointFailure &failure) {
            ASSERT_NE(c.failure, nullptr) << c.text << ": " << failure.message().toStdString();
            EXPECT_EQ(failure.message(), QLatin1String(c.failure)) << c.text;
        }
    }
}

} // namespace
