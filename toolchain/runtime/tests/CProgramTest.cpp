// C programs compiled by mccomp and linked with the start-up code and the libraries they ask
// for: the helpers the compiler calls, the string functions and the debug I/O console, run on
// the simulator. Results were worked out on the host with the target's type widths.
#include "RuntimeTestSupport.h"


namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const char *const Declarations = R"(
int printf(const char *format, ...);
int puts(const char *s);
int putchar(int c);
int getchar(void);
unsigned strlen(const char *s);
int strcmp(const char *a, const char *b);
char *strcpy(char *d, const char *s);
char *strcat(char *d, const char *s);
void *memset(void *d, int c, unsigned n);
int memcmp(const void *a, const void *b, unsigned n);
void exit(int status);
)";

const char *const Arithmetic = R"(
volatile long a = 123456789L, b = -1000L;
volatile unsigned long ua = 4000000000UL;
volatile int x = -32768, m1 = -1;
volatile unsigned u = 65535U;
char buffer[32];

int main(void)
{
    int c;
    puts("run-time from C");
    printf("%ld %ld\n", a / b, a % b);
    printf("%lu %lu\n", ua / 7UL, ua % 7UL);
    printf("%d %d\n", x / m1, x % m1);
    printf("%ld\n", a * b);
    printf("%d %u\n", x * 3 / 7, u / 10U);
    strcpy(buffer, "abc");
    strcat(buffer, "def");
    printf("%s %u %d\n", buffer, strlen(buffer), strcmp(buffer, "abd") < 0);
    memset(buffer, 'z', 3);
    printf("%s %d\n", buffer, memcmp(buffer, "zzzdef", 7) == 0);
    c = getchar();
    putchar(c);
    putchar('\n');
    return 7;
}
)";

const char *const ArithmeticOutput = "run-time from C\n"
                                     "-123456 789\n"
                                     "571428571 3\n"
                                     "-32768 0\n"
                                     "1097262584\n"
                                     "-4681 6553\n"
                                     "abcdef 6 1\n"
                                     "zzzdef 1\n"
                                     "q\n";

const char *const LongLong = R"(
volatile long long big = 1000000000000LL;
volatile int three = 3, five = 5;

int main(void)
{
    printf("%lld %lld\n", big / 3, big % 7);
    printf("%lld %lld\n", big * big, big >> three);
    printf("%lld %lld %lld\n", big << five, -big / 1000, -big % 7);
    exit(0);
    return 1;
}
)";

const char *const LongLongOutput = "333333333333 1\n"
                                   "2003764205206896640 125000000000\n"
                                   "32000000000000 -1000000000 -1\n";

// The installed headers declare what the libraries define, printf's "..." included.
const char *const Headers = R"(
#include <stdio.h>
#include <string.h>
#include <stdlib.h>
#include <errno.h>

int main(void)
{
    char line[20];
    FILE *f = fopen("missing", "r");
    strcpy(line, "headers");
    fprintf(stdout, "%s %d %u\n", line, f == NULL, (unsigned)strlen(line));
    fputs("to stderr\n", stderr);
    errno = 0;
    snprintf(line, sizeof line, "%05d|%-4x|%s", -42, 255U, "truncated text");
    puts(line);
    exit(EXIT_FAILURE);
    return 0;
}
)";

// main with arguments: the host serves only the empty program name, and a null pointer ends
// argv.
const char *const Arguments = R"(
int main(int argc, char **argv)
{
    printf("%d %d %d\n", argc, argv[argc] == 0, argv[0][0]);
    return 5;
}
)";

struct CCase {
    const char *name;
    const char *source;
    const char *output;
    int status;
};

void PrintTo(const CCase &c, std::ostream *os) { *os << c.name; }

class CPrograms : public testing::TestWithParam<std::tuple<CCase, std::string>> {};

TEST_P(CPrograms, PrintWhatTheHostWorkedOut)
{
    const auto &[program, extension] = GetParam();
    RuntimeVariant variant;
    variant.extension = extension;
    RuntimeProgram target(variant);
    // Only the start-up object is named: the objects ask for the c_ and m_ libraries themselves.
    target.explicitLibraries = false;
    target.linkExtras << QStringLiteral("-L" TARVEX_ROOT_DIR "/lib");
    const bool withHeaders = std::string(program.source).find("#include") != std::string::npos;
    ASSERT_TRUE(target.buildC(withHeaders ? std::string(program.source) : Declarations + std::string(program.source),
                              {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")}))
        << target.errors;
    const auto result = target.run("q\n");
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, program.status);
    EXPECT_EQ(result.output, program.output);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Runtime, CPrograms,
                         testing::Combine(testing::Values(CCase{"Arithmetic", Arithmetic, ArithmeticOutput, 7},
                                                          CCase{"LongLong", LongLong, LongLongOutput, 0},
                                                          CCase{"Headers", Headers, "headers 1 7\nto stderr\n-0042|ff  |truncate\n", 1},
                                                          CCase{"Arguments", Arguments, "1 1 0\n", 5}),
                                          testing::Values("_soft_double", "_hw16_double")),
                         [](const testing::TestParamInfo<std::tuple<CCase, std::string>> &info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param);
                         });

// The compiler's golden programs (compared with the host there) linked only through the
// libraries their objects request, found by the linker's library search, behave as when the
// run-time libraries are named on the link line.
class CompilerPrograms : public testing::TestWithParam<std::string> {};

TEST_P(CompilerPrograms, RunTheSameThroughRequestedLibraries)
{
    const QString data = QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/compiler/tests/data/programs/");
    QFile source(data + QString::fromStdString(GetParam()) + ".c");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::string text = source.readAll().toStdString();
    RuntimeProgram named;
    ASSERT_TRUE(named.buildC(text, {"-I" + data})) << named.errors;
    const auto reference = named.run({}, 50000000);
    ASSERT_TRUE(reference.exited);
    RuntimeProgram requested;
    requested.explicitLibraries = false;
    requested.linkExtras << QStringLiteral("-L" TARVEX_ROOT_DIR "/lib");
    ASSERT_TRUE(requested.buildC(text, {"-I" + data})) << requested.errors;
    const auto result = requested.run({}, 50000000);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, reference.status);
    EXPECT_EQ(result.output, reference.output);
    EXPECT_FALSE(result.output.empty());
}

INSTANTIATE_TEST_SUITE_P(Compiler, CompilerPrograms, testing::Values("integer_expressions", "calls", "control"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
