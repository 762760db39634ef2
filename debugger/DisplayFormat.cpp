// Display formats over the environment settings; without a settings object (a console
// program) the catalogue's defaults apply.
#include "debugger/DisplayFormat.h"

#include "core/ExpressionValue.h"
#include "properties/EnvironmentSettings.h"

namespace {

// In the order the catalogue makes them, which is also the order of the "any" test.
struct TipFormat {
    int code;
    int setting;
    bool fallback;
};
constexpr TipFormat tipFormats[] = {
    {FormatCharacter, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeASCII, true},
    {FormatBinary, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeBinary, true},
    {FormatOctal, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeOctal, false},
    {FormatDecimal, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeDecimal, true},
    {FormatUnsignedDecimal, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeUnsignedDecimal, false},
    {FormatHexadecimal, EnvironmentSettings::DebuggerExtendedTooltipDisplayModeHexadecimal, true},
};

} // namespace

int defaultDisplayRadix()
{
    const QString text = environmentSettingText(EnvironmentSettings::DebuggerDefaultVariableDisplayMode, "Hexadecimal");
    static const std::pair<const char *, int> names[] = {
        {"Hexadecimal", FormatHexadecimal}, {"Decimal", FormatDecimal}, {"Binary", FormatBinary},
        {"Unsigned Decimal", FormatUnsignedDecimal}, {"ASCII", FormatCharacter},
    };
    for (const auto &[name, code] : names) {
        if (text == QLatin1String(name))
            return code;
    }
    return FormatOctal;
}

QString floatingPointFormat()
{
    return environmentSettingText(EnvironmentSettings::DebuggerFloatingPointFormatDisplay, "%g");
}

QString formatValue(const ExpressionValue &value, int code)
{
    if (code == FormatDefault)
        code = value.kind() == ExpressionValue::Floating ? FormatDecimal : defaultDisplayRadix();
    if (code == FormatUnsignedDecimal)
        return value.toString(10, true);
    const QByteArray format = floatingPointFormat().toUtf8();
    return value.toString(code, false, code == FormatCharacter, format.constData());
}

bool extendedTipFormatEnabled(int code)
{
    for (const TipFormat &format : tipFormats) {
        if (format.code == code)
            return environmentSettingFlag(format.setting, format.fallback);
    }
    return false;
}

bool anyExtendedTipFormatEnabled()
{
    for (const TipFormat &format : tipFormats) {
        if (environmentSettingFlag(format.setting, format.fallback))
            return true;
    }
    return false;
}

QString tooltipRow(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1</b></td><td width=\"50%\">%2</td></tr>")
        .arg(label, value);
}

QString tooltipRowColoured(const QString &label, const QString &value, const QString &colour)
{
    return QStringLiteral("<tr><td align=\"right\" width=\"50%\"><b>%1</b>&nbsp;</td><td width=\"50%\"><font "
                          "color=\"%3\">&nbsp;%2</font></td></tr>")
        .arg(label, value, colour);
}

QString formatValueInAllRadixes(const ExpressionValue &value)
{
    if (!value.isNumeric())
        return value.toString(10);
    const QByteArray format = floatingPointFormat().toUtf8();
    struct Row {
        int code;
        const char *label;
        int radix;
        bool unsignedDecimal;
        bool character;
    };
    static const Row rows[] = {
        {FormatDecimal, "Decimal:", 10, false, false},
        {FormatHexadecimal, "Hexadecimal:", 16, false, false},
        {FormatBinary, "Binary:", 2, false, false},
        {FormatOctal, "Octal:", 8, false, false},
        {FormatCharacter, "ASCII:", 10, false, true},
        {FormatUnsignedDecimal, "Unsigned:", 10, true, false},
    };
    QString text;
    for (const Row &row : rows) {
        // The rows are rich text; a character such as '<' or '&' must show as itself.
        if (extendedTipFormatEnabled(row.code))
            text += tooltipRow(QString::fromUtf8(row.label),
                               value.toString(row.radix, row.unsignedDecimal, row.character, format.constData())
                                   .toHtmlEscaped());
    }
    return text;
}
