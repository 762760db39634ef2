// The debug expression evaluator over a fake debugger: a little-endian target with 2-byte int,
// variables placed in a data section, registers of chosen sizes and a count of target reads.
#include "core/Lexer.h"
#include "core/MemoryArena.h"
#include "core/ParserException.h"
#include "debugger/VariableListBuilder.h"
#include "debugger/VobjExpressionEvaluator.h"
#include "objfile/VobjExpr.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"
#include "objfile/VobjType.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct LexerHolder {
    CStyleLexer ownLexer;
};

class FakeEvaluator : private LexerHolder, public VobjExpressionEvaluator {
public:
    FakeEvaluator() : VobjExpressionEvaluator(false, 2, &ownLexer)
    {
        previousArena = setCurrentArena(&arena);
        section = new VobjSection(vobjIntern("DATA"));
        fragment = section->newFragment();
    }
    ~FakeEvaluator() override { setCurrentArena(previousArena); }

    VobjSymbol *variable(const char *name, VobjType *type, int32_t address)
    {
        auto *marker = new VobjMarker();
        marker->address = address;
        marker->fragment = fragment;
        return symbol(name, type, new VobjMarkerExpr(marker));
    }
    VobjSymbol *symbol(const char *name, VobjType *type, VobjExpr *location)
    {
        auto *s = new VobjSymbol(vobjIntern(name));
        s->type = type;
        s->value = location;
        symbols[name] = s;
        return s;
    }
    void poke(uint32_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t b : bytes)
            memory[address++] = b;
    }
    ExpressionValue eval(const char *text) { return evaluate(QByteArray(text)); }
    int64_t number(const char *text)
    {
        ExpressionValue value = eval(text);
        value.resolve();
        // Unsigned bit fields would read sign-extended through toInt64.
        return value.kind() == ExpressionValue::Unsigned ? int64_t(value.toUInt64()) : value.toInt64();
    }
    QString failure(const char *text)
    {
        try {
            ExpressionValue value = eval(text);
            value.resolve();
        } catch (const ParserException &e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    }

    void readMemorySpace3(uint32_t address, int length, uint8_t *buffer) override
    {
        ++reads;
        bytesRead += length;
        if (failReads)
            return;
        for (int i = 0; i < length; ++i)
            buffer[i] = memory.count(address + uint32_t(i)) ? memory[address + uint32_t(i)] : 0;
    }
    void writeMemorySpace3(uint32_t address, int length, const uint8_t *buffer) override
    {
        for (int i = 0; i < length; ++i)
            memory[address + uint32_t(i)] = buffer[i];
    }
    void readMemorySpace2(uint32_t a, int n, uint8_t *b) override { readMemorySpace3(a, n, b); }
    void writeMemorySpace2(uint32_t a, int n, const uint8_t *b) override { writeMemorySpace3(a, n, b); }
    void readMemorySpace1(uint32_t a, int n, uint8_t *b) override { readMemorySpace3(a, n, b); }
    void writeMemorySpace1(uint32_t a, int n, const uint8_t *b) override { writeMemorySpace3(a, n, b); }
    void readMemorySpace0(uint32_t a, int n, uint8_t *b) override { readMemorySpace3(a, n, b); }
    void writeMemorySpace0(uint32_t a, int n, const uint8_t *b) override { writeMemorySpace3(a, n, b); }
    void readRegisterBytes(int number, int length, uint8_t *buffer) override
    {
        for (int i = 0; i < length; ++i)
            buffer[i] = i < 8 ? uint8_t(registers[number] >> (8 * i)) : 0;
    }
    void writeRegisterBytes(int number, int length, const uint8_t *buffer) override
    {
        uint64_t value = 0;
        for (int i = 0; i < length && i < 8; ++i)
            value |= uint64_t(buffer[i]) << (8 * i);
        registers[number] = value;
    }
    int registerNumber(const QString &name) override
    {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        return name.startsWith(QLatin1Char('R')) && ok && n < 16 ? n : -1;
    }
    QString nameOfRegister(int number) override { return QStringLiteral("R%1").arg(number); }
    VobjSymbol *findSymbol(const QByteArray &name) override
    {
        const auto found = symbols.find(name.toStdString());
        return found == symbols.end() ? nullptr : found->second;
    }
    VobjType *lookupType(const QByteArray &name) override
    {
        const auto found = types.find(name.toStdString());
        return found == types.end() ? nullptr : found->second;
    }
    uint32_t frameBaseOffset() override { return 4; }
    uint64_t registerValue(int number) override { return registers[number]; }
    int registerSize(int number) override
    {
        const auto found = registerSizes.find(number);
        return found == registerSizes.end() ? 2 : found->second;
    }

    MemoryArena arena;
    MemoryArena *previousArena = nullptr;
    VobjSection *section = nullptr;
    VobjFragment *fragment = nullptr;
    std::map<std::string, VobjSymbol *> symbols;
    std::map<std::string, VobjType *> types;
    std::map<uint32_t, uint8_t> memory;
    uint64_t registers[16] = {};
    std::map<int, int> registerSizes;
    int reads = 0;
    int bytesRead = 0;
    bool failReads = false;
};

MyMarker *markerOf(const ExpressionValue &value)
{
    return dynamic_cast<MyMarker *>(value.marker());
}

class EvaluatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        intType = new VobjSimpleType(VobjTypeSigned, 2);
        intType->setName(vobjIntern("int"));
        charType = new VobjSimpleType(VobjTypeChar, 1);
        // struct S { int a; int f; unsigned int lo : 3; unsigned int mid : 5; int hi : 4; }
        // with the bit fields in the units at offsets 4 and 6.
        unsignedType = new VobjSimpleType(VobjTypeUnsigned, 2);
        structType = new VobjStrucType(8);
        structType->setName(vobjIntern("S"));
        addField(structType, "a", intType, 0, 16);
        addField(structType, "f", intType, 16, 16);
        addField(structType, "lo", unsignedType, 32, 3);
        addField(structType, "mid", unsignedType, 35, 5);
        addField(structType, "hi", intType, 48, 4);
        e.types["struct S"] = structType;
        pointerType = new VobjPtrType(structType, 2);
        intPointer = new VobjPtrType(intType, 2);
        e.variable("i", intType, 0x200);
        e.poke(0x200, {0x34, 0x12});
        e.variable("s", structType, 0x210);
        e.poke(0x210, {0x01, 0x00, 0x07, 0x00, 0x5A, 0xBD, 0x00, 0xA0});
        e.variable("ps", pointerType, 0x220);
        e.poke(0x220, {0x10, 0x02});
        e.variable("pi", intPointer, 0x222);
        e.poke(0x222, {0x00, 0x02});
        e.symbol("RED", intType, new VobjConstExpr(3));
        e.registers[5] = 0x4321;
    }

    void addField(VobjStrucType *type, const char *name, VobjType *fieldType, int bitOffset, int bitWidth)
    {
        auto *field = new VobjDynamicField(vobjIntern(name), fieldType);
        field->bitOffset = bitOffset;
        field->bitWidth = bitWidth;
        type->addMember(field);
    }

    FakeEvaluator e;
    VobjSimpleType *intType = nullptr;
    VobjSimpleType *charType = nullptr;
    VobjSimpleType *unsignedType = nullptr;
    VobjStrucType *structType = nullptr;
    VobjPtrType *pointerType = nullptr;
    VobjPtrType *intPointer = nullptr;
};

TEST_F(EvaluatorTest, DereferenceAndIndexingNameTheSameStorage)
{
    const ExpressionValue star = e.eval("*pi");
    const ExpressionValue zero = e.eval("pi[0]");
    ASSERT_TRUE(markerOf(star) && markerOf(zero));
    EXPECT_TRUE(markerOf(star)->equals(*markerOf(zero)));
    EXPECT_EQ(markerOf(star)->address(), 0x200u);
    EXPECT_EQ(e.number("*pi"), 0x1234);
    EXPECT_EQ(e.number("pi[1]"), 0);

    const ExpressionValue arrow = e.eval("ps->f");
    const ExpressionValue dot = e.eval("ps.f");
    ASSERT_TRUE(markerOf(arrow) && markerOf(dot));
    EXPECT_TRUE(markerOf(arrow)->equals(*markerOf(dot)));
    EXPECT_EQ(markerOf(arrow)->text(0), QStringLiteral("0x0212"));
    EXPECT_EQ(e.number("ps->f"), 7);
    EXPECT_EQ(e.number("s.a + s.f"), 8);
}

TEST_F(EvaluatorTest, CastOfAConstantStoresItInTheTargetType)
{
    ExpressionValue c = e.eval("(char)300");
    MyMarker *marker = markerOf(c);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->space(), int(MyMarker::ConstantSpace));
    EXPECT_EQ(vobjNameText(marker->type()->name()), "signed char");
    c.resolve();
    EXPECT_EQ(c.toInt64(), 44);
    EXPECT_EQ(c.size(), 1);
    // A cast of a variable reinterprets its storage.
    EXPECT_EQ(e.number("(unsigned char)i"), 0x34);
    EXPECT_EQ(e.number("((struct S *)0x210)->f"), 7);
}

TEST_F(EvaluatorTest, AssignmentWritesTheTargetAndReadsBack)
{
    EXPECT_EQ(e.number("i = 0x55AA"), 0x55AA);
    EXPECT_EQ(e.memory[0x200], 0xAA);
    EXPECT_EQ(e.memory[0x201], 0x55);
    EXPECT_EQ(e.number("@R5 = 7"), 7);
    EXPECT_EQ(e.registers[5], 7u);
    EXPECT_EQ(e.number("s.mid = 0x1F"), 0x1F);
    EXPECT_EQ(e.memory[0x214], 0x5A);
    EXPECT_EQ(e.memory[0x215], 0xBF);
    EXPECT_EQ(e.number("s.lo"), 5); // the neighbouring field is untouched
}

TEST_F(EvaluatorTest, AddressesAndSizes)
{
    ExpressionValue address = e.eval("&s.f");
    MyMarker *marker = markerOf(address);
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->space(), int(MyMarker::ConstantSpace));
    EXPECT_TRUE(marker->type()->isPointer());
    address.resolve();
    EXPECT_EQ(address.toUInt64(), 0x212u);
    ExpressionValue size = e.eval("sizeof(s)");
    size.resolve();
    EXPECT_EQ(size.kind(), ExpressionValue::Unsigned);
    EXPECT_EQ(size.size(), 4);
    EXPECT_EQ(size.toUInt64(), 8u);
}

TEST_F(EvaluatorTest, RegistersTakeATypeFromTheirSize)
{
    e.registerSizes[6] = 3;
    e.registerSizes[7] = 6;
    EXPECT_EQ(vobjNameText(markerOf(e.eval("@R6"))->type()->name()), "unsigned char[3]");
    EXPECT_EQ(markerOf(e.eval("@R6"))->byteSize(), 3);
    EXPECT_EQ(markerOf(e.eval("@R7"))->type(), e.addressType());
    EXPECT_EQ(e.number("@R5"), 0x4321);
}

TEST_F(EvaluatorTest, WordAddressedPointersScaleByIntSize)
{
    auto *wordPointer = new VobjPtrType(intType, 2);
    wordPointer->representation = VobjPtrRepAlternate;
    e.variable("wp", wordPointer, 0x230);
    e.poke(0x230, {0x00, 0x01});
    EXPECT_EQ(markerOf(e.eval("*wp"))->address(), 0x200u);
    EXPECT_EQ(e.number("*wp"), 0x1234);
}

TEST_F(EvaluatorTest, BitFieldsInLaterUnits)
{
    // The unit at offset 4 holds 0xBD5A: lo is its top 3 bits, mid the next 5; hi is the
    // signed top 4 bits of 0xA000 at offset 6.
    EXPECT_EQ(e.number("s.lo"), 5);
    EXPECT_EQ(e.number("s.mid"), 0x1D);
    EXPECT_EQ(e.number("s.hi"), -6);
    MyMarker *hi = markerOf(e.eval("s.hi"));
    ASSERT_TRUE(hi);
    EXPECT_EQ(hi->offset(), 6);
    EXPECT_EQ(hi->bitOffset(), 0);
    EXPECT_EQ(hi->bitSize(), 4);
}

TEST_F(EvaluatorTest, LargeStructuresAreReadLazily)
{
    auto *big = new VobjStrucType(2000);
    addField(big, "x", intType, 1500 * 8, 16);
    e.variable("big", big, 0x1000);
    e.poke(0x1000 + 1500, {0x11, 0x22});
    e.reads = e.bytesRead = 0;
    ExpressionValue whole = e.eval("big");
    whole.resolve();
    EXPECT_EQ(e.bytesRead, 0);
    EXPECT_EQ(e.number("big.x"), 0x2211);
    EXPECT_EQ(e.bytesRead, 2);
}

TEST_F(EvaluatorTest, FailedReadsGiveZero)
{
    e.failReads = true;
    EXPECT_EQ(e.number("i"), 0);
}

struct FailureCase {
    const char *text;
    const char *message;
};

class EvaluatorFailureTest : public EvaluatorTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(EvaluatorFailureTest, ReportsTheFailure)
{
    EXPECT_EQ(e.failure(GetParam().text), QString::fromLatin1(GetParam().message)) << GetParam().text;
}

const FailureCase failureCases[] = {
    {"a::b", ":: not supported"},
    {"nothing + 1", "nothing symbol not found"},
    {"@Q9", "no such register"},
    {"i.f", "not a struct type"},
    {"s.zz", "unknown field"},
    {"i[1]", "not an array type"},
    {"s = 3", "can't encode non simple type"},
    {"RED = 4", "can't update a constant"},
    {"((int)3) = 5", "can't update a constant"},
    {"&@R5", "can't take address of register/constant"},
    {"&RED", "can't take address of register/constant"},
    {"sizeof(int)", "sizeof(typename) not implemented"},
    {"(int[1.5])0x200", "bad index type"},
};

INSTANTIATE_TEST_SUITE_P(Messages, EvaluatorFailureTest, testing::ValuesIn(failureCases));

TEST_F(EvaluatorTest, UndefinedLocationIsAnInvalidAddress)
{
    auto *unplaced = new VobjMarker();
    e.symbol("lost", intType, new VobjMarkerExpr(unplaced));
    EXPECT_EQ(e.failure("lost"), QStringLiteral("invalid address"));
    e.symbol("nowhere", intType, nullptr);
    EXPECT_EQ(e.failure("nowhere"), QStringLiteral("nowhere symbol not found"));
}

TEST_F(EvaluatorTest, FrameRelativeVariablesUseTheBaseRegister)
{
    e.registers[1] = 0x3000;
    e.symbol("local", intType, new VobjBinaryExpr(VobjOpPair, new VobjRegisterExpr(1), new VobjConstExpr(6)));
    e.poke(0x3002, {0x99, 0x00});
    EXPECT_EQ(markerOf(e.eval("local"))->address(), 0x3002u);
    EXPECT_EQ(e.number("local"), 0x99);
    e.symbol("kept", intType, new VobjRegisterExpr(5));
    EXPECT_EQ(e.number("kept"), 0x4321);
}

// ---- Value display

// Writes every node as one line; pointers and arrays open as the test asks.
class RecordingBuilder : public VariableListBuilder {
public:
    void setContext(const EvaluationContext &) override {}
    int pointerDisplayMode(const QString &expression, const QString &, const ExpressionValue &, int *count) override
    {
        questions.push_back(expression);
        *count = pointerCount;
        return pointerMode;
    }
    int arrayDisplayMode(const QString &expression, const QString &, int *count) override
    {
        questions.push_back(expression);
        if (arrayLimit >= 0 && *count > arrayLimit)
            *count = arrayLimit;
        return arrayMode;
    }
    void addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                 const QString &typeName, const QString &addressText) override
    {
        lines.push_back(QStringLiteral("%1 %2 = %3 : %4 @%5")
                            .arg(name, expression, valueText(value), typeName, addressText));
    }
    VariableViewItem *beginChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                    const QString &typeName, const QString &addressText, int size) override
    {
        lines.push_back(QStringLiteral("{ %1 %2 = %3 : %4 @%5 (%6)")
                            .arg(name, expression, valueText(value), typeName, addressText)
                            .arg(size));
        return nullptr;
    }
    void setCurrentParent(VariableViewItem *) override { lines.push_back(QStringLiteral("}")); }
    VariableViewItem *beginArrayChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                         const QString &typeName, const QString &addressText, int size) override
    {
        return beginChildren(name, expression, value, typeName, addressText, size);
    }
    void endArrayChildren(VariableViewItem *) override { lines.push_back(QStringLiteral("]")); }

    static QString valueText(const ExpressionValue &value)
    {
        return value.kind() == ExpressionValue::String ? value.text() : value.toString(10);
    }

    int pointerMode = Plain;
    int pointerCount = 0;
    int arrayMode = Elements;
    int arrayLimit = -1;
    std::vector<QString> lines;
    std::vector<QString> questions;
};

class DisplayTest : public EvaluatorTest {
protected:
    std::vector<QString> describe(const char *name)
    {
        builder.lines.clear();
        EXPECT_TRUE(e.describeVariable(e.symbols.at(name), &builder));
        return builder.lines;
    }
    RecordingBuilder builder;
};

TEST_F(DisplayTest, PointerToStructureShowsAsTheStructureWithArrowMembers)
{
    builder.pointerMode = VariableListBuilder::PointedTo;
    const std::vector<QString> lines = describe("ps");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], QStringLiteral("{ ps ps = <struct> : S @0x0220 (8)"));
    EXPECT_EQ(lines[1], QStringLiteral("a ps->a = 1 : int @0x0210"));
    EXPECT_EQ(lines[2], QStringLiteral("f ps->f = 7 : int @0x0212"));
    EXPECT_EQ(lines.back(), QStringLiteral("}"));
}

TEST_F(DisplayTest, PointerToIntOpensOneStarChild)
{
    builder.pointerMode = VariableListBuilder::PointedTo;
    const std::vector<QString> lines = describe("pi");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("{ pi pi = 512 : ")));
    EXPECT_EQ(lines[1], QStringLiteral("* (*pi) = 4660 : int @0x0200"));
    EXPECT_EQ(lines[2], QStringLiteral("}"));
}

TEST_F(DisplayTest, BitFieldsShowTheValuesTheEvaluatorReads)
{
    const std::vector<QString> lines = describe("s");
    const QString lo = QStringLiteral("lo s.lo = %1 : ").arg(e.number("s.lo"));
    const QString mid = QStringLiteral("mid s.mid = %1 : ").arg(e.number("s.mid"));
    const QString hi = QStringLiteral("hi s.hi = %1 : int @0x0216 <12-15>").arg(e.number("s.hi"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_TRUE(lines[3].startsWith(lo)) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(mid)) << lines[4].toStdString();
    EXPECT_EQ(lines[5], hi);
}

TEST_F(DisplayTest, LoweredArrayCountStillSkipsTheWholeArray)
{
    // struct T { int n[20]; int after; }
    auto *array = new VobjArrayType(intType, 20);
    auto *t = new VobjStrucType(42);
    addField(t, "n", array, 0, 40 * 8);
    addField(t, "after", intType, 40 * 8, 16);
    e.variable("t", t, 0x400);
    e.poke(0x400 + 40, {0x2A, 0x00});
    builder.arrayLimit = 10;
    const std::vector<QString> lines = describe("t");
    ASSERT_EQ(lines.size(), 1u + 1u + 10u + 1u + 1u + 1u);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("{ n t.n = <array> : ")));
    EXPECT_EQ(lines[2], QStringLiteral("[0] t.n[0] = 0 : int @0x0400"));
    EXPECT_EQ(lines[11], QStringLiteral("[9] t.n[9] = 0 : int @0x0412"));
    EXPECT_EQ(lines[12], QStringLiteral("]"));
    EXPECT_EQ(lines[13], QStringLiteral("after t.after = 42 : int @0x0428"));
}

TEST_F(DisplayTest, CharArrayStringLosesItsLastCharacterWithoutTerminator)
{
    auto *text = new VobjArrayType(charType, 4);
    e.variable("word", text, 0x500);
    e.poke(0x500, {'a', 'b', 'c', 'd'});
    builder.arrayMode = VariableListBuilder::AsString;
    const std::vector<QString> lines = describe("word");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], QStringLiteral("word word = \"abc\" : char * @0x0500"));
}

TEST_F(DisplayTest, FunctionPointerIsAValueWithoutAQuestion)
{
    auto *function = new VobjFunctionType();
    e.variable("handler", new VobjPtrType(function, 2), 0x510);
    e.poke(0x510, {0x00, 0x44});
    builder.pointerMode = VariableListBuilder::PointedTo;
    const std::vector<QString> lines = describe("handler");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("handler handler = 17408 : ")));
    EXPECT_TRUE(builder.questions.empty());
}

TEST_F(DisplayTest, ConstantsAreNotShown)
{
    EXPECT_FALSE(e.describeVariable(e.symbols.at("RED"), &builder));
    EXPECT_TRUE(builder.lines.empty());
}

} // namespace
