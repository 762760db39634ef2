// The colour schemes of the code editors: 26 numbered styles (text classes 0-16, view parts
// 17-25) of font flags and colours, the built-in schemes, their stored form as a list of
// strings, and the one scheme every editor currently draws with.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct CodeEditStyle {
    enum FontFlag { Bold = 1, Italic = 2, Underline = 4 };
    int fontFlags = 0;
    QColor foreground; // invalid: "Automatic"
    QColor background;

    bool operator==(const CodeEditStyle &) const = default;
};

struct CodeEditScheme {
    enum Style {
        Text = 0, Literal, Comment, Keyword, Disassembly, XMLMarkup, PreprocessorControl, Operator,
        Register, Function, FIXME, ATTENTION, Lint, DocGenKeyword, DocGenArgument, DocGenCode,
        XMLAttribute, Background, Selection, FindHighlight, FocusedExecutionLine,
        NonFocusedExecutionLine, BraceMatchFill, BraceMatchConnector, BraceMatchMisalignedConnector,
        CursorLineHighlight, StyleCount
    };
    // The first style that colours a part of the view rather than text.
    static constexpr int firstViewStyle = Background;

    QString name;
    std::array<CodeEditStyle, StyleCount> styles{};

    bool operator==(const CodeEditScheme &) const = default;
};

// The label of a style on the options page.
QString styleLabel(int style);

// The eight built-in schemes; scheme 0 is "Tarvex Standard".
const std::vector<CodeEditScheme> &builtInSchemes();

// "Automatic" for an invalid colour, else '#' and six lower-case hexadecimal digits.
QString nameFromColor(const QColor &color);

// An empty list gives a fresh scheme without a name; styles the list lacks come from built-in
// scheme 0; an unparseable colour is "Automatic" and non-numeric flags are 0.
CodeEditScheme schemeFromStrings(const QStringList &list);
QStringList schemeToStrings(const CodeEditScheme &scheme);

// The scheme every editor draws with. A stored value that is empty means built-in scheme 0.
CodeEditScheme &currentScheme();
void setCurrentScheme(const CodeEditScheme &scheme);
void applyStoredScheme(const QStringList &stored);
