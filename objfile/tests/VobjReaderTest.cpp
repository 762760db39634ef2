// The reader against hand-made files: the writers' canonical bytes, the number and string
// encodings, the limits, the trace, and every refusal of a malformed file.
#include "VobjTestBytes.h"

#include "core/HException.h"
#include "objfile/VobjDependencies.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

std::string readError(const std::vector<uint8_t> &bytes)
{
    try {
        vobjReadBytes(bytes);
    } catch (const HException &e) {
        return e.message();
    }
    return "(no error)";
}

std::string tracedReadError(const std::vector<uint8_t> &bytes)
{
    std::ostringstream trace;
    VobjReader reader(bytes.data(), bytes.data() + bytes.size(), true);
    reader.setTraceStream(&trace);
    try {
        reader.read(true);
    } catch (const HException &e) {
        return e.message();
    }
    return "(no error)";
}

std::vector<uint8_t> afterNulls(int count, std::initializer_list<uint8_t> tail)
{
    std::vector<uint8_t> bytes(size_t(count), VobjNull);
    bytes.insert(bytes.end(), tail);
    return bytes;
}

// The value of the only constant a stream leaves, read through a symbol definition.
int64_t constantOf(std::vector<uint8_t> number)
{
    VobjTestBytes b;
    b.moduleScope().str("k").code(VobjMkSymbol);
    b.body.insert(b.body.end(), number.begin(), number.end());
    b.code(VobjSymbolDef);
    VobjModule *m = vobjReadBytes(b.file());
    auto *c = vobjCast<VobjConstExpr>(m->symbols.at(0)->value);
    const int64_t value = c ? c->value : 0xBAD;
    VobjModule::releaseData(m);
    return value;
}

} // namespace

TEST(VobjReader, ReadsTheWritersCanonicalExample)
{
    const std::vector<uint8_t> bytes = {
        0x05, 0x26, 0x74, 0x65, 0x78, 0x74, 0x41,           // pool "text", 'A'
        0x09, 0x09, 0x09, 0x4A, 0x4E, 0x00, 0x21, 0x4F,     // module scope record
        0x66,                                               // END_OF_INFO
        0x00, 0x04, 0x23, 0x28, 0x01, 0x21, 0x01, 0x20, 0x27, // section "text"
        0x32,                                               // BREAK
        0x08, 0x02, 0x01, 0x00, 0x37,                       // SETPC 0x100
        0x01, 0x63,                                         // ADJUST_STACK 1
        0x08, 0x01, 0x41, 0x01, 0x2C,                       // DB 65
        0x04, 0x01, 0x23, 0x38,                             // SETBYTES "A"
    };
    VobjModule *m = vobjReadBytes(bytes);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->sections.size(), 1u);
    VobjSection *text = m->findSectionInfo(vobjIntern("text"));
    ASSERT_EQ(text, m->sections[0]);
    ASSERT_EQ(text->fragments.size(), 1u);
    const auto &items = text->fragments[0]->items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->objectClass(), VobjClass::BreakInsn);
    EXPECT_EQ(items[0]->address, 0x100);
    auto *db = vobjCast<VobjDefBytesInsn>(items[1]);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->address, 0x100);
    EXPECT_EQ(db->width, 1);
    EXPECT_EQ(db->stackOffset, 1);
    EXPECT_EQ(db->value()->text(), "0x41");
    ASSERT_EQ(db->byteCount, 1);
    EXPECT_EQ(db->byteAt(0), 0x41);
    EXPECT_EQ(text->size(), 1);
    VobjModule::releaseData(m);
}

TEST(VobjReader, DecodesNumbers)
{
    EXPECT_EQ(constantOf({7}), 7);
    EXPECT_EQ(constantOf({8, 1, 8}), 8);
    EXPECT_EQ(constantOf({8, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1);
    EXPECT_EQ(constantOf({8, 0}), 0);
    // Nine bytes: the first is shifted out of the 64 bits.
    EXPECT_EQ(constantOf({8, 9, 0x12, 0, 0, 0, 0, 0, 0, 1, 2}), 0x0102);
    EXPECT_EQ(constantOf({8, 2, 1, 0x2C}), 300);
}

TEST(VobjReader, EmptyInputsGiveNoModuleAndNoError)
{
    EXPECT_EQ(vobjReadBytes({}), nullptr);
    EXPECT_EQ(vobjReadBytes({0, VobjStringPool}), nullptr);
}

TEST(VobjReader, PoolLengthLimit)
{
    std::vector<uint8_t> largest = {8, 3, 0xFF, 0xFF, 0xFF, VobjStringPool};
    largest.resize(largest.size() + 16777215, 'x');
    EXPECT_EQ(vobjReadBytes(largest), nullptr);
    EXPECT_EQ(readError({8, 4, 1, 0, 0, 0, VobjStringPool}),
              "bad object file: operand value error (constant out of range)");
    // MKSTRING of the pool's whole length at offset 0 is the whole pool.
    VobjTestBytes b;
    b.pool = {'a', 'b', 'c'};
    b.moduleScope().num(0).num(3).code(VobjMkString).code(VobjMkSymbol).code(VobjDrop);
    VobjModule *m = vobjReadBytes(b.file());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(vobjNameText(m->symbols.at(0)->name()), "abc");
    VobjModule::releaseData(m);
}

TEST(VobjReader, StackHoldsAHundredEntries)
{
    std::vector<uint8_t> hundred(100, VobjNull);
    hundred.insert(hundred.end(), 100, VobjDrop);
    EXPECT_EQ(vobjReadBytes(hundred), nullptr);
    EXPECT_EQ(readError(std::vector<uint8_t>(101, VobjNull)), "bad object file: reader stack overflow");
}

TEST(VobjReader, HeaderReadStopsAtEndOfInfo)
{
    VobjTestBytes b;
    b.moduleScope().str("rtl").code(VobjLibrary).str("dependencies").str("main.c;board.h;;io.h").code(VobjAttribute);
    b.code(VobjEndOfInfo).section("text", 1).num(0x41).num(1).code(VobjDefBytes);
    const std::vector<uint8_t> bytes = b.file();

    VobjModule *header = vobjReadBytes(bytes, false, true);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->sections.empty());
    EXPECT_EQ(header->libraries().count(vobjIntern("rtl")), 1u);
    EXPECT_EQ(vobjNameText(header->attribute("dependencies")), "main.c;board.h;;io.h");
    EXPECT_EQ(header->attribute("never set"), nullptr);
    VobjModule::releaseData(header);

    // A full read passes END_OF_INFO without effect.
    VobjModule *full = vobjReadBytes(bytes);
    ASSERT_EQ(full->sections.size(), 1u);
    VobjModule::releaseData(full);

    char path[] = "/tmp/vobjdepsXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
    EXPECT_EQ(vobjReadDependencies(path), (std::vector<std::string>{"main.c", "board.h", "io.h"}));
    // A damaged file gives up quietly, as does a missing one.
    std::FILE *f = std::fopen(path, "wb");
    std::fputc(VobjDrop, f);
    std::fclose(f);
    EXPECT_TRUE(vobjReadDependencies(path).empty());
    std::remove(path);
    EXPECT_TRUE(vobjReadDependencies(path).empty());
}

TEST(VobjReader, TraceLines)
{
    const std::vector<uint8_t> bytes = {5, 8, 1, 9, VobjNull, VobjDrop, VobjDrop, VobjDrop};
    std::ostringstream out;
    VobjReader reader(bytes.data(), bytes.data() + bytes.size(), false);
    reader.setTraceStream(&out);
    EXPECT_EQ(reader.read(true), nullptr);
    EXPECT_EQ(out.str(), "1\tLIT5\tn:5 \n"
                         "2\tLITX\tn:5 n:9 \n"
                         "5\tNULL\tn:5 n:9 unk \n"
                         "6\tDROP\tn:5 n:9 \n"
                         "7\tDROP\tn:5 \n"
                         "8\tDROP\t\n");

    const std::vector<uint8_t> unknown = {VobjNop, 30};
    std::ostringstream out2;
    VobjReader reader2(unknown.data(), unknown.data() + unknown.size(), false);
    reader2.setTraceStream(&out2);
    EXPECT_THROW(reader2.read(true), HException);
    EXPECT_EQ(out2.str(), "1\tNOP\t\n2\ttag=30\n");
}

TEST(VobjReader, TracesSetPcAndAdjustStackWithTheirValues)
{
    VobjTestBytes b;
    b.moduleScope().section("text", 1).num(0x100).code(VobjSetPc).num(-2).code(VobjAdjustStack);
    std::ostringstream out;
    const std::vector<uint8_t> bytes = b.file();
    VobjReader reader(bytes.data(), bytes.data() + bytes.size(), false);
    reader.setTraceStream(&out);
    VobjModule *m = reader.read(true);
    EXPECT_NE(out.str().find("\tSETPC 256\t\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\tADJUST_STACK -2\t\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\tSCOPE_MODULE\tscp \n"), std::string::npos) << out.str();
    VobjModule::releaseData(m);
}

// ---- refusals

struct BadStream {
    const char *name;
    std::vector<uint8_t> bytes;
    const char *message;
};

class VobjReaderRefuses : public testing::TestWithParam<BadStream> {};

TEST_P(VobjReaderRefuses, WithItsMessage)
{
    MemoryArena callers;
    MemoryArena *previous = setCurrentArena(&callers);
    EXPECT_EQ(readError(GetParam().bytes), GetParam().message);
    // A traced read takes every code through the one general step, an untraced one does the
    // commonest codes in its own loop: both refuse a stream alike.
    EXPECT_EQ(tracedReadError(GetParam().bytes), GetParam().message);
    // Whatever the failure, the caller's arena is current again.
    EXPECT_EQ(vobjCurrentArena(), &callers);
    setCurrentArena(previous);
}

namespace {

const char *const Range = "bad object file: operand value error (constant out of range)";
const char *const NoModule = "bad object file: no module defined";

std::vector<uint8_t> withModule(std::initializer_list<uint8_t> tail, std::string_view poolText = {})
{
    VobjTestBytes b;
    b.pool.assign(poolText.begin(), poolText.end());
    b.moduleScope();
    b.body.insert(b.body.end(), tail);
    return b.file();
}

std::vector<uint8_t> withSection(std::initializer_list<uint8_t> tail)
{
    VobjTestBytes b;
    b.moduleScope().section("s", 1);
    b.body.insert(b.body.end(), tail);
    return b.file();
}

std::vector<uint8_t> withPool(std::string_view poolText, std::initializer_list<uint8_t> body)
{
    VobjTestBytes b;
    b.pool.assign(poolText.begin(), poolText.end());
    b.body.insert(b.body.end(), body);
    return b.file();
}

const BadStream badStreams[] = {
    {"EndInsideLitx", {8, 2, 1}, "premature end of Vobj file"},
    {"EndInsidePool", {3, VobjStringPool, 'a'}, "premature end of Vobj file"},
    {"UnassignedCode30", {30}, "bad object file: unknown tag"},
    {"UnassignedCode52", {52}, "bad object file: unknown tag"},
    {"UnassignedCode90", {90}, "bad object file: unknown tag"},
    {"UnassignedCode115", {115}, "bad object file: unknown tag"},
    {"UnassignedCode255", {255}, "bad object file: unknown tag"},
    {"DropOnEmptyStack", {VobjDrop}, "bad object file: reader empty stack"},
    {"PoolTooLong", {8, 4, 1, 0, 0, 0, VobjStringPool}, Range},
    {"NegativePoolLength", {8, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, VobjStringPool}, Range},
    {"DefBytesWidth5", withSection({VobjNull, 0, 5, VobjDefBytes}), Range},
    {"DefBytesWidth0", withSection({0, 0, VobjDefBytes}), Range},
    {"ConstantExpected", {VobjNull, VobjStringPool}, "bad object file: operand type error (constant expression expected)"},
    {"ExpressionExpected", {VobjNull, 0, VobjOpAdd}, "bad object file: operand type error (expression expected)"},
    {"ScopeExpected", withModule({VobjNull, 0, 1, VobjMkString, VobjMkSymbol, VobjSetScope}, "x"),
     "bad object file: operand type error (scope expected)"},
    {"SectionExpected", {0, VobjSelectSection}, "bad object file: operand type error (section expected)"},
    {"StringExpected", {VobjNull, 0, VobjSetName}, "bad object file: operand type error (string expected)"},
    {"MarkerNameNotAString", withSection({0, 0, VobjMarkerDef}), "bad object file: operand type error (string expected)"},
    {"SymbolExpected", withModule({0, 1, VobjMkString, VobjPublic}, "x"), "operand type error: symbol expected"},
    {"TypeExpected", {0, 0, VobjArray}, "bad object file: operand type error (type expected)"},
    {"FileExpected", {0, 0, VobjSymbolLocus}, "bad object file: operand type error (file expected)"},
    {"LocusFileExpected", withSection({0, 0, VobjLocusCode}), "bad object file: operand type error (file expected)"},
    {"PointerExpected", {2, VobjUnsigned, 2, VobjSigned, VobjPtr}, "bad object file: operand type error (pointer expected)"},
    {"StructureExpected", withPool("a", {0, 0, 1, VobjMkString, 0, 2, VobjSigned, VobjStaticFieldCode}),
     "bad object file: operand type error (structure expected)"},
    {"DynamicStructureExpected", withPool("a", {0, 0, 1, VobjMkString, 0, 7, 2, VobjSigned, VobjDynamicFieldCode}),
     "bad object file: operand type error (structure expected)"},
    {"FunctionTypeExpected", withModule({0, 0, 1, VobjMkString, VobjMkSymbol, VobjParamIn}, "x"),
     "bad object file: operand type error (function type expected)"},
    {"NoDefinedSection", {VobjBreak}, "bad object file: no defined section"},
    {"DefBytesWithoutSection", {0, 1, VobjDefBytes}, "bad object file: no defined section"},
    {"NoInstructionDefined", {0, VobjInstrumentationData}, "bad object file: no instruction defined"},
    {"SetBytesWithoutItem", withPool("a", {0, 1, VobjMkString, VobjSetBytes}), "bad object file: no instruction defined"},
    {"ExtraWordWithoutItem", {0, VobjExtraWord}, "bad object file: no instruction defined"},
    {"AliasNotDefined", {0, VobjAlias}, "bad object file: alias not defined"},
    {"AliasOfNull", {VobjNull, 0, VobjMkAlias, 0, VobjAlias}, "bad object file: alias not defined"},
    {"AliasDefinedTwice", {0, 0, VobjMkAlias, 0, 0, VobjMkAlias}, "bad object file: alias defined more than once"},
    {"StackNotEmpty", {0}, "bad object file: stack not empty at EOF"},
    // Inputs that writers never produce.
    {"NegativeAlias", {VobjNull, 8, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, VobjMkAlias}, Range},
    {"AliasBeyondInput", {VobjNull, 8, 3, 1, 0, 0, VobjMkAlias}, Range},
    {"MarkerBeyondInput", {8, 3, 1, 0, 0, VobjMarkerRef}, Range},
    {"NegativeMarker", {8, 8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, VobjMarkerRef}, Range},
    {"StringPastPool", withPool("ab", {1, 2, VobjMkString}), Range},
    {"OffsetPastPool", withPool("ab", {3, 0, VobjMkString}), Range},
    {"StringBeforePool", {0, 1, VobjMkString}, Range},
    {"StringOfOneNumber", withPool("ab", {1, VobjMkString}), "bad object file: reader empty stack"},
    {"StringLengthNotAConstant", withPool("ab", {0, VobjNull, VobjMkString}),
     "bad object file: operand type error (constant expression expected)"},
    {"StringOffsetNotAConstant", withPool("ab", {VobjNull, 1, VobjMkString}),
     "bad object file: operand type error (constant expression expected)"},
    {"EndAtLitxCount", {8}, "premature end of Vobj file"},
    {"EndInsideLongLitx", {8, 9, 1, 2, 3, 4, 5, 6, 7, 8}, "premature end of Vobj file"},
    {"ZeroStringWithoutNul", withPool("ab", {0, VobjMkStringZ}), "bad object file: unterminated string"},
    {"ZeroStringBeforePool", {0, VobjMkStringZ}, "bad object file: unterminated string"},
    {"SymbolWithoutModule", {VobjMkSymbol}, NoModule},
    {"SectionWithoutModule", {VobjMkSection}, NoModule},
    {"PublicWithoutModule", {VobjPublic}, NoModule},
    {"LibraryWithoutModule", {VobjLibrary}, NoModule},
    {"AttributeWithoutModule", {VobjAttribute}, NoModule},
    {"CodeletWithoutModule", {VobjCodelet}, NoModule},
    {"PriorityWithoutModule", {VobjLinkOrderPriority}, NoModule},
    {"PatchableWithoutModule", {VobjPatchable}, NoModule},
    {"PtrRepBeforePtr", {VobjPtrRep111}, "bad object file: no pointer type defined"},
    {"SetTypeOnNull", {VobjNull, 2, VobjSigned, VobjSetType}, "bad object file: operand type error (object expected)"},
    {"SetNameOnNull", withPool("n", {VobjNull, 0, 1, VobjMkString, VobjSetName}),
     "bad object file: operand type error (object expected)"},
    {"AlignZero", withSection({0, VobjAlign}), Range},
    {"InstructionWithoutProcessor", withSection({VobjNullNull, 0, VobjInsnCode}),
     "bad object file: no processor for instructions"},
    {"FailureAfterTheModule", withModule({VobjDrop}), "bad object file: reader empty stack"},
    // The codes an untraced read does in its own loop, at the edges where they leave it.
    {"NumberOverflows", afterNulls(100, {3}), "bad object file: reader stack overflow"},
    {"LitxOverflows", afterNulls(100, {8, 1, 9}), "bad object file: reader stack overflow"},
    {"NullNullOverflows", afterNulls(99, {VobjNullNull}), "bad object file: reader stack overflow"},
    {"DupOverflows", afterNulls(100, {VobjDup}), "bad object file: reader stack overflow"},
    {"DupOnEmptyStack", {VobjDup}, "bad object file: reader empty stack"},
    {"AliasOnEmptyStack", {VobjAlias}, "bad object file: reader empty stack"},
    {"AliasBeyondTable", {VobjNull, 0, VobjMkAlias, 5, VobjAlias}, "bad object file: alias not defined"},
    {"MkAliasWithoutObject", {0, VobjMkAlias}, "bad object file: reader empty stack"},
    {"MkAliasNumberNotAConstant", {VobjNull, VobjNull, VobjMkAlias},
     "bad object file: operand type error (constant expression expected)"},
    {"SetPcNotAConstant", {VobjNull, VobjSetPc}, "bad object file: operand type error (constant expression expected)"},
    {"SetPcOnEmptyStack", {VobjSetPc}, "bad object file: reader empty stack"},
    {"ExtraWordNotAConstant", {VobjNull, VobjExtraWord},
     "bad object file: operand type error (constant expression expected)"},
    {"StringOnEmptyStack", {VobjMkString}, "bad object file: reader empty stack"},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Malformed, VobjReaderRefuses, testing::ValuesIn(badStreams),
                         [](const testing::TestParamInfo<BadStream> &info) { return std::string(info.param.name); });

namespace {

// What a read of the bytes comes to: the module written out again, or the message it was
// refused with.
std::string readAndWriteOutcome(const std::vector<uint8_t> &bytes, bool trace)
{
    std::ostringstream traceText;
    // The MSP430 reader, so that instructions are built too.
    VobjMSP430Reader reader(bytes.data(), bytes.data() + bytes.size(), true);
    reader.setTraceStream(&traceText);
    VobjModule *module = nullptr;
    try {
        module = reader.read(trace);
    } catch (const HException &e) {
        return "refused: " + e.message();
    }
    if (!module)
        return "no module";
    std::string outcome;
    try {
        VobjWriter writer(false);
        module->write(writer);
        const HByteStream &written = writer.finish();
        outcome.assign(reinterpret_cast<const char *>(written.start()), written.size());
    } catch (const HException &e) {
        outcome = "not written: " + e.message();
    }
    VobjModule::releaseData(module);
    return outcome;
}

} // namespace

// The codes an untraced read does in its own loop, in random order with random operands,
// around a module and a section: whatever the stream, it reads as the traced read, which
// takes every code through the general step, reads it.
TEST(VobjReader, UntracedReadAgreesWithTheTracedOneOnRandomStreams)
{
    std::mt19937 random(2026);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const int64_t numbers[] = {0, 1, 2, 5, 7, 8, 200, 0x1234, 0x12345, -1, int64_t(1) << 40};
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        VobjTestBytes b;
        b.pool = {'a', 'b', 'c'};
        if (pick(16) != 0)
            b.moduleScope();
        if (pick(8) != 0)
            b.section("s", 1);
        if (pick(4) != 0)
            b.num(0x41).num(1).code(VobjDefBytes);
        const int length = 1 + pick(16);
        for (int i = 0; i < length; ++i) {
            switch (pick(27)) {
            case 0: b.num(numbers[pick(11)]); break;
            case 1: b.num(pick(8)); break;
            case 16: b.num(pick(3)).code(VobjAlias); break;
            case 17: b.num(pick(3)).code(VobjAlias).code(VobjDup); break;
            case 18: b.num(5 + pick(3)).code(VobjMkAlias); break;
            case 2: b.code(VobjNull); break;
            case 3: b.code(VobjNullNull); break;
            case 4: b.code(VobjDup); break;
            case 5: b.code(VobjDrop); break;
            case 6: b.num(pick(6)).code(VobjAlias); break;
            case 7: b.num(pick(6)).code(VobjMkAlias); break;
            case 8: b.num(numbers[pick(11)]).code(VobjSetPc); break;
            case 9: b.num(pick(300)).code(VobjExtraWord); break;
            case 10: b.code(VobjBreak); break;
            case 11: b.num(pick(9)).num(1).code(VobjDefBytes); break;
            case 12: b.num(pick(4)).num(pick(4)).code(VobjMkString); break;
            case 13: b.str(pick(2) ? "k" : "R4").code(VobjMkSymbol); break;
            case 14: b.code(VobjSymbolDef); break;
            case 15: b.code(VobjSetScope); break;
            case 20:
                if (pick(2))
                    b.str("v").code(VobjMkSymbol);
                b.code(VobjSymbolVal);
                break;
            case 21: b.num(pick(2) ? pick(4) : numbers[pick(11)]).code(VobjMarkerRef); break;
            case 22: b.code(VobjNull).num(pick(4)).code(VobjMarkerDef); break;
            case 23: b.str("L").num(pick(4)).code(VobjMarkerDef); break;
            case 24:
                if (pick(2))
                    b.str("p").code(VobjMkSymbol);
                b.code(VobjPublic);
                break;
            case 25:
                if (pick(2))
                    b.num(pick(4)).code(VobjMarkerRef).code(VobjNull);
                b.num(0x4000 + pick(0x1000)).code(pick(2) ? VobjInsnCode : VobjInsnFlagged);
                break;
            case 26: b.code(VobjNullNull).num(0x4000 + pick(0x1000)).code(VobjInsnCode); break;
            default: b.code(pick(2) ? VobjMkString : VobjExtraWord); break;
            }
        }
        const std::vector<uint8_t> bytes = b.file();
        const std::string untraced = readAndWriteOutcome(bytes, false);
        ASSERT_EQ(untraced, readAndWriteOutcome(bytes, true)) << "round " << round;
        // A stream whose codes were all done may still leave entries on the stack.
        refused += untraced.rfind("refused: ", 0) == 0 && untraced != "refused: bad object file: stack not empty at EOF";
    }
    // Both sides of the codes' edges were reached: many streams read to their end, many
    // are refused on the way.
    EXPECT_GT(refused, 300);
    EXPECT_LT(refused, 2700);
}

TEST(VobjReader, FailedReadReleasesTheModuleArena)
{
    MemoryArena callers;
    MemoryArena *previous = setCurrentArena(&callers);
    const uint32_t usedBefore = callers.used();
    // The module is made, then the read fails: its arena must not stay current and the
    // caller's arena holds nothing but the module object.
    EXPECT_THROW(vobjReadBytes(withSection({VobjDrop})), HException);
    EXPECT_EQ(vobjCurrentArena(), &callers);
    EXPECT_LT(callers.used() - usedBefore, 1024u);
    VobjTestBytes b;
    b.moduleScope();
    VobjModule *m = vobjReadBytes(b.file());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(vobjCurrentArena(), &callers);
    VobjModule::releaseData(m);
    setCurrentArena(previous);
}
