// The project system's memory-map files: where a node's map comes from, the cache, the map
// generated from the segment list (escaped, exact text) and the range table derived from it.
#include "ProjectTestSupport.h"

#include "core/AddressRange.h"
#include "project/memory/MemoryMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/time.h>

namespace {

const QString kCommon = QStringLiteral("Common");

class ProjectMemoryMaps : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        solution->setLocation(dir.filePath(QStringLiteral("app.kxp")));
        system->invalidateLocations(project);
        for (const char *name : {"linker_memory_map_file", "linker_memory_map_macros",
                                 "linker_section_placement_file", "linker_section_placement_macros",
                                 "linker_section_placements_segments", "debug_register_definition_file",
                                 "linker_map_file", "linker_output_format", "linker_post_build_command_output_file",
                                 "linker_post_build_command_wd"}) {
            if (system->findPropertyClass(QString::fromUtf8(name)))
                continue;
            classes.push_back(std::make_unique<PropertyClass>(QString::fromUtf8(name), PropertyClass::String,
                                                              QString(), QString(), QString(), QString(), QString()));
            system->registerPropertyClass(classes.back().get());
        }
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    void writeFile(const char *name, const char *text)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void touch(const char *name, long seconds)
    {
        struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(path(name)).constData(), times), 0);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<PropertyClass>> classes;
};

TEST_F(ProjectMemoryMaps, GeneratedFromTheSegmentList)
{
    store(project, "Common", QStringLiteral("linker_section_placements_segments"),
          QStringLiteral("FLASH RX 0x08000000 0x00010000;RAM RW 0x20000000 0x5000"));
    EXPECT_EQ(system->writeMemoryMap(project, kCommon),
              QStringLiteral("<!DOCTYPE Board_Memory_Definition_File><Root name=\"none\">"
                             "<MemorySegment name=\"FLASH\" start=\"0x08000000\" size=\"0x00010000\" access=\"ReadOnly\"/>"
                             "<MemorySegment name=\"RAM\" start=\"0x20000000\" size=\"0x5000\" access=\"ReadWrite\"/>"
                             "</Root>"));

    store(project, "Common", QStringLiteral("linker_section_placements_segments"),
          QStringLiteral("  FLASH   RX 0x8000 0x8000 ;RAM RWX 0x200 0x800;ODD R 0x10;IO W 0x0 0x100"));
    EXPECT_EQ(system->writeMemoryMap(project, kCommon),
              QStringLiteral("<!DOCTYPE Board_Memory_Definition_File><Root name=\"none\">"
                             "<MemorySegment name=\"FLASH\" start=\"0x8000\" size=\"0x8000\" access=\"ReadOnly\"/>"
                             "<MemorySegment name=\"RAM\" start=\"0x200\" size=\"0x800\" access=\"ReadWrite\"/>"
                             "<MemorySegment name=\"IO\" start=\"0x0\" size=\"0x100\"/>"
                             "</Root>"));

    store(project, "Common", QStringLiteral("linker_section_placements_segments"), QString());
    EXPECT_TRUE(system->writeMemoryMap(project, kCommon).isEmpty());
    AddressRangeList table;
    EXPECT_FALSE(system->projectMemorySegments(project, kCommon, table));
}

TEST_F(ProjectMemoryMaps, SegmentWordsAreEscaped)
{
    store(project, "Common", QStringLiteral("linker_section_placements_segments"),
          QStringLiteral("A\"/><Evil/><X&y RW 0x0 0x10"));
    const QString text = system->writeMemoryMap(project, kCommon);
    EXPECT_TRUE(text.contains(QStringLiteral("name=\"A&quot;/&gt;&lt;Evil/&gt;&lt;X&amp;y\"")));
    MemoryMap map;
    ASSERT_TRUE(map.loadFromText(text));
    const auto segments = map.memorySegments(false);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_STREQ(segments[0]->name(), "A\"/><Evil/><X&y");
}

TEST_F(ProjectMemoryMaps, RangeTableFromTheMap)
{
    writeFile("map.xml", R"x(<!DOCTYPE Board_Memory_Definition_File><Root name="m">
  <MemorySegment name="RAM" start="0x200" size="0x100" access="ReadWrite"/>
  <MemorySegment name="RAM2" start="0x300" size="0x100"/>
  <MemorySegment name="SFR" start="0x0" size="0x10" access="None"/>
  <MemorySegment name="EMPTY" start="0x1000" size="0"/>
  <MemorySegment name="INFO" start="0x1000" size="0x100" access="WriteOnly"/>
  <MemorySegment name="TOP" start="0xFFFFFF00" size="0x100" access="ReadOnly"/>
</Root>)x");
    store(project, "Common", QStringLiteral("linker_memory_map_file"), QStringLiteral("map.xml"));
    AddressRangeList table;
    ASSERT_TRUE(system->projectMemorySegments(project, kCommon, table));
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.at(0), AddressRange(0x0, 0xF, 3));
    EXPECT_EQ(table.at(1), AddressRange(0x200, 0x3FF, 0));
    EXPECT_EQ(table.at(2), AddressRange(0x1000, 0x10FF, 2));
    EXPECT_EQ(table.at(3), AddressRange(0xFFFFFF00, 0xFFFFFFFF, 1));
}

TEST_F(ProjectMemoryMaps, WhereTheMapComesFrom)
{
    writeFile("board.xml", R"x(<!DOCTYPE Board_Memory_Definition_File><Root name="b"/>)x");
    writeFile("node.xml", R"x(<!DOCTYPE Board_Memory_Definition_File><Root name="n"/>)x");
    QString found;
    EXPECT_FALSE(system->memoryMapFileName(project, kCommon, found));

    // A relative property that is not found from the current directory is found below the
    // project's base directory.
    store(project, "Common", QStringLiteral("linker_memory_map_file"), QStringLiteral("board.xml"));
    ASSERT_TRUE(system->memoryMapFileName(project, kCommon, found));
    EXPECT_EQ(QDir::cleanPath(found), path("board.xml"));

    // A "Memory Map" file node takes the property's place unless it is excluded.
    ProjectElement *mapNode = add(folder, "file", "");
    mapNode->setFileName(QStringLiteral("node.xml"));
    system->invalidateLocations(project);
    ASSERT_TRUE(system->memoryMapFileName(project, kCommon, found));
    EXPECT_EQ(QDir::cleanPath(found), path("node.xml"));
    store(mapNode, "Common", QStringLiteral("build_exclude_from_build"), QStringLiteral("Yes"));
    EXPECT_TRUE(system->isExcludedFromBuild(mapNode, kCommon));
    EXPECT_FALSE(system->isExcludedFromBuild(file, kCommon));
    ASSERT_TRUE(system->memoryMapFileName(project, kCommon, found));
    EXPECT_EQ(QDir::cleanPath(found), path("board.xml"));

    store(project, "Common", QStringLiteral("linker_memory_map_file"), QStringLiteral("nowhere.xml"));
    EXPECT_FALSE(system->memoryMapFileName(project, kCommon, found));
    EXPECT_EQ(system->projectMemoryMap(project, kCommon), nullptr);
}

TEST_F(ProjectMemoryMaps, CacheKeepsMapsWhileFilesAndMacrosStay)
{
    writeFile("cached.xml", R"x(<Root><MemorySegment name="$(NAME)" start="0" size="1"/></Root>)x");
    touch("cached.xml", 1000000);
    MemoryMap *first = system->loadMemoryMap(path("cached.xml"), QStringLiteral("NAME=one"), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(system->loadMemoryMap(path("./cached.xml"), QStringLiteral("NAME=one"), true), first);

    MemoryMap *renamed = system->loadMemoryMap(path("cached.xml"), QStringLiteral("NAME=two"), true);
    ASSERT_NE(renamed, nullptr);
    EXPECT_STREQ(renamed->memorySegments(false).at(0)->name(), "two");

    writeFile("cached.xml", R"x(<Root><MemorySegment name="three" start="0" size="1"/></Root>)x");
    touch("cached.xml", 2000000);
    MemoryMap *reloaded = system->loadMemoryMap(path("cached.xml"), QStringLiteral("NAME=two"), true);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_STREQ(reloaded->memorySegments(false).at(0)->name(), "three");

    EXPECT_EQ(system->loadMemoryMap(path("gone.xml"), QString(), true), nullptr);
    writeFile("gone.xml", "<Root/>");
    EXPECT_NE(system->loadMemoryMap(path("gone.xml"), QString(), true), nullptr);

    // The register definitions are read without preprocessing.
    store(project, "Common", QStringLiteral("debug_register_definition_file"), path("cached.xml"));
    ASSERT_NE(system->memoryMap(project, kCommon), nullptr);
    EXPECT_FALSE(system->memoryMap(project, kCommon)->preprocess());
}

TEST_F(ProjectMemoryMaps, MapAndExtraOutputNames)
{
    QString out;
    EXPECT_FALSE(system->mapFileName(project, kCommon, QStringLiteral("/b/app.kxx"), out));
    store(project, "Common", QStringLiteral("linker_map_file"), QStringLiteral("Yes"));
    ASSERT_TRUE(system->mapFileName(project, kCommon, QStringLiteral("/b/app.v1.kxx"), out));
    EXPECT_EQ(out, QStringLiteral("/b/app.v1.map"));

    store(project, "Common", QStringLiteral("linker_output_format"), QStringLiteral("hex"));
    ASSERT_TRUE(system->additionalOutputFileName(project, kCommon, QStringLiteral("/b/app.kxx"), out));
    EXPECT_EQ(out, QStringLiteral("/b/app.hex"));
    store(project, "Common", QStringLiteral("linker_output_format"), QStringLiteral("None"));
    EXPECT_FALSE(system->additionalOutputFileName(project, kCommon, QStringLiteral("/b/app.kxx"), out));
    store(project, "Common", QStringLiteral("linker_post_build_command_output_file"), QStringLiteral("app.bin"));
    store(project, "Common", QStringLiteral("linker_post_build_command_wd"), QStringLiteral("/w"));
    ASSERT_TRUE(system->additionalOutputFileName(project, kCommon, QStringLiteral("/b/app.kxx"), out));
    EXPECT_EQ(out, QStringLiteral("/w/app.bin"));
}

} // namespace
