// The STAPL front end: tokens and literals, the tree of each construct, the parser's recovery
// and messages, the name checks and the driver's phases as the log shows them.
#include "target/stapl/STAPLDiagnosticParser.h"
#include "target/stapl/STAPLPlayer.h"
#include "target/stapl/STAPLScriptFileType.h"

#include "project/build/Bookmark.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stapl;

namespace {

struct FrontEnd {
    STAPLTextLog log;
    STAPLPlayer player{log};
    bool ok = false;
    explicit FrontEnd(const QString &text) { ok = player.compile(QStringLiteral("s.jam"), text); }
    // The messages of the error lines, in order.
    QStringList errors() const
    {
        QStringList out;
        for (const QString &line : log.lines) {
            const qsizetype at = line.indexOf(QLatin1String("): error: "));
            if (at >= 0)
                out << line.mid(at + 10);
        }
        return out;
    }
    // The body of the first procedure.
    STAPLTree *body() const
    {
        for (STAPLTree *node : player.script()->children)
            if (node->kind == Procedure)
                return node->child(1);
        return nullptr;
    }
};

QString procedure(const QString &statements) { return QStringLiteral("PROCEDURE P;\n") + statements + QStringLiteral("\nENDPROC;\n"); }

// The tree as text: kind, name or integer, then the children in parentheses.
QString shape(const STAPLTree *node)
{
    if (!node)
        return QStringLiteral("-");
    QString text = QString::number(node->kind);
    if (!node->name.isEmpty())
        text += QLatin1Char(':') + node->name;
    else if (node->kind == Number)
        text += QLatin1Char(':') + QString::number(node->integer);
    if (!node->children.empty()) {
        QStringList parts;
        for (const STAPLTree *child : node->children)
            parts << shape(child);
        text += QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return text;
}

} // namespace

TEST(STAPLLexer, TokensLiteralsAndLines)
{
    STAPLTextLog log;
    STAPLPlayer player(log);
    player.beginText(QStringLiteral("t.jam"), QStringLiteral("a.b procedure X1_$ 42 \"str\nY ' note\n<= .. :"));
    const int expected[] = {Identifier, Identifier, Procedure, Identifier, Number, String, Identifier, LessEqual, Range, Colon, End};
    QStringList texts;
    for (int code : expected) {
        EXPECT_EQ(player.token(), code) << texts.join(QLatin1Char(' ')).toStdString();
        texts << player.tokenText();
        player.nextToken();
    }
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("t.jam(1): error: bad character ignored")});
    EXPECT_EQ(player.token(), End);

    const struct {
        const char *text;
        std::vector<int32_t> bits;
    } literals[] = {
        {"#0101", {0, 1, 0, 1}}, {"$5", {1, 0, 1, 0}}, {"$A5", {1, 0, 1, 0, 0, 1, 0, 1}}, {"#01 1", {0, 1, 1}}, {"#", {}},
        {"$c 3", {1, 1, 0, 0, 0, 0, 1, 1}},
    };
    for (const auto &l : literals) {
        player.beginText(QStringLiteral("t.jam"), QLatin1String(l.text));
        EXPECT_EQ(player.token(), BitVector) << l.text;
        EXPECT_EQ(player.bitVector(), l.bits) << l.text;
    }
    // CR LF is one line end; a string without its quote ends at the line end.
    log.clear();
    player.beginText(QStringLiteral("t.jam"), QStringLiteral("\"open\r\nX\r\n\r\n."));
    EXPECT_EQ(player.tokenText(), QStringLiteral("open"));
    player.nextToken();
    EXPECT_EQ(player.tokenText(), QStringLiteral("X"));
    player.nextToken();
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("t.jam(4): error: bad character ignored")});
    player.beginText(QStringLiteral("t.jam"), QStringLiteral("4294967297"));
    EXPECT_EQ(player.numberValue(), 1);
}

TEST(STAPLParser, ExpressionsBindByLevelAndAssociateLeft)
{
    const struct {
        const char *expression, *tree;
    } cases[] = {
        {"A - B - C", "23(23(2:A 2:B) 2:C)"},
        {"A || B && C", "28(2:A 26(2:B 2:C))"},
        {"1 << 2 + 3", "32(3:1 22(3:2 3:3))"},
        {"A & B == C", "25(2:A 9(2:B 2:C))"},
        {"A[]", "16(2:A 34)"},
        {"A[3]", "16(2:A 3:3)"},
        {"A[7..0]", "16(2:A 34(3:7 3:0))"},
        {"!(A)", "29(2:A)"},
        {"(1 + 2) * 3", "20(22(3:1 3:2) 3:3)"},
    };
    for (const auto &c : cases) {
        FrontEnd f(procedure(QStringLiteral("INTEGER A[8]; INTEGER B; INTEGER C; X = %1;").arg(QLatin1String(c.expression))));
        STAPLTree *assignment = f.body()->children.back();
        EXPECT_EQ(shape(assignment->child(1)), QLatin1String(c.tree)) << c.expression;
    }
}

TEST(STAPLParser, StatementsAndTheirMessages)
{
    const struct {
        const char *statements;
        const char *tree; // of the last statement; null: not compared
        std::vector<const char *> errors;
    } cases[] = {
        // A parse error stops the front end before the name checks.
        {"x = -1; y = 2;", "8(2:Y 3:2)", {"bad expression", "';' expected"}},
        {"x = 1 y = 2; z = 3;", "8(2:Z 3:3)", {"';' expected"}},
        {"!~", nullptr, {}},
        {"IRSTOP DRPAUSE;", "52(97)", {}},
        {"IRSTOP DRSHIFT;", "52(92)", {"invalid stop state"}},
        {"DRSTOP 5;", "42(92)", {"expected JTAG state machine state"}},
        {"STATE IRPAUSE IDLE;", "63(92(104(-)))", {}},
        {"STATE;", "63(-)", {"bad state requested"}},
        {"PRINT; PRINT \"a\", 1;", "60(6:a 3:1)", {}},
        {"INTEGER I; FOR I = 1 TO 10; NEXT J;", "47(2:I 3:1 3:10 3:1 -)", {}},
        {"INTEGER N;", "84(50:N(-) 8(2:N 3:0))", {}},
        {"BOOLEAN B[8];", "84(37:B(3:8) 8(16(2:B 34) 4))", {}},
        {"INTEGER V[4] = 7;", "84(50:V(3:4) 8(16(2:V 34) 3:7))", {}},
        {"DRSCAN 8, #1, CAPTURE;", nullptr, {"bad expression", "variable expected"}},
        {"DRSCAN 8, #1, 5; INTEGER N;", "84(50:N(-) 8(2:N 3:0))", {"expected 'CAPTURE' or 'COMPARE'", "';' expected"}},
        // WAIT takes its keyword and one more token; PUSH after ELSE only its keyword.
        {"IF 1 THEN WAIT 5 ELSE PUSH", "49(3:1 - -)", {}},
        {"REPEAT; UNTIL 1;", "89(- 3:1)", {}},
        {"WHILE 1; WEND;", "87(3:1 -)", {}},
        {"PREDR 4, #1;", "58(3:4 4)", {}},
    };
    for (const auto &c : cases) {
        FrontEnd f(procedure(QLatin1String(c.statements)));
        std::vector<const char *> expected = c.errors;
        if (QLatin1String(c.statements) == QLatin1String("!~")) {
            // Not a statement starter: the procedure's list ends, ENDPROC is missing.
            EXPECT_FALSE(f.errors().isEmpty());
            continue;
        }
        QStringList wanted;
        for (const char *e : expected)
            wanted << QLatin1String(e);
        EXPECT_EQ(f.errors(), wanted) << c.statements;
        if (c.tree && f.body()) {
            EXPECT_EQ(shape(f.body()->children.back()), QLatin1String(c.tree)) << c.statements;
        }
    }
}

TEST(STAPLParser, TopLevelElements)
{
    FrontEnd f(QStringLiteral("ACTION RUN \"desc\" = A OPTIONAL, B RECOMMENDED, C;\n"
                              "DATA D; INTEGER N = 1; BOOLEAN V[2]; ENDDATA;\n"
                              "PROCEDURE A USES D, C; ENDPROC;\nPROCEDURE B; ENDPROC;\nPROCEDURE C; ENDPROC;\n"));
    ASSERT_TRUE(f.ok) << f.log.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shape(f.player.script()->child(0)), QStringLiteral("36:RUN(73:A 73:B 75:C)"));
    EXPECT_EQ(shape(f.player.script()->child(1)), QStringLiteral("40:D(50:N(-) 8(2:N 3:1) 37:V(3:2) 8(16(2:V 34) 4))"));
    EXPECT_EQ(shape(f.player.script()->child(2)->child(0)), QStringLiteral("79:C(79:D(-))"));
    EXPECT_TRUE(f.log.lines.contains(QStringLiteral("Parsing data block 'D'")));
    EXPECT_TRUE(f.log.lines.contains(QStringLiteral("Parsing procedure 'A'")));
    EXPECT_TRUE(f.log.lines.contains(QStringLiteral("Checking procedure A")));

    FrontEnd endData(procedure(QStringLiteral("ENDDATA; X = 1;")));
    EXPECT_EQ(endData.errors().mid(0, 2), (QStringList{"ENDPROC expected", "';' expected"}));

    FrontEnd badAction(QStringLiteral("ACTION RUN = A B;"));
    EXPECT_EQ(badAction.errors(), (QStringList{"',' expected", "identifier or ';' expected", "unexpected token", "unexpected token"}));
}

TEST(STAPLChecks, NamesAreCheckedPerProcedure)
{
    const struct {
        const char *script;
        std::vector<const char *> errors;
    } cases[] = {
        {"PROCEDURE P; BOOLEAN b; BOOLEAN B; ENDPROC;", {"variable 'B' already defined"}},
        {"PROCEDURE P; L: L: ENDPROC;", {"label 'L' already defined"}},
        {"PROCEDURE P; ENDPROC; PROCEDURE P; ENDPROC;", {"procedure 'P' already defined"}},
        {"PROCEDURE P; x = 1; ENDPROC;", {"undeclared variable 'X', assuming 'BOOLEAN X;'"}},
        {"PROCEDURE P; CALL Q; GOTO L; ENDPROC;", {"undeclared procedure 'Q', assuming 'PROCEDURE Q;'", "undeclared label 'L', assuming 'L:'"}},
        {"PROCEDURE P USES Q; ENDPROC;", {"using undeclared procedure or data block 'Q'"}},
        {"DATA D; INTEGER N; ENDDATA; PROCEDURE Q; ENDPROC; PROCEDURE P USES D, Q; N = 1; CALL Q; ENDPROC;", {}},
        {"PROCEDURE P; INTEGER I; FOR I = 1 TO 2; INTEGER K; NEXT I; INTEGER K; ENDPROC;", {"variable 'K' already defined"}},
    };
    for (const auto &c : cases) {
        FrontEnd f(QLatin1String(c.script));
        QStringList wanted;
        for (const char *e : c.errors)
            wanted << QLatin1String(e);
        EXPECT_EQ(f.errors(), wanted) << c.script;
        EXPECT_EQ(f.ok, wanted.isEmpty()) << c.script;
    }
}

TEST(STAPLDriver, PhasesLimitsAndNotes)
{
    FrontEnd empty{QString()};
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.log.lines, (QStringList{"> Parsing STAPL Script 's.jam'", "<", "Parsing successful"}));

    FrontEnd notes(QStringLiteral("NOTE \"A\" \"B\"; NOTE \"C\" \"D\"; CRC 1234; this is never read ."));
    EXPECT_TRUE(notes.errors().isEmpty());

    FrontEnd late(QStringLiteral("PROCEDURE P; ENDPROC; NOTE \"A\" \"B\";"));
    EXPECT_EQ(late.errors(), (QStringList{"unexpected token", "unexpected token", "unexpected token", "unexpected token"}));
    EXPECT_TRUE(late.log.lines.contains(QStringLiteral("Compilation failed")));

    QString many;
    for (int i = 0; i < 150; ++i)
        many += QStringLiteral("= ");
    FrontEnd limited(many);
    EXPECT_EQ(limited.errors().size(), 101);
    EXPECT_EQ(limited.errors().back(), QStringLiteral("too many errors"));

    // A second run starts from a cleared log.
    STAPLTextLog log;
    STAPLPlayer first(log);
    first.compile(QStringLiteral("a.jam"), QStringLiteral("="));
    STAPLPlayer second(log);
    second.compile(QStringLiteral("b.jam"), QString());
    EXPECT_FALSE(log.lines.join(QLatin1Char('\n')).contains(QLatin1String("a.jam")));
}

TEST(STAPLDriver, DiagnosticLinesBecomeErrorItems)
{
    STAPLDiagnosticParser parser;
    Bookmark item;
    ASSERT_TRUE(parser.parse(QStringLiteral("x.jam(12): error: bad statement"), item, false));
    EXPECT_EQ(item.location, QStringLiteral("x.jam"));
    EXPECT_EQ(item.line, 12);
    EXPECT_EQ(item.text, QStringLiteral("bad statement"));
    EXPECT_EQ(item.kind, int(Bookmark::Error));
    EXPECT_FALSE(parser.parse(QStringLiteral("x.jam(12): bad statement"), item, false));
    ASSERT_TRUE(parser.parse(QStringLiteral("dir (1)/y.stp(3): error: a: error: b"), item, false));
    EXPECT_EQ(item.location, QStringLiteral("dir (1)/y.stp"));
    EXPECT_EQ(item.text, QStringLiteral("a: error: b"));
}

TEST(STAPLDriver, ScriptFilesOpenAndPlayOrAreRefused)
{
    STAPLTextLog log;
    QStringList refusals;
    STAPLScriptFileType type(nullptr, log, [] { return nullptr; },
                             [&refusals](const QString &heading, const QString &text) { refusals << heading << text; });
    EXPECT_EQ(STAPLScriptFileType::extensions(), (QStringList{"jam", "stapl", "stp"}));
    EXPECT_FALSE(type.open(QStringLiteral("/nonexistent/x.jam")));
    EXPECT_EQ(refusals, (QStringList{"Can't open file", "/nonexistent/x.jam\n\nCan't open file for reading."}));
    EXPECT_TRUE(log.lines.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.stp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ACTION A = P;\nPROCEDURE P;\nPRINT 1;\nENDPROC;\n");
    file.close();
    EXPECT_TRUE(type.defaultAction(path, 0));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("error: No JTAG interface connected")));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("> Parsing STAPL Script 'run.stp'")));
}
