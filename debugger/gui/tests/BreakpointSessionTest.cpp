// The "Breakpoints" element of the session file: written, read back by Python's minidom as an
// independent reader, and loaded into an empty window again.
#include "BreakpointTestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using BreakpointSessionTest = BreakpointFixture;

// Every element of the window's element as minidom reads it: the tag and its attributes in
// document order, "name=value" joined with "|".
QStringList minidomView(const QString &file)
{
    const char *script = R"(
import sys
from xml.dom import minidom
root = minidom.parse(sys.argv[1]).documentElement
for node in root.childNodes:
    if node.nodeType == node.ELEMENT_NODE:
        names = sorted(node.attributes.keys())
        print(node.tagName + ' ' + '|'.join(n + '=' + node.getAttribute(n) for n in names))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST_F(BreakpointSessionTest, RowsAndExceptionsRoundTripThroughTheSessionElement)
{
    QTemporaryDir dir;
    const QString p = dir.path();
    breakpoints->setBreakpoint(FilePath(p + QStringLiteral("/main.c")), 5, int(BreakpointEnabled));
    breakpoints->findBreakpoint(FilePath(p + QStringLiteral("/main.c")), 5)->ignoreCount = 2;
    breakpoints->setActiveGroup(breakpoints->createGroup(QStringLiteral("Board")));
    breakpoints->setBreakpoint(FilePath(p + QStringLiteral("/src/main.c")), 12, int(BreakpointEnabled));
    breakpoints->setBreakpoint(FilePath(p + QStringLiteral("/src/main.c")), 12, int(BreakpointDisabled));
    breakpoints->setActiveGroup(breakpoints->createGroup(QStringLiteral("My Exceptions")));
    BreakpointListItem *data = breakpoints->addBreakpoint([](BreakpointListItem &row) {
        row.expression = QStringLiteral("counter");
        row.trigger = QStringLiteral("Write");
        row.useHardware = true;
        row.hardware = QStringLiteral("1");
        row.action = QStringLiteral("Trace");
    });
    data->state = BreakpointNotSet;
    breakpoints->setBreakpoint(0x1c00u, int(BreakpointEnabled));
    breakpoints->findBreakpointByExpression(QStringLiteral("0x1c00"))->file = FilePath(QStringLiteral("disassembly"));
    breakpoints->addBreakpoint([](BreakpointListItem &row) {
        row.expression = QStringLiteral("main");
        row.functionBreakpoint = true;
    });
    breakpoints->enabledExceptions = {QStringLiteral("A"), QStringLiteral("B")};

    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Breakpoints"));
    document.appendChild(root);
    breakpoints->saveSessionState(document, root, p);
    const QString file = dir.filePath(QStringLiteral("session.xml"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(document.toByteArray(1));
    }
    const QString common = QStringLiteral("hardwareBreakpoint=%1|isFunctionBreakpoint=%2|line=%3|state=%4|trigger=%5|"
                                          "type=Breakpoint|useHWbreakpoint=%6");
    const QStringList expected = {
        QStringLiteral("BreakpointListItem action=|counter=2|expression=|filename=main.c|group=Breakpoints|") +
            common.arg(QString(), QStringLiteral("false"), QStringLiteral("5"), QStringLiteral("2"), QString(), QStringLiteral("false")),
        QStringLiteral("BreakpointListItem action=|counter=0|expression=|filename=src/main.c|group=Board|") +
            common.arg(QString(), QStringLiteral("false"), QStringLiteral("12"), QStringLiteral("3"), QString(), QStringLiteral("false")),
        QStringLiteral("BreakpointListItem action=Trace|counter=0|expression=counter|filename=|group=My Exceptions|") +
            common.arg(QStringLiteral("1"), QStringLiteral("false"), QStringLiteral("-1"), QStringLiteral("4"), QStringLiteral("Write"), QStringLiteral("true")),
        QStringLiteral("BreakpointListItem action=|counter=0|expression=0x1c00|filename=disassembly|group=My Exceptions|") +
            common.arg(QString(), QStringLiteral("false"), QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("Execute"), QStringLiteral("false")),
        QStringLiteral("BreakpointListItem action=|counter=0|expression=main|filename=|group=My Exceptions|") +
            common.arg(QString(), QStringLiteral("true"), QStringLiteral("-1"), QStringLiteral("2"), QString(), QStringLiteral("false")),
        QStringLiteral("Exceptions set=A;B"),
    };
    EXPECT_EQ(minidomView(file), expected);

    // Back into an empty window.
    breakpoints->removeAllBreakpoints();
    QDomDocument read;
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(read.setContent(&in));
    QDomElement element = read.documentElement();
    breakpoints->restoreSessionState(read, element, p);
    EXPECT_EQ(shown(), (QStringList{"Breakpoints: main.c, line 5", "Board: main.c, line 12",
                                    "My Exceptions: counter - Trace - 1, 0x1c00, main"}));
    BreakpointListItem *board = breakpoints->findBreakpoint(FilePath(p + QStringLiteral("/src/main.c")), 12);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->state, int(BreakpointDisabled));
    EXPECT_EQ(row(QStringLiteral("counter - Trace - 1"))->state, int(BreakpointNotSet));
    EXPECT_EQ(row(QStringLiteral("0x1c00"))->file.path(), QStringLiteral("disassembly"));
    EXPECT_TRUE(row(QStringLiteral("main"))->file.isEmpty());
    EXPECT_TRUE(row(QStringLiteral("main"))->functionBreakpoint);
    EXPECT_EQ(breakpoints->findBreakpoint(FilePath(p + QStringLiteral("/main.c")), 5)->ignoreCount, 2);
    EXPECT_EQ(breakpoints->activeGroup()->name(), QStringLiteral("Breakpoints"));

    // Saved again, the element says the same.
    QDomDocument again;
    QDomElement againRoot = again.createElement(QStringLiteral("Breakpoints"));
    again.appendChild(againRoot);
    breakpoints->saveSessionState(again, againRoot, p);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(again.toByteArray(1));
    }
    EXPECT_EQ(minidomView(file), expected);
}

TEST_F(BreakpointSessionTest, LoadingSkipsOnlyExceptionAndDeletedRowsAndEnablesTheSavedExceptions)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<Breakpoints>"
        "<BreakpointListItem group='Loop' type='Exception' state='2' expression='Vacant'/>"
        "<BreakpointListItem group='Loop' type='Breakpoint' state='1' filename='/p/a.c' line='3'/>"
        "<BreakpointListItem group='Loop' state='2' filename='/p/a.c' line='4' trigger='Default'/>"
        "<Other/>"
        "<Exceptions set='A;;B'/>"
        "</Breakpoints>")));
    QDomElement element = document.documentElement();
    breakpoints->restoreSessionState(document, element, QStringLiteral("/p"));
    EXPECT_EQ(shown(), QStringList{"Loop: a.c, line 4"});
    EXPECT_TRUE(breakpoints->findBreakpoint(FilePath(QStringLiteral("/p/a.c")), 4)->trigger.isEmpty());
    EXPECT_EQ(breakpoints->activeGroup()->name(), QStringLiteral("Breakpoints"));
    EXPECT_EQ(breakpoints->enabledExceptions, (QStringList{"A", "B"}));

    debugger.exceptionGroupNames = {QStringLiteral("Faults")};
    debugger.exceptions[QStringLiteral("Faults")] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    debugger.enabledByDefault = {QStringLiteral("C")};
    startSession();
    breakpoints->updateExceptions();
    EXPECT_EQ(debugger.log, (QStringList{"exception A on", "exception B on", "exception C off"}));
}

} // namespace
