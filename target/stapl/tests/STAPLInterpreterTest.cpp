// STAPL scripts run on a software JTAG chain: loops, values, slices and PRINT formats, scans
// with capture and compare, GOTO, data blocks, the run-time errors, the bounds that keep a run
// from hanging, and the TAP walk against an independent model of the state diagram.
#include "target/stapl/STAPLPlayer.h"

#include "target/testsupport/RecordingHelperFunctions.h"
#include "target/testsupport/jtag/SoftwareJtagChain.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace stapl;

namespace {

struct Script {
    SoftwareJtagChain chain;
    RecordingHelperFunctions helpers;
    SoftwareJtagTarget target{chain, &helpers};
    STAPLTextLog log;
    Script() { target.connect(QString(), false); }
    // The log lines of the execution group: PRINT output and the error, if any.
    QStringList play(const QString &statements, const QString &declarations = QString(), TargetInterface *on = nullptr,
                     uint64_t budget = STAPLPlayer::defaultStatementBudget)
    {
        STAPLPlayer player(log);
        player.setStatementBudget(budget);
        const QString script = QStringLiteral("ACTION RUN = P;\n") + declarations + QStringLiteral("PROCEDURE P") + statements;
        player.play(QStringLiteral("s.jam"), script, on ? on : &target);
        const qsizetype start = log.lines.indexOf(QStringLiteral("> Executing script"));
        if (start < 0)
            return log.lines;
        return log.lines.mid(start + 1, log.lines.size() - start - 2);
    }
    QStringList body(const QString &statements) { return play(QStringLiteral(";\n") + statements + QStringLiteral("\nENDPROC;\n")); }
};

} // namespace

TEST(STAPLRun, TargetsWithoutJtagAreRefused)
{
    Script r;
    EXPECT_EQ(r.play(QStringLiteral("; ENDPROC;"), QString(), nullptr), QStringList());
    RecordingHelperFunctions helpers;
    FakeTarget simulator(&helpers);
    simulator.connect(QString(), false);
    EXPECT_EQ(r.play(QStringLiteral("; ENDPROC;"), QString(), &simulator),
              QStringList{"error: Target interface doesn't support STAPL execution"});
    FakeTarget disconnected(&helpers);
    EXPECT_EQ(r.play(QStringLiteral("; ENDPROC;"), QString(), &disconnected), QStringList{"error: No JTAG interface connected"});
    STAPLPlayer player(r.log);
    player.play(QStringLiteral("s.jam"), QStringLiteral("ACTION RUN = P; PROCEDURE P; ENDPROC;"), nullptr);
    EXPECT_TRUE(r.log.lines.contains(QStringLiteral("error: No JTAG interface connected")));
}

TEST(STAPLRun, StatementsValuesAndPrint)
{
    const struct {
        const char *statements;
        std::vector<const char *> output;
    } cases[] = {
        {"INTEGER I; FOR I = 1 TO 3; PRINT I; NEXT I;", {"1", "2", "3"}},
        {"INTEGER I; FOR I = 3 TO 1; PRINT I; NEXT I;", {}},
        {"INTEGER I; FOR I = 1 TO 7 STEP 3; PRINT I; NEXT I;", {"1", "4", "7"}},
        {"BOOLEAN A[8] = $A5; PRINT A[7..0], \" \", A[0..7], \" \", A[8], \" \", A[];", {"$a5 $a5 0 $a5"}},
        {"BOOLEAN A[8] = $A5; BOOLEAN R[8]; R[] = A[0..7]; PRINT R[];", {"$a5"}},
        {"BOOLEAN A[8] = $A4; BOOLEAN R[8]; R[7..0] = A[0..7]; PRINT R[0], R[7], R[1], \" \", R[];", {"100 $25"}},
        {"BOOLEAN A[8] = $A4; BOOLEAN R[8]; R[0..7] = A[]; PRINT R[], \" \", A[2..5];", {"$25 $9"}},
        {"BOOLEAN F[5] = #11111; INTEGER E[1]; PRINT F[], E[0..0];", {"$1f[0]"}},
        {"INTEGER V[3]; V[0] = 1; V[2] = 3; PRINT V[];", {"[3, 0, 1]"}},
        {"INTEGER N = 7; PRINT \"n=\", N * 2 - 1, \"/\", N / 2, \" \", N & 3, N | 8;", {"n=13/3 315"}},
        {"PRINT 1 == 1, 2 != 2, 3 <= 2, 3 >= 3, 1 < 2, 1 > 2, 1 && 0, 0 || 1;", {"10011001"}},
        {"BOOLEAN A[4] = #1100; BOOLEAN B[6] = #110000; PRINT A[] == B[];", {"1"}},
        {"INTEGER N; N = 0; WHILE N < 3; N = N + 1; WEND; PRINT N;", {"3"}},
        {"BEGIN PRINT \"in\"; END; IF 1 THEN PRINT \"then\"; ELSE PRINT \"else\"; IF 0 THEN PRINT \"x\";", {"in", "then"}},
        {"INTEGER N = 0; L: N = N + 1; IF N < 3 THEN GOTO L; PRINT N;", {"3"}},
        {"PRINT \"a\"; EXIT 1; PRINT \"b\";", {"a", "b"}},
        {"PRINT;", {""}},
    };
    for (const auto &c : cases) {
        Script r;
        QStringList wanted;
        for (const char *line : c.output)
            wanted << QLatin1String(line);
        EXPECT_EQ(r.body(QLatin1String(c.statements)), wanted) << c.statements;
    }
}

TEST(STAPLRun, RunTimeErrors)
{
    const struct {
        const char *statements;
        const char *error;
    } cases[] = {
        {"IF 2 THEN PRINT 1;", "Boolean value '0' or '1' expected, evaluated '2'"},
        {"BOOLEAN A[2]; IF A[] THEN PRINT 1;", "Boolean value '0' or '1' expected, evaluated an array"},
        {"BEGIN L: PRINT 1; END; GOTO L;", "Compiler error: can't find label 'L'"},
        {"INTEGER N = 1; PRINT N / 0;", "division by zero"},
        {"INTEGER I; FOR I = 1 TO 3 STEP 0; NEXT I;", "FOR step '0' is not positive"},
        {"BOOLEAN A[0];", "bad array dimension '0' for 'A[]'"},
        {"BOOLEAN A[16385];", "bad array dimension '16385' for 'A[]'"},
        {"BOOLEAN A[2]; A = 1;", "can't assign to whole array 'A', use 'A[]'"},
        {"INTEGER N; BOOLEAN A[2]; N = A[];", "can't assign array to scalar N"},
        {"BOOLEAN A[2]; A[2] = 1;", "array index out of bounds"},
        {"BOOLEAN A[2]; A[3..0] = #1;", "array index out of bounds"},
        {"BOOLEAN A[2]; PRINT A[2147483647..0];", "array index out of bounds"},
        {"INTEGER N; PRINT N[0];", "indexed value is not an array"},
        {"BOOLEAN A[1]; PRINT A[] == 1;", "incompatible type"},
        {"INTEGER N; N = #1 + 1;", "bad type"},
        {"REPEAT; UNTIL 1;", "Compiler error: bad token"},
        {"PREIR 4;", "Compiler error: bad token"},
        {"PRINT 1 % 2;", "compiler error: bad tree tag"},
        {"DRSCAN 513, #1;", "scan length '513' too large for Quellink"},
        {"BOOLEAN C[1]; DRSCAN 4, #1111, COMPARE #1, #1111, C[0];", "compare data array length smaller than scan data array length"},
        {"BOOLEAN C[1]; DRSCAN 4, #1111, COMPARE #1111, #1, C[0];", "compare mask array length smaller than scan data array length"},
    };
    for (const auto &c : cases) {
        Script r;
        const QStringList out = r.body(QLatin1String(c.statements));
        ASSERT_FALSE(out.isEmpty()) << c.statements;
        EXPECT_EQ(out.back(), QStringLiteral("error: ") + QLatin1String(c.error)) << c.statements;
    }
}

TEST(STAPLRun, EndlessLoopsStopAtTheBudgetOrTheCancelCheck)
{
    Script r;
    EXPECT_EQ(r.play(QStringLiteral(";\nWHILE 1; WEND;\nENDPROC;\n"), QString(), nullptr, 10000),
              QStringList{"error: script stopped after 10000 statements"});
    EXPECT_EQ(r.play(QStringLiteral(";\nL: GOTO L;\nENDPROC;\n"), QString(), nullptr, 10000),
              QStringList{"error: script stopped after 10000 statements"});
    STAPLPlayer player(r.log);
    int polls = 0;
    player.setCancelCheck([&polls] { return ++polls == 3; });
    player.play(QStringLiteral("s.jam"), QStringLiteral("ACTION RUN = P; PROCEDURE P; L: GOTO L; ENDPROC;"), &r.target);
    EXPECT_TRUE(r.log.lines.contains(QStringLiteral("error: script cancelled")));
    EXPECT_EQ(polls, 3);
}

TEST(STAPLRun, HostileScriptsEndInErrorsNotInACrash)
{
    Script r;
    // Endless recursion through USES of itself.
    STAPLPlayer player(r.log);
    player.play(QStringLiteral("s.jam"), QStringLiteral("ACTION RUN = P; PROCEDURE P USES P; CALL P; ENDPROC;"), &r.target);
    EXPECT_TRUE(r.log.lines.contains(QStringLiteral("error: procedure calls nested too deeply")));
    // Nesting and chains far deeper than any script needs.
    const QString deep[] = {
        QStringLiteral("ACTION RUN = P; PROCEDURE P; INTEGER N = ") + QString(100000, QLatin1Char('(')) + QStringLiteral("1; ENDPROC;"),
        QStringLiteral("ACTION RUN = P; PROCEDURE P; INTEGER N = 1") + QStringLiteral(" + 1").repeated(100000) + QStringLiteral("; ENDPROC;"),
        QStringLiteral("ACTION RUN = P; PROCEDURE P; ") + QStringLiteral("BEGIN ").repeated(100000) + QStringLiteral("ENDPROC;"),
        QStringLiteral("ACTION RUN = P; PROCEDURE P; INTEGER N[2]; N[") + QStringLiteral("N[").repeated(100000) + QStringLiteral("; ENDPROC;"),
        QStringLiteral("ACTION RUN = P; PROCEDURE P; STATE") + QStringLiteral(" IDLE").repeated(100000) + QStringLiteral("; ENDPROC;"),
    };
    for (const QString &text : deep) {
        STAPLTextLog log;
        STAPLPlayer p(log);
        p.play(QStringLiteral("s.jam"), text, &r.target);
        EXPECT_FALSE(log.lines.isEmpty());
    }
}

TEST(STAPLRun, ScansReadTheChain)
{
    Script r;
    r.chain.addDevice(4, 0x4BA00477, 0x1);
    r.chain.addDevice(5, 0, 0x1);
    // IDCODE into device 0 (nearest TDO), BYPASS into device 1: the first four bits shifted
    // end in device 0. The captures come out device 0 first: both IR captures, then the IDCODE
    // and device 1's BYPASS bit.
    const QStringList out = r.body(QStringLiteral(
        "BOOLEAN IR[9]; BOOLEAN ID[33]; BOOLEAN OK; BOOLEAN Z[512];\n"
        "IRSCAN 9, #010011111, CAPTURE IR[];\n"
        "DRSCAN 33, $000000000, CAPTURE ID[], COMPARE $04ba00477, $1ffffffff, OK;\n"
        "PRINT IR[], \" \", ID[31..0], \" \", ID[32], \" \", OK;\n"
        "DRSCAN 512, Z[], COMPARE Z[], Z[], OK;\n"
        "STATE RESET; DRSCAN 32, $0, CAPTURE ID[31..0]; PRINT ID[31..0];\n"));
    ASSERT_EQ(out.size(), 2) << out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(out[0], QStringLiteral("$011 $4ba00477 0 1"));
    // After a reset both devices show their reset registers: device 0's IDCODE first.
    EXPECT_EQ(out[1], QStringLiteral("$4ba00477"));
}

TEST(STAPLRun, DataBlocksAreInitialisedOncePerRun)
{
    Script r;
    const QString script = QStringLiteral("ACTION RUN = P, Q, P;\n"
                                          "DATA D; INTEGER N = 5; ENDDATA;\n"
                                          "PROCEDURE P USES D; N = N + 1; PRINT N; ENDPROC;\n"
                                          "PROCEDURE Q USES D, P; CALL P; PRINT \"q\", N; ENDPROC;\n");
    STAPLPlayer player(r.log);
    player.play(QStringLiteral("s.jam"), script, &r.target);
    QStringList printed;
    for (const QString &line : r.log.lines)
        if (line.at(0).isDigit() || line.startsWith(QLatin1Char('q')))
            printed << line;
    EXPECT_EQ(printed, (QStringList{"6", "7", "q7", "8"}));
}

TEST(STAPLRun, TheTapWalkFollowsShortestPathsOfTheDiagram)
{
    // An independent model of the IEEE 1149.1 diagram: distances by breadth-first search.
    const char *model = R"(
names = ["RESET","IDLE","DRSELECT","DRCAPTURE","DRSHIFT","DREXIT1","DRPAUSE","DREXIT2","DRUPDATE",
         "IRSELECT","IRCAPTURE","IRSHIFT","IREXIT1","IRPAUSE","IREXIT2","IRUPDATE"]
edges = {"RESET":("IDLE","RESET"),"IDLE":("IDLE","DRSELECT"),"DRSELECT":("DRCAPTURE","IRSELECT"),
  "DRCAPTURE":("DRSHIFT","DREXIT1"),"DRSHIFT":("DRSHIFT","DREXIT1"),"DREXIT1":("DRPAUSE","DRUPDATE"),
  "DRPAUSE":("DRPAUSE","DREXIT2"),"DREXIT2":("DRSHIFT","DRUPDATE"),"DRUPDATE":("IDLE","DRSELECT"),
  "IRSELECT":("IRCAPTURE","RESET"),"IRCAPTURE":("IRSHIFT","IREXIT1"),"IRSHIFT":("IRSHIFT","IREXIT1"),
  "IREXIT1":("IRPAUSE","IRUPDATE"),"IRPAUSE":("IRPAUSE","IREXIT2"),"IREXIT2":("IRSHIFT","IRUPDATE"),
  "IRUPDATE":("IDLE","DRSELECT")}
for a in names:
    row = []
    for b in names:
        seen = {a: 0}; queue = [a]
        while queue:
            s = queue.pop(0)
            for n in edges[s]:
                if n not in seen:
                    seen[n] = seen[s] + 1; queue.append(n)
        row.append(str(seen[b]))
    print(" ".join(row))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(model)});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QStringList rows = QString::fromLatin1(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 16);

    Script r;
    r.chain.addDevice(4, 0x4BA00477);
    STAPLTextLog log;
    STAPLPlayer player(log);
    for (int from = Reset; from <= IrUpdate; ++from) {
        const QStringList distances = rows[from - Reset].split(QLatin1Char(' '));
        for (int to = Reset; to <= IrUpdate; ++to) {
            if (from == to)
                continue;
            int steps = 0, state = from;
            while (state != to && steps < 20) {
                state = STAPLPlayer::nextState(state, STAPLPlayer::tmsTowards(state, to));
                ++steps;
            }
            EXPECT_EQ(steps, distances[to - Reset].toInt()) << from << " -> " << to;
            EXPECT_LE(steps, 9);
        }
    }
    // The walk drives the chain the same way: the software TAP ends in the state walked to.
    const uint64_t before = r.chain.clocks();
    STAPLPlayer walker(log);
    walker.play(QStringLiteral("s.jam"), QStringLiteral("ACTION RUN = P; PROCEDURE P; STATE IRPAUSE; ENDPROC;"), &r.target);
    EXPECT_EQ(r.target.state(), SoftwareTap::PauseIR);
    // Six clocks of TMS 1, then RESET -> IDLE -> DRSELECT -> IRSELECT -> IRCAPTURE -> IREXIT1 -> IRPAUSE.
    EXPECT_EQ(r.chain.clocks() - before, 6u + 6u);
    // Walking to the state the TAP is in clocks once where the state holds.
    player.setCurrentState(Idle);
    player.walkToState(Idle);
    EXPECT_EQ(player.currentState(), Idle);
}
