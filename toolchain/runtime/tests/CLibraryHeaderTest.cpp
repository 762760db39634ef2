// The smaller headers of the C library on the target: ctype.h and the rest of string.h against
// the host's C library over tables of cases, and setjmp.h, assert.h, locale.h, the environment
// and the multibyte functions of stdlib.h in C programs run in each code model.
#include "RuntimeTestSupport.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

const QStringList HeaderIncludes = {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")};

class CLibraryHeaders : public testing::TestWithParam<std::string> {
protected:
    RuntimeVariant variant() const
    {
        RuntimeVariant v;
        v.extension = GetParam();
        return v;
    }
};

// Every class of every value from EOF to 255, and both case mappings, as the host's "C" locale
// has them.
TEST_P(CLibraryHeaders, CharacterClassesAreTheHostsCLocale)
{
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(R"(
#include <ctype.h>
#include <stdio.h>
int main(void)
{
    int c;
    for (c = -1; c < 256; c++)
        printf("%d%d%d%d%d%d%d%d%d%d%d %d %d\n", isalnum(c) != 0, isalpha(c) != 0, iscntrl(c) != 0,
               isdigit(c) != 0, isgraph(c) != 0, islower(c) != 0, isprint(c) != 0, ispunct(c) != 0,
               isspace(c) != 0, isupper(c) != 0, isxdigit(c) != 0, tolower(c), toupper(c));
    return 0;
}
)",
                              HeaderIncludes))
        << target.errors;
    const auto result = target.run({}, 50000000);
    ASSERT_TRUE(result.exited);
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    std::ostringstream expected;
    for (int c = -1; c < 256; ++c)
        expected << (std::isalnum(c) != 0) << (std::isalpha(c) != 0) << (std::iscntrl(c) != 0)
                 << (std::isdigit(c) != 0) << (std::isgraph(c) != 0) << (std::islower(c) != 0)
                 << (std::isprint(c) != 0) << (std::ispunct(c) != 0) << (std::isspace(c) != 0)
                 << (std::isupper(c) != 0) << (std::isxdigit(c) != 0) << " " << std::tolower(c) << " "
                 << std::toupper(c) << "\n";
    EXPECT_EQ(result.output, expected.str());
}

struct HeaderSearchCase {
    const char *text;
    const char *set;
};

const HeaderSearchCase HeaderSearchCases[] = {{"", ""},           {"abc", ""},         {"", "abc"},        {"hello world", "lo"},
                                  {"hello", "hel"},   {"hello", "xyz"},    {"aaa", "a"},       {"a,b;;c", ",;"},
                                  {"\x80\xff z", "\xff"}, {"needle in haystack", "hay"}, {"abababc", "ababc"},
                                  {"abc", "abcd"},    {";;;", ";"},        {"  lead", " "}};

// strspn, strcspn, strpbrk, strstr and memchr as offsets (-1 for the null pointer), strtok's
// tokens, strncat, strcoll, strxfrm and strerror.
TEST_P(CLibraryHeaders, StringFunctionsAgreeWithTheHost)
{
    std::ostringstream source;
    source << "#include <stdio.h>\n#include <string.h>\n#include <errno.h>\n"
           << "static const char *const texts[] = {";
    auto literal = [](const char *s) {
        std::string q = "\"";
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x\" \"", *p);
            q += *p >= 0x20 && *p < 0x7f && *p != '"' && *p != '\\' ? std::string(1, char(*p)) : std::string(hex);
        }
        return q + "\"";
    };
    for (const HeaderSearchCase &c : HeaderSearchCases)
        source << literal(c.text) << ", " << literal(c.set) << ", ";
    source << R"(};
static char buffer[64];
static long offset(const char *found, const char *base) { return found ? (long)(found - base) : -1L; }
int main(void)
{
    unsigned i;
    for (i = 0; i < sizeof texts / sizeof texts[0]; i += 2) {
        const char *t = texts[i], *s = texts[i + 1];
        char *token;
        printf("%u %u %ld %ld %ld %d|", (unsigned)strspn(t, s), (unsigned)strcspn(t, s), offset(strpbrk(t, s), t),
               offset(strstr(t, s), t), offset(memchr(t, s[0], strlen(t)), t), strcoll(t, s) < 0 ? -1 : strcoll(t, s) > 0);
        strcpy(buffer, t);
        for (token = strtok(buffer, s); token; token = strtok(NULL, s))
            printf("<%d,%u>", (int)(token - buffer), (unsigned)strlen(token));
        strcpy(buffer, t);
        strncat(buffer, s, 3);
        printf("|%u", (unsigned)strlen(buffer));
        for (token = buffer; *token; token++)
            printf(" %x", (unsigned char)*token);
        printf("|%u", (unsigned)strxfrm(buffer, t, 4));
        printf("|%s\n", strlen(t) < 4 ? buffer : "");
    }
    printf("%s|%s|%s\n", strerror(0) != NULL ? "set" : "null", strerror(EDOM), strerror(ERANGE));
    return 0;
}
)";
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(source.str(), HeaderIncludes)) << target.errors;
    const auto result = target.run({}, 50000000);
    ASSERT_TRUE(result.exited) << result.output;
    std::ostringstream expected;
    for (const HeaderSearchCase &c : HeaderSearchCases) {
        const char *t = c.text, *s = c.set;
        auto off = [t](const void *found) { return found ? long(static_cast<const char *>(found) - t) : -1L; };
        const int order = std::strcoll(t, s);
        expected << std::strspn(t, s) << " " << std::strcspn(t, s) << " " << off(std::strpbrk(t, s)) << " "
                 << off(std::strstr(t, s)) << " " << off(std::memchr(t, s[0], std::strlen(t))) << " "
                 << (order < 0 ? -1 : order > 0) << "|";
        char buffer[64];
        std::strcpy(buffer, t);
        for (char *token = std::strtok(buffer, s); token; token = std::strtok(nullptr, s))
            expected << "<" << token - buffer << "," << std::strlen(token) << ">";
        std::strcpy(buffer, t);
        std::strncat(buffer, s, 3);
        expected << "|" << std::strlen(buffer) << std::hex;
        for (const char *p = buffer; *p; ++p)
            expected << " " << unsigned(static_cast<unsigned char>(*p));
        expected << std::dec << "|" << std::strxfrm(buffer, t, 4);
        expected << "|" << (std::strlen(t) < 4 ? buffer : "") << "\n";
    }
    expected << "set|" << std::strerror(EDOM) << "|" << std::strerror(ERANGE) << "\n";
    EXPECT_EQ(result.output, expected.str());
}

// longjmp returns to setjmp through nested calls, turns 0 into 1, and gives back the
// callee-saved registers of setjmp's caller, also a register variable.
TEST_P(CLibraryHeaders, LongjmpReturnsToSetjmpWithTheCallersRegisters)
{
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(R"(
#include <setjmp.h>
#include <stdio.h>
static jmp_buf environment;
static int depth;
static void dive(int n, int value)
{
    volatile int ballast[4];
    ballast[0] = n;
    depth++;
    if (n == 0)
        longjmp(environment, value);
    dive(ballast[0] - 1, value);
}
int main(void)
{
    register int kept = 1234;
    register long wide = 987654321L;
    volatile int rounds = 0;
    int r = setjmp(environment);
    rounds++;
    printf("%d %d %d %ld %d\n", r, rounds, kept, wide, depth);
    if (r == 0)
        dive(5, 0);
    if (r == 1)
        dive(2, 42);
    return r + rounds;
}
)",
                              HeaderIncludes))
        << target.errors;
    const auto result = target.run();
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.output, "0 1 1234 987654321 0\n1 2 1234 987654321 6\n42 3 1234 987654321 9\n");
    EXPECT_EQ(result.status, 45);
}

// A failed assertion names its expression, file and line on stderr, reports "assert() failed"
// and ends as abort does; under NDEBUG it is not even evaluated.
TEST_P(CLibraryHeaders, AFailedAssertionReportsAndAborts)
{
    const char *const source = R"(
#include <assert.h>
#include <stdio.h>
static int calls;
static int two(void) { calls++; return 2; }
int main(void)
{
    assert(two() == 2);
    printf("%d\n", calls);
    assert(two() + 1 == 2);
    printf("not reached\n");
    return 0;
}
)";
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(source, HeaderIncludes)) << target.errors;
    const auto result = target.run();
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 134);
    const std::string file = (target.directory() + "/test.c").toStdString();
    EXPECT_EQ(result.output, "1\nAssertion failed: two() + 1 == 2, file " + file + ", line 10\n");
    EXPECT_EQ(result.errors, std::vector<std::string>{"assert() failed"});

    RuntimeProgram quiet(variant());
    ASSERT_TRUE(quiet.buildC(source, {HeaderIncludes.front(), "-DNDEBUG"})) << quiet.errors;
    const auto unchecked = quiet.run();
    EXPECT_EQ(unchecked.output, "0\nnot reached\n");
    EXPECT_EQ(unchecked.status, 0);
    EXPECT_TRUE(unchecked.errors.empty());
}

// The "C" locale is the only one; the host's environment comes through the debugger; each byte
// is a multibyte character.
TEST_P(CLibraryHeaders, LocaleEnvironmentAndMultibyteCharacters)
{
    ASSERT_EQ(::setenv("TARVEX_RUNTIME_TEST_VALUE", "from the host", 1), 0);
    RuntimeProgram target(variant());
    ASSERT_TRUE(target.buildC(R"c(
#include <limits.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
static const char *shown(const char *s) { return s ? s : "(null)"; }
int main(void)
{
    struct lconv *c = localeconv();
    wchar_t wide[8];
    char narrow[8];
    wchar_t one;
    printf("%s %s %s %s\n", shown(setlocale(LC_ALL, NULL)), shown(setlocale(LC_NUMERIC, "C")),
           shown(setlocale(LC_ALL, "")), shown(setlocale(LC_ALL, "fr_FR")));
    printf("[%s][%s][%s] %d %d\n", c->decimal_point, c->thousands_sep, c->currency_symbol,
           c->frac_digits == CHAR_MAX, c->n_sign_posn == CHAR_MAX);
    printf("%s|%s|%d\n", shown(getenv("TARVEX_RUNTIME_TEST_VALUE")), shown(getenv("TARVEX_RUNTIME_TEST_NONE")),
           system(NULL));
    printf("%d %d %d %d ", mblen("x", 1), mblen("", 1), mblen(NULL, 0), mbtowc(&one, "\xe9", 1));
    printf("%u %d %d ", (unsigned)one, wctomb(narrow, 0x41), wctomb(narrow, 0x100));
    printf("%u ", (unsigned)mbstowcs(wide, "abc", 8));
    printf("%u ", (unsigned)wide[2]);
    printf("%u ", (unsigned)wcstombs(narrow, wide, 8));
    printf("%s %d\n", narrow, MB_CUR_MAX);
    return 0;
}
)c",
                              HeaderIncludes))
        << target.errors;
    const auto result = target.run();
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.output, "C C C (null)\n[.][][] 1 1\nfrom the host|(null)|1\n1 0 0 1 233 1 -1 3 99 3 abc 1\n");
}

INSTANTIATE_TEST_SUITE_P(Models, CLibraryHeaders,
                         testing::Values("_soft_double", "_hw32_double_cpux", "_hw16_single_cpux_64k"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace

namespace {

// A program that names no library links the whole C library through the c_ and m_ libraries its
// object requests, as the drivers' links do.
class RequestedCLibrary : public testing::TestWithParam<std::string> {};

TEST_P(RequestedCLibrary, LinksEveryHeadersFunctions)
{
    runtimetest::RuntimeVariant variant;
    variant.extension = GetParam();
    runtimetest::RuntimeProgram target(variant);
    target.explicitLibraries = false;
    target.linkExtras << QStringLiteral("-L" TARVEX_ROOT_DIR "/lib");
    ASSERT_TRUE(target.buildC(R"(
#include <assert.h>
#include <ctype.h>
#include <locale.h>
#include <math.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static jmp_buf back;
static int descending(const void *a, const void *b) { return *(const int *)b - *(const int *)a; }
int main(void)
{
    int numbers[4] = {3, 1, 4, 1};
    char *copy = malloc(16);
    double root = sqrt(2.0);
    assert(copy != NULL);
    strcpy(copy, "Tarvex");
    qsort(numbers, 4, sizeof numbers[0], descending);
    if (setjmp(back) == 0)
        longjmp(back, 2);
    printf("%s %d %d%d%d%d %.6f %.4f %ld %s %d\n", setlocale(LC_ALL, NULL), toupper(copy[1]), numbers[0],
           numbers[1], numbers[2], numbers[3], root, atan2f(1.0F, 1.0F) * 4.0F, strtol("-77", NULL, 10),
           strstr(copy, "rv"), abs(-9));
    free(copy);
    return 0;
}
)",
                              {QStringLiteral("-J" TARVEX_ROOT_DIR "/include")}))
        << target.errors;
    const auto result = target.run({}, 20000000);
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.output, "C 65 4311 1.414214 3.1416 -77 rvex 9\n");
}

INSTANTIATE_TEST_SUITE_P(Libraries, RequestedCLibrary, testing::Values("_soft_double", "_hw16_single"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
