// A context frees everything it made; a long-lived one collects what finished evaluations
// left unreachable, so neither many contexts nor many evaluations grow the process.
#include "script/engine/tests/ESTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace ESOp;

namespace {

// AddressSanitizer holds freed blocks in quarantine and pads every block, so the resident size
// says nothing about what the engine keeps there; the live counts still do.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeMeasuresTheEngine = false;
#else
constexpr bool kResidentSizeMeasuresTheEngine = true;
#endif

// The process's resident size now, or its peak so far ("VmHWM").
long residentKilobytes(const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// One evaluation's garbage: an object keyed by a fresh index, a fresh concatenation, a
// closure and a function block; only the last object stays reachable.
void churn(ESContext &context, int i)
{
    ESAssembler body;
    body.op(ARGUMENTS).op(RET);
    const int block = context.registerCodeBlock(body.take());
    ESAssembler code;
    code.num(i).op(NEWOBJ).num(100000 + i).op(PUTX);
    code.str("k").num(i).op(ADD).op(NEWOBJ).op(CLOSURE, block).op(CALLV, 0).name(INITF, "args").name(PUTW, "lastObject");
    code.name(PUTW, "lastText").op(UNDEFINED).op(RET);
    const ESEvalResult result = context.evaluateBlock(QString(), QString(), code.take());
    ASSERT_EQ(result.kind, ESEvalResult::Normal);
}

TEST(ESMemory, ManyEvaluationsInOneContextStayFlat)
{
    ESTestContext context;
    churn(context, 0);
    const int sharedAtoms = atomCount();
    for (int i = 1; i < 20000; ++i)
        churn(context, i);
    const long warm = residentKilobytes();
    const long warmPeak = residentKilobytes("VmHWM:");
    for (int i = 20000; i < 100000; ++i)
        churn(context, i);
    const long after = residentKilobytes();
    if (kResidentSizeMeasuresTheEngine) {
        EXPECT_LT(after - warm, 4096) << warm << " kB then " << after << " kB";
        EXPECT_LT(residentKilobytes("VmHWM:") - warmPeak, 4096);
    }
    EXPECT_LT(context.liveObjectCount(), 20000u);
    EXPECT_LT(context.localAtomCount(), 20000u);
    EXPECT_LT(context.codeBlockCount(), 20000);
    EXPECT_EQ(atomCount(), sharedAtoms); // run-time keys and texts never enter the shared table
    context.collectGarbage();
    // The last evaluation's results are still there.
    ESValue text;
    context.lookupVariable(internAtom(QStringLiteral("lastText")), text);
    EXPECT_EQ(text.text(), QStringLiteral("k99999"));
}

TEST(ESMemory, ManyContextsStayFlat)
{
    if (!kResidentSizeMeasuresTheEngine)
        GTEST_SKIP() << "AddressSanitizer's quarantine and padding hide the engine's resident size";
    for (int i = 0; i < 100; ++i) {
        ESTestContext context;
        churn(context, i);
    }
    const long warm = residentKilobytes();
    const long warmPeak = residentKilobytes("VmHWM:");
    for (int i = 0; i < 1000; ++i) {
        ESTestContext context;
        for (int j = 0; j < 5; ++j)
            churn(context, j);
    }
    EXPECT_LT(residentKilobytes() - warm, 2048);
    EXPECT_LT(residentKilobytes("VmHWM:") - warmPeak, 2048);
}

TEST(ESMemory, RootsAndReachableBlocksSurviveACollection)
{
    ESTestContext context;
    ESAssembler body;
    body.num(17).op(RET);
    const int block = context.registerCodeBlock(body.take());
    ESAssembler code;
    code.op(CLOSURE, block).name(PUTW, "keep").op(NEWOBJ).op(RET);
    const ESEvalResult result = runBlock(context, code);
    ESObject *held = result.value.object();
    auto root = std::make_unique<ESRoot>(&context, result.value);
    context.putProperty(held, 0, context.indexKey(500), context.newString(QStringLiteral("held text")));
    const std::size_t before = context.liveObjectCount();
    for (int i = 0; i < 50; ++i)
        context.newPlainObject();
    context.collectGarbage();
    EXPECT_EQ(context.liveObjectCount(), before);
    EXPECT_EQ(context.getIndex(held, 500).text(), QStringLiteral("held text"));
    ASSERT_NE(context.codeBlock(block), nullptr);
    ESValue kept;
    context.lookupVariable(internAtom(QStringLiteral("keep")), kept);
    ESValue value;
    context.callWithArguments(kept.object(), context.globalObject(), 0, nullptr, value);
    EXPECT_EQ(value.number, 17);

    root.reset();
    context.deleteOwnProperty(context.globalObject(), internAtom(QStringLiteral("keep")));
    context.collectGarbage();
    EXPECT_EQ(context.codeBlock(block), nullptr);
    ESAssembler again;
    again.op(RET);
    EXPECT_EQ(context.registerCodeBlock(again.take()), block); // the index is used again
}

TEST(ESMemory, ALoopThatKeepsLittleAliveHoldsLittleGarbage)
{
    // Objects count from their making until the collection that frees them, so the highest
    // count the loop sees is what it keeps plus the garbage it may hold.
    ESTestContext context;
    class Peak : public ESClass {
    public:
        Peak() : ESClass(QStringLiteral("peak")) {}
        void call(ESContext *context, ESObject *, ESObject *, int, ESValue *arguments) override
        {
            highest = std::max(highest, context->liveObjectCount());
            arguments[0] = ESValue();
        }
        std::size_t highest = 0;
    } peak;
    defineNativeMethod(&context, context.globalObject(), makeMethodSpec(QStringLiteral("peak"), QStringLiteral("peak"), 0, 0),
                       context.functionPrototype(), &peak);
    const std::size_t before = context.liveObjectCount();
    const ESEvalResult result = context.evaluate(
        QString(), QStringLiteral("function Point(x) { this.x = x; this.y = [x]; }\n"
                                  "var total = 0;\n"
                                  "for (var i = 0; i < 50000; i++) { total += new Point(i).x; peak(); }\n"
                                  "total"));
    ASSERT_EQ(result.kind, ESEvalResult::Normal);
    EXPECT_EQ(result.value.number, 49999.0 * 50000 / 2);
    EXPECT_LT(peak.highest - before, 2500u) << "live objects before the loop: " << before;
}

TEST(ESMemory, NoCollectionWhileNativeCodeRuns)
{
    ESTestContext context;
    // The native makes an object only its C++ frame holds and asks for a collection.
    class Collector : public ESClass {
    public:
        Collector() : ESClass(QStringLiteral("Collector")) {}
        void call(ESContext *context, ESObject *, ESObject *, int, ESValue *arguments) override
        {
            ESObject *mine = context->newPlainObject();
            context->putProperty(mine, 0, internAtom(QStringLiteral("alive")), ESValue::fromNumber(1));
            const std::size_t live = context->liveObjectCount();
            context->collectGarbage();
            arguments[0] = ESValue::fromBoolean(context->liveObjectCount() == live && mine->allocated);
        }
    } collector;
    ESObject *function = defineNativeMethod(&context, context.globalObject(),
                                            makeMethodSpec(QStringLiteral("collect"), QStringLiteral("collect"), 0, 0),
                                            context.functionPrototype(), &collector);
    for (int i = 0; i < 100; ++i)
        context.newPlainObject();
    ESValue result;
    context.callWithArguments(function, context.globalObject(), 0, nullptr, result);
    EXPECT_TRUE(result.isBoolean() && result.number == 1);
    ESAssembler code;
    code.call(CALLW, "collect", 0).op(RET);
    const ESEvalResult evaluated = runBlock(context, code);
    EXPECT_EQ(evaluated.value.number, 1);
}

} // namespace
