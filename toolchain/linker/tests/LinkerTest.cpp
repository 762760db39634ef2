// The linker run on modules built in memory: command line, symbol resolution, marking,
// placement, relaxation, LINKIF, the map, the checks and the image files.
#include "LinkTestSupport.h"

#include "objfile/HArchive.h"
#include "toolchain/linker/LinkCommandLine.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <memory>

namespace {

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// start: MOV #0x1234,&0x0200; CALL #helper; JMP $ — with helper in another module.
void addProgram(LinkFixture &f)
{
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("start");
    a.insn(msp::movImmToAbs, a.num(0x1234), a.num(0x0200));
    a.insn(msp::callImm, a.ref("helper"));
    VobjSymbol *loop = a.label("loop", false);
    a.insn(msp::jmp, new VobjSymbolExpr(loop));
    a.section("INTVEC", VobjSectionKindConst | VobjSectionKeep);
    a.origin(0x1E);
    a.word(a.ref("start"));
    ModuleBuilder b("b.kxo");
    b.section("CODE");
    b.label("helper");
    b.insn(msp::ret);
    b.label("unused_in_b", true);
    f.linker.injected = {a.module, b.module};
}

} // namespace

// ---- command line

TEST(LinkerCommandLine, NoArgumentsPrintsUsageAndSucceeds)
{
    LinkFixture f;
    EXPECT_EQ(f.link({}, false).status, 0);
}

TEST(LinkerCommandLine, VersionAloneSucceeds)
{
    LinkFixture f;
    EXPECT_EQ(f.link({"-V"}, false).status, 0);
}

TEST(LinkerCommandLine, ErrorsAreAllReportedBeforeTheRunStops)
{
    LinkFixture f;
    const LinkResult r = f.link({"-G", "-Gtext", "-GCODE=RQX", "-e", "-F", "-L", "-K", "-Dx", "-Rabc", "-l", "-R",
                                 "-bogus", "-mcpu", "-o", f.path("out.bin")});
    EXPECT_EQ(r.status, 10);
    for (const char *message :
         {"mclink: error: need section name with -G option", "mclink: error: need flags with -G option",
          "mclink: error: unsupported section flag QX", "mclink: error: need symbol name after -e",
          "mclink: error: need output format after -F", "mclink: error: need library directory after -L",
          "mclink: error: need symbol name after -K", "mclink: error: need value for -D",
          "mclink: error: need value for -R", "unknown option '-l'", "unknown option '-R'",
          "unknown option '-bogus'", "unknown option '-mcpu'"})
        EXPECT_TRUE(contains(r.diagnostics, message)) << message << "\n" << r.diagnostics;
    EXPECT_EQ(f.linker.options().sectionFlags.at(vobjIntern("CODE")), 0x50000u); // R and X kept
    EXPECT_FALSE(f.exists("out.bin"));
}

TEST(LinkerCommandLine, OutputOptionRules)
{
    {
        LinkFixture f;
        const LinkResult r = f.link({"-o"});
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "-o requires a file name"));
    }
    {
        LinkFixture f;
        EXPECT_TRUE(contains(f.link({"-o", "-v"}).diagnostics, "-o requires a file name"));
    }
    {
        LinkFixture f;
        const LinkResult r = f.link({"-o", "a", "-ob"});
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "multiple output files not allowed"));
    }
    {
        LinkFixture f;
        const LinkResult r = f.link({});
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "mclink: error: no output file"));
    }
    {
        LinkFixture f;
        const LinkResult r = f.link({"lib.kxa", "-o", "x"}, false);
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "mclink: error: no input files"));
    }
}

TEST(LinkerCommandLine, OptionValues)
{
    LinkFixture f;
    f.link({"-O2", "-Dsixteen=0x10", "-Dalias=other", "-Aname", "-Akey=v1", "-Akey=v2", "-l-", "-lm", "-Llibs",
            "-Llibs2", "-m1m", "X.KXA", "y.kxa", "kxa"});
    EXPECT_EQ(f.linker.options().optimizationLevel, 2);
    EXPECT_EQ(f.linker.publics.at(vobjIntern("sixteen"))->evaluate().value, 16);
    EXPECT_EQ(f.linker.publics.at(vobjIntern("alias"))->value->objectClass(), VobjClass::SymbolExpr);
    EXPECT_EQ(vobjNameText(f.linker.options().attributes.at(vobjIntern("name"))), "");
    EXPECT_EQ(vobjNameText(f.linker.options().attributes.at(vobjIntern("key"))), "v2");
    EXPECT_FALSE(f.linker.options().automaticLibraries);
    EXPECT_EQ(f.linker.options().libraryDirectory, "libs2");
    EXPECT_EQ(f.linker.memoryModelKilobytes, 1024);
    EXPECT_EQ(f.linker.options().archivePaths, std::vector<std::string>{"y.kxa"});
    ASSERT_EQ(f.linker.options().objectPaths.size(), 3u); // in.kxo, X.KXA, kxa

    struct Case {
        const char *option;
        int level;
    };
    for (const Case &c : {Case{"-O", 9}, Case{"-O-1", -1}, Case{"-O+3", 3}, Case{"-Ospeed", 0}}) {
        LinkFixture g;
        g.link({c.option});
        EXPECT_EQ(g.linker.options().optimizationLevel, c.level) << c.option;
    }
}

TEST(LinkerCommandLine, AddressRangeParsing)
{
    LinkFixture f;
    f.link({"-TCODE,CONST=8000-fdff,0x10000-13fff", "-TDATA=200-9ff", "-TCODE=1-2"});
    ASSERT_GE(f.linker.options().groups.size(), 3u);
    const AddressRangeGroup &g = *f.linker.options().groups[0];
    ASSERT_EQ(g.ranges.size(), 2u);
    EXPECT_EQ(g.ranges[1].low, 0x10000u);
    EXPECT_EQ(g.ranges[1].high, 0x13FFFu);
    EXPECT_EQ(g.highestBound, 0x13FFFu);
    EXPECT_EQ(g.sectionNames.size(), 2u);
    EXPECT_EQ(f.linker.options().placementOrder.size(), 3u); // CODE, CONST, DATA; the second CODE refused

    LinkFixture bad;
    const LinkResult r = bad.link({"-Ttext=8000", "-TCODE=1-2", "-TCODE=3-4"});
    EXPECT_TRUE(contains(r.diagnostics, "mclink: error: bad address range list for text\n"));
    EXPECT_TRUE(contains(r.diagnostics, "mclink: error: section CODE allocated to more than one group"));
}

// The command line fills plain options without a linker: the processor sees only what the
// common rules do not know, and optimiser passes wait in order for the optimiser.
TEST(LinkerCommandLine, ParsesIntoPlainOptions)
{
    std::ostringstream errors;
    ToolDiagnostics diagnostics("mclink", errors);
    LinkOptions options;
    LinkCommandLine commandLine(options, diagnostics);
    std::vector<std::string> offered;
    commandLine.processorOption = [&](const std::string &arg) {
        offered.push_back(arg);
        return arg == "-mine";
    };
    std::vector<std::string> args = {"mclink", "a.kxo", "-mine", "-zz", "-Oxc", "-O3", "-Ojt", "-Dn=0x10",
                                     "-Dn=alias", "-TCODE=4000-ffdf", "-HCODE=crc32", "-o", "out"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    commandLine.parse(int(argv.size()), argv.data());

    EXPECT_EQ(offered, (std::vector<std::string>{"-mine", "-zz"}));
    EXPECT_NE(errors.str().find("unknown option '-zz'"), std::string::npos) << errors.str();
    EXPECT_EQ(options.optimizerOptions, (std::vector<std::string>{"-Oxc", "-Ojt"}));
    EXPECT_EQ(options.optimizationLevel, 3);
    ASSERT_EQ(options.definitions.size(), 2u);
    EXPECT_TRUE(options.definitions[0].constant);
    EXPECT_EQ(options.definitions[0].number, 16);
    EXPECT_FALSE(options.definitions[1].constant);
    EXPECT_EQ(vobjNameText(options.definitions[1].target), "alias");
    EXPECT_EQ(options.definedConstants.count("n"), 0u); // the later definition is no number
    ASSERT_EQ(options.groups.size(), 1u);
    EXPECT_EQ(options.sectionGroups.at(vobjIntern("CODE")), options.groups[0].get());
    EXPECT_EQ(options.checksumRequests.at("CODE").method, ChecksumMethod::Crc32);
    EXPECT_EQ(options.objectPaths, std::vector<std::string>{"a.kxo"});
    EXPECT_EQ(options.outputFileName, "out");
}

TEST(AddressRangeGroup, AllocationMovesWholeFragmentsToTheNextRange)
{
    AddressRangeGroup g;
    g.ranges = {{0x100, 0x10F}, {0x200, 0x20F}};
    g.reset();
    EXPECT_TRUE(g.allocate(0x10)); // ends exactly at high + 1
    EXPECT_EQ(g.currentAddress, 0x110u);
    EXPECT_FALSE(g.allocate(1)); // moves on
    EXPECT_EQ(g.currentAddress, 0x200u);
    EXPECT_TRUE(g.allocate(0x18)); // the last range overflows instead of losing bytes
    EXPECT_EQ(g.currentAddress, 0x218u);
    g.seek(0x205);
    EXPECT_EQ(g.currentRange, 1u);
    g.seek(0x150);
    EXPECT_EQ(g.currentRange, 2u);
}

// ---- links

TEST(Link, ProgramLinksIntoBinaryWithMapAndEntry)
{
    LinkFixture f;
    addProgram(f);
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff", "-M"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const QByteArray image = f.read("p.bin");
    ASSERT_EQ(image.size(), 0x10000);
    const auto at = [&](int a) { return uint8_t(image[a]) | uint8_t(image[a + 1]) << 8; };
    EXPECT_EQ(at(0xC000), 0x40B2);
    EXPECT_EQ(at(0xC002), 0x1234);
    EXPECT_EQ(at(0xC004), 0x0200);
    EXPECT_EQ(at(0xC006), 0x12B0);
    EXPECT_EQ(at(0xC008), 0xC00C); // helper follows the first module's code
    EXPECT_EQ(at(0xC00A), 0x3FFF); // JMP $
    EXPECT_EQ(at(0xC00C), 0x4130);
    EXPECT_EQ(at(0xFFFE), 0xC000); // reset vector: ORG is relative to the section
    EXPECT_TRUE(contains(r.output, "\nSYMBOLS BY NAME\n\n"));
    EXPECT_TRUE(contains(r.output, "    c000 CODE       start               \n")) << r.output;
    EXPECT_TRUE(contains(r.output, "    c00c CODE       helper              \n"));
    // Only what the marking reached is listed: no section symbol nobody uses, no label
    // that merely shares a linked fragment.
    EXPECT_FALSE(contains(r.output, "___end_CODE"));
    EXPECT_FALSE(contains(r.output, "unused_in_b"));
    const size_t byValue = r.output.find("SYMBOLS BY VALUE");
    ASSERT_NE(byValue, std::string::npos);
    EXPECT_LT(r.output.find("start", byValue), r.output.find("helper", byValue));
}

// A map file is written whole, like the program; one that cannot be written fails the link
// before the program is written.
TEST(Link, MapFileIsWrittenWholeOrTheLinkFails)
{
    const auto linkWithMap = [](LinkFixture &f, const std::string &map) {
        addProgram(f);
        return f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff", "-M" + map});
    };
    {
        LinkFixture f;
        const LinkResult r = linkWithMap(f, f.path("p.map"));
        ASSERT_EQ(r.status, 0) << r.diagnostics;
        EXPECT_TRUE(contains(f.read("p.map").toStdString(), "    c000 CODE       start               \n"));
        EXPECT_FALSE(contains(r.output, "SYMBOLS BY NAME"));
    }
    const struct {
        const char *map;
        const char *message;
    } failures[] = {
        {"/dev/full", "mclink: error: Can't write to /dev/full: No space left on device"},
        {"no/such/dir/p.map", "/no/such/dir/p.map for writing: No such file or directory"},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.map);
        if (c.map[0] == '/' && !QFile::exists(c.map))
            continue;
        LinkFixture f;
        const LinkResult r = linkWithMap(f, c.map[0] == '/' ? std::string(c.map) : f.path(c.map));
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(contains(r.diagnostics, c.message)) << r.diagnostics;
        EXPECT_FALSE(f.exists("p.bin"));
    }
}

TEST(Link, VerbosePhasesInOrder)
{
    LinkFixture f;
    addProgram(f);
    const LinkResult r = f.link({"-o", f.path("p.hex"), "-Fhex", "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff", "-v"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    size_t at = 0;
    for (const char *line :
         {"Check for duplicate publics...", "Create standard symbols...", "Find entry symbol...",
          "Mark objects reachable from entry symbol...", "Transfer reachable fragments...",
          "Generate section symbols...", "Transfer public attributes to output module...",
          "Run optimizer at level 0...", "Break apart fragments...", "Run address resolution...",
          "Process LINKIF directives...", "Run final address resolution...", "Transfer attributes to output module...",
          "Do link...", "Info: Encode instructions...", "Check overlapping sections...", "Check section limits...",
          "Write file..."}) {
        const size_t found = r.output.find(std::string(line) + "\n", at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
}

// An INIT item copies the linked section of its name, found through the linker while it
// links; afterwards the module finds its own sections again.
TEST(Link, InitItemCopiesTheLinkedSection)
{
    LinkFixture f;
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("start");
    a.insn(msp::ret);
    a.section("DATA", VobjSectionKindData | VobjSectionKeep);
    a.byte(0x11);
    a.byte(0x22);
    a.byte(0x33);
    VobjSection *cinit = a.section("CINIT", VobjSectionKindConst | VobjSectionKeep);
    auto *init = new VobjInitInsn(vobjIntern("DATA"), a.module);
    cinit->appendInsn(init);
    f.linker.injected.push_back(a.module);
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE,CINIT=c000-ffdf", "-TDATA=200-2ff"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(a.module->linkResolver, nullptr);
    const QByteArray image = f.read("p.bin");
    ASSERT_EQ(init->address, 0xC002);
    ASSERT_GE(image.size(), 0xC005);
    EXPECT_EQ(uint8_t(image[0xC002]), 0x11);
    EXPECT_EQ(uint8_t(image[0xC003]), 0x22);
    EXPECT_EQ(uint8_t(image[0xC004]), 0x33);
    EXPECT_EQ(uint8_t(image[0x200]), 0); // the copied data itself is no part of the image
}

TEST(Link, UnreachedFragmentsStayBehind)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.insn(msp::ret);
    a.fragment();
    a.label("dead");
    a.insn(msp::nop);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-M"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(f.read("p.bin").size(), 0x102);
    EXPECT_FALSE(contains(r.output, "dead"));
}

// The reached fragments of each name join their output section in module order, whatever the
// order of the names on the command line and of the sections within each module; unreached
// fragments stay behind, and a section first reached in a later module is made then.
TEST(Link, ReachedFragmentsJoinTheirOutputSectionsInModuleOrder)
{
    LinkFixture f;
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("fa");
    a.insn(msp::ret);
    a.fragment();
    a.label("deadA");
    a.insn(msp::ret);
    a.section("DATA", VobjSectionKindData);
    a.label("da");
    a.byte(1);
    ModuleBuilder b("b.kxo");
    b.section("DATA", VobjSectionKindData);
    b.label("deadB");
    b.byte(2);
    b.section("CODE");
    b.label("start");
    b.insn(msp::movImmToReg(12), b.ref("dc"));
    b.insn(msp::movImmToReg(13), b.ref("da"));
    b.insn(msp::callImm, b.ref("fc"));
    b.insn(msp::callImm, b.ref("fa"));
    b.insn(msp::ret);
    ModuleBuilder c("c.kxo");
    c.section("DATA", VobjSectionKindData);
    c.label("dc");
    c.byte(3);
    c.section("CONST", VobjSectionKindConst);
    c.label("kc");
    c.byte(4);
    c.section("CODE");
    c.label("fc");
    c.insn(msp::movImmToReg(14), c.ref("kc"));
    c.insn(msp::ret);
    f.linker.injected = {a.module, b.module, c.module};
    const LinkResult r =
        f.link({"-o", f.path("p.bin"), "-Fbin", "-TCONST=300-3ff", "-TDATA=200-2ff", "-TCODE=100-1ff", "-estart"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const auto labels = [&](const char *name) {
        std::vector<std::string> found;
        VobjSection *section = f.linker.outputModule()->findSectionInfo(vobjIntern(name));
        if (section)
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    if (item->objectClass() == VobjClass::Marker && item->name())
                        found.push_back(vobjNameText(item->name()));
        return found;
    };
    EXPECT_EQ(labels("CODE"), (std::vector<std::string>{"fa", "start", "fc"}));
    EXPECT_EQ(labels("DATA"), (std::vector<std::string>{"da", "dc"}));
    EXPECT_EQ(labels("CONST"), (std::vector<std::string>{"kc"}));
    // The names' order on the command line is the order the output sections are made in.
    std::vector<std::string> made;
    for (VobjSection *section : f.linker.outputModule()->sections)
        made.push_back(vobjNameText(section->name()));
    EXPECT_EQ(made, (std::vector<std::string>{"CONST", "DATA", "CODE"}));
    EXPECT_EQ(f.linker.findPublic(vobjIntern("fc"))->evaluate().value, 0x114);
    EXPECT_EQ(f.linker.findPublic(vobjIntern("dc"))->evaluate().value, 0x201);
}

// Code in which nothing ends a fragment stays one fragment when the layout cuts the output
// section: its items in their order, each knowing its fragment, behind an alignment when the
// section does not begin with one, so that an odd start moves to the next word.
TEST(Link, UncutCodeStaysOneFragmentOfItsItems)
{
    LinkFixture f;
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("table");
    a.byte(0x12);
    ModuleBuilder b("b.kxo");
    b.section("CODE");
    b.label("start");
    b.insn(msp::nop);
    b.insn(msp::movImmToReg(12), b.ref("table"));
    f.linker.injected = {a.module, b.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=101-1ff", "-estart"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    VobjSection *code = f.linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    ASSERT_NE(code, nullptr);
    ASSERT_EQ(code->fragments.size(), 1u);
    VobjFragment *fragment = code->fragments.front();
    std::vector<VobjClass> classes;
    std::vector<int32_t> addresses;
    for (VobjInsn *item : fragment->items) {
        EXPECT_EQ(item->fragment, fragment);
        classes.push_back(item->objectClass());
        addresses.push_back(item->address);
    }
    const std::vector<VobjClass> expected = {VobjClass::AlignInsn, VobjClass::Marker,        VobjClass::DefBytesInsn,
                                             VobjClass::AlignInsn, VobjClass::Marker,        VobjClass::ProcessorInsn,
                                             VobjClass::ProcessorInsn};
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(addresses, (std::vector<int32_t>{0x101, 0x102, 0x102, 0x103, 0x104, 0x104, 0x106}));
    EXPECT_EQ(f.read("p.bin").right(4), QByteArray::fromHex("3c400201"));
}

// The layout cuts an output section after every item that control does not fall through (a
// return, a jump, a break): each piece a fragment of its own, in order, its items knowing it
// and its list made at its size, and no empty fragment after a cut that ends the section.
TEST(Link, CodeIsCutWhereControlDoesNotFallThrough)
{
    LinkFixture f;
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("start");
    a.insn(msp::nop);
    a.insn(msp::jmp, a.ref("b1"));
    a.label("a2");
    a.insn(msp::nop);
    a.insn(msp::ret);
    ModuleBuilder b("b.kxo");
    b.section("CODE");
    b.label("b1");
    b.insn(msp::callImm, b.ref("a2"));
    b.brk();
    b.insn(msp::nop);
    b.insn(msp::ret);
    f.linker.injected = {a.module, b.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-estart"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    VobjSection *code = f.linker.outputModule()->findSectionInfo(vobjIntern("CODE"));
    ASSERT_NE(code, nullptr);
    std::vector<std::string> pieces;
    for (VobjFragment *fragment : code->fragments) {
        std::string text;
        for (VobjInsn *item : fragment->items) {
            EXPECT_EQ(item->fragment, fragment);
            std::string word;
            if (item->objectClass() == VobjClass::Marker)
                word = vobjNameText(item->name());
            else if (item->objectClass() == VobjClass::AlignInsn)
                word = "align";
            else if (item->objectClass() == VobjClass::BreakInsn)
                word = "break";
            else if (auto *insn = vobjMSP430Insn(item))
                word = insn->opcodeWord() == msp::nop ? "nop"
                    : insn->opcodeWord() == msp::ret  ? "ret"
                    : insn->opcodeWord() == msp::jmp  ? "jmp"
                    : insn->opcodeWord() == msp::callImm ? "call"
                                                         : "insn";
            text += (text.empty() ? "" : " ") + word;
        }
        EXPECT_EQ(fragment->items.capacity(), fragment->items.size()) << text;
        pieces.push_back(text);
    }
    EXPECT_EQ(pieces, (std::vector<std::string>{"align start nop jmp", "a2 nop ret", "align b1 call break", "nop ret"}));
    EXPECT_EQ(code->currentFragment, code->fragments.back());
    EXPECT_EQ(f.linker.findPublic(vobjIntern("b1"))->evaluate().value, 0x108);
}

TEST(Link, SymbolErrors)
{
    {   // one message per undefined name
        LinkFixture f;
        ModuleBuilder a;
        a.section("CODE");
        a.label("start");
        a.insn(msp::callImm, a.ref("missing"));
        a.insn(msp::callImm, a.ref("missing"));
        ModuleBuilder b("b.kxo");
        b.section("CODE", VobjSectionKindCode | VobjSectionKeep);
        b.insn(msp::callImm, b.ref("missing"));
        f.linker.injected = {a.module, b.module};
        const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff"});
        EXPECT_EQ(r.status, 10);
        EXPECT_EQ(r.diagnostics, "mclink: error: undefined symbol 'missing'\n");
        EXPECT_FALSE(f.exists("p.bin"));
    }
    {
        LinkFixture f;
        ModuleBuilder a, b("b.kxo");
        a.section("CODE");
        a.label("start");
        b.section("CODE");
        b.label("start");
        f.linker.injected = {a.module, b.module};
        const LinkResult r = f.link({"-o", f.path("p.bin"), "-TCODE=100-1ff"});
        EXPECT_EQ(r.status, 10);
        EXPECT_EQ(r.diagnostics, "mclink: error: duplicate public symbol 'start'\n");
    }
    {
        LinkFixture f;
        ModuleBuilder a;
        a.section("CODE");
        a.label("other");
        f.linker.injected = {a.module};
        EXPECT_TRUE(contains(f.link({"-o", "x"}).diagnostics, "can't find an entry symbol (start or _main)"));
    }
    {   // -D symbols are not searched for the entry
        LinkFixture f;
        ModuleBuilder a;
        a.section("CODE");
        a.label("start");
        f.linker.injected = {a.module};
        const LinkResult r = f.link({"-o", "x", "-eboot", "-Dboot=1"});
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "can't find entry symbol 'boot'"));
    }
    {   // a reachable section without -T, reported once; kept symbols that do not exist warn
        LinkFixture f;
        ModuleBuilder a, b("b.kxo");
        a.section("CODE");
        a.label("start");
        a.insn(msp::callImm, a.ref("f"));
        b.section("CODE");
        b.label("f");
        f.linker.injected = {a.module, b.module};
        const LinkResult r = f.link({"-o", "x", "-Knothere"});
        EXPECT_EQ(r.status, 10);
        EXPECT_TRUE(contains(r.diagnostics, "mclink: warning: kept symbol 'nothere' not found in object files\n"));
        const std::string message = "section 'CODE' is required but has not been placed using -T";
        EXPECT_EQ(r.diagnostics.find(message), r.diagnostics.rfind(message));
    }
}

// Marking binds each undefined symbol to the public of its name, in whatever order the
// references come: one after the other through the table, back to an earlier public, far
// ahead, the same one twice, and one that only a later module defines.
TEST(Link, UndefinedSymbolsAreBoundToThePublicsOfTheirNamesInAnyOrder)
{
    LinkFixture f;
    std::vector<std::unique_ptr<ModuleBuilder>> defining;
    for (int i = 0; i < 12; ++i) {
        defining.push_back(std::make_unique<ModuleBuilder>("p" + std::to_string(i) + ".kxo"));
        ModuleBuilder &m = *defining.back();
        m.section("CODE");
        m.label("p" + std::to_string(i));
        m.label("q" + std::to_string(i));
        m.insn(msp::ret);
    }
    ModuleBuilder a("a.kxo");
    a.section("CODE");
    a.label("start");
    const std::vector<int> order = {0, 1, 2, 3, 7, 4, 11, 11, 5, 6, 1, 8, 9, 10};
    std::vector<VobjSymbol *> references;
    for (int i : order) {
        a.insn(msp::callImm, a.ref("q" + std::to_string(i)));
        references.push_back(a.symbolNamed("q" + std::to_string(i)));
    }
    a.insn(msp::ret);
    f.linker.injected = {a.module};
    for (const auto &m : defining)
        f.linker.injected.push_back(m->module);
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-estart"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    for (size_t k = 0; k < order.size(); ++k) {
        auto *bound = vobjCast<VobjSymbolExpr>(references[k]->value);
        ASSERT_NE(bound, nullptr) << k;
        EXPECT_EQ(bound->symbol, defining[size_t(order[k])]->module->findSymbol(references[k]->name())) << k;
        // The defining modules follow the entry's calls and return, two bytes each.
        EXPECT_EQ(references[k]->evaluate().value, 0x100 + 4 * int(order.size()) + 2 + 2 * order[k]) << k;
    }
}

TEST(Link, UndefinedSymbolsAreReportedDepthFirstInReferenceOrder)
{
    // start reaches b (and through it d) before c; the kept sections come after the entry,
    // in module order. A call passes on the position it was made from to what it reaches.
    LinkFixture f;
    ModuleBuilder a("a.kxo"), b("b.kxo"), c("c.kxo"), d("d.kxo"), e("e.kxo"), g("g.kxo");
    a.section("CODE");
    a.label("start");
    a.locus("a.c", 10);
    a.insn(msp::callImm, a.ref("b"));
    a.locus("a.c", 11);
    a.insn(msp::callImm, a.ref("c"));
    a.insn(msp::callImm, a.ref("ua"));
    b.section("CODE");
    b.label("b");
    b.insn(msp::callImm, b.ref("u1"));
    b.insn(msp::callImm, b.ref("d"));
    c.section("CODE");
    c.label("c");
    c.locus("c.c", 5);
    c.insn(msp::callImm, c.ref("u3"));
    c.insn(msp::callImm, c.ref("u2"));
    d.section("CODE");
    d.label("d");
    d.insn(msp::callImm, d.ref("u2"));
    d.word(d.ref("u1"));
    e.section("CODE", VobjSectionKindCode | VobjSectionKeep);
    e.insn(msp::callImm, e.ref("u4"));
    g.section("DATA", VobjSectionKindData | VobjSectionKeep);
    g.word(g.ref("u5"));
    g.section("CODE");
    g.insn(msp::callImm, g.ref("u6"));
    f.linker.injected = {e.module, d.module, c.module, b.module, a.module, g.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff"});
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.diagnostics, "a.c(10): error: undefined symbol 'u1'\n"
                             "a.c(10): error: undefined symbol 'u2'\n"
                             "c.c(5): error: undefined symbol 'u3'\n"
                             "a.c(11): error: undefined symbol 'ua'\n"
                             "mclink: error: undefined symbol 'u4'\n"
                             "mclink: error: undefined symbol 'u5'\n");
}

namespace {

// Runs work on a thread of its own with a stack of the given size.
void runWithStack(size_t bytes, const std::function<void()> &work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    auto body = [](void *argument) -> void * {
        (*static_cast<const std::function<void()> *>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()> *>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

} // namespace

TEST(Link, LongChainOfModulesLinksOnASmallStack)
{
    // Each module's word points at the next module's label: marking goes through all of them
    // one inside the other, far deeper than the thread's stack would hold frames for.
    constexpr int count = 20000;
    constexpr uint32_t base = 0x1100;
    LinkFixture f;
    for (int i = 0; i < count; ++i) {
        ModuleBuilder m("m" + std::to_string(i) + ".kxo");
        m.section("CODE");
        m.label(i == 0 ? "start" : "f" + std::to_string(i));
        m.word(i + 1 < count ? m.ref("f" + std::to_string(i + 1)) : m.num(0));
        f.linker.injected.push_back(m.module);
    }
    LinkResult r;
    runWithStack(256 * 1024, [&] { r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=1100-ffdf"}); });
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const QByteArray image = f.read("p.bin");
    ASSERT_EQ(image.size(), qsizetype(base + 2 * count));
    for (int i : {0, 1, count / 2, count - 2, count - 1}) {
        const uint32_t at = base + 2 * uint32_t(i);
        const uint32_t word = uint8_t(image[at]) | uint32_t(uint8_t(image[at + 1])) << 8;
        EXPECT_EQ(word, i + 1 < count ? at + 2 : 0u) << "module " << i;
    }
}

TEST(Link, EntryPrefersStartAndBindsSectionSymbols)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.insn(msp::nop);
    a.label("_main");
    a.insn(msp::nop);
    a.label("start");
    a.insn(msp::movImmToReg(15), a.ref("___end_DATA"));
    a.insn(msp::movImmToReg(14), a.ref("___begin_DATA"));
    a.section("DATA", VobjSectionKindData | VobjSectionKeep);
    a.space(6);
    a.section("BSS", VobjSectionKindZeroData | VobjSectionKeep);
    a.space(4);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-TDATA,BSS=200-2ff"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(f.linker.entrySymbol()->evaluate().value, 0x104);
    const QByteArray image = f.read("p.bin");
    ASSERT_GE(image.size(), 0x10C);
    EXPECT_EQ(uint8_t(image[0x106]) | uint8_t(image[0x107]) << 8, 0x206); // ___end_DATA
    EXPECT_EQ(uint8_t(image[0x10A]) | uint8_t(image[0x10B]) << 8, 0x200); // ___begin_DATA
    // SPACE items move the address but leave no bytes: the image ends with the code.
    EXPECT_EQ(image.size(), 0x10C);
    EXPECT_EQ(f.linker.sectionInfo().at(vobjIntern("BSS")).placedAddress, 0x206);
}

TEST(Link, EndSymbolsOfTheLastSectionOfAGroupHoldItsEnd)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.insn(msp::movImmToReg(15), a.ref("___end_CODE"));
    a.insn(msp::movImmToReg(14), a.ref("___end_BSS"));
    a.insn(msp::movImmToReg(13), a.ref("___begin_BSS"));
    a.section("DATA", VobjSectionKindData | VobjSectionKeep);
    a.space(6);
    a.section("BSS", VobjSectionKindZeroData | VobjSectionKeep);
    a.space(4);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-TDATA,BSS=200-2ff", "-M"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const QByteArray image = f.read("p.bin");
    ASSERT_EQ(image.size(), 0x10C);
    const auto at = [&](int a) { return uint8_t(image[a]) | uint8_t(image[a + 1]) << 8; };
    EXPECT_EQ(at(0x102), 0x10C); // ___end_CODE
    EXPECT_EQ(at(0x106), 0x20A); // ___end_BSS
    EXPECT_EQ(at(0x10A), 0x206); // ___begin_BSS
    EXPECT_TRUE(contains(r.output, "     10c            ___end_CODE")) << r.output;
    EXPECT_TRUE(contains(r.output, "     20a            ___end_BSS")) << r.output;
    EXPECT_FALSE(contains(r.output, "___end_DATA"));
}

TEST(Link, LinkOrderPrioritiesSortObjectFiles)
{
    LinkFixture f;
    std::vector<VobjModule *> made;
    const int priorities[] = {2, 1, 1};
    for (int i = 0; i < 3; ++i) {
        ModuleBuilder m("m" + std::to_string(i));
        m.section("CODE", VobjSectionKindCode | VobjSectionKeep);
        m.label("f" + std::to_string(i));
        m.insn(msp::nop);
        if (i == 0)
            m.label("start");
        m.module->linkOrderPriority = priorities[i];
        made.push_back(m.module);
    }
    f.linker.injected = made;
    ASSERT_EQ(f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff"}).status, 0);
    EXPECT_EQ(f.linker.findPublic(vobjIntern("f1"))->evaluate().value, 0x100);
    EXPECT_EQ(f.linker.findPublic(vobjIntern("f2"))->evaluate().value, 0x102);
    EXPECT_EQ(f.linker.findPublic(vobjIntern("f0"))->evaluate().value, 0x104);
}

TEST(Link, FragmentsMoveToTheNextRangeAndOverflowIsAnError)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    for (int i = 0; i < 3; ++i)
        a.insn(msp::nop);
    a.insn(msp::jmp, a.ref("next"));
    a.label("next");
    for (int i = 0; i < 6; ++i)
        a.insn(msp::nop);
    a.insn(msp::ret);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-109,200-20b"});
    EXPECT_EQ(r.status, 10);
    // 3 NOPs + JMP take 0x100-0x107; the next fragment (14 bytes) fits in neither the rest of
    // that range nor 0x200-0x20b, and overflows the last range by 2: of the 22 bytes the
    // section needs it had 20.
    EXPECT_EQ(f.linker.findPublic(vobjIntern("next"))->evaluate().value, 0x200);
    EXPECT_TRUE(contains(r.diagnostics, "mclink: error: CODE needs 22 bytes; 0x0100-0x0109,0x0200-0x020B has 20; 2 short"))
        << r.diagnostics;
    EXPECT_FALSE(f.exists("p.bin"));
}

// The build names every memory segment with ___NAME_Address and ___NAME_Size; the message
// names the one that holds the group, and what a section running past its memory overlaps
// is not reported again.
TEST(Link, OverflowNamesTheMemorySegmentAndHidesItsEchoes)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    for (int i = 0; i < 40; ++i)
        a.insn(msp::nop);
    a.insn(msp::ret);
    a.section("CONST", VobjSectionKindConst | VobjSectionKeep);
    for (int i = 0; i < 2500; ++i)
        a.byte(uint8_t(i));
    a.section("INTVEC", VobjSectionKindConst | VobjSectionKeep);
    a.origin(0x1E);
    a.word(a.ref("start"));
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.hex"), "-Fhex", "-TCODE,CONST=f000-f9df", "-TINTVEC=f9e0-f9ff",
                                 "-D___FLASH_Address=61440", "-D___FLASH_Size=4096", "-D___ALL_Address=0",
                                 "-D___ALL_Size=65536", "-D___RAM_Address=512", "-D___RAM_Size=2048"});
    EXPECT_EQ(r.status, 10);
    // 82 bytes of code leave 2,446 of the 2,528 for the constants.
    EXPECT_TRUE(contains(r.diagnostics, "mclink: error: CONST needs 2,500 bytes; FLASH 0xF000-0xF9DF has 2,446; 54 short"))
        << r.diagnostics;
    EXPECT_FALSE(contains(r.diagnostics, "multiple items")) << r.diagnostics;
    EXPECT_FALSE(contains(r.diagnostics, "overflows")) << r.diagnostics;
    EXPECT_FALSE(f.exists("p.hex"));
}

TEST(Link, FarConditionalJumpRelaxes)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.insn(msp::jnz, a.ref("far"));
    a.section("FAR");
    a.label("far");
    a.insn(msp::ret);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=1000-1fff", "-TFAR=9000-9fff"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const QByteArray image = f.read("p.bin");
    const auto at = [&](int a) { return uint8_t(image[a]) | uint8_t(image[a + 1]) << 8; };
    EXPECT_EQ(at(0x1000), 0x2402); // JZ over the branch
    EXPECT_EQ(at(0x1002), 0x4030); // BR #far
    EXPECT_EQ(at(0x1004), 0x9000);
}

TEST(Link, LinkIfKeepsOrDropsUpToEndLinkIf)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.linkIf(a.num(0));
    a.insn(msp::nop);
    a.label("kept_label", false);
    a.endLinkIf();
    a.linkIf(a.num(1));
    a.insn(msp::ret);
    a.linkIf(a.num(0)); // inside a kept block: stays, unevaluated
    a.endLinkIf();
    f.linker.injected = {a.module};
    ASSERT_EQ(f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff"}).status, 0);
    const QByteArray image = f.read("p.bin");
    EXPECT_EQ(image.size(), 0x102);
    EXPECT_EQ(uint8_t(image[0x100]) | uint8_t(image[0x101]) << 8, 0x4130);
}

TEST(Link, OverlapIsAnErrorAndSectionLimitsWarn)
{
    LinkFixture f;
    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.insn(msp::ret);
    a.section("OTHER", VobjSectionKindConst | VobjSectionKeep);
    a.byte(1);
    f.linker.injected = {a.module};
    LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-TOTHER=101-1ff"});
    EXPECT_EQ(r.status, 10);
    EXPECT_TRUE(contains(r.diagnostics,
                         "mclink: error: in section OTHER: multiple items assigned to address range 0x101 through 0x101"))
        << r.diagnostics;
    EXPECT_FALSE(f.exists("p.bin"));

    struct Case {
        std::vector<std::string> options;
        const char *message; // null: no message
    };
    const Case cases[] = {
        {{}, "section CODE: overflows addressable space (max address 65536)"},
        {{"-m1m"}, nullptr},
        {{"-mcpux"}, nullptr},
        {{"-mcpux", "-m64k"}, "section CODE: overflows addressable space (max address 65536)"},
    };
    for (const Case &c : cases) {
        LinkFixture g;
        ModuleBuilder m;
        m.section("CODE");
        m.label("start");
        m.insn(msp::movImmToReg(15), m.num(0x1234));
        g.linker.injected = {m.module};
        std::vector<std::string> args = {"-o", g.path("p.hex"), "-Fhex", "-TCODE=fffe-10fff"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        r = g.link(args);
        EXPECT_EQ(r.status, 0) << r.diagnostics;
        if (c.message)
            EXPECT_TRUE(contains(r.diagnostics, std::string("mclink: warning: ") + c.message)) << r.diagnostics;
        else
            EXPECT_FALSE(contains(r.diagnostics, "overflows addressable space")) << r.diagnostics;
    }
}

// A section whose bytes run into another's in the middle: only the bytes that meet are
// reported, each on its own, and those beside them take their room as before.
TEST(Link, OverlapReportsOnlyTheBytesThatMeet)
{
    struct Case {
        const char *range;                  // of OTHER's four bytes; CODE's RET is 0x100-0x101
        std::vector<std::string> reported;  // the ranges named, in order
    };
    const Case cases[] = {
        {"-TOTHER=ff-1ff", {"0x100 through 0x100", "0x101 through 0x101"}},
        {"-TOTHER=101-1ff", {"0x101 through 0x101"}},
        {"-TOTHER=fe-1ff", {"0x100 through 0x100", "0x101 through 0x101"}},
        {"-TOTHER=102-1ff", {}},
    };
    for (const Case &c : cases) {
        LinkFixture f;
        ModuleBuilder a;
        a.section("CODE");
        a.label("start");
        a.insn(msp::ret);
        a.section("OTHER", VobjSectionKindConst | VobjSectionKeep);
        for (int i = 0; i < 4; ++i)
            a.byte(i);
        f.linker.injected = {a.module};
        const LinkResult r = f.link({"-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", c.range});
        EXPECT_EQ(r.status, c.reported.empty() ? 0 : 10) << c.range << r.diagnostics;
        std::string expected;
        for (const std::string &range : c.reported)
            expected += "mclink: error: in section OTHER: multiple items assigned to address range " + range + "\n";
        size_t count = 0;
        for (size_t at = r.diagnostics.find("multiple items"); at != std::string::npos;
             at = r.diagnostics.find("multiple items", at + 1))
            ++count;
        EXPECT_EQ(count, c.reported.size()) << c.range << r.diagnostics;
        if (!expected.empty())
            EXPECT_TRUE(contains(r.diagnostics, expected)) << c.range << r.diagnostics;
    }
}

TEST(Link, UnknownFormatIsFatalAndUnwritableOutputFails)
{
    LinkFixture f;
    addProgram(f);
    LinkResult r = f.link({"-o", f.path("p.hex"), "-FHEX", "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff"});
    EXPECT_EQ(r.status, 10);
    EXPECT_TRUE(contains(r.diagnostics, "mclink: fatal: format -FHEX not recognised"));

    LinkFixture g;
    addProgram(g);
    r = g.link({"-o", g.path("no/such/dir/p.hex"), "-Fhex", "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff"});
    EXPECT_EQ(r.status, 10);
    EXPECT_TRUE(contains(r.diagnostics, "mclink: fatal: can't "));
}

TEST(Link, MissingObjectFileIsFatal)
{
    LinkFixture f;
    const std::string missing = f.path("none.kxo");
    const LinkResult r = f.link({missing, "-o", "x"}, false);
    EXPECT_EQ(r.status, 10);
    EXPECT_EQ(r.diagnostics, "mclink: fatal: can't open file " + missing + " [" + missing + "]\n");
}

// The image formats agree with each other under GNU objcopy.
TEST(Link, ImageFormatsAgreeUnderObjcopy)
{
    const QString objcopy = QStandardPaths::findExecutable("objcopy");
    if (objcopy.isEmpty())
        GTEST_SKIP() << "objcopy not installed";
    LinkFixture f;
    std::string dir;
    for (const char *format : {"bin", "hex", "srec", "txt", "lst"}) {
        LinkFixture g;
        addProgram(g);
        const LinkResult r = g.link({"-o", f.path(std::string("p.") + format), std::string("-F") + format,
                                     "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff"});
        ASSERT_EQ(r.status, 0) << format << r.diagnostics;
    }
    const QByteArray binary = f.read("p.bin");
    ASSERT_EQ(binary.size(), 0x10000);
    for (const char *input : {"ihex", "srec"}) {
        const std::string source = f.path(std::string("p.") + (std::string(input) == "ihex" ? "hex" : "srec"));
        const std::string target = f.path(std::string("from_") + input + ".bin");
        const int status = QProcess::execute(objcopy, {"-I", input, "-O", "binary", QString::fromStdString(source),
                                                       QString::fromStdString(target)});
        ASSERT_EQ(status, 0) << input;
        // objcopy starts at the lowest address; compare the bytes the program defines.
        const QByteArray converted = f.read(std::string("from_") + input + ".bin");
        ASSERT_EQ(converted.size(), 0x4000) << input;
        EXPECT_EQ(converted.left(14), binary.mid(0xC000, 14)) << input;
        EXPECT_EQ(converted.right(2), binary.right(2)) << input;
    }
    const QByteArray txt = f.read("p.txt");
    EXPECT_TRUE(txt.toUpper().startsWith("@C000\nB2 40 34 12")) << txt.constData();
    EXPECT_FALSE(txt.contains('\r')); // LF line ends on this platform
}

// ---- archives

TEST(Archive, TableOfContentsReading)
{
    LinkFixture f;
    const auto le = [](QByteArray &b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char(v >> (8 * i)));
    };
    const auto write = [&](const std::string &name, const QByteArray &bytes) {
        QFile file(QString::fromStdString(f.path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    QByteArray good;
    le(good, HArchiveMagic);
    le(good, 2);
    const std::string longName(70, 'n');
    for (int i = 0; i < 2; ++i) {
        QByteArray name(64, '\0');
        const std::string text = i == 0 ? longName : "b.kxo";
        name.replace(0, int(std::min<size_t>(text.size(), 64)), QByteArray(text.data(), int(std::min<size_t>(text.size(), 64))));
        good.append(name);
        le(good, 8 + 72 * 2 + uint32_t(i) * 3);
        le(good, 3);
    }
    good.append("abcdef");
    write("good.kxa", good);
    HArchiveContents contents;
    ASSERT_EQ(contents.read(std::fopen(f.path("good.kxa").c_str(), "rb"), f.path("good.kxa")), 0);
    ASSERT_EQ(contents.count, 2);
    EXPECT_EQ(contents.entries[0].nameText(), longName.substr(0, 64));
    EXPECT_EQ(contents.entries[1].nameText(), "b.kxo");
    HArchiveInputByteStream member(contents, contents.entries[1]);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(member.start()), member.size()), "def");
    contents.entries[1].size = 100; // runs past the end of the file
    EXPECT_THROW((HArchiveInputByteStream{contents, contents.entries[1]}), HException);
    contents.close();

    write("short.kxa", good.left(8 + 72 + 10));
    write("magic.kxa", QByteArray(8, '\1'));
    QByteArray empty;
    le(empty, HArchiveMagic);
    le(empty, 0);
    write("empty.kxa", empty);
    HArchiveContents shortTable;
    EXPECT_EQ(shortTable.read(std::fopen(f.path("short.kxa").c_str(), "rb"), "short.kxa"), 2);
    EXPECT_EQ(shortTable.count, 1);
    shortTable.close();

    ModuleBuilder a;
    a.section("CODE");
    a.label("start");
    a.insn(msp::ret);
    f.linker.injected = {a.module};
    const LinkResult r = f.link({f.path("short.kxa"), f.path("magic.kxa"), f.path("empty.kxa"), f.path("none.kxa"),
                                 "-o", f.path("p.bin"), "-Fbin", "-TCODE=100-1ff", "-lm", "-L" + f.path("")});
    EXPECT_EQ(r.status, 0) << r.diagnostics;
    EXPECT_EQ(r.diagnostics, "mclink: warning: can't open archive file " + f.path("short.kxa")
                                 + "\nmclink: warning: can't open archive file " + f.path("magic.kxa") + "\n");
}

// The executable is the object format: the reader takes it back with its placed sections.
TEST(Link, ExecutableReadsBack)
{
    LinkFixture f;
    addProgram(f);
    const LinkResult r = f.link({"-o", f.path("p.kxx"), "-TCODE=c000-ffdf", "-TINTVEC=ffe0-ffff", "-Aversion=3"});
    ASSERT_EQ(r.status, 0) << r.diagnostics;
    const QByteArray bytes = f.read("p.kxx");
    ASSERT_FALSE(bytes.isEmpty());
    const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
    VobjMSP430Reader reader(begin, begin + bytes.size(), true);
    VobjModule *module = reader.read();
    ASSERT_NE(module, nullptr);
    VobjSection *code = module->findSectionInfo(vobjIntern("CODE"));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(sectionContentStart(code), 0xC000);
    EXPECT_EQ(sectionContentEnd(code), 0xC00E);
    EXPECT_EQ(vobjNameText(module->attribute("version")), "3");
    VobjModule::releaseData(module);
}
