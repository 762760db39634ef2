// Speed and memory of the script engine's core over hand-assembled code: property get/put on
// small objects, the interpreter's instruction rate with the default poll, the cost of a
// script call, and the bytes an object with two properties takes. Run by hand.
#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESContext.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace ESOp;

namespace {

double seconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int atomIndex(const char *name)
{
    return internAtom(QString::fromLatin1(name))->index;
}

// A function with one local: while (++i < count) body; the body is up to the caller.
std::unique_ptr<ESCodeBlock> countedLoop(double count, void (*body)(ESCodeBlock &))
{
    auto block = std::make_unique<ESCodeBlock>();
    block->declare(internAtom(QStringLiteral("i")), DontDelete | DontEnum);
    block->emitInstruction(NUM_0, 1);
    block->emitInstruction(PUTL, 0, 1);
    const int top = block->length;
    body(*block);
    block->emitInstruction(INCL, 0, 1);
    block->emitInstruction(GETL, 0, 1);
    block->emitInstruction(NUM, block->addNumber(count), 1);
    block->emitInstruction(JLT, top, 1);
    block->emitInstruction(RETU, 1);
    return block;
}

// Runs a registered loop function once from a top-level block; answers seconds.
double runLoop(ESContext &context, std::unique_ptr<ESCodeBlock> loop)
{
    const int index = context.registerCodeBlock(std::move(loop));
    auto top = std::make_unique<ESCodeBlock>();
    top->emitInstruction(CLOSURE, index, 1);
    top->emitInstruction(CALLV, 0, 1);
    top->emitInstruction(RET, 1);
    const auto start = std::chrono::steady_clock::now();
    const ESEvalResult result = context.evaluateBlock(QString(), QString(), std::move(top));
    const double elapsed = seconds(start);
    if (result.kind != ESEvalResult::Normal)
        std::printf("loop failed\n");
    return elapsed;
}

} // namespace

int main()
{
    ESContext context;
    createESContext(&context);

    // ---- get/put on objects of 2 and 8 properties.
    for (int size : {2, 8}) {
        ESObject *object = context.newPlainObject();
        ESAtom *keys[8];
        for (int k = 0; k < size; ++k) {
            keys[k] = internAtom(QStringLiteral("p%1").arg(k));
            context.putProperty(object, 0, keys[k], ESValue::fromNumber(k));
        }
        constexpr int rounds = 20000000;
        double sum = 0;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            sum += object->esClass->getProperty(&context, object, keys[i % size]).number;
        const double getNs = seconds(start) * 1e9 / rounds;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            object->esClass->putProperty(&context, object, keys[i % size], ESValue::fromNumber(i));
        const double putNs = seconds(start) * 1e9 / rounds;
        std::printf("%d-property object: get %.1f ns, put %.1f ns (goal <= 20)   [%g]\n", size, getNs, putNs, sum);
    }

    // ---- The interpreter: a 10M-iteration loop (4 instructions each), then one doing arithmetic.
    {
        const double elapsed = runLoop(context, countedLoop(1e7, [](ESCodeBlock &) {}));
        std::printf("10M-iteration loop: %.3f s, %.1f M instructions/s (goal >= 30)\n", elapsed, 40.0 / elapsed);
    }
    {
        static int sumSlot;
        context.putProperty(context.globalObject(), 0, internAtom(QStringLiteral("sum")), ESValue::fromNumber(0));
        sumSlot = int(context.globalObject()->properties.size()) - 1;
        auto body = [](ESCodeBlock &block) {
            // sum = sum + i * 2  (a global by slot)
            block.emitInstruction(GETG, sumSlot, 1);
            block.emitInstruction(GETL, 0, 1);
            block.emitInstruction(NUM_2, 1);
            block.emitInstruction(MUL, 1);
            block.emitInstruction(ADD, 1);
            block.emitInstruction(PUTG, sumSlot, 1);
        };
        const double elapsed = runLoop(context, countedLoop(3e6, body));
        std::printf("3M-iteration arithmetic loop: %.3f s, %.1f M instructions/s\n", elapsed, 30.0 / elapsed);
    }

    // ---- A script call: an empty function called from a loop of 1M iterations.
    {
        auto empty = std::make_unique<ESCodeBlock>();
        empty->emitInstruction(RETU, 1);
        const int callee = context.registerCodeBlock(std::move(empty));
        auto setup = std::make_unique<ESCodeBlock>();
        setup->emitInstruction(CLOSURE, callee, 1);
        setup->emitInstruction(PUTW, atomIndex("emptyFunction"), 1);
        setup->emitInstruction(UNDEFINED, 1);
        setup->emitInstruction(RET, 1);
        context.evaluateBlock(QString(), QString(), std::move(setup));
        const double bare = runLoop(context, countedLoop(1e6, [](ESCodeBlock &) {}));
        const double calls = runLoop(context, countedLoop(1e6, [](ESCodeBlock &block) {
            block.emitInstruction(CALLW, atomIndex("emptyFunction"), 0, 1);
            block.emitInstruction(DROP, 1);
        }));
        std::printf("script call: %.0f ns (goal <= 150)\n", (calls - bare) * 1e9 / 1e6);
    }

    // ---- Bytes per object with two properties, and 200k constructor calls.
    {
        ESContext fresh;
        createESContext(&fresh);
        constexpr int count = 100000;
        const std::size_t before = mallinfo2().uordblks;
        for (int i = 0; i < count; ++i) {
            ESObject *object = fresh.newPlainObject();
            fresh.putProperty(object, 0, internAtom(QStringLiteral("x")), ESValue::fromNumber(i));
            fresh.putProperty(object, 0, internAtom(QStringLiteral("y")), ESValue::fromNumber(i));
        }
        std::printf("two-property object: %.0f bytes\n", double(mallinfo2().uordblks - before) / count);
    }
    {
        ESContext fresh;
        createESContext(&fresh);
        // function C(v) { this.v = v; this.w = v; }  called with new 200k times
        auto constructor = std::make_unique<ESCodeBlock>();
        constructor->declare(internAtom(QStringLiteral("v")), Parameter | DontDelete);
        constructor->emitInstruction(GETA, 0, 1);
        constructor->emitInstruction(THIS, 1);
        constructor->emitInstruction(PUTF, atomIndex("v"), 1);
        constructor->emitInstruction(GETA, 0, 1);
        constructor->emitInstruction(THIS, 1);
        constructor->emitInstruction(PUTF, atomIndex("w"), 1);
        constructor->emitInstruction(RETU, 1);
        const int index = fresh.registerCodeBlock(std::move(constructor));
        auto setup = std::make_unique<ESCodeBlock>();
        setup->emitInstruction(CLOSURE, index, 1);
        setup->emitInstruction(PUTW, atomIndex("C"), 1);
        setup->emitInstruction(UNDEFINED, 1);
        setup->emitInstruction(RET, 1);
        fresh.evaluateBlock(QString(), QString(), std::move(setup));
        const double elapsed = runLoop(fresh, countedLoop(200000, [](ESCodeBlock &block) {
            block.emitInstruction(GETL, 0, 1);
            block.emitInstruction(GETW, atomIndex("C"), 1);
            block.emitInstruction(NEWA, 1, 1);
            block.emitInstruction(DROP, 1);
        }));
        std::printf("200k constructor calls: %.3f s, %zu objects live after the run\n", elapsed, fresh.liveObjectCount());
    }
    return 0;
}
