// The interpreter over hand-assembled blocks: operators, calls, failures, stops, for-in,
// handler regions and the forms beyond the first instruction set.
#include "script/engine/tests/ESTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace ESOp;

namespace {

ESValue resultOf(ESTestContext &context, const std::function<void(ESAssembler &)> &build)
{
    ESAssembler code;
    build(code);
    code.op(RET);
    const ESEvalResult result = runBlock(context, code);
    EXPECT_EQ(result.kind, ESEvalResult::Normal) << qPrintable(errorMessage(context, result.value));
    EXPECT_EQ(context.stackIndex(), 0);
    return result.value;
}

QString thrownMessage(ESTestContext &context, const std::function<void(ESAssembler &)> &build)
{
    ESAssembler code;
    build(code);
    code.op(RET);
    const ESEvalResult result = runBlock(context, code);
    EXPECT_EQ(result.kind, ESEvalResult::Exception);
    return result.kind == ESEvalResult::Exception ? errorMessage(context, result.value) : QString();
}

QString fatalMessage(ESTestContext &context, const std::function<void(ESAssembler &)> &build)
{
    ESAssembler code;
    build(code);
    code.op(RET);
    try {
        runBlock(context, code);
    } catch (const ESFatalError &error) {
        return error.message();
    }
    return QStringLiteral("(no fatal error)");
}

// Registers a function block made by `build`, which ends it itself.
int function(ESTestContext &context, const std::function<void(ESAssembler &)> &build)
{
    ESAssembler code;
    build(code);
    return context.registerCodeBlock(code.take());
}

TEST(ESInterpreter, Operators)
{
    ESTestContext context;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *what;
        std::function<void(ESAssembler &)> build;
        const char *expected; // the result's ToString and its typeof
        const char *type;
    } cases[] = {
        {"1+\"2\"", [](ESAssembler &a) { a.op(NUM_1).str("2").op(ADD); }, "12", "string"},
        {"\"3\"*\"4\"", [](ESAssembler &a) { a.str("3").str("4").op(MUL); }, "12", "number"},
        {"\"a\"<\"b\"", [](ESAssembler &a) { a.str("a").str("b").op(LT); }, "true", "boolean"},
        {"NaN<1", [nan](ESAssembler &a) { a.num(nan).op(NUM_1).op(LT); }, "false", "boolean"},
        {"1<=NaN", [nan](ESAssembler &a) { a.op(NUM_1).num(nan).op(LE); }, "false", "boolean"},
        {"null==undefined", [](ESAssembler &a) { a.op(NULL_).op(UNDEFINED).op(EQ); }, "true", "boolean"},
        {"null==0", [](ESAssembler &a) { a.op(NULL_).op(NUM_0).op(EQ); }, "false", "boolean"},
        {"0==false", [](ESAssembler &a) { a.op(NUM_0).op(FALSE_).op(EQ); }, "true", "boolean"},
        {"\"1\"==1", [](ESAssembler &a) { a.str("1").op(NUM_1).op(EQ); }, "true", "boolean"},
        {"\"1\"!=1", [](ESAssembler &a) { a.str("1").op(NUM_1).op(NE); }, "false", "boolean"},
        {"\"1\"===1", [](ESAssembler &a) { a.str("1").op(NUM_1).op(IDENTITY); }, "false", "boolean"},
        {"\"1\"!==1", [](ESAssembler &a) { a.str("1").op(NUM_1).op(NIDENTITY); }, "true", "boolean"},
        {"!0", [](ESAssembler &a) { a.op(NUM_0).op(LOGNOT); }, "true", "boolean"},
        {"!1", [](ESAssembler &a) { a.op(NUM_1).op(LOGNOT); }, "false", "boolean"},
        {"!\"\"", [](ESAssembler &a) { a.str("").op(LOGNOT); }, "true", "boolean"},
        {"!\"x\"", [](ESAssembler &a) { a.str("x").op(LOGNOT); }, "false", "boolean"},
        {"!NaN", [nan](ESAssembler &a) { a.num(nan).op(LOGNOT); }, "true", "boolean"},
        {"typeof null", [](ESAssembler &a) { a.op(NULL_).op(TYPEOF); }, "object", "string"},
        {"typeof undefined", [](ESAssembler &a) { a.op(UNDEFINED).op(TYPEOF); }, "undefined", "string"},
        {"typeof Error", [](ESAssembler &a) { a.name(GETW, "Error").op(TYPEOF); }, "function", "string"},
        {"-1>>>0", [](ESAssembler &a) { a.op(NUM_M1).op(NUM_0).op(USHR); }, "4294967295", "number"},
        {"1<<31", [](ESAssembler &a) { a.op(NUM_1).num(31).op(SHL); }, "-2147483648", "number"},
        {"-8>>1", [](ESAssembler &a) { a.num(-8).op(NUM_1).op(SHR); }, "-4", "number"},
        {"~5", [](ESAssembler &a) { a.num(5).op(BITNOT); }, "-6", "number"},
        {"6&3|8^1", [](ESAssembler &a) { a.num(6).op(NUM_3).op(BITAND).num(8).op(BITOR).op(NUM_1).op(BITXOR); }, "11", "number"},
        {"7%-3", [](ESAssembler &a) { a.num(7).num(-3).op(MOD); }, "1", "number"},
        {"1/0", [](ESAssembler &a) { a.op(NUM_1).op(NUM_0).op(DIV); }, "Infinity", "number"},
        {"-\"2\"", [](ESAssembler &a) { a.str("2").op(NEG); }, "-2", "number"},
        {"+true", [](ESAssembler &a) { a.op(TRUE_).op(POS); }, "1", "number"},
        {"0.1+0.2", [](ESAssembler &a) { a.num(0.1).num(0.2).op(ADD); }, "0.30000000000000004", "number"},
        {"void 1", [](ESAssembler &a) { a.op(NUM_1).op(VOID); }, "undefined", "undefined"},
        {"0||\"b\"", [](ESAssembler &a) { int l = ESCodeBlock::emptyLabel; a.op(NUM_0); a.block->emitJump(LOGOR, l, 1); a.str("b"); a.block->placeLabel(l); }, "b", "string"},
        {"0&&\"b\"", [](ESAssembler &a) { int l = ESCodeBlock::emptyLabel; a.op(NUM_0); a.block->emitJump(LOGAND, l, 1); a.str("b"); a.block->placeLabel(l); }, "0", "number"},
    };
    for (const auto &c : cases) {
        const ESValue value = resultOf(context, c.build);
        EXPECT_EQ(context.toString(value), QString::fromLatin1(c.expected)) << c.what;
        ESValue type = value;
        ESAssembler probe;
        const char *typeName = value.isUndefined() ? "undefined"
                               : value.isText()    ? "string"
                               : value.isNumber()  ? "number"
                               : value.isBoolean() ? "boolean"
                               : value.isObject() && value.object()->isCallable() ? "function"
                                                                                   : "object";
        EXPECT_STREQ(typeName, c.type) << c.what;
        (void)type;
    }
}

TEST(ESInterpreter, ConcatenationsAreContextStringsNotAtoms)
{
    ESTestContext context;
    internAtom(QStringLiteral("ab"));
    const int atoms = atomCount();
    const ESValue value = resultOf(context, [](ESAssembler &a) { a.str("ab").num(12345.5).op(ADD); });
    EXPECT_EQ(value.tag, ESValue::String);
    EXPECT_EQ(value.text(), QStringLiteral("ab12345.5"));
    EXPECT_EQ(atomCount(), atoms);
}

TEST(ESInterpreter, ConditionalJumpsTreatNaNAsFalse)
{
    ESTestContext context;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // JLT on NaN is not taken; JT on NaN is not taken; JF on NaN is.
    const ESValue value = resultOf(context, [nan](ESAssembler &a) {
        int taken = ESCodeBlock::emptyLabel, done = ESCodeBlock::emptyLabel;
        a.num(nan).op(NUM_1);
        a.block->emitJump(JLT, taken, 1);
        a.num(nan);
        a.block->emitJump(JT, taken, 1);
        a.num(nan);
        int falseTaken = ESCodeBlock::emptyLabel;
        a.block->emitJump(JF, falseTaken, 1);
        a.block->emitJump(J, taken, 1);
        a.block->placeLabel(falseTaken);
        a.str("right");
        a.block->emitJump(J, done, 1);
        a.block->placeLabel(taken);
        a.str("wrong");
        a.block->placeLabel(done);
    });
    EXPECT_EQ(value.text(), QStringLiteral("right"));
}

TEST(ESInterpreter, ArgumentsArePaddedAndLocalsFollowThem)
{
    ESTestContext context;
    const int countArguments = function(context, [](ESAssembler &a) {
        a.params({"a", "b", "c"});
        a.op(ARGUMENTS).name(GETF, "length").op(RET);
    });
    const int sum = function(context, [](ESAssembler &a) {
        a.params({"a", "b", "c"}).locals({"v"});
        a.num(100).op(PUTL, 0).op(GETA, 3).op(GETA, 4).op(ADD).op(GETL, 0).op(ADD).op(GETA, 2).op(ADD).op(RET);
    });
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) {
                  a.op(CLOSURE, countArguments).name(PUTW, "f").op(NUM_1).call(CALLW, "f", 1);
              }).number,
              1); // the frame is padded to the parameters, but the script sees what was passed
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) {
                  a.op(CLOSURE, sum).name(PUTW, "g").op(NUM_1).op(NUM_2).op(NUM_3).op(NUM_4).num(5).call(CALLW, "g", 5);
              }).number,
              4 + 5 + 100 + 3);
    // An argument the caller left out reads as undefined.
    const int third = function(context, [](ESAssembler &a) { a.params({"a", "b", "c"}).op(GETA, 2).op(TYPEOF).op(RET); });
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.op(NUM_1).op(CLOSURE, third).op(CALLV, 1); }).text(),
              QStringLiteral("undefined"));
}

TEST(ESInterpreter, CallsSetThisAndRefuseNonFunctions)
{
    ESTestContext context;
    const int thisOf = function(context, [](ESAssembler &a) { a.op(THIS).op(RET); });
    ESObject *object = context.newPlainObject();
    context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(object));
    // CALLF: this is the object; CALLV: the global object.
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) {
                  a.op(CLOSURE, thisOf).name(GETW, "o").name(PUTF, "m").name(GETW, "o").call(CALLF, "m", 0);
              }).objectOrNull(),
              object);
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.op(CLOSURE, thisOf).op(CALLV, 0); }).objectOrNull(),
              context.globalObject());
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.name(GETW, "o").str("m").op(CALLX, 0); }).objectOrNull(), object);
    EXPECT_EQ(thrownMessage(context, [](ESAssembler &a) { a.op(NUM_1).name(PUTW, "n").call(CALLW, "n", 0); }),
              QStringLiteral("not a function object"));
    EXPECT_EQ(thrownMessage(context, [](ESAssembler &a) { a.op(NUM_1).op(CALLV, 0); }),
              QStringLiteral("not a function object"));
    EXPECT_EQ(thrownMessage(context, [](ESAssembler &a) { a.op(NUM_1).op(NEW); }),
              QStringLiteral("new must be given a constructor object"));
    EXPECT_EQ(thrownMessage(context, [](ESAssembler &a) { a.op(UNDEFINED).name(GETF, "x"); }),
              QStringLiteral("can't convert undefined to an object"));
}

TEST(ESInterpreter, ConstructorResults)
{
    ESTestContext context;
    const int returnsNumber = function(context, [](ESAssembler &a) {
        a.params({"v"}).op(GETA, 0).op(THIS).name(PUTF, "v").num(5).op(RET);
    });
    const int returnsObject = function(context, [](ESAssembler &a) {
        a.op(NEWOBJ).op(NUM_2).name(INITF, "w").op(RET);
    });
    ESValue made = resultOf(context, [&](ESAssembler &a) { a.num(7).op(CLOSURE, returnsNumber).op(NEWA, 1); });
    ASSERT_TRUE(made.isObject());
    EXPECT_EQ(context.getProperty(made.object(), atom("v")).number, 7);
    // The new object takes the constructor's "prototype".
    EXPECT_TRUE(context.getProperty(made.object(), esAtoms().constructor).isObject());
    made = resultOf(context, [&](ESAssembler &a) { a.op(CLOSURE, returnsObject).op(NEW).name(GETF, "w"); });
    EXPECT_EQ(made.number, 2);
}

TEST(ESInterpreter, EndlessRecursionIsFatalAndTheContextSurvives)
{
    auto context = std::make_unique<ESTestContext>();
    const int recurse = function(*context, [](ESAssembler &a) { a.call(CALLW, "r", 0).op(RET); });
    EXPECT_EQ(fatalMessage(*context, [&](ESAssembler &a) { a.op(CLOSURE, recurse).name(PUTW, "r").call(CALLW, "r", 0); }),
              QStringLiteral("virtual machine stack too small"));
    EXPECT_EQ(context->stackIndex(), 0);
    EXPECT_EQ(context->scopeHead(), nullptr);
    EXPECT_EQ(resultOf(*context, [](ESAssembler &a) { a.op(NUM_4); }).number, 4);
    context.reset();
}

TEST(ESInterpreter, ErrorsCarryTheirPlace)
{
    ESTestContext context;
    const QString source = QStringLiteral("first\nsecond\nthe third line\nfourth");
    ESAssembler code;
    code.at(1).op(NUM_1).at(3).op(UNDEFINED).name(GETF, "x").op(RET);
    ESEvalResult result = runBlock(context, code, source, QStringLiteral("script.js"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    ESObject *error = result.value.object();
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().fileName)), QStringLiteral("script.js"));
    EXPECT_EQ(context.getProperty(error, esAtoms().lineNumber).number, 3);
    EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().sourceLine)), QStringLiteral("the third line"));

    ESAssembler anonymous;
    anonymous.at(2).op(UNDEFINED).name(GETF, "x").op(RET);
    result = runBlock(context, anonymous, source);
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_FALSE(context.ownsProperty(result.value.object(), esAtoms().fileName));
    EXPECT_EQ(context.getProperty(result.value.object(), esAtoms().lineNumber).number, 2);

    ESAssembler invalid;
    invalid.at(1).op(NUM_1).at(4).raw(200).op(RET);
    result = runBlock(context, invalid, source);
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(errorMessage(context, result.value), QStringLiteral("??"));
    EXPECT_EQ(context.getProperty(result.value.object(), esAtoms().lineNumber).number, 4);
    EXPECT_EQ(result.value.object()->prototype, context.nativeClass(ESContext::TypeErrorClass)->prototypeObject());
    for (int reserved : {int(INC), int(DEC), int(ES_OPCODE_COUNT), 255}) {
        ESAssembler code2;
        code2.raw(uint8_t(reserved)).op(RET);
        EXPECT_EQ(errorMessage(context, runBlock(context, code2).value), QStringLiteral("??")) << reserved;
    }
}

TEST(ESInterpreter, AFalsePollEndsTheRunNormally)
{
    ESTestContext context;
    // A loop that never ends by itself, inside a function called from the top level.
    const int spin = function(context, [](ESAssembler &a) {
        a.num(5);
        const int top = a.position();
        a.op(NUM_1).op(DROP).op(J, top);
    });
    for (int polls : {3, 10, 57}) {
        context.stopAfter(polls);
        ESAssembler code;
        code.op(NUM_2).op(CLOSURE, spin).op(CALLV, 0).op(ADD).op(RET);
        const ESEvalResult result = runBlock(context, code);
        EXPECT_EQ(result.kind, ESEvalResult::Normal);
        EXPECT_EQ(context.stackIndex(), 0);
        EXPECT_EQ(context.thisObject(), context.globalObject());
    }
    context.stopAfter(-1);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.op(NUM_3); }).number, 3);
}

TEST(ESInterpreter, AFalsePollKeepsTheAccumulatorAsTheValue)
{
    ESTestContext context;
    context.stopAfter(4);
    ESAssembler code;
    code.num(41);
    const int top = code.position();
    code.op(J, top).op(RET);
    const ESEvalResult result = runBlock(context, code);
    EXPECT_EQ(result.kind, ESEvalResult::Normal);
    EXPECT_EQ(result.value.number, 41);
    EXPECT_EQ(context.stackIndex(), 0);
}

// Counts its polls and answers false once it has answered true `allowed` times.
class PollCountingContext : public ESContext {
public:
    PollCountingContext() { createESContext(this); }
    bool poll() override { return ++polls <= allowed; }
    int64_t polls = 0;
    int64_t allowed = INT64_MAX;
};

double globalNumber(ESContext &context, const char *name)
{
    return context.evaluate(QString(), QString::fromLatin1(name)).value.number;
}

TEST(ESInterpreter, APollIntervalAsksOnceEveryNInstructionsAndStopsAfterTheSameWork)
{
    // A finite loop: every n-th instruction asks.
    const QString finite = QStringLiteral("for (var i = 0; i < 1000; ++i) ;");
    PollCountingContext every;
    every.evaluate(QString(), finite);
    const int64_t instructions = every.polls;
    ASSERT_GT(instructions, 1000);
    for (int interval : {2, 7, 64, 100000}) {
        PollCountingContext counted;
        counted.setPollInterval(interval);
        counted.evaluate(QString(), finite);
        EXPECT_EQ(counted.polls, instructions / interval) << interval;
    }

    // A runaway loop stopped by a false poll runs to the same instruction whatever the interval:
    // a host that refuses its k-th poll at interval n stops where one asked at every
    // instruction refuses its (k * n)-th.
    const QString runaway = QStringLiteral("var n = 0; while (true) ++n;");
    for (int interval : {2, 7, 64}) {
        for (int allowed : {0, 3, 1000}) {
            PollCountingContext reference;
            reference.allowed = int64_t(interval) * (allowed + 1) - 1;
            EXPECT_EQ(reference.evaluate(QString(), runaway).kind, ESEvalResult::Normal);
            PollCountingContext counted;
            counted.setPollInterval(interval);
            counted.allowed = allowed;
            EXPECT_EQ(counted.evaluate(QString(), runaway).kind, ESEvalResult::Normal);
            EXPECT_EQ(counted.polls, allowed + 1);
            EXPECT_EQ(counted.stackIndex(), 0);
            reference.allowed = counted.allowed = INT64_MAX;
            EXPECT_EQ(globalNumber(counted, "n"), globalNumber(reference, "n")) << interval << " " << allowed;
            // The stop ends with its evaluation; the next runs to its end.
            EXPECT_EQ(globalNumber(counted, "n = 5; for (var j = 0; j < 300; ++j) ++n; n"), 305);
        }
    }
    // Back to every instruction.
    PollCountingContext again;
    again.setPollInterval(64);
    again.setPollInterval(1);
    again.evaluate(QString(), finite);
    EXPECT_EQ(again.polls, instructions);
}

TEST(ESInterpreter, AStopRequestedBetweenPollsActsAtTheNextInstruction)
{
    // The host's stop() is asked for by a native call in the middle of a long interval; the
    // assignment after it never runs, in the caller's frame or in a function's.
    class StoppingContext : public ESContext {
    public:
        StoppingContext() { createESContext(this); }
        bool poll() override
        {
            ++polls;
            return !stopped;
        }
        bool stopped = false;
        int polls = 0;
    } context;
    class Stop : public ESClass {
    public:
        Stop() : ESClass(QStringLiteral("Stop")) {}
        void call(ESContext *context, ESObject *, ESObject *, int, ESValue *arguments) override
        {
            auto *host = static_cast<StoppingContext *>(context);
            host->stopped = true;
            host->pollAtNextInstruction();
            arguments[0] = ESValue();
        }
    } stop;
    defineNativeMethod(&context, context.globalObject(), makeMethodSpec(QStringLiteral("stop"), QStringLiteral("stop"), 0, 0),
                       context.functionPrototype(), &stop);
    context.setPollInterval(1000000);
    for (const char *source : {"var a = 1; stop(); a = 2; while (true) ;",
                               "var a = 1; function f() { stop(); a = 2; } f(); a = 3; while (true) ;"}) {
        context.stopped = false;
        context.polls = 0;
        EXPECT_EQ(context.evaluate(QString(), QString::fromLatin1(source)).kind, ESEvalResult::Normal);
        EXPECT_EQ(context.polls, 1) << source;
        context.stopped = false;
        EXPECT_EQ(globalNumber(context, "a"), 1) << source;
    }
}

TEST(ESInterpreter, ForInListsEachNameOnce)
{
    ESTestContext context;
    ESObject *grand = context.newPlainObject();
    ESObject *parent = context.newObject(grand, context.nativeClass(ESContext::ObjectClass));
    ESObject *object = context.newObject(parent, context.nativeClass(ESContext::ObjectClass));
    context.putProperty(grand, 0, atom("a"), ESValue());
    context.putProperty(parent, 0, atom("a"), ESValue());
    context.putProperty(parent, 0, atom("b"), ESValue());
    context.putProperty(object, 0, atom("c"), ESValue());
    context.putProperty(object, 0, atom("d"), ESValue());
    context.putProperty(object, DontEnum, atom("hidden"), ESValue());
    context.deleteOwnProperty(object, atom("d"));
    context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(object));
    const ESValue names = resultOf(context, [](ESAssembler &a) {
        a.str("").name(PUTW, "acc").name(GETW, "o").op(ENUM);
        const int loop = a.position();
        int body = ESCodeBlock::emptyLabel, end = ESCodeBlock::emptyLabel;
        a.op(DUP);
        a.block->emitJump(NEXT, body, 1);
        a.block->emitJump(J, end, 1);
        a.block->placeLabel(body);
        a.name(PUTW, "n").name(GETW, "acc").name(GETW, "n").op(ADD).str(",").op(ADD).name(PUTW, "acc").op(J, loop);
        a.block->placeLabel(end);
        a.op(DROP).name(GETW, "acc");
    });
    EXPECT_EQ(names.text(), QStringLiteral("c,a,b,"));
    EXPECT_EQ(fatalMessage(context, [](ESAssembler &a) { a.op(NUM_1).op(NEXT, 0); }),
              QStringLiteral("tos isn't a property object"));
}

TEST(ESInterpreter, ShiftAssignmentsOnPropertiesAndActivationIncrements)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    context.putProperty(object, 0, atom("x"), ESValue::fromNumber(3));
    context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(object));
    const struct {
        ESOpcode opcode;
        double start, operand, expected;
    } shifts[] = {{SHLX, 3, 2, 12}, {SHRX, -16, 2, -4}, {USHRX, -1, 28, 15}, {ADDX, 1, 2, 3}, {BITXORX, 5, 1, 4}};
    for (const auto &c : shifts) {
        context.putProperty(object, 0, atom("x"), ESValue::fromNumber(c.start));
        const ESValue value =
            resultOf(context, [&](ESAssembler &a) { a.num(c.operand).name(GETW, "o").str("x").op(c.opcode); });
        EXPECT_EQ(value.number, c.expected) << opcodeName(c.opcode);
        EXPECT_EQ(context.getProperty(object, atom("x")).number, c.expected) << opcodeName(c.opcode);
    }
    const int counter = function(context, [](ESAssembler &a) {
        a.params({"a"}).locals({"v"});
        a.block->needsActivation = true;
        a.op(INCM, 0).op(INCM, 0).num(10).op(PUTLM, 0).op(DECLM, 0).op(INCLM, 0).op(INCLM, 0).op(DECAM, 0);
        a.op(GETAM, 0).op(GETLM, 0).op(ADD).op(RET);
    });
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.op(NUM_1).op(CLOSURE, counter).op(CALLV, 1); }).number, 2 + 11);
    // The activation is the function's scope: a name lookup finds its variables.
    const int named = function(context, [](ESAssembler &a) {
        a.params({"a"});
        a.block->needsActivation = true;
        a.name(GETW, "a").op(RET);
    });
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.num(9).op(CLOSURE, named).op(CALLV, 1); }).number, 9);
}

TEST(ESInterpreter, NameIncrementsThroughTheScopeChain)
{
    ESTestContext context;
    context.putProperty(context.globalObject(), 0, atom("k"), ESValue::fromText(QStringLiteral("4")));
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.str("k").op(POSTINCX); }).number, 4);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.str("k").op(PREDECX); }).number, 4);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.str("k").op(PREINCX); }).number, 5);
    EXPECT_EQ(context.getProperty(context.globalObject(), atom("k")).number, 5);
}

TEST(ESInterpreter, WithPutsAnObjectInFrontOfTheScope)
{
    ESTestContext context;
    ESObject *prototype = context.newPlainObject();
    context.putProperty(prototype, 0, atom("x"), ESValue::fromNumber(1));
    ESObject *object = context.newObject(prototype, context.nativeClass(ESContext::ObjectClass));
    context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(object));
    resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").op(WITH).num(5).name(PUTW, "x").op(ENDWITH).op(UNDEFINED); });
    EXPECT_EQ(context.getProperty(object, atom("x")).number, 5);
    EXPECT_TRUE(context.ownsProperty(object, atom("x")));
    EXPECT_EQ(context.getProperty(prototype, atom("x")).number, 1);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").op(WITH).name(DELETEW, "x").op(ENDWITH); })
                  .isBoolean(),
              true);
    EXPECT_FALSE(context.ownsProperty(object, atom("x")));
}

TEST(ESInterpreter, ThrowAndHandlerRegions)
{
    ESTestContext context;
    // The handler finds the stack as it was when the region opened, plus the thrown value.
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) {
                  int handler = ESCodeBlock::emptyLabel;
                  a.op(NUM_1);
                  a.block->emitJump(TRY, handler, 1);
                  a.num(5).num(6).op(THROW);
                  a.block->placeLabel(handler);
                  a.op(ADD);
              }).number,
              7);
    // Through a function call and a with: registers and scope come back.
    const int thrower = function(context, [](ESAssembler &a) { a.num(9).op(THROW); });
    context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(context.newPlainObject()));
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) {
                  int handler = ESCodeBlock::emptyLabel;
                  a.block->emitJump(TRY, handler, 1);
                  a.name(GETW, "o").op(WITH).op(NUM_1).op(NUM_2).op(CLOSURE, thrower).op(CALLV, 2);
                  a.block->placeLabel(handler);
              }).number,
              9);
    EXPECT_EQ(context.scopeHead(), nullptr);
    // A closed region no longer catches.
    ESAssembler closed;
    int handler = ESCodeBlock::emptyLabel;
    closed.block->emitJump(TRY, handler, 1);
    closed.op(ENDTRY).num(3).op(THROW);
    closed.block->placeLabel(handler);
    closed.op(RET);
    const ESEvalResult result = runBlock(context, closed);
    EXPECT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(result.value.number, 3);
}

TEST(ESInterpreter, AThrownErrorTellsWhere)
{
    ESTestContext context;
    ESAssembler code;
    code.at(1).op(NUM_1).at(2).str("boom").name(GETW, "RangeError").op(NEWA, 1).op(THROW).op(RET);
    const ESEvalResult result = runBlock(context, code, QStringLiteral("a\nthrow it\n"), QStringLiteral("t.js"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(errorMessage(context, result.value), QStringLiteral("boom"));
    EXPECT_EQ(context.toString(context.getProperty(result.value.object(), esAtoms().name)), QStringLiteral("RangeError"));
    EXPECT_EQ(context.getProperty(result.value.object(), esAtoms().lineNumber).number, 2);
    EXPECT_EQ(context.toString(context.getProperty(result.value.object(), esAtoms().sourceLine)), QStringLiteral("throw it"));
}

TEST(ESInterpreter, ArgumentsObject)
{
    ESTestContext context;
    const int second = function(context, [](ESAssembler &a) {
        a.op(ARGUMENTS).op(NUM_1).op(GETX).op(ARGUMENTS).name(GETF, "callee").op(TYPEOF).op(ADD).op(RET);
    });
    EXPECT_EQ(resultOf(context, [&](ESAssembler &a) { a.str("x").str("y").op(CLOSURE, second).op(CALLV, 2); }).text(),
              QStringLiteral("yfunction"));
}

TEST(ESInterpreter, FailedEvaluationsRestoreTheRegisters)
{
    ESTestContext context;
    for (int i = 0; i < 3000; ++i) {
        ESAssembler code;
        code.op(NUM_1).op(NUM_2).op(NUM_3).name(GETW, "o").op(WITH).op(UNDEFINED).name(GETF, "x").op(RET);
        context.putProperty(context.globalObject(), 0, atom("o"), ESValue::fromObject(context.globalObject()));
        ASSERT_EQ(runBlock(context, code).kind, ESEvalResult::Exception);
    }
    EXPECT_EQ(context.stackIndex(), 0);
    EXPECT_EQ(context.scopeHead(), nullptr);
    EXPECT_EQ(context.thisObject(), context.globalObject());
}

TEST(ESInterpreter, InstructionBudgetEndsRunawayLoops)
{
    ESTestContext context;
    context.setInstructionBudget(10000);
    ESAssembler code;
    code.op(J, 0).op(RET);
    try {
        runBlock(context, code);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("instruction budget exhausted"));
    }
    EXPECT_EQ(context.stackIndex(), 0);
    context.setInstructionBudget(-1);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.op(NUM_2); }).number, 2);
}

TEST(ESInterpreter, NativeReentryIsBounded)
{
    ESTestContext context;
    // valueOf is the Error constructor's call; an object whose valueOf converts itself again
    // recurses through native code only.
    class Reenter : public ESClass {
    public:
        Reenter() : ESClass(QStringLiteral("Reenter")) {}
        void call(ESContext *context, ESObject *, ESObject *thisObject, int, ESValue *arguments) override
        {
            arguments[0] = ESValue::fromNumber(context->numberOf(ESValue::fromObject(thisObject)));
        }
    } reenter;
    ESObject *object = context.newPlainObject();
    defineNativeMethod(&context, object, makeMethodSpec(QStringLiteral("valueOf"), QStringLiteral("valueOf"), 0, 0),
                       context.functionPrototype(), &reenter);
    try {
        context.numberOf(ESValue::fromObject(object));
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("virtual machine stack too small"));
    }
    EXPECT_EQ(context.stackIndex(), 0);
}

TEST(ESInterpreter, ArraysObjectsAndComputedKeys)
{
    ESTestContext context;
    const ESValue array = resultOf(context, [](ESAssembler &a) { a.op(NUM_1).str("two").op(NUM_3).op(MKARRAY, 3); });
    ASSERT_TRUE(array.isObject());
    EXPECT_EQ(array.object()->esClass, context.nativeClass(ESContext::ArrayClass));
    EXPECT_EQ(array.object()->prototype, context.arrayPrototype());
    EXPECT_EQ(context.getProperty(array.object(), esAtoms().length).number, 3);
    EXPECT_EQ(context.getIndex(array.object(), 1).text(), QStringLiteral("two"));
    EXPECT_EQ(context.getProperty(resultOf(context, [](ESAssembler &a) { a.op(MKARRAY, 0); }).object(), esAtoms().length).number,
              0);
    context.putProperty(context.globalObject(), 0, atom("o"), resultOf(context, [](ESAssembler &a) {
                            a.op(NEWOBJ).op(NUM_1).name(INITF, "a").op(NUM_2).name(INITF, "b");
                        }));
    // o[1000] = "big"; o["1000"] reads it; o[1.5] is its own key; delete o.a answers true.
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) {
                  a.str("big").name(GETW, "o").num(1000).op(PUTX).name(GETW, "o").str("1000").op(GETX);
              }).text(),
              QStringLiteral("big"));
    EXPECT_TRUE(resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").num(1.5).op(GETX); }).isUndefined());
    EXPECT_TRUE(resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").str("a").op(DELETEX); }).number != 0);
    EXPECT_TRUE(resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").name(GETF, "a"); }).isUndefined());
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.name(GETW, "o").name(GETF, "b"); }).number, 2);
    // A primitive's property read goes through its wrapper.
    EXPECT_TRUE(resultOf(context, [](ESAssembler &a) { a.op(NUM_1).name(GETF, "nothing"); }).isUndefined());
}

TEST(ESInterpreter, ClosuresAreFunctionObjects)
{
    ESTestContext context;
    const int block = function(context, [](ESAssembler &a) { a.params({"a", "b"}).op(RETU); });
    const ESValue value = resultOf(context, [&](ESAssembler &a) { a.op(CLOSURE, block); });
    ESObject *closure = value.object();
    EXPECT_TRUE(closure->isCallable());
    EXPECT_EQ(closure->callClosure, closure->constructClosure);
    EXPECT_EQ(closure->prototype, context.functionPrototype());
    EXPECT_EQ(closure->findOwn(esAtoms().length)->flags, 7u);
    EXPECT_EQ(closure->findOwn(esAtoms().length)->value.number, 2);
    ESObject *prototype = context.getProperty(closure, esAtoms().prototype).object();
    EXPECT_EQ(closure->findOwn(esAtoms().prototype)->flags, 2u);
    EXPECT_EQ(context.getProperty(prototype, esAtoms().constructor).object(), closure);
    // Function.prototype itself is callable and answers undefined.
    ESValue result = ESValue::fromNumber(1);
    context.callWithArguments(context.functionPrototype(), context.globalObject(), 0, nullptr, result);
    EXPECT_TRUE(result.isUndefined());
}

TEST(ESInterpreter, TextThatCannotBeCompiledIsASyntaxError)
{
    ESTestContext context;
    const ESEvalResult result = context.evaluate(QStringLiteral("x.js"), QStringLiteral("1+2;\n1 = 2"));
    ASSERT_EQ(result.kind, ESEvalResult::Exception);
    EXPECT_EQ(result.value.object()->prototype, context.nativeClass(ESContext::SyntaxErrorClass)->prototypeObject());
    EXPECT_EQ(context.stackIndex(), 0);
}

TEST(ESInterpreter, NativeMethodsFromBytecode)
{
    ESTestContext context;
    // Method 0 answers 42 (arity 0); method 1 answers its argument count (arity 2).
    class Answer : public ESClass {
    public:
        Answer() : ESClass(QStringLiteral("Answer")) {}
        void call(ESContext *, ESObject *function, ESObject *thisObject, int argumentCount, ESValue *arguments) override
        {
            seenThis = thisObject;
            arguments[0] = ESValue::fromNumber(function->nativeMethodId == 0 ? 42 : argumentCount);
        }
        ESObject *seenThis = nullptr;
    } answer;
    ESObject *global = context.globalObject();
    defineNativeMethod(&context, global, makeMethodSpec(QStringLiteral("answer"), QStringLiteral("answer"), 0, 0),
                       context.functionPrototype(), &answer);
    defineNativeMethod(&context, global, makeMethodSpec(QStringLiteral("count"), QStringLiteral("count"), 2, 1),
                       context.functionPrototype(), &answer);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.op(NUM_1).call(CALLW, "answer", 0).op(ADD); }).number, 43);
    EXPECT_EQ(answer.seenThis, global);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.call(CALLW, "count", 0); }).number, 2);
    EXPECT_EQ(resultOf(context, [](ESAssembler &a) { a.op(NUM_1).op(NUM_2).op(NUM_3).call(CALLW, "count", 3); }).number, 3);
    // Deep in the stack the result slot above the top still exists or the call is refused.
    ESAssembler deep;
    for (int i = 0; i < ESContext::stackSize - 1; ++i)
        deep.op(NUM_0);
    deep.call(CALLW, "answer", 0).op(RET);
    try {
        runBlock(context, deep);
        FAIL();
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("virtual machine stack too small"));
    }
    EXPECT_EQ(context.stackIndex(), 0);
}

// Every binary operator over mixed operands, against what node computes for the same pair.
TEST(ESInterpreter, OperatorsAgreeWithOracleTable)
{
    const struct {
        const char *text;
        ESOpcode opcode;
    } operators[] = {{"+", ADD},   {"-", SUB},   {"*", MUL},   {"/", DIV},   {"%", MOD},      {"&", BITAND},
                     {"|", BITOR}, {"^", BITXOR}, {"<<", SHL}, {">>", SHR},  {">>>", USHR},   {"<", LT},
                     {"<=", LE},   {"==", EQ},   {"!=", NE},   {"===", IDENTITY}, {"!==", NIDENTITY}};
    auto pushOperand = [](ESAssembler &code, const QByteArray &encoded) {
        if (encoded == "null") {
            code.op(NULL_);
        } else if (encoded == "undef") {
            code.op(UNDEFINED);
        } else if (encoded.startsWith("b:")) {
            code.op(encoded == "b:true" ? TRUE_ : FALSE_);
        } else if (encoded.startsWith("s:")) {
            const QJsonDocument text = QJsonDocument::fromJson("[" + encoded.mid(2) + "]");
            code.op(STR, internAtom(text.array().at(0).toString())->index);
        } else {
            const uint64_t bits = encoded.mid(2).toULongLong(nullptr, 16);
            double value;
            std::memcpy(&value, &bits, sizeof value);
            code.num(value);
        }
    };
    ESTestContext context;
    QFile file(QStringLiteral(TARVEX_TEST_DATA "/operators.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 5) << line.constData();
        ESOpcode opcode = RET;
        for (const auto &o : operators) {
            if (fields[0] == o.text)
                opcode = o.opcode;
        }
        ASSERT_NE(opcode, RET) << line.constData();
        ESAssembler code;
        pushOperand(code, fields[1]);
        pushOperand(code, fields[2]);
        code.op(opcode).op(TYPEOF).op(RET);
        ESAssembler valueCode;
        pushOperand(valueCode, fields[1]);
        pushOperand(valueCode, fields[2]);
        valueCode.op(opcode).op(RET);
        const ESEvalResult result = runBlock(context, valueCode);
        ASSERT_EQ(result.kind, ESEvalResult::Normal) << line.constData();
        const QString expected = QJsonDocument::fromJson("[" + fields[3] + "]").array().at(0).toString();
        EXPECT_EQ(context.toString(result.value), expected) << line.constData();
        EXPECT_EQ(runBlock(context, code).value.text(), QString::fromLatin1(fields[4])) << line.constData();
        ++rows;
    }
    EXPECT_GT(rows, 900);
}

// Where the language standard reads the empty string as 0, this engine reads NaN.
TEST(ESInterpreter, EmptyTextIsNotANumber)
{
    ESTestContext context;
    EXPECT_EQ(context.toString(resultOf(context, [](ESAssembler &a) { a.str("").op(NUM_1).op(MUL); })), QStringLiteral("NaN"));
    EXPECT_EQ(context.toString(resultOf(context, [](ESAssembler &a) { a.str("").op(NUM_0).op(EQ); })), QStringLiteral("false"));
    EXPECT_EQ(context.toString(resultOf(context, [](ESAssembler &a) { a.str("   ").op(POS); })), QStringLiteral("NaN"));
}

} // namespace
