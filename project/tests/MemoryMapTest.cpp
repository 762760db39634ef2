// Memory-map documents on real files: the address pass, imports replaced in place and
// written back on save, freshness after touching or deleting a file, preprocessing with
// macros, and the failures of reading and writing.
#include "project/memory/MemoryMap.h"
#include "properties/MacroSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace {

void writeFile(const QString &path, const char *text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Moves a file's modification time away from what a map recorded, whatever the clock does.
void touch(const QString &path, long seconds)
{
    struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

QStringList names(const std::vector<MemoryMapElement *> &list)
{
    QStringList out;
    for (MemoryMapElement *e : list)
        out << QString::fromUtf8(e->name());
    return out;
}

MemoryMapElement *child(MemoryMapElement *e, int index)
{
    MemoryMapElement *c = e->firstChildElement();
    while (c && index-- > 0)
        c = c->nextSiblingElement();
    return c;
}

class MemoryMapFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "project_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST(MemoryMapAddresses, StartsAndSizes)
{
    MemoryMap map;
    ASSERT_TRUE(map.loadFromText(QStringLiteral(R"x(<!DOCTYPE Board_Memory_Definition_File>
<Root name="dev">
  <Processor name="cpu" start="0x8000">
    <MemorySegment name="Inner" start="+0x100" size="0x10"/>
  </Processor>
  <MemorySegment name="Peripherals" start="0x0" size="not an expression">
    <RegisterGroup name="G" start="0x0120" size="(2*8)">
      <Register name="R1" start="+2" size="16u"><BitField name="F" start="+3" size="2"><Enum name="E" start="1+1"/></BitField></Register>
      <Register name="R2" start="0x0200" size="2"/>
      <Register name="R3" start="@SP"/>
    </RegisterGroup>
  </MemorySegment>
  <MemorySegment name="FLASH" start="0x8000" size="0x8000" access="ReadOnly" load="Yes">
    <ProgramSection name=".text" start="+0x100" size="0x20" load="Yes"/>
    <ProgramSection name=".const" load="yes"/>
  </MemorySegment>
  <Vector name="reset" start="0xFFFE"/>
</Root>)x")));
    EXPECT_EQ(map.docType(), QStringLiteral("Board_Memory_Definition_File"));
    MemoryMapElement *inner = map.findMemorySegment(QStringLiteral("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->elementKind(), MemoryMapElement::MemorySegment);
    EXPECT_EQ(inner->start(), 0x100u); // a processor hands down no base
    EXPECT_EQ(inner->size(), 16u);

    MemoryMapElement *peripherals = map.findMemorySegment(QStringLiteral("Peripherals"));
    EXPECT_EQ(peripherals->size(), 0u);
    EXPECT_TRUE(peripherals->hasSizeText());
    MemoryMapElement *group = child(peripherals, 0);
    EXPECT_EQ(group->elementKind(), MemoryMapElement::RegisterGroup);
    EXPECT_EQ(group->size(), 16u);
    MemoryMapElement *r1 = child(group, 0);
    EXPECT_EQ(r1->start(), 0x122u);
    EXPECT_EQ(r1->size(), 16u);
    EXPECT_EQ(child(r1, 0)->start(), 3u);
    EXPECT_EQ(child(child(r1, 0), 0)->start(), 2u);
    EXPECT_EQ(child(child(r1, 0), 0)->elementKind(), MemoryMapElement::Enum);
    EXPECT_EQ(child(group, 1)->start(), 0x200u);
    EXPECT_EQ(child(group, 2)->start(), 0u);
    EXPECT_EQ(group->childElementCount(), 3);

    MemoryMapElement *flash = map.findMemorySegment(QStringLiteral("FLASH"));
    EXPECT_TRUE(flash->isReadOnly());
    EXPECT_EQ(flash->accessCode(), MemoryMapElement::ReadOnly);
    const auto sections = map.programSections(flash, true);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->start(), 0x8100u);
    EXPECT_TRUE(sections[0]->isLoad());
    EXPECT_FALSE(sections[1]->isLoad());
    EXPECT_FALSE(sections[1]->hasStartText());
    EXPECT_EQ(names(map.programSections(map.root(), false)), (QStringList{".const", ".text"}));
    EXPECT_EQ(names(map.memorySegments(false)), (QStringList{"Inner", "Peripherals", "FLASH"}));
    EXPECT_EQ(map.findMemorySegment(QStringLiteral("flash")), nullptr);
    EXPECT_EQ(MemoryMapElement::kindOfTag("Import"), MemoryMapElement::Other);
    EXPECT_EQ(MemoryMapElement::kindOfTag("memorysegment"), MemoryMapElement::Other);
    EXPECT_EQ(MemoryMapElement::kindOfTag("Vector"), MemoryMapElement::Vector);
}

TEST_F(MemoryMapFiles, ImportsAreReplacedInPlaceAndSavedBack)
{
    writeFile(path("main.xml"), R"x(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE Board_Memory_Definition_File>
<Root name="main">
  <MemorySegment name="A" start="0" size="1"/>
  <Import filename="one.xml"/>
  <MemorySegment name="B" start="0x10" size="1"/>
  <Import filename="two.xml"/>
  <Import filename="missing.xml"/>
</Root>)x");
    writeFile(path("one.xml"), R"x(<?xml version="1.1" encoding="ISO-8859-1"?><!DOCTYPE Register_Definition_File><Root name="one"><MemorySegment name="I1" start="0x100" size="4"/></Root>)x");
    writeFile(path("two.xml"), R"x(<Root name="two"><MemorySegment name="I2" start="0x200" size="4"/><Import filename="one.xml"/></Root>)x");
    MemoryMap map;
    ASSERT_TRUE(map.load(path("main.xml"), QString(), false));
    EXPECT_EQ(names(map.memorySegments(true)), (QStringList{"I2", "B", "I1", "A"}));
    MemoryMapElement *two = child(map.root(), 3);
    ASSERT_EQ(two->elementKind(), MemoryMapElement::Root);
    ASSERT_NE(two->importElement(), nullptr);
    EXPECT_STREQ(two->importElement()->attribute("filename"), "two.xml");
    EXPECT_TRUE(two->fileTime().isValid());
    // Neither the inner import nor the unreadable one is resolved.
    EXPECT_EQ(child(two, 1)->elementKind(), MemoryMapElement::Other);
    EXPECT_EQ(child(map.root(), 4)->elementKind(), MemoryMapElement::Other);
    EXPECT_EQ(map.docType(), QStringLiteral("Board_Memory_Definition_File"));
    EXPECT_TRUE(map.isUpToDate());

    ASSERT_TRUE(map.save(path("saved.xml")));
    const QString saved = readFile(path("saved.xml"));
    // The main file's declaration and type, not those of the last import read.
    EXPECT_TRUE(saved.startsWith(QStringLiteral("<?xml")));
    EXPECT_TRUE(saved.contains(QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<!DOCTYPE Board_Memory_Definition_File>")));
    EXPECT_TRUE(saved.contains(QStringLiteral("<Import filename=\"one.xml\"")));
    EXPECT_TRUE(saved.contains(QStringLiteral("\n  <MemorySegment name=\"B\" start=\"0x10\" size=\"1\"")));
    EXPECT_FALSE(saved.contains(QStringLiteral("I1")));
    EXPECT_EQ(names(map.memorySegments(false)), (QStringList{"A", "I1", "B", "I2"}));
    EXPECT_EQ(map.fileName(), path("saved.xml"));
    EXPECT_TRUE(map.isUpToDate());

    MemoryMap again;
    ASSERT_TRUE(again.load(path("saved.xml"), QString(), false));
    EXPECT_EQ(names(again.memorySegments(false)), (QStringList{"A", "I1", "B", "I2"}));
}

TEST_F(MemoryMapFiles, FreshnessFollowsEveryFile)
{
    writeFile(path("main.xml"), R"x(<Root><Import filename="one.xml"/></Root>)x");
    writeFile(path("one.xml"), R"x(<Root><MemorySegment name="I1"/></Root>)x");
    touch(path("main.xml"), 1000000);
    touch(path("one.xml"), 1000000);
    MemoryMap map;
    ASSERT_TRUE(map.load(path("main.xml"), QString(), false));
    EXPECT_TRUE(map.isUpToDate());
    touch(path("one.xml"), 2000000);
    EXPECT_FALSE(map.isUpToDate());
    touch(path("one.xml"), 1000000);
    EXPECT_TRUE(map.isUpToDate());
    touch(path("main.xml"), 2000000);
    EXPECT_FALSE(map.isUpToDate());
    touch(path("main.xml"), 1000000);
    ASSERT_TRUE(QFile::remove(path("one.xml")));
    EXPECT_FALSE(map.isUpToDate());

    MemoryMap text;
    ASSERT_TRUE(text.loadFromText(QStringLiteral("<Root/>")));
    EXPECT_FALSE(text.isUpToDate()); // no file to compare with
}

TEST_F(MemoryMapFiles, PreprocessedWithMacros)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    macros.setGlobalMacro(QStringLiteral("MapDir"), dir.path());
    writeFile(path("pp.xml"), R"x(<!DOCTYPE Board_Memory_Definition_File>
<Root name="pp">
  <if FAMILY="big"><MemorySegment name="BIG" start="$(BASE)" size="0x100"/></if>
  <ifnot FAMILY="big"><MemorySegment name="SMALL" start="$(BASE)" size="0x10"/></ifnot>
  <Import filename="extra.xml"/>
</Root>)x");
    writeFile(path("extra.xml"), R"x(<Root><MemorySegment name="EXTRA" start="$(BASE)+1" size="1"/></Root>)x");
    MemoryMap map;
    ASSERT_TRUE(map.load(QStringLiteral("$(MapDir)/pp.xml"), QStringLiteral("FAMILY=big;BASE=0x4000"), true));
    // The import lies beside a main file named through a macro, and is preprocessed too.
    EXPECT_EQ(names(map.memorySegments(false)), (QStringList{"BIG", "EXTRA"}));
    EXPECT_EQ(map.memorySegments(false)[0]->start(), 0x4000u);
    EXPECT_EQ(map.memorySegments(false)[1]->start(), 0x4001u);
    EXPECT_TRUE(map.isUpToDate());
    MemoryMap other;
    ASSERT_TRUE(other.load(path("pp.xml"), QStringLiteral("FAMILY=small;BASE=0x200"), true));
    EXPECT_EQ(names(other.memorySegments(false)), (QStringList{"SMALL", "EXTRA"}));
    EXPECT_EQ(other.memorySegments(false)[0]->start(), 0x200u);
    setMacroSystem(nullptr);
}

TEST_F(MemoryMapFiles, ReadAndWriteFailures)
{
    MemoryMap map;
    EXPECT_FALSE(map.load(path("absent.xml"), QString(), false));
    EXPECT_EQ(QString::fromUtf8(map.errorText()), QStringLiteral("couldn't read ") + path("absent.xml"));
    EXPECT_EQ(map.root(), nullptr);
    EXPECT_FALSE(map.save(path("out.xml")));

    writeFile(path("bad.xml"), "<Root>\n<MemorySegment name=\"A\">\n</Root>\n");
    EXPECT_FALSE(map.load(path("bad.xml"), QString(), false));
    EXPECT_TRUE(QString::fromUtf8(map.errorText()).contains(QStringLiteral("tagName mismatch")));
    EXPECT_GT(map.errorLine(), 0);

    ASSERT_TRUE(map.loadFromText(QStringLiteral("<Root name=\"x\"/>")));
    const QString unwritable = path("no/such/dir/out.xml");
    EXPECT_FALSE(map.save(unwritable));
    EXPECT_EQ(QString::fromUtf8(map.errorText()), QStringLiteral("couldn't write ") + unwritable);
}

} // namespace
