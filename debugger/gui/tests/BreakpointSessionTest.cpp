// The "Breakpoints" element of the session file: written through the session file's writer
// (byte for byte), read back by Python's minidom as an independent reader, and loaded into an
// empty window again.
#include "BreakpointTestSupport.h"

#include "project/solution/SessionDocumentWriter.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using BreakpointSessionTest = BreakpointFixture;

// Every element of the window's element as minidom reads it: the tag and its attributes in
// the file's order, "name=value" joined with "|".
QStringList minidomView(const QString &file)
{
    const char *script = R"(
import sys
from xml.dom import minidom
root = minidom.parse(sys.argv[1]).documentElement
for node in root.childNodes:
    if node.nodeType == node.ELEMENT_NODE:
        names = [node.attributes.item(i).name for i in range(node.attributes.length)]
        print(node.tagName + ' ' + '|'.join(n + '=' + node.getAttribute(n) for n in names))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The window's element written as the session file writes it: in the window's attribute order.
QByteArray sessionBytes(BreakpointWindow &window, const QString &directory)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("Breakpoints"));
    document.appendChild(root);
    window.saveSessionState(document, root, directory);
    return sessionDocumentBytes(document, [&window](const QDomElement &element) {
        return window.sessionAttributeOrder(element.tagName());
    });
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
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

    const QString file = dir.filePath(QStringLiteral("session.xml"));
    const QByteArray bytes = sessionBytes(*breakpoints, p);
    writeBytes(file, bytes);
    // Byte for byte, the attributes in the order of the file's table.
    EXPECT_EQ(bytes.toStdString(),
              "<Breakpoints>\n"
              " <BreakpointListItem counter=\"2\" group=\"Breakpoints\" type=\"Breakpoint\" state=\"2\" expression=\"\""
              " filename=\"main.c\" line=\"5\" useHWbreakpoint=\"false\" hardwareBreakpoint=\"\" isFunctionBreakpoint=\"false\""
              " trigger=\"\" action=\"\"/>\n"
              " <BreakpointListItem counter=\"0\" group=\"Board\" type=\"Breakpoint\" state=\"3\" expression=\"\""
              " filename=\"src/main.c\" line=\"12\" useHWbreakpoint=\"false\" hardwareBreakpoint=\"\" isFunctionBreakpoint=\"false\""
              " trigger=\"\" action=\"\"/>\n"
              " <BreakpointListItem counter=\"0\" group=\"My Exceptions\" type=\"Breakpoint\" state=\"4\" expression=\"counter\""
              " filename=\"\" line=\"-1\" useHWbreakpoint=\"true\" hardwareBreakpoint=\"1\" isFunctionBreakpoint=\"false\""
              " trigger=\"Write\" action=\"Trace\"/>\n"
              " <BreakpointListItem counter=\"0\" group=\"My Exceptions\" type=\"Breakpoint\" state=\"2\" expression=\"0x1c00\""
              " filename=\"disassembly\" line=\"-1\" useHWbreakpoint=\"false\" hardwareBreakpoint=\"\" isFunctionBreakpoint=\"false\""
              " trigger=\"Execute\" action=\"\"/>\n"
              " <BreakpointListItem counter=\"0\" group=\"My Exceptions\" type=\"Breakpoint\" state=\"2\" expression=\"main\""
              " filename=\"\" line=\"-1\" useHWbreakpoint=\"false\" hardwareBreakpoint=\"\" isFunctionBreakpoint=\"true\""
              " trigger=\"\" action=\"\"/>\n"
              " <Exceptions set=\"A;B\"/>\n"
              "</Breakpoints>\n");
    // The independent reader sees the same attributes in the same order.
    const QStringList names = {"counter", "group", "type", "state", "expression", "filename", "line",
                               "useHWbreakpoint", "hardwareBreakpoint", "isFunctionBreakpoint", "trigger", "action"};
    const auto inOrder = [&names](const QStringList &values) {
        QStringList pairs;
        for (int i = 0; i < names.size(); ++i)
            pairs << names[i] + u'=' + values[i];
        return QStringLiteral("BreakpointListItem ") + pairs.join(u'|');
    };
    const QStringList expected = {
        inOrder({"2", "Breakpoints", "Breakpoint", "2", "", "main.c", "5", "false", "", "false", "", ""}),
        inOrder({"0", "Board", "Breakpoint", "3", "", "src/main.c", "12", "false", "", "false", "", ""}),
        inOrder({"0", "My Exceptions", "Breakpoint", "4", "counter", "", "-1", "true", "1", "false", "Write", "Trace"}),
        inOrder({"0", "My Exceptions", "Breakpoint", "2", "0x1c00", "disassembly", "-1", "false", "", "false", "Execute", ""}),
        inOrder({"0", "My Exceptions", "Breakpoint", "2", "main", "", "-1", "false", "", "true", "", ""}),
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

    // Saved again, the element says the same, byte for byte.
    EXPECT_EQ(sessionBytes(*breakpoints, p).toStdString(), bytes.toStdString());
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
