// From C source to a program for a device by every route a user has: projmake with a project,
// mcdriver and compdrv from one command line. Each program runs on tgtrun for the device it
// was linked for, and the routes must agree with each other and with the expected output.
#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two files: initialised and zeroed data, constant data, a static counter, a header found
// beside its source, and console output.
const char *const kMain = R"(#include <stdio.h>
#include "counter.h"

int initialised = 41;
long table[4] = {1, 2, 3, 4};
int zeroed;
char name[8];

int main(void)
{
    int i;
    long sum = 0;
    for (i = 0; i < 4; ++i)
        sum += table[i];
    bump(&initialised);
    zeroed += count_calls();
    zeroed += count_calls();
    name[0] = greeting[0];
    printf("initialised %d zeroed %d sum %ld %s %d\n", initialised, zeroed, sum, greeting, name[1]);
    return zeroed;
}
)";
const char *const kCounterHeader = "void bump(int *p);\nint count_calls(void);\nextern const char greeting[];\n";
const char *const kCounter = R"(#include "counter.h"
static int calls;
const char greeting[] = "hello";
void bump(int *p) { ++*p; }
int count_calls(void) { return ++calls; }

volatile int ticks;
#pragma vector = 12
__interrupt void tick(void) { ++ticks; }
)";
const char *const kOutput = "initialised 42 zeroed 3 sum 10 hello 0\n";

// A program that includes every header of the run-time and uses what each one declares. It
// ends through abort, whose status is 134.
const char *const kHeaders = R"(#include <errno.h>
#include <float.h>
#include <intrinsics.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if INT_MAX != 32767 || UINT_MAX != 65535U || LONG_MAX != 2147483647L || CHAR_MAX != UCHAR_MAX
#error "limits.h does not describe the target"
#endif
#if INT16_MAX != INT_MAX || UINT32_MAX != ULONG_MAX || SIZE_MAX != UINT_MAX
#error "stdint.h does not agree with limits.h"
#endif

struct record {
    char tag;
    long value;
    int last;
};

/* The named arguments fill the argument registers, so the last one is on the stack. */
static long total(long a, long b, long c, int count, ...)
{
    va_list ap;
    long sum = a + b + c;
    va_start(ap, count);
    while (count-- > 0)
        sum += va_arg(ap, int);
    va_end(ap);
    return sum;
}

static int format(char *buffer, const char *text, ...)
{
    va_list ap;
    int n;
    va_start(ap, text);
    n = vsprintf(buffer, text, ap);
    va_end(ap);
    return n;
}

static double mean(int count, ...)
{
    va_list ap;
    double sum = 0;
    int i;
    va_start(ap, count);
    for (i = 0; i < count; ++i)
        sum += va_arg(ap, double);
    va_end(ap);
    return sum / count;
}

static int limitsMatch(void)
{
    return CHAR_MIN == __minof(char) && CHAR_MAX == __maxof(char) && SCHAR_MIN == __minof(signed char)
        && SCHAR_MAX == __maxof(signed char) && UCHAR_MAX == __maxof(unsigned char) && SHRT_MIN == __minof(short)
        && SHRT_MAX == __maxof(short) && USHRT_MAX == __maxof(unsigned short) && INT_MIN == __minof(int)
        && INT_MAX == __maxof(int) && UINT_MAX == __maxof(unsigned) && LONG_MIN == __minof(long)
        && LONG_MAX == __maxof(long) && ULONG_MAX == __maxof(unsigned long) && LLONG_MIN == __minof(long long)
        && LLONG_MAX == __maxof(long long) && ULLONG_MAX == __maxof(unsigned long long);
}

int main(void)
{
    char buffer[40];
    uint8_t u8 = UINT8_MAX;
    int64_t big = INT64_MIN;
    ptrdiff_t gap = &buffer[7] - &buffer[2];
    wchar_t wide = L'x';

    printf("limits %d %d\n", limitsMatch(), CHAR_BIT);
    printf("sizes %u %u %u %u %u %u\n", (unsigned)sizeof(int8_t), (unsigned)sizeof(int16_t),
           (unsigned)sizeof(int32_t), (unsigned)sizeof(int64_t), (unsigned)sizeof(intptr_t), (unsigned)sizeof(size_t));
    printf("values %u %lld %d %u\n", u8, big, (int)gap, (unsigned)wide);
    printf("offsetof %u %u\n", (unsigned)offsetof(struct record, value), (unsigned)offsetof(struct record, last));
    printf("stdarg %ld %d\n", total(100000L, 20000L, 3000L, 3, 400, 50, 6), (int)mean(3, 1.5, 2.5, 5.0));
    format(buffer, "%s-%d-%ld", "fmt", 7, 80000L);
    printf("vsprintf %s\n", buffer);
    printf("float %d %d %d\n", FLT_MANT_DIG, DBL_MANT_DIG, (int)sizeof(double));
    printf("float limits %d %d %d %d\n", FLT_EPSILON == __epsilonof(float), DBL_EPSILON == __epsilonof(double),
           FLT_MAX == __maxof(float), DBL_MAX == __maxof(double));
    printf("intrinsics %x %x %lx %d %x\n", __swap_bytes(0x1234), __swap_nibbles(0x5A), __swap_words(0x12345678UL),
           __bit_count_leading_zeros_short(0x00F0), __bcd_add_short(0x19, 0x23));
    __delay_cycles(100);
    errno = 0;
    printf("errno %d strlen %u\n", errno, (unsigned)strlen("four"));
    if (__bis_SR_register(0) & 0x10)
        return 2;
    abort();
    return 1;
}
)";

QString headersOutput(int doubleBits)
{
    return QStringLiteral("limits 1 8\n"
                          "sizes 1 2 4 8 2 2\n"
                          "values 255 -9223372036854775808 5 120\n"
                          "offsetof 2 6\n"
                          "stdarg 123456 3\n"
                          "vsprintf fmt-7-80000\n"
                          "float 24 %1 %2\n"
                          "float limits 1 1 1 1\n"
                          "intrinsics 3412 a5 56781234 8 42\n"
                          "errno 0 strlen 4\n")
        .arg(doubleBits == 64 ? 53 : 24)
        .arg(doubleBits / 8);
}

class DeviceLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write("main.c", kMain);
        write("counter.c", kCounter);
        write("counter.h", kCounterHeader);
        write("headers.c", kHeaders);
    }
    void write(const char *name, const QByteArray &text)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    ToolRun tool(const char *name, const QStringList &arguments) { return runInstalledTool(name, dir.path(), arguments); }
    ToolRun run(const QString &program, const QString &device)
    {
        return tool("tgtrun", {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                               QStringLiteral("-D"), QStringLiteral("Target=") + device, program,
                               QStringLiteral("-serve")});
    }
    // A one-project solution of the two sources for the device, as a user writes it; without
    // a device, the project names no memory map and gets a new project's.
    void writeSolution(const QString &device)
    {
        const QByteArray map = device.isEmpty() ? QByteArray()
                                                : " linker_memory_map_file=\"$(KestDir)/targets/msp430/" + device.toUtf8() + ".xml\"";
        write("prog.kxp", "<!DOCTYPE Kestrum_Project_File>\n"
                          "<solution Name=\"Prog\" target=\"9\" version=\"2\">\n"
                          "  <configuration Name=\"Common\" />\n"
                          "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
                          "  <project Name=\"Prog\">\n"
                          "    <configuration Name=\"Common\"" + map + " linker_output_format=\"hex\"\n"
                          "      project_type=\"Executable\" build_output_file_name=\"$(ProjectDir)/viaprojmake.kxx\" />\n"
                          "    <file file_name=\"$(KestDir)/lib/crt0.kxo\" />\n"
                          "    <file file_name=\"$(KestDir)/lib/reset.kxo\" />\n"
                          "    <file file_name=\"main.c\" />\n"
                          "    <file file_name=\"counter.c\" />\n"
                          "  </project>\n"
                          "</solution>\n");
    }

    QTemporaryDir dir;
};

// The same program through the three routes, for a named device and for the default one (the
// device a new project's memory map describes); each runs with the same output and status.
TEST_F(DeviceLink, ThreeRoutesBuildTheSameRunningProgram)
{
    for (const QString &device : {QStringLiteral("MSP430F149"), QString()}) {
        const QString target = device.isEmpty() ? QStringLiteral("MSP430F449") : device;
        SCOPED_TRACE(target.toStdString());
        QStringList named;
        if (!device.isEmpty())
            named << QStringLiteral("-mmcu=") + device;
        writeSolution(device);
        const ToolRun projmake = tool("projmake", {QStringLiteral("-config"), QStringLiteral("Debug"),
                                                   QStringLiteral("-rebuild"), QStringLiteral("prog.kxp")});
        ASSERT_EQ(projmake.status, 0) << projmake.out.toStdString() << projmake.err.toStdString();
        const ToolRun mcdriver = tool("mcdriver", QStringList(named) << QStringLiteral("-o") << QStringLiteral("viamcdriver.kxx")
                                                                    << QStringLiteral("main.c") << QStringLiteral("counter.c"));
        ASSERT_EQ(mcdriver.status, 0) << mcdriver.out.toStdString() << mcdriver.err.toStdString();
        const ToolRun mcdriverHex = tool("mcdriver", QStringList(named) << QStringLiteral("-Fhex") << QStringLiteral("-o")
                                                                       << QStringLiteral("viamcdriver.hex") << QStringLiteral("main.c")
                                                                       << QStringLiteral("counter.c"));
        ASSERT_EQ(mcdriverHex.status, 0) << mcdriverHex.out.toStdString() << mcdriverHex.err.toStdString();
        const ToolRun compdrv = tool("compdrv", QStringList(named) << QStringLiteral("-Fhex") << QStringLiteral("-o")
                                                                  << QStringLiteral("viacompdrv.kxx") << QStringLiteral("main.c")
                                                                  << QStringLiteral("counter.c"));
        ASSERT_EQ(compdrv.status, 0) << compdrv.out.toStdString() << compdrv.err.toStdString();

        // The images hold flash only (both devices' flash starts at 0x1100), the interrupt
        // vector of the C handler among it.
        for (const char *image : {"viaprojmake.hex", "viamcdriver.hex", "viacompdrv.hex"}) {
            SCOPED_TRACE(image);
            QFile file(dir.filePath(QLatin1String(image)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::map<uint32_t, uint8_t> bytes = hexImage(file.readAll());
            ASSERT_FALSE(bytes.empty());
            EXPECT_GE(bytes.begin()->first, 0x1100u);
            EXPECT_TRUE(bytes.count(0xFFEC) && bytes.count(0xFFFE)) << "the handler's and the reset vector";
        }

        for (const char *program : {"viaprojmake.kxx", "viamcdriver.kxx", "viacompdrv.kxx"}) {
            SCOPED_TRACE(program);
            const ToolRun ran = run(QLatin1String(program), target);
            EXPECT_EQ(ran.status, 3) << ran.err.toStdString();
            EXPECT_EQ(ran.out, QLatin1String(kOutput)) << ran.err.toStdString();
        }
    }
}

// Every header compiled into one program and run, in the code models, double sizes and
// multiplier variants; both drivers give double the same size for the same request.
TEST_F(DeviceLink, ProgramUsingEveryHeaderRunsInEachVariant)
{
    struct Variant {
        const char *driver;
        QStringList options;
        int doubleBits;
    };
    const Variant variants[] = {
        {"mcdriver", {}, 64},
        {"compdrv", {}, 64},
        {"mcdriver", {QStringLiteral("-msd")}, 32},
        {"compdrv", {QStringLiteral("-sd")}, 32},
        {"mcdriver", {QStringLiteral("-mcpux")}, 64},
        {"mcdriver", {QStringLiteral("-mcpux"), QStringLiteral("-m64k"), QStringLiteral("-mmpy")}, 64},
        {"compdrv", {QStringLiteral("-cpux"), QStringLiteral("-mul16")}, 64},
    };
    for (const Variant &variant : variants) {
        SCOPED_TRACE(std::string(variant.driver) + ' ' + variant.options.join(' ').toStdString());
        QFile::remove(dir.filePath(QStringLiteral("headers.kxx")));
        const ToolRun built = tool(variant.driver, QStringList(variant.options) << QStringLiteral("-o")
                                                                                << QStringLiteral("headers.kxx")
                                                                                << QStringLiteral("headers.c"));
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
        const ToolRun ran = run(QStringLiteral("headers.kxx"), QStringLiteral("MSP430F449"));
        EXPECT_EQ(ran.status, 134) << "abort's status " << ran.err.toStdString();
        EXPECT_EQ(ran.out, headersOutput(variant.doubleBits)) << ran.err.toStdString();
    }
}

// Without a memory map there is nothing to link with: both drivers stop before linking, say
// what to add, and fail.
TEST_F(DeviceLink, UnknownDeviceStopsBothDriversWithWhatToAdd)
{
    for (const char *driver : {"mcdriver", "compdrv"}) {
        SCOPED_TRACE(driver);
        const ToolRun built = tool(driver, {QStringLiteral("-mmcu=MSP430X999"), QStringLiteral("-o"),
                                            QStringLiteral("none.kxx"), QStringLiteral("main.c"), QStringLiteral("counter.c")});
        EXPECT_EQ(built.status, 1);
        EXPECT_TRUE(built.err.contains(QStringLiteral("error: no memory map ")))
            << built.out.toStdString() << built.err.toStdString();
        EXPECT_TRUE(built.err.contains(QStringLiteral("MSP430X999"))) << built.err.toStdString();
        EXPECT_TRUE(built.err.contains(QStringLiteral("-mmcu=NAME"))) << built.err.toStdString();
        EXPECT_TRUE(built.err.contains(QStringLiteral("-mmap=FILE"))) << built.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.kxx"))));
    }
    const ToolRun noMultiplier = tool("mcdriver", {QStringLiteral("-mmcu=MSP430G2553"), QStringLiteral("-mmpy"),
                                                   QStringLiteral("-o"), QStringLiteral("none.kxx"), QStringLiteral("main.c")});
    EXPECT_EQ(noMultiplier.status, 1);
    EXPECT_TRUE(noMultiplier.err.contains(QStringLiteral("error: MSP430G2553 has no hardware multiplier")))
        << noMultiplier.err.toStdString();
    // compdrv names the multiplier's width itself: it must be the device's.
    const struct {
        const char *device;
        const char *multiplier;
        const char *message;
    } mismatches[] = {{"MSP430G2553", "-mul16", "error: MSP430G2553 has no hardware multiplier"},
                      {"MSP430F449", "-mul32", "error: MSP430F449 has the 16-bit hardware multiplier: use -mul16"}};
    for (const auto &mismatch : mismatches) {
        const ToolRun built = tool("compdrv", {QStringLiteral("-mmcu=") + QLatin1String(mismatch.device),
                                               QLatin1String(mismatch.multiplier), QStringLiteral("-o"),
                                               QStringLiteral("none.kxx"), QStringLiteral("main.c")});
        EXPECT_EQ(built.status, 1);
        EXPECT_TRUE(built.err.contains(QLatin1String(mismatch.message))) << built.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.kxx"))));
}

// A project whose memory map is missing cannot be linked: the build fails and says so.
TEST_F(DeviceLink, ProjectWithoutMemoryMapFailsTheBuild)
{
    writeSolution(QStringLiteral("MSP430X999"));
    const ToolRun projmake = tool("projmake", {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("prog.kxp")});
    EXPECT_EQ(projmake.status, 1);
    EXPECT_TRUE((projmake.out + projmake.err).contains(QStringLiteral("no memory map file specified")))
        << projmake.out.toStdString() << projmake.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("viaprojmake.kxx"))));
}

// Both drivers' -E writes the preprocessed text to standard output and nothing else.
TEST_F(DeviceLink, PreprocessOnlyWritesToStandardOutput)
{
    write("pp.c", "#include \"counter.h\"\n#define TWICE(x) ((x) + (x))\nint v = TWICE(21);\n");
    write("pp.kxo", "an object that must survive\n");
    for (const char *driver : {"mcdriver", "compdrv"}) {
        SCOPED_TRACE(driver);
        const ToolRun pre = tool(driver, {QStringLiteral("-E"), QStringLiteral("pp.c")});
        EXPECT_EQ(pre.status, 0) << pre.err.toStdString();
        EXPECT_TRUE(pre.out.contains(QStringLiteral("((21) + (21));"))) << pre.out.toStdString();
        EXPECT_TRUE(pre.out.contains(QStringLiteral("int count_calls(void);"))) << pre.out.toStdString();
        QFile object(dir.filePath(QStringLiteral("pp.kxo")));
        ASSERT_TRUE(object.open(QIODevice::ReadOnly));
        EXPECT_EQ(object.readAll(), QByteArray("an object that must survive\n"));
    }
}

}  // namespace
