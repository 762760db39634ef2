#include "ide/editor/CodeEditScheme.h"

#include "ide/editor/CodeEditShared.h"
#include "properties/PropertyValue.h"

#include <initializer_list>

namespace {

struct StyleSetting {
    int style;
    int flags;
    QColor foreground;
    QColor background = QColor();
};

QColor hex(const char *name) { return QColor(QLatin1String(name)); }
QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

CodeEditScheme make(const char *name, std::initializer_list<StyleSetting> settings)
{
    CodeEditScheme s;
    s.name = QString::fromLatin1(name);
    for (const StyleSetting &set : settings)
        s.styles[std::size_t(set.style)] = {set.flags, set.foreground, set.background};
    return s;
}

constexpr int B = CodeEditStyle::Bold;
constexpr int I = CodeEditStyle::Italic;

// The tag styles every scheme shares.
#define TAGS {10, 0, hex("#FFFFFF"), hex("#FF0000")}, {11, 0, hex("#FFFF00"), hex("#FF6600")}, {12, 0, hex("#FF6600")}

std::vector<CodeEditScheme> makeBuiltIns()
{
    std::vector<CodeEditScheme> list;
    list.push_back(make("Tarvex Standard",
        {{1, 0, hex("#c00000")}, {2, I, hex("#008000")}, {3, B, hex("#000080")}, {4, 0, hex("#808080")},
         {5, B, hex("#ff9900")}, {6, 0, hex("#008080")}, {7, 0, hex("#000000")}, {8, 0, hex("#000080")},
         {9, B, hex("#000000")}, TAGS, {13, 0, hex("#808080")}, {14, 0, hex("#000080")},
         {15, 0, hex("#000000")}, {16, I, hex("#008000")}, {18, 0, rgb(255, 235, 156)},
         {19, 0, rgb(255, 255, 183)}, {20, 0, hex("#bcffba")}, {21, 0, hex("#eaffee")},
         {22, 0, rgb(255, 221, 180)}, {23, 0, rgb(249, 204, 167)}, {24, 0, rgb(214, 36, 48)},
         {25, 0, rgb(255, 255, 231)}}));
    list.push_back(make("Tarvex Dark",
        {{0, 0, hex("#808080")}, {1, 0, rgb(188, 138, 116)}, {2, I, rgb(96, 139, 78)}, {3, 0, rgb(86, 156, 214)},
         {4, 0, hex("#808080")}, {5, B, hex("#ff9900")}, {6, 0, hex("#008080")}, {7, 0, rgb(192, 192, 192)},
         {8, 0, hex("#000080")}, {9, 0, rgb(102, 102, 153)}, TAGS, {13, 0, hex("#808080")},
         {14, 0, hex("#000080")}, {15, 0, hex("#000000")}, {16, I, hex("#008000")}, {17, 0, hex("#1a1a1a")},
         {18, 0, rgb(67, 67, 67)}, {19, 0, rgb(255, 255, 183)}, {20, 0, hex("#bcffba")},
         {21, 0, hex("#eaffee")}, {22, 0, rgb(255, 221, 180)}, {23, 0, rgb(249, 204, 167)},
         {24, 0, rgb(214, 36, 48)}, {25, 0, hex("#333333")}}));
    list.push_back(make("Tarvex High Contrast",
        {{1, 0, hex("#ff0000")}, {2, I, hex("#008000")}, {3, B, hex("#000080")}, {4, 0, hex("#808080")},
         {5, 0, hex("#800080")}, {6, 0, hex("#008080")}, {7, 0, hex("#000000")}, {8, 0, hex("#000080")},
         {9, B, hex("#000000")}, TAGS, {16, 0, hex("#008000")}, {25, 0, rgb(255, 255, 231)}}));
    list.push_back(make("Classic Blue Keywords",
        {{1, 0, hex("#ff0000")}, {2, 0, hex("#008000")}, {3, 0, hex("#0000ff")}, {4, 0, hex("#808080")},
         {5, 0, hex("#800080")}, {6, 0, hex("#008080")}, {8, 0, hex("#000080")}, {9, B, QColor()}, TAGS,
         {25, 0, rgb(255, 255, 231)}}));
    list.push_back(make("Classic Navy Comments",
        {{0, 0, hex("#000000")}, {2, I, hex("#000080")}, {3, B, hex("#000000")}, {4, 0, hex("#000000")},
         {6, 0, hex("#008000")}, {9, B, hex("#000000")}, TAGS, {25, 0, rgb(255, 255, 231)}}));
    list.push_back(make("Classic Text Console",
        {{0, 0, hex("#ffff00")}, {1, 0, hex("#00ffff")}, {2, 0, hex("#c0c0c0")}, {3, 0, hex("#ffffff")},
         {4, 0, hex("#808080")}, {5, 0, hex("#ffffff")}, {6, 0, hex("#00ff00")}, {7, 0, hex("#ffffff")},
         {8, 0, hex("#ffffff")}, {9, B, hex("#ffff00")}, TAGS, {13, 0, hex("#808080")},
         {14, 0, hex("#000080")}, {15, 0, hex("#c0c0c0")}, {17, 0, hex("#000080")}, {18, 0, hex("#808080")},
         {19, 0, rgb(204, 153, 255)}, {20, 0, hex("#008000")}, {25, 0, hex("#333399")}}));
    list.push_back(make("Classic Plum",
        {{1, 0, hex("#891315")}, {2, 0, hex("#236e25")}, {3, 0, hex("#700f50")}, {4, 0, hex("#808080")},
         {6, 0, hex("#683821")}, {8, 0, hex("#700f50")}, {9, B, hex("#000000")}, TAGS,
         {18, 0, hex("#bfd8fa")}, {25, 0, rgb(255, 255, 231)}}));
    list.push_back(make("Classic Teal Literals",
        {{1, 0, hex("#008080")}, {2, I, hex("#008000")}, {3, B, hex("#800080")}, {4, 0, hex("#808080")},
         {6, 0, hex("#808000")}, {7, 0, hex("#000000")}, {8, 0, hex("#000080")}, {9, B, hex("#000000")},
         TAGS, {18, 0, hex("#d0d0d0")}, {25, 0, rgb(255, 255, 231)}}));
    return list;
}

#undef TAGS

}  // namespace

QString styleLabel(int style)
{
    static const char *const labels[CodeEditScheme::StyleCount] = {
        "Text", "Literal", "Comment", "Keyword", "Disassembly", "XML Markup", "Preprocessor Control",
        "Operator", "Register", "Function", "FIXME", "ATTENTION", "Lint", "DocGen Keyword",
        "DocGen Argument", "DocGen Code/Verbatim", "XML Attribute", "Background", "Selection",
        "Find Highlight", "Focused Execution Line", "Non-focused Execution Line", "Brace-Match Fill",
        "Brace-Match Connector", "Brace-Match Misaligned Connector", "Cursor Line Highlight",
    };
    if (style < 0 || style >= CodeEditScheme::StyleCount)
        return QString();
    return QString::fromLatin1(labels[style]);
}

const std::vector<CodeEditScheme> &builtInSchemes()
{
    static const std::vector<CodeEditScheme> schemes = makeBuiltIns();
    return schemes;
}

QString nameFromColor(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("Automatic");
}

CodeEditScheme schemeFromStrings(const QStringList &list)
{
    CodeEditScheme scheme;
    if (list.isEmpty())
        return scheme;
    scheme.name = list.first();
    const CodeEditScheme &standard = builtInSchemes().front();
    for (int i = 0; i < CodeEditScheme::StyleCount; ++i) {
        CodeEditStyle &style = scheme.styles[std::size_t(i)];
        if (i + 1 >= list.size()) {
            style = standard.styles[std::size_t(i)];
            continue;
        }
        const QStringList parts = list[i + 1].split(QLatin1Char(','));
        bool ok = false;
        style.fontFlags = parts.value(0).trimmed().toInt(&ok);
        if (!ok)
            style.fontFlags = 0;
        style.foreground = colorFromName(parts.value(1).trimmed());
        style.background = colorFromName(parts.value(2).trimmed());
    }
    return scheme;
}

QStringList schemeToStrings(const CodeEditScheme &scheme)
{
    QStringList list{scheme.name};
    for (const CodeEditStyle &style : scheme.styles)
        list << QStringLiteral("%1,%2,%3")
                    .arg(style.fontFlags)
                    .arg(nameFromColor(style.foreground), nameFromColor(style.background));
    return list;
}

CodeEditScheme &currentScheme() { return CodeEditShared::of().scheme; }

void setCurrentScheme(const CodeEditScheme &scheme) { currentScheme() = scheme; }

void applyStoredScheme(const QStringList &stored)
{
    setCurrentScheme(stored.isEmpty() ? builtInSchemes().front() : schemeFromStrings(stored));
}
