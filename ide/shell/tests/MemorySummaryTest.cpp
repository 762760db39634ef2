// The memory-usage row after a build: ranges inside and beyond a segment's size, segments that
// drop out, a program that cannot be read, and a real build of the C sample whose sections, as
// the suite's lister shows them, add up to each segment's used bytes.

#include "debugger/ObjectFileInterface.h"
#include "debugger/SymbolInformation.h"
#include "debugger/VobjObjectFileInterface.h"
#include "debugger/VobjProgramCache.h"
#include "debugger/windows/MemorySummaryListViewItem.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestListView.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "target/MSP430ProjectSystem.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Range {
    const char *name;
    std::uint32_t start;
    std::uint32_t size;
    std::uint32_t secondSize;
};

// An object-file view that answers the given segments and sections.
class FixedObjectFile : public ObjectFileInterface {
public:
    std::vector<Range> segmentList;
    std::vector<Range> sectionList;
    std::uint32_t codeSize() override { return 0; }
    std::uint32_t dataSize() override { return 0; }
    std::uint32_t constSize() override { return 0; }
    void rewindSymbols() override {}
    SymbolInformation *nextSymbol() override { return nullptr; }
    void segments(std::vector<SegmentInformation *> &list) override
    {
        for (const Range &r : segmentList)
            list.push_back(new SegmentInformation(QLatin1String(r.name), QString(), r.start, r.size, r.secondSize));
    }
    void sections(std::vector<SectionInformation *> &list) override
    {
        for (const Range &r : sectionList)
            list.push_back(new SectionInformation(QLatin1String(r.name), QString(), r.start, r.size, r.secondSize));
    }
    QString fileName() override { return QString(); }
};

// A flavour whose executable and object-file view the test chooses.
class SummaryWindow : public TestKestWindow {
public:
    QString executable;
    std::function<ObjectFileInterface *(const QString &)> open;
    QString memorySummaryExecutable(ProjectElement *, const QString &) override { return executable; }
    ObjectFileInterface *createObjectFileInterface(const QString &path) override { return open ? open(path) : nullptr; }
    void releaseObjectFileInterface(ObjectFileInterface *view) override { delete view; }
};

using MemorySummaryFixture = MainWindowTest<SummaryWindow>;

MemorySummaryListViewItem *summaryRow(KestWindow &window)
{
    QTreeWidget *list = window.buildController().buildLog()->listView();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<MemorySummaryListViewItem *>(list->topLevelItem(i)))
            return row;
    return nullptr;
}

QString rangesText(const MemoryUsageSegment &segment)
{
    QStringList parts;
    for (const MemoryUsageRange &r : segment.ranges)
        parts << QStringLiteral("%1+%2%3").arg(r.offset).arg(r.length).arg(
            r.color == MemorySummaryListViewItem::overflowColor() ? QStringLiteral("!") : QString());
    return parts.join(u' ');
}

} // namespace

TEST(MemoryUsageRanges, ThePartBeyondTheSizeOverflows)
{
    struct Case {
        std::uint32_t offset, length, size;
        const char *ranges;
    };
    const Case cases[] = {
        {0, 10, 100, "0+10"},       {90, 20, 100, "90+10 100+10!"}, {100, 5, 100, "100+5!"},
        {120, 10, 100, "120+10!"}, {0, 0, 100, ""},               {0, 16, 0, "0+16!"},
    };
    for (const Case &c : cases) {
        MemoryUsageSegment segment;
        MemorySummaryListViewItem::addUsageRange(segment, c.offset, c.length, c.size);
        EXPECT_EQ(rangesText(segment), QLatin1String(c.ranges)) << c.offset << ' ' << c.length;
    }
}

TEST_F(MemorySummaryFixture, SectionsFallIntoTheirSegmentsAndEmptySegmentsDropOut)
{
    QTemporaryDir dir;
    SummaryWindow &w = make();
    w.buildController().createBuilders();
    w.executable = dir.filePath(QStringLiteral("program.kxx"));
    QFile(w.executable).open(QIODevice::WriteOnly);
    w.open = [](const QString &) {
        auto *view = new FixedObjectFile;
        view->segmentList = {{"FLASH", 0x1000, 0x100, 0}, {"RAM", 0x200, 0x80, 0},
                             {"INFO", 0x3000, 0x40, 0},   {"SPARE", 0x4000, 0x100, 0x20}};
        view->sectionList = {{"CONST", 0x10C0, 0x60, 0}, {"CODE", 0x1000, 0x80, 0}, {"DATA", 0x200, 0x10, 0},
                             {"NOWHERE", 0x8000, 4, 0}};
        return view;
    };
    w.showMemoryUsageSummary(nullptr, QStringLiteral("Debug"));
    MemorySummaryListViewItem *row = summaryRow(w);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->segments().size(), 3);
    // Sorted by start address; INFO, without sections or a second size, is left out.
    EXPECT_EQ(row->segments()[0].name, QStringLiteral("RAM"));
    EXPECT_EQ(rangesText(row->segments()[0]), QStringLiteral("0+16"));
    EXPECT_EQ(row->segments()[1].name, QStringLiteral("FLASH"));
    EXPECT_EQ(row->segments()[1].used, 0xE0u);
    EXPECT_EQ(rangesText(row->segments()[1]), QStringLiteral("0+128 192+64 256+32!"));
    EXPECT_EQ(row->segments()[2].name, QStringLiteral("SPARE"));
    EXPECT_EQ(row->segments()[2].extent, 0x100u);
    EXPECT_EQ(rangesText(row->segments()[2]), QStringLiteral("0+32"));
    EXPECT_EQ(MemorySummaryListViewItem::segmentText(row->segments()[1]), QStringLiteral("FLASH: 224 of 256 bytes (88%)"));
    // Room for a line per segment across the whole log.
    EXPECT_GE(row->height(), 3 * w.buildController().buildLog()->listView()->fontMetrics().height());
    EXPECT_TRUE(row->isFirstColumnSpanned());
}

TEST_F(MemorySummaryFixture, AProgramThatCannotBeReadAddsNoRow)
{
    QTemporaryDir dir;
    VobjProgramCache cache;
    SummaryWindow &w = make();
    w.buildController().createBuilders();
    w.executable = dir.filePath(QStringLiteral("broken.kxx"));
    QFile file(w.executable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an object file");
    file.close();
    w.open = [&cache](const QString &path) { return new VobjObjectFileInterface(path, &cache); };
    w.showMemoryUsageSummary(nullptr, QStringLiteral("Debug"));
    EXPECT_EQ(summaryRow(w), nullptr);
    // Nor does a program that was never built.
    w.executable = dir.filePath(QStringLiteral("missing.kxx"));
    w.showMemoryUsageSummary(nullptr, QStringLiteral("Debug"));
    EXPECT_EQ(summaryRow(w), nullptr);
}

TEST_F(MemorySummaryFixture, ARealBuildAddsUpAsTheListerShowsIt)
{
    QTemporaryDir dir;
    const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");
    for (const char *name : {"helloc.kxp", "memory.xml", "main.c", "vectors.s"})
        ASSERT_TRUE(QFile::copy(source + u'/' + QLatin1String(name), dir.filePath(QLatin1String(name)))) << name;
    MacroSystem macros;
    setMacroSystem(&macros);
    defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
    definePackageDirectoryMacros(dir.filePath(QStringLiteral("packages")));
    auto system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
    setProjectSystem(system.get());
    system->expandTemplatedProjects(dir.filePath(QStringLiteral("helloc.kxp")), nullptr, nullptr, nullptr);
    MSP430ProjectSystem::upgradeElement(system->root());
    ASSERT_TRUE(system->hasSolution());

    VobjProgramCache cache;
    SummaryWindow &w = make();
    w.setDisplayEnabled(true);
    w.buildController().createBuilders();
    ProjectElement *project = system->findProject(system->root(), QStringLiteral("HelloC"));
    w.activeProjectChanged(project);
    w.setBuildConfiguration(QStringLiteral("Debug"));
    w.refreshState();
    w.open = [&cache](const QString &path) { return new VobjObjectFileInterface(path, &cache); };
    // The window's own rule for the executable, not the test's.
    const QString executable = w.KestWindow::memorySummaryExecutable(project, QStringLiteral("Debug"));
    w.executable = executable;
    ASSERT_TRUE(w.buildController().runBuild(project, false, false, false, true, true, true, false));
    ASSERT_TRUE(QFileInfo(executable).isFile()) << executable.toStdString();
    MemorySummaryListViewItem *row = summaryRow(w);
    ASSERT_NE(row, nullptr);

    auto lister = [&](const char *option) {
        QProcess mclist;
        mclist.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/mclist"), {QLatin1String(option), executable});
        EXPECT_TRUE(mclist.waitForFinished(60000));
        return QString::fromUtf8(mclist.readAllStandardOutput());
    };
    // Segments from the linker's ___NAME_Address and ___NAME_Size symbols.
    QMap<QString, QPair<quint32, quint32>> segments;
    static const QRegularExpression symbol(QStringLiteral("^___([A-Z0-9_]+)_(Address|Size) = (\\d+)$"),
                                           QRegularExpression::MultilineOption);
    for (auto m = symbol.globalMatch(lister("-s")); m.hasNext();) {
        const auto match = m.next();
        auto &entry = segments[match.captured(1)];
        (match.captured(2) == QLatin1String("Address") ? entry.first : entry.second) = match.captured(3).toUInt();
    }
    ASSERT_FALSE(segments.isEmpty());
    // Sections: start, stop, size in hexadecimal.
    QList<QPair<quint32, quint32>> sections;
    static const QRegularExpression line(QStringLiteral("^([0-9A-F]{8}) [0-9A-F]{8} +([0-9A-F]+) "),
                                         QRegularExpression::MultilineOption);
    for (auto m = line.globalMatch(lister("-t")); m.hasNext();) {
        const auto match = m.next();
        sections.append({match.captured(1).toUInt(nullptr, 16), match.captured(2).toUInt(nullptr, 16)});
    }
    ASSERT_FALSE(sections.isEmpty());

    int checked = 0;
    for (const MemoryUsageSegment &segment : row->segments()) {
        ASSERT_TRUE(segments.contains(segment.name)) << segment.name.toStdString();
        const auto [start, size] = segments.value(segment.name);
        EXPECT_EQ(segment.extent, size);
        quint32 used = 0;
        for (const auto &[sectionStart, sectionSize] : sections)
            if (sectionStart >= start && quint64(sectionStart) < quint64(start) + size)
                used += sectionSize;
        EXPECT_EQ(segment.used, used) << segment.name.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 2);

    w.activeProjectChanged(nullptr);
    window.reset();
    setProjectSystem(nullptr);
    setMacroSystem(nullptr);
}
