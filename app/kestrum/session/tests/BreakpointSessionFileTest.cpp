// Breakpoints through the real session file: the main window writes the "Breakpoints" element
// when the solution closes (attributes in their order, as Python's minidom reads them back) and
// the window takes the groups, states, triggers, ignore counts and enabled exceptions back when
// the solution opens again.
#include "testing/IdeSession.h"

#include "debugger/gui/BreakpointWindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The "Breakpoints" element's children as minidom sees them: the tag, then "name=value" of each
// attribute in the file's order, joined by "|".
QStringList breakpointsElementByMinidom(const QString &file)
{
    const char *script = R"(
import sys
from xml.dom import minidom
element = minidom.parse(sys.argv[1]).getElementsByTagName('Breakpoints')[0]
for node in element.childNodes:
    if node.nodeType == node.ELEMENT_NODE:
        pairs = [node.attributes.item(i).name + '=' + node.attributes.item(i).value for i in range(node.attributes.length)]
        print(node.tagName + ' ' + '|'.join(pairs))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    python.waitForFinished(60000);
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(BreakpointSessionFile, ClosingWritesTheRowsInTheirOrderAndReopeningBringsThemBack)
{
    QTemporaryDir dir;
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");
    for (const QString &name : QDir(source).entryList(QDir::Files))
        QFile::copy(source + u'/' + name, dir.filePath(name));
    const QString solution = dir.filePath(QStringLiteral("helloc.kxp"));
    const FilePath main(dir.filePath(QStringLiteral("main.c")));

    IdeSession ide;
    ASSERT_TRUE(ide.open(solution));
    auto *breakpoints = ide.window().findChild<BreakpointWindow *>(QStringLiteral("$ide_breakpoint_window"));
    ASSERT_NE(breakpoints, nullptr);
    breakpoints->setBreakpoint(main, 9, int(BreakpointEnabled));
    breakpoints->findBreakpoint(main, 9)->ignoreCount = 2;
    breakpoints->setActiveGroup(breakpoints->createGroup(QStringLiteral("Board")));
    breakpoints->setBreakpoint(main, 11, int(BreakpointEnabled));
    breakpoints->setBreakpoint(main, 11, int(BreakpointDisabled));
    breakpoints->addBreakpoint([](BreakpointListItem &row) {
        row.expression = QStringLiteral("counter");
        row.trigger = QStringLiteral("Write");
    });
    breakpoints->enabledExceptions = {QStringLiteral("A"), QStringLiteral("B")};

    const QStringList boxes = ide.dismissingBoxes([&] { ide.window().sessionController().closeSolution(); });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(breakpoints->allRows().isEmpty()) << "closing the solution empties the window";

    const QStringList sessions = QDir(dir.path()).entryList({QStringLiteral("*.kxs")}, QDir::Files);
    ASSERT_EQ(sessions.size(), 1);
    const QString common = QStringLiteral("|line=%1|useHWbreakpoint=false|hardwareBreakpoint=|isFunctionBreakpoint=false|"
                                          "trigger=%2|action=");
    EXPECT_EQ(breakpointsElementByMinidom(dir.filePath(sessions.first())),
              (QStringList{QStringLiteral("BreakpointListItem counter=2|group=Breakpoints|type=Breakpoint|state=2|"
                                          "expression=|filename=main.c") + common.arg(QStringLiteral("9"), QString()),
                           QStringLiteral("BreakpointListItem counter=0|group=Board|type=Breakpoint|state=3|"
                                          "expression=|filename=main.c") + common.arg(QStringLiteral("11"), QString()),
                           QStringLiteral("BreakpointListItem counter=0|group=Board|type=Breakpoint|state=2|"
                                          "expression=counter|filename=") + common.arg(QStringLiteral("-1"), QStringLiteral("Write")),
                           QStringLiteral("Exceptions set=A;B")}));

    ASSERT_TRUE(ide.open(solution));
    EXPECT_EQ(breakpoints->rowsText(), QStringLiteral("Breakpoints: main.c, line 9 [2]; Board: main.c, line 11 [3], counter [2]"));
    EXPECT_EQ(breakpoints->findBreakpoint(main, 9)->ignoreCount, 2);
    EXPECT_EQ(breakpoints->findBreakpointByExpression(QStringLiteral("counter"))->trigger, QStringLiteral("Write"));
    EXPECT_EQ(breakpoints->enabledExceptions, (QStringList{"A", "B"}));
    EXPECT_EQ(breakpoints->activeGroup()->name(), QStringLiteral("Breakpoints"));
}
