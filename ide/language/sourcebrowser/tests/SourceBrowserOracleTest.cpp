// clang's own lexer is the oracle for the source-browser scanner's token codes on random
// lines made of the tokens both read alike (no floating constants, no multi-character
// operators other than "::" and "...").
#include "ide/language/sourcebrowser/SourceBrowserLexer.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/language/sourcebrowser/tests/SourceBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

namespace {

class StringLines : public SourceBrowserLineIterator {
public:
    explicit StringLines(const QString &text) : lines_(text.split('\n')) {}
    bool readLine(QString &line) override
    {
        if (next_ >= lines_.size())
            return false;
        line = lines_.at(next_++);
        return true;
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

std::vector<int> clangCodes(const QString &clang, const QString &file)
{
    static const QHash<QString, int> keywords{
        {"class", 256}, {"extern", 257}, {"public", 258}, {"protected", 259}, {"private", 260},
        {"const", 261}, {"volatile", 262}, {"register", 263}, {"union", 264}, {"static", 265},
        {"virtual", 266}, {"enum", 267}, {"typedef", 268}, {"friend", 269}, {"struct", 270},
        {"using", 271}, {"operator", 272}, {"template", 273}, {"throw", 274}, {"namespace", 275}};
    static const QHash<QString, int> punctuation{
        {"l_paren", '('}, {"r_paren", ')'}, {"l_brace", '{'}, {"r_brace", '}'},
        {"l_square", '['}, {"r_square", ']'}, {"semi", ';'}, {"comma", ','}, {"star", '*'},
        {"amp", '&'}, {"equal", '='}, {"less", '<'}, {"greater", '>'}, {"plus", '+'},
        {"minus", '-'}, {"tilde", '~'}, {"exclaim", '!'}, {"question", '?'}, {"caret", '^'},
        {"coloncolon", 278}, {"ellipsis", 276}, {"period", '.'}, {"colon", ':'}, {"slash", '/'},
        {"numeric_constant", 279}, {"char_constant", 279}, {"wide_char_constant", 279},
        {"string_literal", 280}, {"wide_string_literal", 280}, {"identifier", 277}};
    QProcess p;
    p.start(clang, {"-x", "c++", "-fsyntax-only", "-Xclang", "-dump-tokens", file});
    p.waitForFinished();
    std::vector<int> codes;
    for (const QString &line : QString::fromUtf8(p.readAllStandardError()).split('\n')) {
        const QString kind = line.section(' ', 0, 0);
        if (kind.isEmpty() || kind == "eof" || !line.contains("Loc=<"))
            continue;
        if (kind == "inline")
            continue;
        if (punctuation.contains(kind))
            codes.push_back(punctuation.value(kind));
        else
            codes.push_back(keywords.value(kind, 277));  // any other keyword is a plain word
    }
    return codes;
}

TEST(SourceBrowserLexerOracle, AgreesWithClangTokens)
{
    const QString clang = QStandardPaths::findExecutable("clang-14");
    if (clang.isEmpty())
        GTEST_SKIP() << "clang-14 not installed";
    const QStringList vocabulary{
        "x", "_y2", "Lz", "int", "unsigned", "class", "struct", "union", "enum", "typedef",
        "static", "extern", "const", "volatile", "register", "virtual", "friend", "public",
        "private", "protected", "using", "operator", "template", "throw", "namespace", "inline",
        "return", "void", "42", "0x1F", "7UL", "'a'", "'\\''", "L'b'", "\"s\"", "\"a\\\"b\"",
        "L\"w\"", "(", ")", "{", "}", "[", "]", ";", ",", "*", "&", "=", "<", ">", "+", "-",
        "~", "!", "?", "^", "::", "...", ".", ":", "/", "/* c */", "// tail"};
    QRandomGenerator rng(24121);
    QTemporaryDir tmp;
    for (int round = 0; round < 20; ++round) {
        QString text;
        for (int line = 0; line < 8; ++line) {
            QStringList words;
            for (int i = rng.bounded(12); i > 0; --i) {
                const QString w = vocabulary.at(rng.bounded(vocabulary.size()));
                if (w.startsWith("//")) {
                    words << w;
                    break;
                }
                words << w;
            }
            text += words.join(' ') + '\n';
        }
        const QString file = tmp.filePath(QString("t%1.cpp").arg(round));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();

        StringLines lines(text);
        RecordingSink sink;
        SourceBrowserFileStats stats;
        SourceBrowserLexer lexer(lines, sink, nullptr, stats, {});
        std::vector<int> ours;
        for (int code; (code = lexer.nextToken()) != 0;)
            ours.push_back(code);
        EXPECT_EQ(ours, clangCodes(clang, file)) << text.toStdString();
    }
}

}  // namespace

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <set>
#include <tuple>

namespace {

// clang's AST gives the names, kinds and lines of the file-scope functions, variables and
// typedefs of simple headers; the parser must record the same set.
TEST(SourceBrowserParserOracle, FileScopeDeclarationsAgreeWithClang)
{
    const QString clang = QStandardPaths::findExecutable("clang-14");
    if (clang.isEmpty())
        GTEST_SKIP() << "clang-14 not installed";
    const QStringList forms{
        "int v%1;", "static char *p%1;", "unsigned long f%1(int a, char *b);",
        "void g%1(void) { int z = 1; if (z) { z = 2; } }", "typedef unsigned int t%1;",
        "int arr%1[4];", "const char *s%1 = \"x\";", "extern int e%1(const char *fmt, ...);",
        "/* comment %1 */", "#define M%1 1", "struct tag%1 { int a; };"};
    QRandomGenerator rng(24124);
    QTemporaryDir tmp;
    for (int round = 0; round < 5; ++round) {
        QString text;
        for (int i = 0; i < 40; ++i)
            text += forms.at(rng.bounded(forms.size())).arg(round * 100 + i) + '\n';
        const QString file = tmp.filePath(QString("h%1.h").arg(round));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();

        using Entry = std::tuple<QString, int, int>;  // name, kind, zero-based line
        std::set<Entry> theirs;
        QProcess p;
        p.start(clang, {"-x", "c", "-fsyntax-only", "-Xclang", "-ast-dump=json", file});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QJsonArray inner = QJsonDocument::fromJson(p.readAllStandardOutput()).object()["inner"].toArray();
        const QByteArray bytes = text.toUtf8();
        for (const QJsonValue &v : inner) {
            const QJsonObject o = v.toObject();
            if (o["isImplicit"].toBool())
                continue;
            const QJsonObject loc = o["loc"].toObject();
            if (!loc.contains("offset") || loc["includedFrom"].isObject())
                continue;
            const int line = static_cast<int>(bytes.left(loc["offset"].toInt()).count('\n'));
            const QString kind = o["kind"].toString();
            const QString name = o["name"].toString();
            if (kind == "FunctionDecl")
                theirs.insert({name, 2, line});
            else if (kind == "VarDecl")
                theirs.insert({name, 3, line});
            else if (kind == "TypedefDecl")
                theirs.insert({name, 4, line});
        }
        ASSERT_FALSE(theirs.empty());

        SourceBrowserDatabase db;
        TextParser parser(&db, nullptr);
        parser.parseText(text, file);
        std::set<Entry> ours;
        for (const SourceBrowserMethod *m : db.methods)
            ours.insert({m->name, 2, m->declarationLine >= 0 ? m->declarationLine : m->definitionLine});
        for (const SourceBrowserVariable *v : db.variables)
            ours.insert({v->name, 3, v->declarationLine});
        for (const SourceBrowserVariable *t : db.typedefs.values())
            ours.insert({t->name, 4, t->declarationLine});
        EXPECT_EQ(ours, theirs) << text.toStdString();
    }
}

}  // namespace
