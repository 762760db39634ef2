// Display formats: the default radix from its setting, one value in each format code, the
// extended tip rows in their order and exact HTML, and the answers without any settings.
#include "DebuggerTestSupport.h"

#include "core/ExpressionValue.h"
#include "debugger/DisplayFormat.h"

#include <cstring>

namespace {

class DisplayFormat : public SettingsFixture {};

TEST_F(DisplayFormat, DefaultRadixFromTheSetting)
{
    const std::pair<const char *, int> cases[] = {
        {"Hexadecimal", 16}, {"Decimal", 10}, {"Binary", 2}, {"Unsigned Decimal", 11},
        {"ASCII", 1}, {"Octal", 8}, {"Roman", 8},
    };
    for (const auto &[text, code] : cases) {
        set(EnvironmentSettings::DebuggerDefaultVariableDisplayMode, text);
        EXPECT_EQ(defaultDisplayRadix(), code) << text;
    }
}

struct FormatCase {
    ExpressionValue value;
    int code;
    const char *text;
};

TEST_F(DisplayFormat, ValueInEachCode)
{
    // Texts as Python's format(n, 'x'/'b'/'o') and '%g' give them, with the prefixes and padding.
    const FormatCase cases[] = {
        {ExpressionValue::fromSigned(-2, 2), 16, "0xfffe"},
        {ExpressionValue::fromSigned(-2, 2), 10, "-2"},
        {ExpressionValue::fromSigned(-2, 2), 11, "65534"},
        {ExpressionValue::fromUnsigned(5, 1), 2, "0b00000101"},
        {ExpressionValue::fromUnsigned(8, 2), 8, "0000010"},
        {ExpressionValue::fromUnsigned(0x41, 1), 1, "A"},
        {ExpressionValue::fromUnsigned(7, 1), 1, "\\u0007"},
        {ExpressionValue::fromUnsigned(0x1234, 2), -1, "0x1234"},
        // A floating value with the default code is decimal even while the default is hexadecimal.
        {ExpressionValue::fromDouble(1.5), -1, "1.5"},
        {ExpressionValue::fromDouble(1e20), -1, "1e+20"},
        {ExpressionValue::fromBool(true), 16, "true"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(formatValue(c.value, c.code), QString::fromUtf8(c.text)) << c.text;

    set(EnvironmentSettings::DebuggerFloatingPointFormatDisplay, "%.3f");
    EXPECT_EQ(formatValue(ExpressionValue::fromDouble(1.5), -1), QStringLiteral("1.500"));
}

TEST_F(DisplayFormat, ExtendedTipRowsInOrder)
{
    const QString rows = formatValueInAllRadixes(ExpressionValue::fromUnsigned(0x41, 1));
    const QString expected = tooltipRow(QStringLiteral("Decimal:"), QStringLiteral("65"))
        + tooltipRow(QStringLiteral("Hexadecimal:"), QStringLiteral("0x41"))
        + tooltipRow(QStringLiteral("Binary:"), QStringLiteral("0b01000001"))
        + tooltipRow(QStringLiteral("ASCII:"), QStringLiteral("A"));
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(tooltipRow(QStringLiteral("ASCII:"), QStringLiteral("A")),
              QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>ASCII:</b></td><td width=\"50%\">A</td></tr>"));
    // The memory view's rows: the value in a colour of its own, texts with "%" left alone.
    EXPECT_EQ(tooltipRowColoured(QStringLiteral("hexadecimal"), QStringLiteral("%2 0041"), QStringLiteral("#808080")),
              QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>hexadecimal</b>&nbsp;</td><td width=\"50%\"><font "
                             "color=\"#808080\">&nbsp;%2 0041</font></td></tr>"));

    set(EnvironmentSettings::DebuggerExtendedTooltipDisplayModeOctal, "Yes");
    set(EnvironmentSettings::DebuggerExtendedTooltipDisplayModeUnsignedDecimal, "Yes");
    const QString more = formatValueInAllRadixes(ExpressionValue::fromSigned(-1, 1));
    EXPECT_TRUE(more.contains(tooltipRow(QStringLiteral("Octal:"), QStringLiteral("0377"))));
    EXPECT_TRUE(more.endsWith(tooltipRow(QStringLiteral("Unsigned:"), QStringLiteral("255"))));
    EXPECT_TRUE(more.contains(tooltipRow(QStringLiteral("Decimal:"), QStringLiteral("-1"))));

    // The rows are rich text: characters that mean something there are escaped.
    set(EnvironmentSettings::DebuggerExtendedTooltipDisplayModeOctal, "No");
    set(EnvironmentSettings::DebuggerExtendedTooltipDisplayModeUnsignedDecimal, "No");
    for (const auto &[code, shown] : {std::pair{0x3C, "&lt;"}, std::pair{0x26, "&amp;"}})
        EXPECT_TRUE(formatValueInAllRadixes(ExpressionValue::fromUnsigned(code, 1))
                        .endsWith(tooltipRow(QStringLiteral("ASCII:"), QString::fromLatin1(shown))))
            << shown;

    // Values that are not numbers give their plain text and no rows.
    EXPECT_EQ(formatValueInAllRadixes(ExpressionValue::fromString(QStringLiteral("abc"))), QStringLiteral("abc"));
}

TEST_F(DisplayFormat, TipSettingsPerCode)
{
    EXPECT_TRUE(extendedTipFormatEnabled(1));
    EXPECT_FALSE(extendedTipFormatEnabled(8));
    EXPECT_FALSE(extendedTipFormatEnabled(11));
    EXPECT_FALSE(extendedTipFormatEnabled(3));
    EXPECT_FALSE(extendedTipFormatEnabled(-1));
    EXPECT_TRUE(anyExtendedTipFormatEnabled());
    for (auto id : {EnvironmentSettings::DebuggerExtendedTooltipDisplayModeASCII,
                    EnvironmentSettings::DebuggerExtendedTooltipDisplayModeBinary,
                    EnvironmentSettings::DebuggerExtendedTooltipDisplayModeDecimal,
                    EnvironmentSettings::DebuggerExtendedTooltipDisplayModeHexadecimal})
        set(id, "No");
    EXPECT_FALSE(anyExtendedTipFormatEnabled());
    EXPECT_TRUE(formatValueInAllRadixes(ExpressionValue::fromUnsigned(1, 1)).isEmpty());
}

TEST(DisplayFormatWithoutSettings, CatalogueDefaultsApply)
{
    ASSERT_EQ(environmentSettings(), nullptr);
    EXPECT_EQ(defaultDisplayRadix(), 16);
    EXPECT_EQ(floatingPointFormat(), QStringLiteral("%g"));
    EXPECT_TRUE(extendedTipFormatEnabled(16));
    EXPECT_FALSE(extendedTipFormatEnabled(8));
}

} // namespace
