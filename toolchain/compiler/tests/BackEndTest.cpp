// The MSP430 back end seen from outside: its options, the run-time routines and libraries
// an object asks for, the shapes of statements, prologues and returns, and the object file.
#include "core/ToolDiagnostics.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerBackEnd.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"

#include <sstream>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status = -1;
    std::string output;
};

ToolRun runTool(const char *tool, const QStringList &arguments, const QString &directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    process.waitForFinished(60000);
    ToolRun r;
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.output = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    return r;
}

class BackEnd : public ::testing::Test {
protected:
    void write(const QString &name, const std::string &text)
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    }
    // Compiles the source and answers the object's listing, or the compiler's messages.
    std::string listing(const std::string &source, const QStringList &options = {})
    {
        write("t.c", source);
        QStringList arguments = options;
        arguments << "t.c" << "-o" << "t.kxo";
        const ToolRun compiled = runTool("mccomp", arguments, m_dir.path());
        if (compiled.status != 0)
            return "mccomp failed: " + compiled.output;
        return runTool("mclist", {"t.kxo"}, m_dir.path()).output;
    }

    QTemporaryDir m_dir;
};

struct OptionCase {
    std::vector<const char *> options;
    bool taken;
    bool wideCode;
    const char *letters;
};

class BackEndOptions : public ::testing::TestWithParam<OptionCase> {
protected:
    std::ostringstream m_out;
    ToolDiagnostics m_diagnostics{"mccomp", m_out};
    Compilation comp{m_diagnostics};
};

TEST_P(BackEndOptions, SetTheCodeModelAndTheLibraries)
{
    const OptionCase &c = GetParam();
    MSP430Interface &target = comp.target;
    target.reset();
    bool taken = true;
    for (const char *option : c.options)
        taken = target.handleOption(option) && taken;
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(target.uses20BitCodeAddresses(), c.wideCode);
    EXPECT_EQ(libraryLetters(target.settings()), c.letters);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackEndOptions,
    ::testing::Values(OptionCase{{}, true, false, "sd"}, OptionCase{{"-mcpux"}, true, true, "sd"},
                      OptionCase{{"-mcpux", "-m64k"}, true, false, "sd"},
                      OptionCase{{"-m64k", "-mcpux"}, true, false, "sd"}, OptionCase{{"-m1m"}, true, true, "sd"},
                      OptionCase{{"-mmpy"}, true, false, "hd"}, OptionCase{{"-mmpyinl", "-msd"}, true, false, "hf"},
                      OptionCase{{"-msd"}, true, false, "sf"},
                      OptionCase{{"-O2", "-Os", "-Ofast", "-Zregalloc", "-Orl", "-Org", "-Or-"}, true, false, "sd"},
                      OptionCase{{"-mfoo"}, false, false, "sd"}, OptionCase{{"-Z"}, false, false, "sd"}));

TEST(BackEndRegisterLevel, FollowsTheLastOption)
{
    std::ostringstream out;
    ToolDiagnostics sink("mccomp", out);
    Compilation comp(sink);
    MSP430Interface &target = comp.target;
    target.reset();
    EXPECT_EQ(target.settings().registerLevel, 1);
    target.handleOption("-Org");
    EXPECT_EQ(target.settings().registerLevel, 2);
    target.handleOption("-Or-");
    EXPECT_EQ(target.settings().registerLevel, 0);
    target.reset();
}

struct HelperCase {
    const char *source;
    const char *routine;
};

class HelperCalls : public BackEnd, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(HelperCalls, NameTheRunTimeRoutine)
{
    const std::string text = listing(GetParam().source);
    EXPECT_NE(text.find(std::string("CALL    #") + GetParam().routine), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelperCalls,
    ::testing::Values(
        HelperCase{"int f(int a, int b) { return a / b; }", "___int16_div"},
        HelperCase{"unsigned f(unsigned a, unsigned b) { return a % b; }", "___uint16_mod"},
        HelperCase{"int x; void f(void) { x *= 3; }", "___int16_mul_asgn"},
        HelperCase{"int f(int x, int y) { x *= y; return x; }", "___int16_mul"},
        HelperCase{"long f(int a, int b) { return (long)a * (long)b; }", "___int32_mul_16x16"},
        HelperCase{"long f(unsigned a, int b) { return (long)a * (long)b; }", "___int32_mul"},
        HelperCase{"unsigned long f(unsigned a) { return (unsigned long)a * 40000u; }", "___uint32_mul_16x16"},
        HelperCase{"int f(float f, float g) { return f > g; }", "___float32_lt"},
        HelperCase{"int f(float f, float g) { return f >= g; }", "___float32_le"},
        HelperCase{"int f(double a, double b) { return a <= b; }", "___float64_le"},
        HelperCase{"float f(long l) { return (float)l; }", "___int32_to_float32"},
        HelperCase{"double f(float x) { return x; }", "___float32_to_float64"},
        HelperCase{"long long f(long long a, int n) { return a << n; }", "___int64_lsl"},
        HelperCase{"float f(float a, float b) { return a * b; }", "___float32_mul"},
        HelperCase{"float w; float f(void) { return w * w; }", "___float32_sqr"},
        // Each name of a volatile object is one read: no square of a single read.
        HelperCase{"volatile float v; float f(void) { return v * v; }", "___float32_mul"},
        HelperCase{"float f(volatile float *p) { return *p * *p; }", "___float32_mul"},
        HelperCase{"int f(double a, double b) { return a == b; }", "___float64_eq"}));

struct ConstantProductCase {
    const char *source;
    bool called;
};

class ConstantProducts : public BackEnd, public ::testing::WithParamInterface<ConstantProductCase> {};

// A 16-bit product of a variable and a constant is shifts and additions where they are no
// dearer than the routine; a volatile object keeps its one read, and the routine stays where
// the shifts would be long.
TEST_P(ConstantProducts, BecomeShiftsWhereCheaper)
{
    const std::string text = listing(GetParam().source);
    EXPECT_EQ(text.find("CALL    #___int16_mul") != std::string::npos, GetParam().called) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConstantProducts,
    ::testing::Values(ConstantProductCase{"int f(int a) { return a * 10; }", false},
                      ConstantProductCase{"int f(int a) { return -7 * a; }", false},
                      ConstantProductCase{"unsigned f(unsigned a) { return a * 0xfffeu; }", false},
                      ConstantProductCase{"int g; int f(void) { return g * 10; }", false},
                      ConstantProductCase{"int f(int a) { a *= 25; return a; }", false},
                      ConstantProductCase{"volatile int v; int f(void) { return v * 10; }", true},
                      ConstantProductCase{"int f(int a) { return a * 0x5555; }", true},
                      ConstantProductCase{"int f(int *p) { return *p * 10; }", true}));

struct LoopIndexCase {
    const char *body;
    bool stepped;
};

class LoopIndices : public BackEnd, public ::testing::WithParamInterface<LoopIndexCase> {};

// With -O, a table element indexed by a loop's variable is reached through a pointer stepped
// with the loop (here by the six bytes of an element), unless the loop can change the index or
// the rest of the address some other way, or is entered other than at its top.
TEST_P(LoopIndices, StepAPointerWhereOnlyTheLoopMovesTheIndex)
{
    const std::string source = std::string("struct t { int a, b, c; } s[20];\n"
                                           "int f(int r) { int i, sum = 0; ") +
                               GetParam().body + " return sum; }\n";
    const std::string optimised = listing(source, {"-O"});
    EXPECT_EQ(optimised.find("ADD.W   #6, R") != std::string::npos, GetParam().stepped) << optimised;
    const std::string plain = listing(source);
    EXPECT_EQ(plain.find("ADD.W   #6, R"), std::string::npos) << plain;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoopIndices,
    ::testing::Values(
        LoopIndexCase{"for (i = 0; i < 20; i++) sum += s[i].b;", true},
        LoopIndexCase{"for (i = r; i < 20; i++) sum += s[i].b + s[i].c;", true},
        LoopIndexCase{"for (i = 0; i < 20; i++) { s[i].a += 7; s[i].c = s[i].a - s[i].b; }", true},
        LoopIndexCase{"for (i = 0; i < 20; i++) { sum += s[i].b; if (sum & 1) i++; }", false},
        LoopIndexCase{"for (i = 0; i < 19; i++) { sum += s[i + r].b; r = sum & 1; }", false},
        LoopIndexCase{"if (r) goto in; for (i = 0; i < 20; i++) { in: sum += s[i].b; }", false}));

TEST_F(BackEnd, StoresThroughARegisterAndAnOffsetUseTheIndexedDestination)
{
    // A member store is one instruction, with or without -O, as the member load is.
    const char *source = "struct n { struct n *next; int key; int value; };\n"
                         "void f(struct n *q, int x) { q->key = x; q->value = q->key + 1; }\n";
    for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
        const std::string text = listing(source, options);
        EXPECT_NE(text.find("MOV.W   R14, 2(R15)"), std::string::npos) << text;
        EXPECT_EQ(text.find("ADD.W   #2, R"), std::string::npos) << text;
        EXPECT_EQ(text.find("ADD.W   #4, R"), std::string::npos) << text;
    }
}

TEST_F(BackEnd, NestedLoopIndicesStepWithTheirLoops)
{
    // Each dimension's part of the address is stepped by its own loop: no product is worked
    // out inside the loops. Also in main and with full debug information, whose registers are
    // saved as they are used rather than chosen afresh.
    const struct {
        const char *name;
        QStringList options;
    } cases[] = {{"find", {"-O"}}, {"main", {"-O"}}, {"find", {"-O", "-g"}}};
    for (const auto &c : cases) {
        const std::string text = listing(std::string("int keys[5][5][5][5]; int key;\n"
                                                     "int ") + c.name + "(void) { int i, j, k, l;\n"
                                         "  for (i = 0; i < 5; i++) for (j = 0; j < 5; j++)\n"
                                         "    for (k = 0; k < 5; k++) for (l = 0; l < 5; l++)\n"
                                         "      if (keys[i][j][k][l] == key) return i + j + k + l;\n"
                                         "  return -1; }\n",
                                         c.options);
        SCOPED_TRACE(std::string(c.name) + (c.options.size() > 1 ? " -g" : ""));
        for (const char *step : {"#0xfa, ", "#0x32, ", "#10, ", "#2, R"})
            EXPECT_NE(text.find(std::string("ADD.W   ") + step), std::string::npos) << step << "\n" << text;
        EXPECT_EQ(text.find("SUB.W   R"), std::string::npos) << text;
    }
}

TEST_F(BackEnd, FloatComparisonsSwapOperandsForGreaterThan)
{
    // f > g is g < f: g goes first, in R14:R15.
    const std::string text = listing("float f, g; int h(void) { return f > g; }");
    const size_t g = text.find("&_g");
    const size_t f = text.find("&_f");
    ASSERT_NE(g, std::string::npos);
    ASSERT_NE(f, std::string::npos);
    EXPECT_LT(g, f) << text;
}

TEST_F(BackEnd, ObjectRecordsLibrariesAndDependencies)
{
    write("a.h", "int a;\n");
    write("b.h", "int b;\n");
    write("main.c", "#include \"a.h\"\n#include \"b.h\"\nint f(void) { return a + b; }\n");
    ASSERT_EQ(runTool("mccomp", {"-I.", "main.c", "-o", "main.kxo"}, m_dir.path()).status, 0);
    QFile file(m_dir.filePath("main.kxo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    VobjMSP430Reader reader(reinterpret_cast<const uint8_t *>(bytes.data()),
                            reinterpret_cast<const uint8_t *>(bytes.data()) + bytes.size(), false);
    VobjModule *module = reader.readHeader();
    ASSERT_NE(module, nullptr);
    std::vector<std::string> libraries;
    for (VobjName library : module->libraries())
        libraries.push_back(vobjNameText(library));
    std::sort(libraries.begin(), libraries.end());
    EXPECT_EQ(libraries, (std::vector<std::string>{"c_sd", "m_sd"}));
    const std::string dependencies = vobjNameText(module->attribute("dependencies"));
    // The preprocessor records the full paths of what it read, in its order.
    const std::string dir = m_dir.path().toStdString() + "/";
    EXPECT_EQ(dependencies, dir + "main.c;" + dir + "a.h;" + dir + "b.h");
    VobjModule::releaseData(module);
}

// Plain and optimised, the unit with a function called once: its trials' objects fail alike.
TEST_F(BackEnd, UnwritableOutputFailsAndLeavesNothing)
{
    write("t.c", "int x;\nstatic int once(int v) { int r = v * x; if (r > 3) r = 3; return r; }\nint f(int v) { return once(v) + 1; }\n");
    for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
        const ToolRun r = runTool("mccomp", options + QStringList{"t.c", "-o", "missing/t.kxo"}, m_dir.path());
        EXPECT_EQ(r.status, 1) << options.join(' ').toStdString();
        EXPECT_NE(r.output.find("can't write to missing/t.kxo: No such file or directory"), std::string::npos) << r.output;
        EXPECT_TRUE(QDir(m_dir.path()).entryList({".mccomp-*"}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_EQ(runTool("mccomp", options + QStringList{"t.c", "-o", "t.kxo"}, m_dir.path()).status, 0);
        EXPECT_TRUE(QFile::exists(m_dir.filePath("t.kxo")));
    }
}

// With -O the unit's object waits unnamed while a trial with a function called once taken in
// may still replace it, and only the run's last object is synced and named. Under strace: a
// trial's object that cannot be written (its write failing) fails the run and leaves the
// first object named, whole; the naming failing fails the run and leaves the old file as it
// was; either way one object is named at most.
TEST_F(BackEnd, OnlyTheRunsLastObjectIsNamedAndAFailedWriteFailsTheRun)
{
    if (::access("/usr/bin/strace", X_OK) != 0)
        GTEST_SKIP() << "strace is not installed";
    write("t.c", "int x;\nstatic int once(int v) { int r = v * x; if (r > 3) r = 3; return r; }\nint f(int v) { return once(v) + 1; }\n");
    write("old.c", "int old(void) { return 1; }\n");
    struct Case {
        const char *name;
        const char *inject;  // strace's injection, or none
        int status;
        const char *message;
        const char *left, *absent;  // symbols the object t.kxo holds afterwards, and does not
    };
    const Case cases[] = {
        {"clean", nullptr, 0, nullptr, "_f", "_once"},
        {"trial's write fails", "pwrite64:error=ENOSPC:when=2", 1, "can't write to t.kxo: No space left on device", "_once", "_old"},
        {"naming fails", "rename,renameat,renameat2:error=EACCES", 1, "can't write to t.kxo: Permission denied", "_old", "_f"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(runTool("mccomp", {"old.c", "-o", "t.kxo"}, m_dir.path()).status, 0);
        QStringList traced{"-f", "-o", "trace.txt", "-e", "trace=rename,renameat,renameat2,pwrite64"};
        if (c.inject)
            traced << "-e" << QString("inject=") + c.inject;
        traced << QStringLiteral(TARVEX_ROOT_DIR "/bin/mccomp") << "-O" << "t.c" << "-o" << "t.kxo";
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral("/usr/bin/strace"), traced);
        ASSERT_TRUE(process.waitForFinished(60000));
        const std::string output = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
        EXPECT_EQ(process.exitCode(), c.status) << c.name << ": " << output;
        if (c.message) {
            EXPECT_NE(output.find(c.message), std::string::npos) << c.name << ": " << output;
        }
        QFile trace(m_dir.filePath("trace.txt"));
        ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
        const QString calls = QString::fromUtf8(trace.readAll());
        EXPECT_EQ(calls.count("pwrite64("), 2) << c.name << ": " << calls.toStdString();
        EXPECT_EQ(calls.count("rename("), 1) << c.name << ": " << calls.toStdString();
        const ToolRun listed = runTool("mclist", {"t.kxo"}, m_dir.path());
        EXPECT_EQ(listed.status, 0) << c.name;
        EXPECT_NE(listed.output.find(c.left), std::string::npos) << c.name << ": " << listed.output;
        EXPECT_EQ(listed.output.find(c.absent), std::string::npos) << c.name << ": " << listed.output;
    }
}

TEST_F(BackEnd, SwitchUsesAChainBelowFourCasesAndATableAbove)
{
    const std::string chain = listing("int f(int v) { switch (v) { case 1: return 5; case 2: return 6;"
                                      " case 3: return 7; } return 0; }");
    EXPECT_EQ(chain.find("BR "), std::string::npos) << chain;
    EXPECT_NE(chain.find("CMP.W   #3, R15"), std::string::npos) << chain;
    const std::string table = listing("int f(int v) { switch (v) { case -2: return 5; case 0: return 6;"
                                      " case 3: return 7; case 5: return 9; case 4: return 1; case 2: return 0; } return 3; }");
    EXPECT_NE(table.find("ADD.W   #2, R"), std::string::npos) << table;
    EXPECT_NE(table.find("CMP.W   #8, R"), std::string::npos) << table;
    EXPECT_NE(table.find("BR      @"), std::string::npos) << table;
    const std::string sparse = listing("int f(int v) { switch (v) { case 1: return 5; case 2: return 6;"
                                       " case 3: return 7; case 10: return 9; } return 0; }");
    EXPECT_EQ(sparse.find("BR "), std::string::npos) << sparse;
}

TEST_F(BackEnd, SwitchOnALongComparesBothWords)
{
    const std::string text = listing("int f(long v) { switch (v) { case 0x10001L: return 5; } return 0; }");
    EXPECT_NE(text.find("CMP.W   #1, R14"), std::string::npos) << text;
    EXPECT_NE(text.find("CMP.W   #1, R15"), std::string::npos) << text;
}

TEST_F(BackEnd, ConstantBoundedLoopSkipsTheFirstTest)
{
    const std::string known = listing("int x; void f(void) { int i; for (i = 0; i < 10; i++) x += i; }");
    EXPECT_EQ(known.find("JMP"), std::string::npos) << known;
    const std::string unknown = listing("int x, n; void f(void) { int i; for (i = 0; i < n; i++) x += i; }");
    EXPECT_NE(unknown.find("JMP"), std::string::npos) << unknown;
}

TEST_F(BackEnd, ReturnsJumpOnlyFromTheMiddle)
{
    // The first return jumps to the epilogue; the last one falls into it.
    const std::string text = listing("int f(int a) { if (a) return 1; else return 2; }");
    const size_t first = text.find("MOV.W   #1, R15");
    const size_t last = text.find("MOV.W   #2, R15");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(last, std::string::npos) << text;
    EXPECT_NE(text.substr(first, last - first).find("JMP"), std::string::npos) << text;
    EXPECT_EQ(text.find("JMP", last), std::string::npos) << text;
}

TEST_F(BackEnd, FunctionKindsChooseTheirEntryAndReturn)
{
    const std::string leaf = listing("int f(int a) { return a + 1; }");
    EXPECT_EQ(leaf.find("PUSH"), std::string::npos) << leaf;
    EXPECT_NE(leaf.find("RET"), std::string::npos) << leaf;
    const std::string monitor = listing("int x; int f(void) __monitor { return x; }");
    EXPECT_NE(monitor.find("PUSH.W  SR"), std::string::npos) << monitor;
    EXPECT_NE(monitor.find("DINT"), std::string::npos) << monitor;
    EXPECT_NE(monitor.find("RETI"), std::string::npos) << monitor;
    const std::string interrupt = listing("int x, y; void f(int *p); void g(void) __interrupt { x = y * x; }");
    EXPECT_NE(interrupt.find("PUSH.W  R15"), std::string::npos) << interrupt;
    EXPECT_NE(interrupt.find("POP.W   R15"), std::string::npos) << interrupt;
    EXPECT_NE(interrupt.find("RETI"), std::string::npos) << interrupt;
    const std::string control = listing("int x; void f(void) __ctl_interrupt { int a[2]; a[0] = x; x = a[0]; }");
    EXPECT_NE(control.find("CALL    #_ctl_enter_isr"), std::string::npos) << control;
    EXPECT_NE(control.find("JMP     _ctl_exit_isr"), std::string::npos) << control;
    EXPECT_EQ(control.find("PUSH"), std::string::npos) << control;
    const std::string wide = listing("int f(int a) { return a; }", {"-m1m"});
    EXPECT_NE(wide.find("RETA"), std::string::npos) << wide;
    EXPECT_NE(wide.find("___thunk_f"), std::string::npos) << wide;
}

TEST_F(BackEnd, CalleeSavedRegistersArePushedAndPopped)
{
    const std::string text = listing("int g(int); int f(int a) { return g(a) + a; }");
    EXPECT_NE(text.find("PUSH.W  R11"), std::string::npos) << text;
    EXPECT_NE(text.find("POP.W   R11"), std::string::npos) << text;
}

TEST_F(BackEnd, StackArgumentsFreeOfEffectsGoInAfterTheRegisterArgumentsCalls)
{
    // The global on the stack waits for g to return: g runs without its eight bytes below it.
    const std::string later = listing("long long h(long long, long long); long long g(long long); long long G;"
                                      " long long f(long long a) { return h(g(a), G); }");
    const size_t inner = later.find("CALL    #_g");
    ASSERT_NE(inner, std::string::npos) << later;
    EXPECT_EQ(later.find("PUSH.W"), later.find("PUSH.W  &_G + 6", inner)) << later;
    // A volatile read, a call or a store keeps its place before the register arguments' calls.
    for (const char *argument : {"V", "g(b)", "G = b"}) {
        const std::string first = listing(std::string("long long h(long long, long long); long long g(long long);"
                                                      " long long G; volatile long long V;"
                                                      " long long f(long long a, long long b) { return h(g(a), ") +
                                          argument + "); }");
        const size_t push = first.find("PUSH.W");
        ASSERT_NE(push, std::string::npos) << first;
        EXPECT_LT(push, first.rfind("CALL    #_g")) << argument << "\n" << first;
    }
    // With full debug information the locals stay in the frame and the registers run short
    // while the 64-bit stack argument is computed: the first register argument makes room.
    const std::string pressed = listing("int h(int, int); int i(void); int a(long *, long *, long long); long *b(void);"
                                        " long x, y; void c(int n) { long *d = &x; long *e = &y; long f;"
                                        " while (n--) f = h(i(), a(b(), e, *d)); }",
                                        {"-g"});
    EXPECT_NE(pressed.find("CALL    #_a"), std::string::npos) << pressed;
}

TEST_F(BackEnd, FramesHoldOnlyTheLocalsThatCanLiveAtOnce)
{
    // Two arrays of 20 bytes in blocks side by side: one room of 20 bytes serves both.
    const std::string siblings =
        listing("int g(int *); void f(int c) { if (c) { int a[10]; g(a); } else { int b[10]; g(b); } }");
    EXPECT_NE(siblings.find("SUB.W   #0x14, SP"), std::string::npos) << siblings;
    // A nested block's locals sit above those of the block around it.
    const std::string nested = listing("int g(int *); void f(int c) { int a[2]; g(a); if (c) { int b[3]; g(b); } }");
    EXPECT_NE(nested.find("SUB.W   #10, SP"), std::string::npos) << nested;
    // An array that is only stored to needs neither room nor stores, also without -O.
    const std::string unread = listing("int f(int k) { int d[8]; int i; for (i = 0; i < 8; i++) d[i] = k; d[3] = 1;"
                                       " return k; }");
    EXPECT_EQ(unread.find("SP"), std::string::npos) << unread;
    // A stored value with an effect of its own keeps the effect, not the store or its room.
    const std::string call = listing("int g(int); int f(int k) { int d[4]; d[1] = g(k); return k; }");
    EXPECT_NE(call.find("CALL    #_g"), std::string::npos) << call;
    EXPECT_EQ(call.find("SP"), std::string::npos) << call;
    // Volatile locals, and every local under full debug information without -O, stay.
    const std::string watched = listing("void f(int k) { volatile int w[2]; w[1] = k; }");
    EXPECT_NE(watched.find("SP"), std::string::npos) << watched;
    const std::string debugged = listing("void f(int k) { int d[2]; d[0] = k; }", {"-g"});
    EXPECT_NE(debugged.find("SUB.W   #4, SP"), std::string::npos) << debugged;
}

TEST_F(BackEnd, LocalsReadOnlyByTheirOwnStoresTakeNoRoom)
{
    // Updated from themselves and each other, copied, pointed at by a dead pointer, stored to
    // inside a used value: nothing of theirs is ever seen, so none has room or a store.
    for (const char *body : {
             "int c[4]; int i; for (i = 0; i < k; i++) c[i & 3] += c[(i + 1) & 3] ^ i; return k;",
             "int a = k, b = 1; a = b + k; b = a * 2; a ^= b; return k;",
             "int x[3]; int *p = &x[1]; x[0] = k; p = 0; return k;",
             "int d[5]; return g(d[2] = k) + (d[3] = 4);",
             "long w[2] = {1, 2}; w[k & 1] += w[0] << 3; return k;"}) {
        const std::string dead = listing(std::string("int g(int); int f(int k) { ") + body + " }", {"-O"});
        EXPECT_EQ(dead.find("SP"), std::string::npos) << body << "\n" << dead;
    }
    // A dead store's effects stay: the call, the store elsewhere, the volatile read.
    const std::string effects =
        listing("int g(int); int h; volatile int v; int f(int k) { int d[4]; d[1] ^= g(k) + (h = 2); d[2] = v;"
                " return k; }");
    EXPECT_NE(effects.find("CALL    #_g"), std::string::npos) << effects;
    EXPECT_NE(effects.find("&_h"), std::string::npos) << effects;
    EXPECT_NE(effects.find("&_v"), std::string::npos) << effects;
    // Read by a call, a condition, a store elsewhere or through a pointer that is used: kept.
    for (const char *body : {"int d[2]; d[k & 1] = k; return g(d[0]);",
                             "int d[2]; d[k & 1] = k; if (d[1]) return 1; return 0;",
                             "int d[2]; d[k & 1] = k; h = d[1]; return 0;",
                             "int d[2]; int *p = d; d[k & 1] = k; return *p;",
                             "int d[2]; int e[2]; d[k & 1] = k; e[1] = d[0] + 1; return e[1];"}) {
        const std::string kept = listing(std::string("int g(int); int h; int f(int k) { ") + body + " }", {"-O"});
        EXPECT_NE(kept.find(", SP"), std::string::npos) << body << "\n" << kept;
    }
}

// A volatile object is a hardware register as often as not: each read and each write the
// program names reaches its memory once, at the object's whole width, with and without -O.
TEST_F(BackEnd, VolatileObjectsAreAccessedWholeAndEveryTime)
{
    struct Case {
        const char *source;
        const char *access; // each access the listing must show
        int times;          // how many of them
        const char *never;  // a narrower access that must not be there
    };
    const Case cases[] = {
        {"volatile int watched; int f(void) { return watched * 256; }", "MOV.W   &_watched, R", 1,
         "MOV.B   &_watched"},
        {"volatile unsigned watched; int f(void) { return watched >> 8; }", "MOV.W   &_watched, R", 1,
         "&_watched + 1"},
        {"volatile int watched; char c; void f(void) { c = watched; }", "MOV.W   &_watched, R", 1,
         "MOV.B   &_watched"},
        {"volatile int watched; int f(void) { char c = watched; return c; }", "MOV.W   &_watched, R", 1,
         "MOV.B   &_watched"},
        {"volatile long wide; int f(void) { return (int)wide; }", "&_wide + 2, R", 1, nullptr},
        {"volatile long wide; int i; void f(void) { i = wide; }", "&_wide + 2, R", 1, nullptr},
        {"volatile int watched; int f(void) { return watched + watched; }", "&_watched, R", 2, nullptr},
        {"int f(volatile int *p) { return *p + *p; }", "@R15, R", 2, nullptr},
        {"int f(volatile int *p) { return *p << 8; }", "MOV.W   @R15, R", 1, "MOV.B   @R15"},
        // Locals and parameters live in the frame, where every store and read lands.
        {"void f(int k) { volatile int w; w = k; w = k + 1; }", ", 0(SP)", 2, nullptr},
        {"int f(int k) { volatile int w = k; return w + w; }", "@SP, R", 2, nullptr},
        {"int f(volatile int p) { p = 3; p = 4; return p; }", "#4, 0(SP)", 1, nullptr},
        {"int f(volatile int p) { p = 3; p = 4; return p; }", "#3, 0(SP)", 1, nullptr},
        {"int f(volatile int p) { p = 3; p = 4; return p; }", "MOV.W   @SP, R15", 1, nullptr},
        {"long f(long k) { volatile long w; w = k; w = 0; return k; }", ", 2(SP)", 2, nullptr},
    };
    for (const Case &c : cases) {
        for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
            const std::string text = listing(c.source, options);
            const std::string context = std::string(c.source) + " " + options.join(" ").toStdString() + "\n" + text;
            int times = 0;
            for (size_t at = text.find(c.access); at != std::string::npos; at = text.find(c.access, at + 1))
                ++times;
            EXPECT_EQ(times, c.times) << c.access << " in " << context;
            if (c.never) {
                EXPECT_EQ(text.find(c.never), std::string::npos) << context;
            }
        }
    }
}

// The reads and writes of the volatile global _v a listing makes, by the word they reach
// (0: &_v, 1: &_v + 1, 2: &_v + 2): a MOV's destination is written, a CMP's or BIT's read,
// any other destination read and written; a byte instruction counts in bytes, and a compound
// assignment's routine handed the address reads and writes the whole object once.
struct VolatileTouches {
    int reads[3] = {0, 0, 0};
    int writes[3] = {0, 0, 0};
    bool wrongWidth = false;
};

VolatileTouches volatileTouches(const std::string &listingText, int width)
{
    VolatileTouches t;
    bool addressHanded = false;
    std::istringstream in(listingText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string mnemonic;
        if (!(words >> mnemonic) ||
            (mnemonic.find('.') == std::string::npos && mnemonic.rfind("CALL", 0) != 0 && mnemonic != "BR"))
            continue;
        std::string rest;
        std::getline(words, rest);
        std::vector<std::string> operands;
        for (size_t start = 0;;) {
            const size_t comma = rest.find(',', start);
            std::string operand = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            operand.erase(0, operand.find_first_not_of(" \t"));
            operand.erase(operand.find_last_not_of(" \t") + 1);
            operands.push_back(operand);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        const std::string op = mnemonic.substr(0, mnemonic.find('.'));
        const bool byte = mnemonic.find(".B") != std::string::npos;
        // A run-time routine handed the object's address reads and writes it once, whole
        // (called, or branched to as the function's last call).
        if (operands.size() == 2 && operands[0] == "#_v")
            addressHanded = true;
        if ((op.rfind("CALL", 0) == 0 || op == "BR") && addressHanded && rest.find("_asgn") != std::string::npos) {
            addressHanded = false;
            for (int word : {0, 2}) {
                if (word == 2 && width != 4)
                    continue;
                ++t.reads[word];
                ++t.writes[word];
            }
        }
        for (size_t k = 0; k < operands.size(); ++k) {
            int word = -1;
            if (operands[k] == "&_v")
                word = 0;
            else if (operands[k] == "&_v + 1")
                word = 1;
            else if (operands[k] == "&_v + 2")
                word = 2;
            if (word < 0)
                continue;
            if ((width == 1) != byte || (width != 1 && word == 1))
                t.wrongWidth = true;
            const bool destination = operands.size() == 2 && k == 1;
            const bool single = operands.size() == 1;
            const bool reads = !destination || op != "MOV";
            const bool writes = destination ? op != "CMP" && op != "BIT" : single && op != "PUSH" && op != "CALL";
            t.reads[word] += reads;
            t.writes[word] += writes;
        }
    }
    return t;
}

// Every rewrite the code generator and the optimiser make of a load keeps a volatile object's
// accesses: each read and each write the program names happens once, at the object's own width
// (a byte, a word, both words of a long), never merged with another, split, dropped or repeated.
TEST_F(BackEnd, VolatileAccessesSurviveTheRewritesOfLoads)
{
    const struct {
        const char *body;
        int reads, writes;
    } uses[] = {
        {"sink = v * 10;", 1, 0},      {"sink = v * 256;", 1, 0},      {"sink = v << 8;", 1, 0},
        {"sink = v >> 8;", 1, 0},      {"sink = v >> 1;", 1, 0},       {"sink = v & 0xFF;", 1, 0},
        {"sink = v & 0xF0;", 1, 0},    {"sink = v % 4;", 1, 0},        {"sink = v / 2;", 1, 0},
        {"if (v == 5) g();", 1, 0},    {"if (v < 300) g();", 1, 0},    {"if (v != 0) g();", 1, 0},
        {"if (v) g();", 1, 0},         {"if ((v & 4) != 0) g();", 1, 0}, {"sink = !v;", 1, 0},
        {"v++;", 1, 1},                {"++v; ++v;", 2, 2},            {"sink = v--;", 1, 1},
        {"v += 3;", 1, 1},             {"v *= 2;", 1, 1},              {"v &= 0x0F;", 1, 1},
        {"v |= 0x80;", 1, 1},          {"v ^= 1;", 1, 1},              {"v <<= 1;", 1, 1},
        {"v >>= 1;", 1, 1},            {"sink = v + v;", 2, 0},        {"sink = v - v;", 2, 0},
        {"sink = v == v;", 2, 0},      {"v = 1; v = 2;", 0, 2},        {"v = sink; sink = v;", 1, 1},
        {"v = v;", 1, 1},              {"v &= 0xFF;", 1, 1},           {"v &= 0xFF00;", 1, 1},
        {"v |= 0;", 1, 1},             {"v = -v;", 1, 1},              {"v = ~v;", 1, 1},
    };
    const struct {
        const char *type;
        int width;
    } types[] = {{"signed char", 1}, {"unsigned char", 1}, {"int", 2}, {"unsigned", 2}, {"long", 4},
                 {"unsigned long", 4}};
    for (const auto &type : types)
        for (const auto &use : uses)
            for (const QStringList &options : {QStringList{}, QStringList{"-O"}, QStringList{"-mcpux", "-m1m"}}) {
                const std::string source = std::string("volatile ") + type.type + " v; " + type.type +
                                           " sink; int g(void); void f(void) { " + use.body + " }";
                const std::string text = listing(source, options);
                const VolatileTouches t = volatileTouches(text, type.width);
                const std::string context = source + " " + options.join(" ").toStdString() + "\n" + text;
                EXPECT_FALSE(t.wrongWidth) << context;
                EXPECT_EQ(t.reads[0], use.reads) << context;
                EXPECT_EQ(t.writes[0], use.writes) << context;
                EXPECT_EQ(t.reads[2], type.width == 4 ? use.reads : 0) << context;
                EXPECT_EQ(t.writes[2], type.width == 4 ? use.writes : 0) << context;
            }
}

TEST_F(BackEnd, LocalsNeededAtDifferentTimesShareRoom)
{
    // The first array is done with before the second is filled: 20 bytes serve both.
    const std::string inTurn = listing("int g(int); int f(int k) { int a[10], b[10], i;"
                                       " for (i = 0; i < 10; i++) a[i] = k + i; k = g(a[k]);"
                                       " for (i = 0; i < 10; i++) b[i] = i; return g(b[k]); }",
                                       {"-O"});
    EXPECT_NE(inTurn.find("SUB.W   #0x14, SP"), std::string::npos) << inTurn;
    // An address handed on, or a value carried round a loop, keeps its room apart.
    for (const char *body : {"int a[10], b[10]; h(a); b[k] = k; return b[1];",
                             "int a[10], b[10], i, s = 0; a[k & 7] = k; for (i = 0; i < k; i++) { s += a[i & 7];"
                             " b[i & 7] = s; s += b[k & 7]; } return s;",
                             "int a[10], b[10], i = 0, s = 0; a[k & 7] = k; again: s += a[i & 7]; b[i & 7] = s;"
                             " s += b[k & 7]; if (++i < k) goto again; return s;"}) {
        const std::string apart = listing(std::string("int h(int *); int f(int k) { ") + body + " }", {"-O"});
        EXPECT_NE(apart.find("SUB.W   #0x28, SP"), std::string::npos) << body << "\n" << apart;
    }
    // Full debug information without -O keeps every local in a room of its own.
    const std::string debugged = listing("int g(int); int f(int k) { int a[10], b[10];"
                                         " a[k] = k; k = g(a[1]); b[k] = k; return g(b[1]); }",
                                         {"-g"});
    EXPECT_NE(debugged.find("SUB.W   #0x28, SP"), std::string::npos) << debugged;
}

TEST_F(BackEnd, StructureCopiesHandedToCallsShareRoomStatementByStatement)
{
    // Each statement's copy (an argument's, a result's) is needed only while its call runs:
    // the three take two rooms of ten bytes, where each kept one of its own for the block.
    const std::string handed = listing("struct S { int a[5]; }; int g(struct S); struct S h(int); struct S x, y;"
                                       " int n; int f(void) { int k = g(x); n = h(k).a[1]; return k + g(y); }",
                                       {"-O"});
    EXPECT_NE(handed.find("SUB.W   #0x14, SP"), std::string::npos) << handed;
    // Functions called once, taken in line: each body reaches its parameter's copy through a
    // pointer that only ever addresses it, so the copy is needed while that pointer is, and
    // the two copies of one statement take one room (they took two).
    const std::string taken = listing("struct S { int a[5]; }; struct S x, y; int n;"
                                      " static int g1(struct S s) { int i, t = 0; for (i = 0; i < 5; i++) t += s.a[i] * i; return t; }"
                                      " static int g2(struct S s) { int i, t = 1; for (i = 0; i < 5; i++) t ^= s.a[i] + i; return t; }"
                                      " int f(void) { n = g1(x) + g2(y); return n; }",
                                      {"-O"});
    EXPECT_NE(taken.find("SUB.W   #10, SP"), std::string::npos) << taken;
}

TEST_F(BackEnd, ScalarsStoredAnewShareRoomWhereTheirMentionsInterleave)
{
    // Each 64-bit value is done with before the next is stored, though a comes back after b,
    // c and d. Kept out of the registers, the four take one room of 8 bytes beside k's; in
    // registers they take one group, whose values then never live across a call: no room and
    // no saved register at all.
    const std::string reused = "long long g(long long); long long f(long long k) { long long a, b, c, d;"
                               " a = g(k); k = g(a); b = g(k); k = g(b); c = g(k); k = g(c); d = g(k); k = g(d);"
                               " a = g(k); k = g(a); b = g(k); k = g(b); c = g(k); k = g(c); return k; }";
    for (const QStringList &options : {QStringList{"-Or-"}, QStringList{"-O", "-Or-"}}) {
        const std::string shared = listing(reused, options);
        EXPECT_NE(shared.find("SUB.W   #0x10, SP"), std::string::npos) << shared;
    }
    for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
        const std::string shared = listing(reused, options);
        EXPECT_EQ(shared.find("SP"), std::string::npos) << shared;
        EXPECT_EQ(shared.find("PUSH"), std::string::npos) << shared;
    }
}

TEST_F(BackEnd, LocalsOfNestedBlocksNeededInTurnShareRegisters)
{
    // Five values live across calls, then five of an inner block, then three of a block inside
    // that: five saved registers hold them all, with nothing left for the frame.
    const std::string inTurn = "int g(int); int f(int k) { int a = g(k), b = g(a), c = g(b), d = g(c), e = g(d);"
                               " k = g(a ^ b ^ c ^ d ^ e) + e;"
                               " { int p = g(k), q = g(p), r = g(q), s = g(r), t = g(s); k = g(p ^ q ^ r ^ s ^ t) + t;"
                               " { int u = g(k), v = g(u), w = g(v); k = g(u - v + w) + u; } } return k; }";
    // Two outer values read after the inner block keep registers of their own: seven saved.
    const std::string outerAfter = "int g(int); int f(int k) { int a = g(k), b = g(a), c = g(b), d = g(c), e = g(d);"
                                   " k = g(b ^ c ^ d) + e;"
                                   " { int p = g(k), q = g(p), r = g(q), s = g(r), t = g(s); k = g(p ^ q ^ r ^ s ^ t) + t; }"
                                   " return k + a * 3 + e; }";
    for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
        for (const auto &[source, saved] : {std::pair{inTurn, 5}, std::pair{outerAfter, 7}}) {
            const std::string text = listing(source, options);
            int pushes = 0;
            for (size_t at = text.find("PUSH.W  R"); at != std::string::npos; at = text.find("PUSH.W  R", at + 1))
                ++pushes;
            EXPECT_EQ(pushes, saved) << options.join(" ").toStdString() << "\n" << text;
            EXPECT_EQ(text.find("SUB.W   #"), std::string::npos) << text;
        }
    }
}

TEST_F(BackEnd, LocalsThatHoldOneConstantReadIt)
{
    // A pointer to a static object and a number, each stored once at its declaration.
    const std::string fixed = listing("int t[3]; int f(int k) { int *p = &t[1]; const int c = 7; int n = 2;"
                                      " *p = k; return *p + c + n; }",
                                      {"-O"});
    EXPECT_EQ(fixed.find("SP"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("&_t + 2"), std::string::npos) << fixed;
    // Stored again, or its address taken: a variable as before.
    // An array filled with one constant reads it wherever it is read; another value stored at a
    // known place leaves the constant to the reads known to lie elsewhere.
    for (const char *body : {"int a[3][4], i, j; for (i = 0; i < 3; i++) for (j = 0; j < 4; j++) a[i][j] = 9;"
                             " return a[k & 1][2] + a[2][3];",
                             "int a[4], i; for (i = 0; i < 4; i++) a[i] = 9; a[3] = k * 5; a[k & 1] = 9; return a[1];",
                             "long a[2][3] = {{-7, -7, -7}, {-7, -7, -7}}; a[k & 1][1] = -7; return a[1][k & 1];"}) {
        const std::string filled = listing(std::string("int f(int k) { ") + body + " }", {"-O"});
        EXPECT_EQ(filled.find("SP"), std::string::npos) << body << "\n" << filled;
    }
    for (const char *body : {"int a[4], i; for (i = 0; i < 4; i++) a[i] = 9; a[k & 3] = k; return a[1];",
                             "int a[4] = {9, 9, 8, 9}; a[k & 3] = 9; return a[k & 1];",
                             "int a[4], i; for (i = 0; i < 4; i++) a[i] = 9; a[1] = 8; return a[k & 3];"}) {
        const std::string kept = listing(std::string("int f(int k) { ") + body + " }", {"-O"});
        EXPECT_NE(kept.find(", SP"), std::string::npos) << body << "\n" << kept;
    }
    // The element stored again reads what was stored last (filled and then reached at one
    // place, it is a scalar of its own, here the parameter's register).
    const std::string last = listing("int f(int k) { int a[4], i; for (i = 0; i < 4; i++) a[i] = 9; a[3] = k;"
                                     " return a[3]; }",
                                     {"-O"});
    EXPECT_EQ(last.find("#9"), std::string::npos) << last;
    const std::string moved = listing("int t[3]; int f(int k) { int *p = &t[1]; p += k; return *p; }", {"-O"});
    EXPECT_EQ(moved.find("&_t + 2"), std::string::npos) << moved;
    const std::string pointed = listing("int f(int k) { int n = 2; int *q = &n; *q = k; return n; }", {"-O"});
    EXPECT_NE(pointed.find(", SP"), std::string::npos) << pointed;
}

TEST_F(BackEnd, BranchesATestNeverTakesGoWithTheirLocalsAndCalls)
{
    // The test reads constants only: the branch it never takes leaves no code, call or room.
    for (const char *body : {"int on = 3; if (on > 2) return k; else { int a[20]; a[k] = k; return h(a); }",
                             "int off = 0; if (!off) return k; else { int a[20]; a[k] = k; return h(a); }",
                             "int off = 0; if (off && g(k)) { int a[20]; a[k] = k; return h(a); } return k;",
                             "unsigned char c = 200; if ((signed char)c < 0 || g(k)) return k;"
                             " else { int a[20]; a[k] = k; return h(a); }"}) {
        const std::string decided = listing(std::string("int g(int); int h(int *); int f(int k) { ") + body + " }",
                                            {"-O"});
        EXPECT_EQ(decided.find("SP"), std::string::npos) << body << "\n" << decided;
        EXPECT_EQ(decided.find("CALL"), std::string::npos) << body << "\n" << decided;
        EXPECT_EQ(decided.find("CMP"), std::string::npos) << body << "\n" << decided;
    }
    // A left operand that never decides leaves the test to the right one.
    const std::string partly = listing("int g(int); int f(int k) { int on = 1; if (on && g(k)) return 2; return 3; }",
                                       {"-O"});
    EXPECT_NE(partly.find("CALL    #_g"), std::string::npos) << partly;
    // A branch that a jump or a case label can still reach keeps its code.
    for (const char *body : {"int off = 0; if (k) goto in; if (off) { in: return h(&k); } return 1;",
                             "int off = 0; switch (k) { case 0: if (off) { case 1: return h(&k); } } return 1;"}) {
        const std::string kept = listing(std::string("int h(int *); int f(int k) { ") + body + " }", {"-O"});
        EXPECT_NE(kept.find("CALL    #_h"), std::string::npos) << body << "\n" << kept;
    }
}

TEST_F(BackEnd, StatementsAfterAReturnOrAJumpGoWithTheirCallsAndLocals)
{
    // After a return, a break, or an if whose branches both return: no code, call or room.
    for (const char *body : {"if (k) return 1; else { return 2; } { int a[20]; a[k] = g(k); return h(a); }",
                             "while (k) { k = g(k); break; { int a[20]; a[k] = k; h(a); } } return k;",
                             "return k; g(k); { int a[20]; a[k] = k; return h(a); }"}) {
        const std::string text = listing(std::string("int g(int); int h(int *); int f(int k) { ") + body + " }");
        EXPECT_EQ(text.find("#_h"), std::string::npos) << body << "\n" << text;
        EXPECT_EQ(text.find("#0x28, SP"), std::string::npos) << body << "\n" << text;
    }
    // A label that a jump or a case reaches keeps its statement and those after it.
    for (const char *body : {"if (k) goto in; return 3; { int a[20]; in: a[k] = k; return h(a); }",
                             "switch (k) { case 0: return 1; { int a[20]; case 1: a[k] = k; return h(a); } } return 0;"}) {
        const std::string text = listing(std::string("int h(int *); int f(int k) { ") + body + " }");
        EXPECT_NE(text.find("CALL    #_h"), std::string::npos) << body << "\n" << text;
        EXPECT_NE(text.find("#0x28, SP"), std::string::npos) << body << "\n" << text;
    }
}

TEST_F(BackEnd, LoopsWhoseFirstTestFailsLeaveOnlyTheirInitialisation)
{
    // The counter holds the number just stored, which fails the test: the store stays, the
    // body goes with its calls and its locals' room.
    for (const char *body : {"int i; for (i = 5; i < 3; i++) { int a[20]; a[k] = g(k); h(a); } return i;",
                             "for (n = 0; n > 7; n--) { int a[20]; a[k] = g(k); h(a); } return n;",
                             "unsigned char c; for (c = 255; c < 10; c++) k = g(k); return k + c;",
                             "int off = 0; while (off) { int a[20]; a[k] = g(k); h(a); } return k;"}) {
        const std::string text = listing(std::string("int n; int g(int); int h(int *); int f(int k) { ") + body + " }");
        EXPECT_EQ(text.find("CALL"), std::string::npos) << body << "\n" << text;
        EXPECT_EQ(text.find("#0x28, SP"), std::string::npos) << body << "\n" << text;
    }
    const std::string global = listing("int n; int g(int); int f(int k) { for (n = 0; n > 7; n--) k = g(k); return k; }");
    EXPECT_NE(global.find("&_n"), std::string::npos) << global;
    // A loop that runs, a volatile counter, or a jump into the body keep the loop.
    for (const char *body : {"int i; for (i = 0; i < 3; i++) k = g(k); return k;",
                             "for (v = 9; v < 3; v++) k = g(k); return k;",
                             "int i; if (k) goto in; for (i = 5; i < 3; i++) { in: k = g(k); } return k;"}) {
        const std::string text = listing(std::string("volatile int v; int g(int); int f(int k) { ") + body + " }");
        EXPECT_NE(text.find("CALL    #_g"), std::string::npos) << body << "\n" << text;
    }
}

TEST_F(BackEnd, SmallStaticFunctionsThatReturnAValueAreTakenInLine)
{
    const std::string source = "static int add(int a, int b) { return a + b; } int g;"
                               " int f(int k) { return add(k, 3) + add(g, k); }";
    const std::string inlined = listing(source, {"-O"});
    EXPECT_EQ(inlined.find("CALL    #_add"), std::string::npos) << inlined;
    // Plain code keeps one body per function, as the debugger expects.
    const std::string plain = listing(source);
    EXPECT_NE(plain.find("CALL    #_add"), std::string::npos) << plain;
    // A volatile argument is read once, however often the body reads its parameter; one that
    // the body reads once where it always evaluates it is read there.
    const std::string moved = listing("static int inc(int v) { return v + 1; } volatile int w;"
                                      " int f(void) { return inc(w); }", {"-O"});
    EXPECT_EQ(moved.find("CALL    #_inc"), std::string::npos) << moved;
    const std::string once = listing("static int twice(int v) { return v + v; } volatile int w;"
                                     " int f(void) { return twice(w); }", {"-O"});
    const size_t read = once.find("&_w");
    EXPECT_NE(read, std::string::npos) << once;
    EXPECT_EQ(once.find("&_w", read + 1), std::string::npos) << once;
    // Calls that stay calls: an external function, a variable argument list, a body with a
    // local of its own, a call read before the body, a call through a pointer. (Called from
    // two places: a function called once is taken in whole by its caller.)
    for (const char *text : {"int add(int a, int b) { return a + b; } int f(int k) { return add(k, 1); }",
                             "static int add(int a, ...) { return a; } int f(int k) { return add(k, 1); }",
                             "static int add(int a, int b) { int c[2]; c[b & 1] = a; return c[0]; }"
                             " int f(int k) { return add(k, 1) - add(k, 2); }",
                             "static int add(int a, int b); int f(int k) { return add(k, 1) - add(k, 2); }"
                             " static int add(int a, int b) { return a + b; }",
                             "static int add(int a, int b) { return a + b; } int (*p)(int, int) = add;"
                             " int f(int k) { return p(k, 1); }"}) {
        const std::string kept = listing(text, {"-O"});
        // A call in tail position stays a call as a branch.
        EXPECT_TRUE(kept.find("CALL    #_add") != std::string::npos || kept.find("BR      #_add") != std::string::npos ||
                    kept.find("CALL    R") != std::string::npos)
            << text << "\n" << kept;
    }
}

TEST_F(BackEnd, StaticFunctionsCalledOnceAreGeneratedInTheirCallers)
{
    // Called deep in an expression, defined after the caller, and called in turn from a
    // function called once: with -O neither call nor a body of its own remains (where neither
    // the code nor the stack comes out bigger for it, as here, where each would save a register
    // of its own around its call); plain code keeps both.
    const std::string source = "int use(int); static int h(int a);"
                               " static int k(int x) { int r = use(x); return r + x; }"
                               " int f(int y) { return (h(y) ^ 3) + y; }"
                               " static int h(int a) { int r = k(a + 1); return r * 2 + a; }";
    const std::string inlined = listing(source, {"-O"});
    EXPECT_EQ(inlined.find("CALL    #_h"), std::string::npos) << inlined;
    EXPECT_EQ(inlined.find("CALL    #_k"), std::string::npos) << inlined;
    EXPECT_EQ(inlined.find("_h\n"), std::string::npos) << inlined;
    EXPECT_EQ(inlined.find("_k\n"), std::string::npos) << inlined;
    const std::string plain = listing(source);
    EXPECT_NE(plain.find("CALL    #_h"), std::string::npos) << plain;
    EXPECT_NE(plain.find("CALL    #_k"), std::string::npos) << plain;
    // A warning in such a function is given once, at its own line.
    write("w.c", "int f(int y);\nstatic int h(int a)\n{\n    return undeclared(a) + 2;\n}\n"
                 "int f(int y) { return h(y) * 3; }\n");
    const ToolRun warned = runTool("mccomp", {"-O", "w.c", "-o", "w.kxo"}, m_dir.path());
    EXPECT_EQ(warned.status, 0) << warned.output;
    const size_t first = warned.output.find("W2051");
    EXPECT_NE(first, std::string::npos) << warned.output;
    EXPECT_EQ(warned.output.find("W2051", first + 1), std::string::npos) << warned.output;
    EXPECT_NE(warned.output.find("w.c(4)"), std::string::npos) << warned.output;
    // Where the statement may not evaluate the call (after && or ||, in a branch of ?:), the
    // operator becomes statements that make it only where the operator would.
    const std::string operators = listing(
        "int n; int use(int);"
        " static int h1(int v) { int i; for (i = 0; i < v; i++) n += use(i); return n - v; }"
        " static int h2(int v) { int i; for (i = 0; i < v; i++) n += use(i + 1); return n + v; }"
        " static int h3(int v) { int i; for (i = 0; i < v; i++) n -= use(i); return v; }"
        " static void h4(int v) { int i; for (i = 0; i < v; i++) n -= use(i * 3); }"
        " int f(int k) { int a = k > 2 && h1(k); if (k < 0 || h2(k)) a++; a += k ? h3(k) : 1;"
        " k & 4 ? h4(k) : (void)0; return a; }",
        {"-O"});
    EXPECT_EQ(operators.find("CALL    #_h"), std::string::npos) << operators;
    EXPECT_EQ(operators.find("_h1\n"), std::string::npos) << operators;
    const std::string counting = "int n; static int h(int v) { int i; for (i = 0; i < v; i++) n += i; return n - v; } ";
    // Calls that stay: a loop's test, a function whose address is taken, one that calls itself.
    for (const char *text : {"int f(int k) { while (h(k)) k--; return k; }",
                             "int (*p)(int) = h; int f(int k) { return h(k); }"}) {
        const std::string kept = listing(counting + text, {"-O"});
        EXPECT_TRUE(kept.find("CALL    #_h") != std::string::npos || kept.find("BR      #_h") != std::string::npos)
            << text << "\n" << kept;
    }
    const std::string recursive = listing("static int r(int v) { int i, s = 0; for (i = 0; i < v; i++) s += i;"
                                          " return v > 9 ? r(v - 1) + s : s; } int f(int k) { return r(k); }",
                                          {"-O"});
    EXPECT_NE(recursive.find("CALL    #_r"), std::string::npos) << recursive;
}

TEST_F(BackEnd, StructureAndUnionResultsOfFunctionsCalledOnceAreTakenIn)
{
    // The result goes where the call would have had the callee put it: the object assigned,
    // the temporary passed on or read, nothing the caller keeps where the value is discarded;
    // a return from inside a loop copies and leaves. A result chosen by ?: stays a call.
    const std::string source =
        "struct s { int a; int b; long c; }; union u { int w; char b[2]; }; struct s g; int n;"
        " int use(int); int take(struct s); int word(union u);"
        " static struct s h1(int x) { struct s r; int i; r.a = x; r.b = 0; r.c = 0;"
        " for (i = 0; i < x; i++) { r.c += use(i); if (r.c > 100) return r; } r.b = 1; return r; }"
        " static union u h2(int x) { union u v; v.w = use(x); return v; }"
        " static struct s h3(int x) { struct s r; r.a = use(x); r.b = x; r.c = x; n += x; return r; }"
        " static struct s h4(int x) { struct s r; r.a = use(x); r.b = use(r.a); r.c = r.b; return r; }"
        " static struct s h5(int x) { struct s r; r.a = x; r.b = use(x); r.c = 4; return r; }"
        " int f(int k) { struct s l; g = h1(k); h3(k); l = h5(k); return word(h2(k)) + h4(k).b + take(l) + l.b; }"
        " static struct s c1(int x) { struct s r; r.a = use(x); r.b = use(r.a); r.c = r.b; return r; }"
        " int e(int k) { return (k ? c1(k) : g).b; }";
    const std::string inlined = listing(source, {"-O"});
    for (const char *name : {"h1", "h2", "h3", "h4", "h5"}) {
        EXPECT_EQ(inlined.find(std::string("CALL    #_") + name), std::string::npos) << name << "\n" << inlined;
        EXPECT_EQ(inlined.find(std::string("_") + name + "\n"), std::string::npos) << name << "\n" << inlined;
    }
    EXPECT_NE(inlined.find("CALL    #_c1"), std::string::npos) << inlined;
    const std::string plain = listing(source);
    EXPECT_NE(plain.find("CALL    #_h1"), std::string::npos) << plain;
}

TEST_F(BackEnd, NumbersAndAddressesPassedToAFunctionTakenInAreReadAsThemselves)
{
    // The table's address and the count need no register of their own: the loop reads the
    // table at its address and compares with the number.
    const std::string text = listing("int g[4]; int use(int); static int h(int *p, int n, int k)"
                                     " { int i, s = 0; for (i = 0; i < n; i++) s += use(p[i] + k); return s; }"
                                     " int f(int k) { return h(g, 4, k); }",
                                     {"-O"});
    EXPECT_EQ(text.find("CALL    #_h"), std::string::npos) << text;
    EXPECT_NE(text.find("_g(R"), std::string::npos) << text;
    EXPECT_NE(text.find("CMP.W   #4, R"), std::string::npos) << text;
    EXPECT_EQ(text.find("PUSH.W  R8"), std::string::npos) << text;
}

TEST_F(BackEnd, FunctionsCalledOnceStayOutOfTheCallersTheyMakeWorse)
{
    // h's values and f's, all live across calls, are more than the saved registers hold: in f
    // h costs more code than its call, and saves the frame it would push under f's. It is taken
    // in while the unit's code stays within what it comes to without -O, not where it would go
    // past that. k in g saves its call: each caller is judged on its own, k is taken in.
    struct TakenIn {
        const char *what;
        const char *source;
        bool taken;
    };
    const TakenIn cases[] = {
        {"6 bytes of stack for 8 of code, 10 short of the unit's plain size",
         "int use(int);"
         " static int h(int a, int b, int c, int d) { int s = 0, i, j = use(a), m = use(b), n = use(c), o = use(d);"
         " for (i = 0; i < a; i++) s += use(b + i) * c + d + j * m + n * o + use(j + m + n + o + s + i + a + b + c + d);"
         " return s + j + m + n + o + a + b + c + d; }"
         " int f(int x, int y, int z, int w) { int p = use(x), q = use(y), r = use(z), t = use(w), e = use(p), v = use(q);"
         " int u = h(x, y, z, w);"
         " return u + p * x + q * y + r * z + t * w + e * v + use(p + q + r + t + e + v + x + y + z + w); }",
         true},
        {"14 bytes of stack for 8 of code, 6 past the unit's plain size",
         "int use(int);"
         " static long h(long a, long b) { long s = 0, j = use(a), m = use(b); int i;"
         " for (i = 0; i < 4; i++) s += use(i) * j + m; for (i = 0; i < 3; i++) s -= use(i) * m + j;"
         " for (i = 0; i < 5; i++) s ^= use(i) * (m - j); return s + j + m; }"
         " long f(long x, long y) { long p = use(x), q = use(y), r = use(x + y), e = use(x - y);"
         " long u = h(x, y); return u + p * q + r * e + use(p + q + r + e); }",
         false},
    };
    for (const TakenIn &c : cases) {
        const std::string text = listing(std::string(c.source) + " static int k(int v) { return use(v) + use(v + 1); }"
                                                                 " int g(int v) { return k(v) * 2; }",
                                         {"-O"});
        EXPECT_EQ(text.find("CALL    #_h") == std::string::npos, c.taken) << c.what << "\n" << text;
        EXPECT_EQ(text.find("_h\n") == std::string::npos, c.taken) << c.what << "\n" << text;
        EXPECT_EQ(text.find("CALL    #_k"), std::string::npos) << c.what << "\n" << text;
        EXPECT_EQ(text.find("_k\n"), std::string::npos) << c.what << "\n" << text;
    }
}

TEST_F(BackEnd, FunctionsCalledOnceStayOutOfEntriesTheyMakeDeeper)
{
    // Taken into e1, h1's table would stay in e1's frame under both calls of d: e1 12 bytes
    // deeper for 14 bytes less code. h2 in e2 saves its return address and saved registers on
    // the unit's deepest chain, which e1's does not reach; e1 is an entry of its own all the same.
    const std::string text =
        listing("int use(int);"
                " int d(int v) { int big[20]; int i; for (i = 0; i < 20; i++) big[i] = use(i + v); return big[use(v) & 15]; }"
                " static int h1(int a) { int t[6]; int i; for (i = 0; i < 6; i++) t[i] = use(a + i); return t[use(a) & 3]; }"
                " int e1(int x) { int r = h1(x); return r + d(x) + d(r); }"
                " static int h2(int a) { int t[10]; int i; for (i = 0; i < 10; i++) t[i] = use(a - i);"
                " return t[d(a) & 7] + t[use(a) & 7]; }"
                " int e2(int x) { return h2(x) * 3; }",
                {"-O"});
    EXPECT_NE(text.find("CALL    #_h1"), std::string::npos) << text;
    EXPECT_EQ(text.find("CALL    #_h2"), std::string::npos) << text;
    EXPECT_EQ(text.find("_h2\n"), std::string::npos) << text;
}

TEST_F(BackEnd, InitialisedAggregatesThatAreOnlyReadReadTheirImage)
{
    // Read at a constant and at a variable index: no copy, no room, the image read in place.
    const std::string table = listing("int f(int i) { int a[6] = {3, 1, 4, 1, 5, 9}; return a[i] + a[2]; }", {"-O"});
    EXPECT_EQ(table.find("SP"), std::string::npos) << table;
    EXPECT_NE(table.find("&L$1 + 4"), std::string::npos) << table;
    EXPECT_NE(table.find("L$1(R"), std::string::npos) << table;
    // Rows of a two-dimensional table, and a table whose elements are constant pointers.
    const std::string rows = listing("int g[2]; long f(int i) { long a[2][2] = {{1, 2}, {3, 4}};"
                                     " int *const p[2][2] = {{&g[0], 0}, {0, &g[1]}}; return a[1][0] + a[i][1] + !p[1][1]; }");
    EXPECT_EQ(rows.find("SP"), std::string::npos) << rows;
    EXPECT_NE(rows.find("DW      _g + 2"), std::string::npos) << rows;
    // Members of a structure, also without -O; passed by value, the argument is copied from the image.
    const std::string record = listing("struct p { int x, y; }; int f(void) { struct p o = {3, 4}; return o.y - o.x; }");
    EXPECT_EQ(record.find("SP"), std::string::npos) << record;
    const std::string argument = listing("struct p { int x, y; }; int g(struct p);"
                                         " int f(void) { struct p o = {3, 4}; return o.y + g(o); }");
    EXPECT_NE(argument.find("MOV.W   &L$1, 0(SP)"), std::string::npos) << argument;
    // An initialised array that is never read leaves no data behind.
    const std::string unread = listing("int f(int k) { int d[4] = {7, 7, 7, 7}; return k; }");
    EXPECT_EQ(unread.find("DW      7"), std::string::npos) << unread;
    // Written, handed on or volatile: the copy in the frame stays.
    for (const char *body : {"a[k] = 0; return a[1];", "return g(a);", "return a == b;"}) {
        const std::string kept = listing(std::string("int g(int *); int b[2]; int f(int k) { int a[2] = {1, 2}; ") +
                                         body + " }");
        EXPECT_NE(kept.find("SUB.W   #4, SP"), std::string::npos) << body << "\n" << kept;
    }
    const std::string watched = listing("int f(int k) { volatile int w[2] = {1, 2}; return w[k]; }");
    EXPECT_NE(watched.find("SUB.W   #4, SP"), std::string::npos) << watched;
    // Full debug information without -O shows the local where the debugger looks for it.
    const std::string debugged = listing("int f(int i) { int a[2] = {1, 2}; return a[i]; }", {"-g"});
    EXPECT_NE(debugged.find("SUB.W   #4, SP"), std::string::npos) << debugged;
}

TEST_F(BackEnd, AggregatesReachedAtConstantPlacesKeepOnlyThePlacesInUse)
{
    // Of 36 elements one is updated, one only keeps its initial number: four bytes at most.
    const char *table = "long f(int k) { long t[6][6] = {{1, 2, 3}, {4, 5, 6, 7, 8, 9}};"
                        " t[0][1] = t[0][1] * k + 1; return t[0][1] + t[1][5]; }";
    for (const QStringList &options : {QStringList{}, QStringList{"-O"}}) {
        const std::string text = listing(table, options);
        EXPECT_EQ(text.find("#0x48, SP"), std::string::npos) << text;
        EXPECT_EQ(text.find("#0x4a, SP"), std::string::npos) << text;
        EXPECT_EQ(text.find("SUB.W   #6, SP"), std::string::npos) << text;
        EXPECT_EQ(text.find("SUB.W   #8, SP"), std::string::npos) << text;
    }
    // Elements only stored take no room; what their stores do besides stays.
    const std::string stored = listing("int g(int); void f(int k) { int s[8]; unsigned char b[5] = {1, 2, 3};"
                                       " s[3] = g(k); s[7] = k; b[2] |= g(k); }",
                                       {"-O"});
    EXPECT_EQ(stored.find("SP"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("DB"), std::string::npos) << stored;
    size_t calls = 0;
    for (const char *call : {"CALL    #_g", "BR      #_g"})  // the last may be a branch
        for (size_t at = stored.find(call); at != std::string::npos; at = stored.find(call, at + 1))
            ++calls;
    EXPECT_EQ(calls, 2u) << stored;
    // Members of a structure likewise.
    const std::string record = listing("struct p { char c; long x; int y; }; int f(int k)"
                                       " { struct p o = {'a', 7, 8}; o.y += k; return o.y + o.c; }",
                                       {"-O"});
    EXPECT_EQ(record.find("SP"), std::string::npos) << record;
    // Filled by a loop nest with one constant first, each element is that constant until stored.
    const std::string filled = listing("long f(int k) { long t[4][4]; int i, j;"
                                       " for (i = 0; i < 4; i++) for (j = 0; j < 4; j++) t[i][j] = 0;"
                                       " t[3][0] -= k; return t[2][1] + t[3][0] + i + j; }",
                                       {"-O"});
    EXPECT_EQ(filled.find("SP"), std::string::npos) << filled;
    EXPECT_EQ(filled.find("JMP"), std::string::npos) << filled;
    // A nest that leaves gaps in the rows is a loop as before.
    const std::string gaps = listing("long f(int k) { long t[4][4]; int i, j;"
                                     " for (i = 0; i < 4; i++) for (j = 0; j < 2; j++) t[i][j] = 0;"
                                     " t[3][0] -= k; return t[2][1] + t[3][0]; }",
                                     {"-O"});
    EXPECT_NE(gaps.find("#0x40, SP"), std::string::npos) << gaps;
    // Places that overlap, a variable index or an address handed on keep the whole aggregate.
    for (const char *body : {"union { long l; int w[2]; } u; u.l = k; return u.w[1];",
                             "int a[4] = {1, 2, 3, 4}; a[1] = k; return a[k & 3];",
                             "int a[4] = {1, 2, 3, 4}; a[1] = k; return h(&a[2]);"}) {
        const std::string kept = listing(std::string("int h(int *); int f(int k) { ") + body + " }", {"-O"});
        EXPECT_NE(kept.find("SUB.W   #"), std::string::npos) << body << "\n" << kept;
        EXPECT_TRUE(kept.find("#4, SP") != std::string::npos || kept.find("#8, SP") != std::string::npos)
            << body << "\n" << kept;
    }
}

TEST_F(BackEnd, StackArgumentsAreReadAboveTheReturnAddress)
{
    // c is the third long: on the stack, 2 bytes above the return address with nothing saved
    // (without register variables, which would copy it into R10:R11).
    const std::string text = listing("long f(long a, long b, long c) { return c; }", {"-Or-"});
    EXPECT_NE(text.find("MOV.W   2(SP), R14"), std::string::npos) << text;
    EXPECT_NE(text.find("MOV.W   4(SP), R15"), std::string::npos) << text;
}

TEST_F(BackEnd, InterruptVectorsGoIntoTheVectorSection)
{
    const std::string text = listing("int x; void f(void) __interrupt[26] { x = 1; }");
    EXPECT_NE(text.find("ORG     26"), std::string::npos) << text;
    EXPECT_NE(text.find("DW      _f"), std::string::npos) << text;
}

// Intrinsics are compiled in this process, with the names made intrinsic directly.
class Intrinsics : public BackEnd {
protected:
    // The listing of the compiled source, or "failed:" and the diagnostics.
    std::string compile(const std::string &source)
    {
        write("i.c", source);
        std::ostringstream messages;
        ToolDiagnostics sink("mccomp", messages);
        Compilation comp(sink);
        MSP430Interface &target = comp.target;
        target.reset();
        for (const char *name : {"__swap_bytes", "__delay_cycles", "__get_register", "__bis_SR_register",
                                 "__bis_SR_register_on_exit", "_L16", "__bit_count_leading_zeros_short",
                                 "__no_such_intrinsic"})
            target.addIntrinsic(name);
        bool ok = false;
        {
            Preprocessor preprocessor(sink);
            preprocessor.openInputFile(m_dir.filePath("i.c").toStdString(), true);
            MSP430BackEnd backEnd(comp);
            ok = backEnd.compile(preprocessor, m_dir.filePath("i.kxo").toStdString());
        }
        if (!ok)
            return "failed: " + messages.str();
        return runTool("mclist", {"i.kxo"}, m_dir.path()).output;
    }
};

const char *const declarations = "int __swap_bytes(int); void __delay_cycles(long); int __get_register(int);"
                                 " int __bis_SR_register(int); int __bis_SR_register_on_exit(int);"
                                 " int _L16(long); int __bit_count_leading_zeros_short(int);"
                                 " int __no_such_intrinsic(int);\n";

TEST_F(Intrinsics, SwapBytesOfAConstantFolds)
{
    const std::string text = compile(std::string(declarations) + "int f(void) { return __swap_bytes(0x1234); }");
    EXPECT_NE(text.find("#0x3412"), std::string::npos) << text;
    EXPECT_EQ(text.find("CALL"), std::string::npos) << text;
    EXPECT_EQ(text.find("SWPB"), std::string::npos) << text;
}

TEST_F(Intrinsics, DelayCyclesIsAnExactSequence)
{
    // 8 cycles: MOV #2 (a constant-generator value, one cycle), two rounds of SUB and JNE
    // (three cycles each) and one NOP.
    const std::string text = compile(std::string(declarations) + "void f(void) { __delay_cycles(8); }");
    EXPECT_NE(text.find("MOV.W   #2, R"), std::string::npos) << text;
    EXPECT_NE(text.find("SUB.W   #1, R"), std::string::npos) << text;
    EXPECT_NE(text.find("JNZ"), std::string::npos) << text;
    EXPECT_NE(text.find("NOP"), std::string::npos) << text;
    EXPECT_EQ(text.find("CALL"), std::string::npos) << text;
}

TEST_F(Intrinsics, StatusRegisterAndWordsAreInline)
{
    const std::string text = compile(std::string(declarations) +
                                     "long v; int f(void) { __bis_SR_register(0x10); return _L16(v); }");
    EXPECT_NE(text.find("BIS.W   #0x10, SR"), std::string::npos) << text;
    EXPECT_NE(text.find("MOV.W   &_v, R15"), std::string::npos) << text;
    EXPECT_EQ(text.find("CALL"), std::string::npos) << text;
}

TEST_F(Intrinsics, MisusesAreReported)
{
    EXPECT_NE(compile(std::string(declarations) + "int f(void) { return __get_register(3); }").find("E8010"),
              std::string::npos);
    EXPECT_NE(compile(std::string(declarations) + "int f(void) { return __bis_SR_register_on_exit(8); }")
                  .find("E8007"),
              std::string::npos);
    EXPECT_NE(compile(std::string(declarations) + "int f(int n) { __delay_cycles(n); return 0; }").find("E8006"),
              std::string::npos);
    EXPECT_NE(compile(std::string(declarations) + "int f(int n) { return __no_such_intrinsic(n); }")
                  .find("__no_such_intrinsic"),
              std::string::npos);
}

} // namespace
