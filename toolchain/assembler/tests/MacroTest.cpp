// Macros, loops and the module directives beyond what the golden files show: the list and
// line helpers, the macro library against its hand expansion (and LLVM's assembler), and
// the state a run leaves in the module.
#include "AssemblerTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items)
        out += "[" + item + "]";
    return out;
}

TEST(MacroHelpers, SplitItemList)
{
    const struct {
        const char *text;
        bool explode;
        const char *items;
    } cases[] = {
        {"a, b ,c\n", false, "[a][b][c]"},
        {"a,,b", false, "[a][][b]"},
        {"a b, c ; d, e", false, "[ab][c]"},
        {"x // y, z", false, "[x]"},
        {"p/q", false, "[p/q]"},
        {"\"xy\",z", true, "['x']['y'][z]"},
        {"\"xy\",z", false, "[\"xy\"][z]"},
        {"\"a;b\"", true, "['a']['\\x3B']['b']"},
        {"\" ,\\\"", true, "['\\x20']['\\x2C']['\\x5C']"},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        std::vector<std::string> items;
        splitItemList(items, c.text, c.explode);
        EXPECT_EQ(joined(items), c.items) << c.text;
    }
}

TEST(MacroHelpers, LeadingWordsAndStatementNames)
{
    const struct {
        const char *line;
        const char *word;
        bool matches;
    } words[] = {
        {"  endr\n", "ENDR", true}, {"ENDR", "ENDR", true}, {"ENDRX", "ENDR", false}, {"ENDR\t; x", "ENDR", true},
        {"\t.ENDR;x", ".ENDR", true}, {"", "ENDR", false}, {"END", "ENDR", false}, {"ENDR: nop", "ENDR", false},
    };
    for (const auto &w : words)
        EXPECT_EQ(matchesLeadingWord(w.line, w.word), w.matches) << w.line;

    const struct {
        const char *line;
        const char *name;
    } names[] = {
        {"\tREPT 3\n", "REPT"}, {".ENDR\n", ".ENDR"}, {"loop: dec r5\n", "dec"}, {"loop dec r5\n", "dec"},
        {"ENDR\n", ""}, {"x:: .ENDLOOP", ".ENDLOOP"}, {"\n", ""}, {"N = N+1\n", ""},
    };
    for (const auto &n : names)
        EXPECT_EQ(std::string(statementNameOf(n.line)), n.name) << n.line;
}

// The body is cut once; the pieces are what a call joins.
TEST(MacroDefinitionTest, BodyPiecesAndExpansion)
{
    AssembledText result = assembleText("size .EQU 12\n");
    Assembler &as = *result.as;
    MacroDefinition macro("M", "m.s", 1);
    macro.compileBody({"a", "y"}, "x##y a? l? $$size _a a_b\n");
    std::string kinds;
    for (const MacroPiece &piece : macro.body)
        kinds += char('0' + piece.kind);
    EXPECT_EQ(kinds, "10101213101");
    EXPECT_EQ(macro.parameterCount, 2);

    as.macroExpansionCount = 7;
    EXPECT_EQ(macro.expand(as, "1 5 rest\n"), "x5 1? l7 12 _1 a_b\nrest\n");
    EXPECT_EQ(as.macroExpansionCount, 8);
    EXPECT_EQ(macro.expand(as, "\"p q\",\\\" ; c\n"), "x\\\" \"p q\"? l8 12 _\"p q\" a_b\n; c\n");
    EXPECT_EQ(macro.expand(as, "1\n"), "");
    EXPECT_EQ(macro.expand(as, "\"1, 2\n"), "");
    EXPECT_EQ(as.macroExpansionCount, 9);
    // Separators in a row give no empty argument, and a slash that ends the line is dropped.
    EXPECT_EQ(macro.expand(as, "1,,\t5/\n"), "x5 1? l9 12 _1 a_b\n\n");
    EXPECT_EQ(macro.expand(as, "ab/c d\n"), "xd ab/c? l10 12 _ab/c a_b\n\n");
    // The run is over, so the messages have no place.
    EXPECT_EQ(result.messages(), "<no file>: error: MACRO M expected 2 arguments, got 1\n"
                                 "<no file>: error: MACRO passed unterminated string\n");
}

std::filesystem::path libraryDirectory()
{
    return std::filesystem::path(TARVEX_TEST_DATA) / "macrolib";
}

// The library's program and its expansion by hand assemble to the same bytes.
TEST(MacroLibrary, AssemblesLikeItsHandExpansion)
{
    const std::string directory = libraryDirectory().string();
    AssembledText library = assembleText(readFile(libraryDirectory() / "library.s"), false, directory);
    AssembledText expanded = assembleText(readFile(libraryDirectory() / "expanded.s"));
    EXPECT_EQ(library.messages(), "");
    EXPECT_EQ(expanded.messages(), "");
    ASSERT_FALSE(expanded.code().empty());
    EXPECT_EQ(hexBytes(library.code()), hexBytes(expanded.code()));
    EXPECT_EQ(library.sections.size(), expanded.sections.size());
}

QString findMacroTool(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        QProcess probe;
        probe.start(name, {"--version"});
        if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return name;
    }
    return QString();
}

// The hand expansion itself is checked against LLVM's MSP430 assembler.
TEST(MacroLibrary, HandExpansionMatchesLlvm)
{
    const QString mc = findMacroTool({"llvm-mc", "llvm-mc-14"});
    const QString objcopy = findMacroTool({"llvm-objcopy", "llvm-objcopy-14"});
    if (mc.isEmpty() || objcopy.isEmpty())
        GTEST_SKIP() << "llvm-mc or llvm-objcopy not installed";
    std::string text = readFile(libraryDirectory() / "expanded.s");
    const size_t code = text.find("\t.CODE\n");
    ASSERT_NE(code, std::string::npos);
    text.replace(code, 7, "\t.text\n");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        std::ofstream out(dir.filePath("e.s").toStdString());
        out << text;
    }
    QProcess assemble;
    assemble.start(mc, {"-triple=msp430", "-filetype=obj", "-o", dir.filePath("e.o"), dir.filePath("e.s")});
    ASSERT_TRUE(assemble.waitForFinished(60000));
    ASSERT_EQ(assemble.exitCode(), 0) << assemble.readAllStandardError().toStdString();
    QProcess extract;
    extract.start(objcopy, {"--dump-section", ".text=" + dir.filePath("e.bin"), dir.filePath("e.o"), dir.filePath("e.out")});
    ASSERT_TRUE(extract.waitForFinished(60000));
    ASSERT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
    const std::string theirs = readFile(dir.filePath("e.bin").toStdString());
    AssembledText ours = assembleText(readFile(libraryDirectory() / "expanded.s"));
    EXPECT_EQ(hexBytes(ours.code()), hexBytes(std::vector<uint8_t>(theirs.begin(), theirs.end())));
}

TEST(ModuleDirectives, AttributesLibrariesPriorityAndTypes)
{
    AssembledText result = assembleText("\t.ATTR \"a\", \"1\"\n\t.ATTR \"a\", \"2\"\n\t.ATTR \"b\", \"x y\"\n"
                                        "\t.INCLUDELIB \"libc\"\n\t.INCLUDELIB \"libc\"\n\t.INCLUDELIB \"libm\"\n"
                                        "\t.PRIORITY 0x100000005\n"
                                        "pt .STRUC\nx .FIELD WORD\ny .FIELD LONG\npt .ENDSTRUC\n");
    EXPECT_EQ(result.messages(), "");
    VobjModule *module = result.as->currentModule;
    EXPECT_EQ(vobjNameText(module->attribute("a")), "2");
    EXPECT_EQ(vobjNameText(module->attribute("b")), "x y");
    EXPECT_EQ(module->libraries().size(), 2u);
    EXPECT_EQ(module->linkOrderPriority, 5);
    VobjType *type = result.as->typeTable[vobjIntern("pt")];
    ASSERT_TRUE(type && type->isStruc());
    auto *pt = static_cast<VobjStrucType *>(type);
    EXPECT_EQ(pt->size, 6);
    ASSERT_EQ(pt->members.size(), 2u);
    const auto *y = vobjCast<VobjDynamicField>(pt->members[1]);
    ASSERT_TRUE(y);
    EXPECT_EQ(y->bitOffset, 16);
    EXPECT_EQ(y->bitWidth, 32);
}

// A procedure label carries a function type; with debug data its markers bracket the code.
TEST(ModuleDirectives, ProcedureTypeAndScope)
{
    for (bool debug : {false, true}) {
        auto diagnostics = std::make_unique<std::ostringstream>();
        Assembler as(diagnostics.get());
        as.buildDirectiveTable();
        as.buildMnemonicTable();
        as.buildOperatorTable();
        as.debugInfo = debug;
        as.assembleText("\t.CODE\nf\t.PROC\n\tret\n\t.ENDPROC\n", "t.s");
        EXPECT_EQ(diagnostics->str(), "");
        VobjSymbol *f = as.currentModule->findSymbol(vobjIntern("f"));
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->type);
        EXPECT_TRUE(f->type->isFunction());
        EXPECT_EQ(as.currentModule->children.size(), debug ? 1u : 0u);
        EXPECT_EQ(as.procDepth, 0);
    }
}

// An open IF is reported at the end of its input and does not skip the next input.
TEST(ConditionalAssembly, OpenIfDoesNotReachTheNextInput)
{
    AssembledText result = assembleText("\t.DATA\n\t.IF 0\n\t.DB 1\n");
    Assembler &as = *result.as;
    as.assembleText("\t.DB 2\n\t.REPT 2\n", "second.s");
    as.assembleText("\t.DB 3\n", "third.s");
    EXPECT_EQ(result.messages(), "t.s(3): error: IF without ENDIF at end of file\n"
                                 "second.s(2): error: expected ENDR\n");
    const VobjSection *data = as.currentModule->findSectionInfo(vobjIntern("IDATA0"));
    ASSERT_TRUE(data);
    EXPECT_EQ(hexBytes(placeAndEncode(const_cast<VobjSection *>(data), VobjProcessorMode::MSP430)), "02 03");
}

// Angle-bracketed binary names are searched in the system directories, quoted ones only in
// the user directories.
TEST(ModuleDirectives, IncludeBinSearchOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::filesystem::create_directories(dir.filePath("sys").toStdString());
    std::ofstream(dir.filePath("sys/logo.bin").toStdString(), std::ios::binary) << "\x01\x02";
    for (const char *name : {"\"logo.bin\"", "<logo.bin>"}) {
        auto diagnostics = std::make_unique<std::ostringstream>();
        Assembler as(diagnostics.get());
        as.buildDirectiveTable();
        as.buildMnemonicTable();
        as.buildOperatorTable();
        as.reader.systemIncludes.addDirectory(dir.filePath("sys").toStdString());
        as.assembleText(std::string("\t.DATA\n\t.INCLUDEBIN ") + name + "\n", "t.s");
        VobjSection *data = as.currentModule->findSectionInfo(vobjIntern("IDATA0"));
        if (name[0] == '"') {
            EXPECT_EQ(diagnostics->str(), "t.s(2): error: can't open file 'logo.bin'\n");
        } else {
            EXPECT_EQ(diagnostics->str(), "");
            ASSERT_TRUE(data);
            EXPECT_EQ(hexBytes(placeAndEncode(data, VobjProcessorMode::MSP430)), "01 02");
        }
    }
}

// A macro that calls itself without end stops at the nesting limit with one message.
TEST(MacroCalls, RunawayRecursionStopsAtTheLimit)
{
    AssembledText result = assembleText("\t.CODE\nR .MACRO\n\tnop\n\tR\n\t.ENDM\n\tR\n");
    const std::string messages = result.messages();
    EXPECT_NE(messages.find("exceeded macro instantiation level limit 1024"), std::string::npos) << messages;
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    // The input text is one level; each expansion that fits adds one.
    EXPECT_EQ(result.code().size(), 2u * 1023);
}

} // namespace

// Expansions that would never end within the nesting limit alone (a macro that calls itself
// twice, one that redefines itself or defines a recursive macro while expanding, loops whose
// passes multiply) stop the run at a bound with one message instead of running for ever.
TEST(MacroCalls, RunawayExpansionsStopAtABound)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"M .MACRO\n\tM\n\tM\n\t.ENDM\n\tM\n", "exceeded macro instantiation level limit 1024"},
        {"M .MACRO\nM .MACRO\n\t.ENDM\n\tM\n\t.ENDM\n\tM\n\tM\n", "exceeded macro instantiation level limit 1024"},
        {"M .MACRO\nM .MACRO\n\tM\n\t.ENDM\n\tM\n\t.ENDM\n\tM\n", "exceeded macro instantiation level limit 1024"},
        {"M .MACRO\nN .MACRO\n\tN\n\tN\n\t.ENDM\n\tM\n\t.ENDM\n\tN\n", "exceeded macro instantiation level limit 1024"},
        {"\t.REPT 100000\n\t.REPT 100000\n\t.ENDR\n\t.ENDR\n", "exceeded macro expansion limit of 1000000 lines"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        AssembledText result = assembleText(std::string("\t.CODE\n") + c.text + "\tnop\n");
        const std::string messages = result.messages();
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
        EXPECT_TRUE(result.as->reader.stopped());
    }
}

// One call whose text passes the bound (a long argument used often, as arguments that double
// at every level of a nest of calls make) stops the run at once, before the text is built.
TEST(MacroCalls, ExpansionTooLargeStopsTheRun)
{
    std::string uses;
    for (int i = 0; i < 4000; ++i)
        uses += i ? ",a" : "a";
    AssembledText result =
        assembleText("\t.CODE\nM .MACRO a\n\t.BYTE " + uses + "\n\t.ENDM\n\tM " + std::string(2000, '1') + "\n\tnop\n");
    const std::string messages = result.messages();
    EXPECT_NE(messages.find("macro expansion too large"), std::string::npos) << messages;
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << messages;
    EXPECT_TRUE(result.as->reader.stopped());
}

// The bounds leave room for real work: a table of 64K entries and more from nested loops.
TEST(MacroCalls, LargeLoopsStayWithinTheBound)
{
    AssembledText result = assembleText("\t.CODE\n\t.REPT 300\n\t.REPT 1000\n\t.ENDR\n\t.ENDR\n\tnop\n");
    EXPECT_EQ(result.messages(), "");
    EXPECT_FALSE(result.as->reader.stopped());
    EXPECT_EQ(result.code().size(), 2u);
}

// Errors repeated by a loop (here one per bad character per pass) end the run after a hundred
// with one line that says so, instead of flooding the output.
TEST(MacroCalls, TooManyErrorsEndTheRun)
{
    AssembledText result = assembleText("\t.CODE\n\t.REPT 100000\n\t.WORD 1 \x84\x84\x84\n\t.ENDR\n\tnop\n");
    const std::string messages = result.messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 101) << messages.substr(0, 400);
    EXPECT_NE(messages.find("error: too many errors\n"), std::string::npos);
    EXPECT_EQ(messages.rfind("error: too many errors\n"), messages.size() - 23);
    EXPECT_TRUE(result.as->reader.stopped());
    EXPECT_EQ(result.as->reader.errorCount(), 101);
}
