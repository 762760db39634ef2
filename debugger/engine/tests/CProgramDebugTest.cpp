// A C program compiled with full debug information runs under the engine on the simulator: the
// variables of each frame, the display of every kind of value, registers and memory at a stop.
#include "EngineTestSupport.h"

#include "core/ExpressionValue.h"
#include "debugger/TextVariableView.h"
#include "debugger/VariableListBuilder.h"
#include "target/TargetMemoryInterface.h"
#include "target/TargetRegisterInterface.h"

#include <QFile>

#include <vector>

namespace {

const char Program[] = R"(/* debugger walk-through */
struct point { int x; int y; };
struct flags { unsigned lo : 3; unsigned mid : 5; int hi : 4; unsigned rest : 4; };
struct record {
    int values[12];
    int after;
    char name[4];
    struct flags bits;
    struct point *where;
};

struct point origin = { 3, -4 };
struct record rec;
int numbers[3] = { 10, 20, 30 };
char label[6] = "hello";
int (*handler)(int, long);
long total;

int scale(int a, long b)
{
    static int calls;
    int sum = a + (int)b;
    int cells[3];
    ++calls;
    cells[0] = sum;
    cells[1] = a;
    cells[2] = 7;
    {
        int a = sum + sum;
        total += a + cells[2]; /* inner */
    }
    return sum + cells[1];
}

int five(int a, int b, int c, int d, int e, struct point p)
{
    int *pe = &e;
    return a + b + c + d + *pe + p.y; /* five */
}

int main(void)
{
    struct point *pp = &origin;
    int *ip = &numbers[1];
    int local = 5;
    int i;
    int spin = 0;
    for (i = 0; i < 12; ++i)
        rec.values[i] = i + i + i;
    rec.after = 42;
    rec.name[0] = label[0] - 7;
    rec.name[1] = 'b';
    rec.name[2] = 'c';
    rec.name[3] = 'd';
    rec.bits.lo = 5;
    rec.bits.mid = 17;
    rec.bits.hi = -3;
    rec.bits.rest = 9;
    rec.where = &origin;
    while (spin < 150) ++spin; /* spin */
    handler = scale;
    local = handler(local, 65636L);
    local = local + five(1, 2, 3, 4, 5, origin);
    return local + pp->x + *ip;
}
)";

int lineOf(const char *marker)
{
    return lineOfMarker(Program, marker);
}

// Writes every node as one line ("{" opens a group, "}" and "]" close one); pointers and arrays
// open as the test asks.
class RowRecorder : public VariableListBuilder {
public:
    void setContext(const EvaluationContext &) override {}
    int pointerDisplayMode(const QString &expression, const QString &, const ExpressionValue &, int *count) override
    {
        questions << expression;
        *count = pointerCount;
        return pointerMode;
    }
    int arrayDisplayMode(const QString &expression, const QString &, int *count) override
    {
        questions << expression;
        if (arrayLimit >= 0 && *count > arrayLimit)
            *count = arrayLimit;
        return arrayMode;
    }
    void addItem(const QString &name, const QString &expression, const ExpressionValue &value,
                 const QString &typeName, const QString &addressText) override
    {
        rows << QStringLiteral("%1 %2 = %3 : %4 @%5").arg(name, expression, text(value), typeName, addressText);
    }
    VariableViewItem *beginChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                    const QString &typeName, const QString &addressText, int size) override
    {
        rows << QStringLiteral("{ %1 %2 = %3 : %4 @%5 (%6)")
                    .arg(name, expression, text(value), typeName, addressText)
                    .arg(size);
        return nullptr;
    }
    void setCurrentParent(VariableViewItem *) override { rows << QStringLiteral("}"); }
    VariableViewItem *beginArrayChildren(const QString &name, const QString &expression, const ExpressionValue &value,
                                         const QString &typeName, const QString &addressText, int size) override
    {
        return beginChildren(name, expression, value, typeName, addressText, size);
    }
    void endArrayChildren(VariableViewItem *) override { rows << QStringLiteral("]"); }

    static QString text(const ExpressionValue &value)
    {
        return value.kind() == ExpressionValue::String ? value.text() : value.toString(10);
    }
    // The rows that are not group ends, as "label = value".
    QStringList values() const
    {
        QStringList result;
        for (const QString &row : rows)
            if (row != QLatin1String("}") && row != QLatin1String("]"))
            {
                const int label = row.startsWith(QLatin1Char('{')) ? 1 : 0;
                result << row.section(QLatin1Char(' '), label, label) + " = "
                              + row.section(QStringLiteral(" = "), 1).section(QStringLiteral(" : "), 0, 0);
            }
        return result;
    }
    void reset()
    {
        rows.clear();
        questions.clear();
    }

    int pointerMode = Plain;
    int pointerCount = 0;
    int arrayMode = Elements;
    int arrayLimit = -1;
    QStringList rows;
    QStringList questions;
};

// How the program is built: the 16-bit layout of an MSP430F1611, or 20-bit code addresses
// above 64 KiB on an MSP430F5438A.
struct Layout {
    const char *device;
    QStringList compile;
    const char *startup;
    const char *libraries;
    QStringList link;
};

class CProgramDebug : public EngineSession {
protected:
    const char *deviceName() const override { return layout().device; }
    virtual Layout layout() const
    {
        return {"MSP430F1611", {}, "crt0", "_soft_double",
                {"-TCODE,CONST,ISR=0x8000-0xFFBF", "-TIDATA0,UDATA0=0x1100-0x28FF", "-TINTVEC=0xFFE0-0xFFFF",
                 "-D___RAM_Address=0x1100", "-D___RAM_Size=0x2000"}};
    }

    void SetUp() override
    {
        EngineSession::SetUp();
        if (HasFatalFailure())
            return;
        const Layout how = layout();
        loadCProgram("walk", Program, how.compile, how.startup, how.libraries, how.link, source_);
    }

    // Runs from the start-up code to the line of the marker.
    void runToLine(const char *marker)
    {
        lineBreakpoint = debugger->createSourceBreakpoint(QString(), source_, lineOf(marker), 0, false, false,
                                                          QString(), QString());
        ASSERT_NE(lineBreakpoint, nullptr);
        debugger->startExecution(QStringLiteral("start"), false);
        ASSERT_TRUE(pollUntilStopped());
        ASSERT_GE(debugger->frameCount(), 2);
    }

    QStringList listed(void (MSP430Debugger::*list)(Frame *, VariableListBuilder *), int frame)
    {
        recorder.reset();
        (debugger.get()->*list)(debugger->frame(frame), &recorder);
        return recorder.values();
    }
    QStringList shown(const char *expression, int frame = 0)
    {
        recorder.reset();
        EvaluationContext context;
        context.frame = debugger->frame(frame);
        EXPECT_TRUE(debugger->evaluateToText(context, QString::fromLatin1(expression), QString::fromLatin1(expression),
                                             &recorder));
        return recorder.rows;
    }
    int64_t number(const char *expression, int frame = 0)
    {
        EvaluationContext context;
        context.frame = debugger->frame(frame);
        ExpressionValue value;
        EXPECT_TRUE(debugger->evaluate(context, QString::fromLatin1(expression), value)) << expression;
        return value.toInt64();
    }
    QString text(const char *expression, int frame = 0)
    {
        EvaluationContext context;
        context.frame = debugger->frame(frame);
        ExpressionValue value;
        EXPECT_TRUE(debugger->evaluate(context, QString::fromLatin1(expression), value)) << expression;
        return value.toString(10);
    }
    QString hex(uint32_t address) { return QStringLiteral("0x%1").arg(address, 4, 16, QLatin1Char('0')); }

    FilePath source_;
    DebuggerBreakpoint *lineBreakpoint = nullptr;
    RowRecorder recorder;
};

TEST_F(CProgramDebug, VariablesOfEachFrameAtAStopTwoCallsDeep)
{
    runToLine("/* inner */");
    if (HasFatalFailure())
        return;
    QString program, function;
    FilePath file;
    int line = 0;
    unsigned pc = 0, sp = 0;
    ASSERT_TRUE(debugger->frameSourceLocation(debugger->frame(1), program, file, function, line, pc, sp));
    EXPECT_EQ(line, lineOf("handler(local"));

    // The block's "a" hides the parameter; the stack array is found from the frame's stack
    // pointer and the stack depth at its PC; the long parameter spans a register pair.
    EXPECT_EQ(listed(&MSP430Debugger::frameLocals, 0),
              QStringList({"a = 210", "b = 65636", "calls = 1", "cells = <array>", "[0] = 105", "[1] = 5",
                           "[2] = 7", "sum = 105"}));
    EXPECT_EQ(listed(&MSP430Debugger::frameParameters, 0), QStringList({"a = 5", "b = 65636"}));
    // The caller's register variables come back from where the callee saved them.
    EXPECT_EQ(listed(&MSP430Debugger::frameLocals, 1),
              QStringList({"i = 12", QStringLiteral("ip = %1").arg(symbol("_numbers") + 2), "local = 5",
                           QStringLiteral("pp = %1").arg(symbol("_origin")), "spin = 150"}));
    EXPECT_TRUE(listed(&MSP430Debugger::frameParameters, 1).isEmpty());
    // The call stack's one-line form of the innermost frame's parameters.
    TextVariableView parameters(10, 8, false, true, true, true, QStringLiteral("%g"), false, false, false);
    debugger->frameParameters(debugger->frame(0), &parameters);
    EXPECT_EQ(parameters.text(), QStringLiteral("a=5, b=65636"));
    EXPECT_EQ(number("local", 1), 5);
    EXPECT_EQ(number("pp->y", 1), -4);
    EXPECT_EQ(number("a", 0), 210);
    // With a source position the names are those in scope there: before the block, "a" is the
    // parameter.
    EvaluationContext beforeBlock;
    beforeBlock.frame = debugger->frame(0);
    beforeBlock.file = source_;
    beforeBlock.line = lineOf("int sum = a + (int)b;");
    ExpressionValue value;
    ASSERT_TRUE(debugger->evaluate(beforeBlock, QStringLiteral("a"), value));
    EXPECT_EQ(value.toInt64(), 5);

    // The objects of the module as the source declares them, a function's static one among
    // them (the compiler keeps it in the module, after the file's own), by their C names; the
    // compiler's own temporaries are left out.
    recorder.arrayMode = VariableListBuilder::Plain;
    const QStringList globals = listed(&MSP430Debugger::frameGlobals, 1);
    EXPECT_EQ(globals,
              QStringList({"origin = <struct>", "x = 3", "y = -4", "rec = <struct>", "values = <array>",
                           "after = 42", "name = <array>", "bits = <struct>", "lo = 5", "mid = 17", "hi = -3",
                           "rest = 9", QStringLiteral("where = %1").arg(symbol("_origin")), "numbers = <array>",
                           "label = <array>", QStringLiteral("handler = %1").arg(symbol("_scale")), "total = 0",
                           "calls = 1"}));
    EXPECT_TRUE(recorder.rows.contains(QStringLiteral("x origin.x = 3 : int @%1").arg(hex(symbol("_origin")))));
}

TEST_F(CProgramDebug, ParametersInRegistersOnTheStackAndByAddress)
{
    runToLine("/* five */");
    if (HasFatalFailure())
        return;
    // The fifth argument stays where the caller pushed it (its address is taken); the
    // structure arrives as the address of a copy, and shows as what it points to.
    const QStringList parameters = listed(&MSP430Debugger::frameParameters, 0);
    ASSERT_EQ(parameters.size(), 6) << parameters.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(parameters.mid(0, 5), QStringList({"a = 1", "b = 2", "c = 3", "d = 4", "e = 5"}));
    EXPECT_EQ(number("*pe"), 5);
    EXPECT_EQ(number("p.x"), 3);
    EXPECT_EQ(number("p->y"), -4);
    recorder.pointerMode = VariableListBuilder::PointedTo;
    const QStringList rows = shown("p");
    ASSERT_EQ(rows.size(), 4) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("x p->x = 3 : int @"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("y p->y = -4 : int @"))) << rows[2].toStdString();
}

TEST_F(CProgramDebug, StepOverALineThatLoopsOnItself)
{
    runToLine("/* spin */");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(number("spin"), 0);
    debugger->deleteBreakpoint(lineBreakpoint);
    // The loop runs far longer than one prediction of the step's stop reaches.
    debugger->stepOver(false);
    ASSERT_TRUE(pollUntilStopped());
    EXPECT_EQ(number("spin"), 150);
    QString program;
    FilePath file;
    const uint32_t pc = uint32_t(debugger->frame(0)->registerValue(0));
    EXPECT_EQ(debugger->sourceLineOfAddress(pc, program, file), lineOf("handler = scale"));
}

TEST_F(CProgramDebug, ValueDisplayOfTheProgramsTypes)
{
    runToLine("/* inner */");
    if (HasFatalFailure())
        return;
    const uint32_t origin = symbol("_origin");
    const uint32_t rec = symbol("_rec");

    // A pointer to a structure opens as the structure itself, members reached through "->".
    recorder.pointerMode = VariableListBuilder::PointedTo;
    QStringList rows = shown("pp", 1);
    ASSERT_EQ(rows.size(), 4) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("{ pp pp = <struct> : "))) << rows[0].toStdString();
    EXPECT_EQ(rows[1], QStringLiteral("x pp->x = 3 : int @%1").arg(hex(origin)));
    EXPECT_EQ(rows[2], QStringLiteral("y pp->y = -4 : int @%1").arg(hex(origin + 2)));
    // A pointer to an int has one child, the pointed-to int.
    rows = shown("ip", 1);
    ASSERT_EQ(rows.size(), 3) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("{ ip ip = %1 : ").arg(symbol("_numbers") + 2)));
    EXPECT_EQ(rows[1], QStringLiteral("* (*ip) = 20 : int @%1").arg(hex(symbol("_numbers") + 2)));

    // An array opened with fewer elements than it has still leaves the members after it in
    // place; the bit fields read as the evaluator reads them.
    recorder.pointerMode = VariableListBuilder::Plain;
    recorder.arrayLimit = 10;
    rows = shown("rec");
    ASSERT_GE(rows.size(), 14) << rows.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[2], QStringLiteral("[0] rec.values[0] = 0 : int @%1").arg(hex(rec)));
    EXPECT_EQ(rows[11], QStringLiteral("[9] rec.values[9] = 27 : int @%1").arg(hex(rec + 18)));
    EXPECT_EQ(rows[12], QStringLiteral("]"));
    EXPECT_EQ(rows[13], QStringLiteral("after rec.after = 42 : int @%1").arg(hex(rec + 24)));
    for (const char *field : {"lo", "mid", "hi", "rest"}) {
        const QString expression = QStringLiteral("rec.bits.") + QLatin1String(field);
        const QString value = text(expression.toLatin1().constData());
        bool found = false;
        for (const QString &row : rows)
            found = found
                || row.startsWith(QStringLiteral("%1 %2 = %3 : ").arg(QLatin1String(field), expression, value));
        EXPECT_TRUE(found) << field;
    }
    EXPECT_EQ(text("rec.bits.hi"), QStringLiteral("-3"));
    EXPECT_EQ(text("rec.bits.rest"), QStringLiteral("9"));

    // Four characters without a terminator lose the last one.
    recorder.arrayMode = VariableListBuilder::AsString;
    rows = shown("rec.name");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QStringLiteral("rec.name rec.name = \"abc\" : char * @%1").arg(hex(rec + 26)));
    rows = shown("label");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("label label = \"hello\" : char * @"))) << rows[0].toStdString();

    // A function pointer is a value; the builder is not asked how to open it.
    recorder.reset();
    recorder.pointerMode = VariableListBuilder::PointedTo;
    rows = shown("handler");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("handler handler = %1 : ").arg(symbol("_scale"))));
    EXPECT_TRUE(recorder.questions.isEmpty());
}

TEST_F(CProgramDebug, RegistersAndMemoryThroughTheFrames)
{
    runToLine("/* inner */");
    if (HasFatalFailure())
        return;
    TargetRegisterInterface *registers = monitor->registerInterface();
    // The long parameter lives in a register pair: writing it in the innermost frame writes both.
    debugger->assign(EvaluationContext(), QStringLiteral("b"), QStringLiteral("0x12345678"));
    EXPECT_EQ(number("b"), 0x12345678);
    const uint32_t low = registers->get(13), high = registers->get(14);
    EXPECT_EQ(low | high << 16, 0x12345678u);
    EXPECT_EQ(debugger->frame(0)->registerValue(13), low);

    // A caller's register variable is read, not written.
    EvaluationContext caller;
    caller.frame = debugger->frame(1);
    try {
        debugger->assign(caller, QStringLiteral("local"), QStringLiteral("9"));
        ADD_FAILURE() << "no failure";
    } catch (const ParserException &failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("cannot change the register value in this context"));
    }
    EXPECT_EQ(number("local", 1), 5);
    // A stack variable of the innermost frame is written in memory.
    debugger->assign(EvaluationContext(), QStringLiteral("cells[2]"), QStringLiteral("-8"));
    EXPECT_EQ(number("cells[2]"), -8);

    // A read that runs past the end of RAM reads nothing at all.
    monitor->codeMemoryInterface()->pokeByte(0x38FF, 0x55);
    EXPECT_EQ(number("*(unsigned char *)0x38FF"), 0x55);
    EXPECT_EQ(number("*(unsigned *)0x38FF"), 0);
    std::uint64_t word = 0;
    EXPECT_TRUE(debugger->readValue(3, 0x38FE, 0, 2, word));
    EXPECT_FALSE(debugger->readValue(3, 0x38FF, 0, 2, word));
    EXPECT_FALSE(debugger->readValue(3, 0x3A00, 0, 2, word));

    // Interrupts on: the status register's GIE bit, in the innermost frame and on the target.
    registers->set(2, 0x0001);
    debugger->refreshCallStack();
    debugger->setInterruptsEnabled(true);
    EXPECT_EQ(registers->get(2), 0x0009u);
    EXPECT_EQ(debugger->frame(0)->registerValue(2), 0x0009u);
    EXPECT_EQ(debugger->interruptState(), 1);
}

// The trace marks each function's entry (after the call) and exit (after the return): the exit's
// cycles less the entry's are the function's time. The kind mask and the symbol filter choose the
// entries a reader sees, and the reader's index counts only those.
TEST_F(CProgramDebug, TraceMarksFunctionEntriesAndExits)
{
    debugger->setTraceEnabled(true);
    runToLine("/* five */");
    if (HasFatalFailure())
        return;
    struct Entry {
        unsigned address = 0;
        uint64_t timestamp = 0;
        QString text;
        int kind = 0;
        unsigned index = 0;
    };
    auto read = [&](unsigned kinds, unsigned skip = 0) {
        std::vector<Entry> entries;
        const unsigned total = debugger->traceEntryCount(kinds);
        debugger->startTraceRead(kinds, skip);
        Entry e;
        while (debugger->nextTraceEntry(kinds, e.address, e.timestamp, e.text, e.kind, e.index))
            entries.push_back(e);
        EXPECT_EQ(entries.size() + skip, total);
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].index, unsigned(i + skip));
        return entries;
    };
    auto functionOf = [&](unsigned address) {
        QString name;
        unsigned start = 0;
        debugger->codeSymbolAt(address, name, start);
        return name;
    };
    const std::vector<Entry> all = read(0xFFFFFFFFu);
    auto find = [&](const QString &text, size_t from = 0) {
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].text == text)
                return i;
        return all.size();
    };
    const size_t entered = find(QStringLiteral("_scale entry"));
    ASSERT_LT(entered + 1, all.size());
    EXPECT_EQ(all[entered].kind, 8);
    EXPECT_EQ(all[entered].address, symbol("_scale"));
    // The function's first instruction follows, at the same cycles.
    EXPECT_EQ(all[entered + 1].kind, 1);
    EXPECT_EQ(all[entered + 1].address, all[entered].address);
    EXPECT_EQ(all[entered + 1].timestamp, all[entered].timestamp);
    const size_t left = find(QStringLiteral("_scale exit"), entered);
    ASSERT_LT(left + 1, all.size());
    EXPECT_EQ(all[left].kind, 16);
    EXPECT_EQ(functionOf(all[left].address), QStringLiteral("_scale"));
    // The exit is stamped when the instruction after the return, back in main, begins.
    EXPECT_EQ(all[left + 1].timestamp, all[left].timestamp);
    EXPECT_EQ(functionOf(all[left + 1].address), QStringLiteral("_main"));
    EXPECT_GT(all[left].timestamp, all[entered].timestamp);
    EXPECT_EQ(find(QStringLiteral("_scale entry"), entered + 1), all.size()) << "entered once";
    // Stopped inside five: entered, not left.
    EXPECT_LT(find(QStringLiteral("_five entry")), all.size());
    EXPECT_EQ(find(QStringLiteral("_five exit")), all.size());

    // The mask: samples alone, the entries and exits alone, and a skip that counts only those.
    size_t samples = 0, marks = 0, inScale = 0;
    for (const Entry &e : all) {
        (e.kind == 1 ? samples : marks) += 1;
        inScale += functionOf(e.address) == QStringLiteral("_scale");
    }
    EXPECT_EQ(read(0x1).size(), samples);
    const std::vector<Entry> exceptions = read(0x118);
    EXPECT_EQ(exceptions.size(), marks);
    const std::vector<Entry> skipped = read(0x118, 1);
    ASSERT_EQ(skipped.size() + 1, exceptions.size());
    EXPECT_EQ(skipped.front().text, exceptions[1].text);
    EXPECT_EQ(read(0).size(), 0u);

    // The symbol filter: included by a wildcard, or excluded.
    debugger->setTraceFilter({QStringLiteral("_sc*")}, true);
    const std::vector<Entry> included = read(0xFFFFFFFFu);
    EXPECT_EQ(included.size(), inScale);
    for (const Entry &e : included)
        EXPECT_EQ(functionOf(e.address), QStringLiteral("_scale"));
    debugger->setTraceFilter({QStringLiteral("_scale"), QStringLiteral("nosuch")}, false);
    const std::vector<Entry> excluded = read(0xFFFFFFFFu);
    EXPECT_EQ(excluded.size(), all.size() - inScale);
    for (const Entry &e : excluded)
        EXPECT_NE(functionOf(e.address), QStringLiteral("_scale"));
    debugger->setTraceFilter({}, true);
    EXPECT_EQ(read(0xFFFFFFFFu).size(), all.size());
}

class WideCProgramDebug : public CProgramDebug {
protected:
    Layout layout() const override
    {
        return {"MSP430F5438A", {"-mcpux", "-m1m"}, "crt0_cpux", "_soft_double_cpux",
                {"-TCODE=0x10000-0x1FFFF", "-TCONST,ISR=0x8000-0xFF7F", "-TIDATA0,UDATA0=0x1C00-0x3BFF",
                 "-TINTVEC=0xFF80-0xFFFF", "-D___RAM_Address=0x1C00", "-D___RAM_Size=0x4000"}};
    }
};

TEST_F(WideCProgramDebug, FramesAboveSixtyFourKilobytes)
{
    runToLine("/* inner */");
    if (HasFatalFailure())
        return;
    // The caller's return address takes two stack words: its frame starts four bytes above it.
    const uint32_t ret = uint32_t(debugger->frame(1)->registerValue(0));
    EXPECT_GT(ret, 0xFFFFu);
    QString program, function;
    FilePath file;
    int line = 0;
    unsigned pc = 0, stack = 0;
    ASSERT_TRUE(debugger->frameSourceLocation(debugger->frame(1), program, file, function, line, pc, stack));
    EXPECT_EQ(line, lineOf("handler(local"));
    const uint32_t sp = uint32_t(debugger->frame(1)->registerValue(1));
    TargetMemoryInterface *memory = monitor->codeMemoryInterface();
    EXPECT_EQ(memory->peekUint16(sp - 4) | (memory->peekUint16(sp - 2) & 0xFu) << 16, ret);
    EXPECT_EQ(listed(&MSP430Debugger::frameLocals, 0),
              QStringList({"a = 210", "b = 65636", "calls = 1", "cells = <array>", "[0] = 105", "[1] = 5",
                           "[2] = 7", "sum = 105"}));
    EXPECT_EQ(listed(&MSP430Debugger::frameLocals, 1),
              QStringList({"i = 12", QStringLiteral("ip = %1").arg(symbol("_numbers") + 2), "local = 5",
                           QStringLiteral("pp = %1").arg(symbol("_origin")), "spin = 150"}));

    // A limit of no calls leaves the stopped frame alone.
    debugger->backtraceLimit = 0;
    debugger->refreshCallStack();
    EXPECT_EQ(debugger->frameCount(), 1);
}

} // namespace
