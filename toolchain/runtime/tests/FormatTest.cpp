// Formatted output into memory (sprintf and its siblings) against the host's snprintf, over a
// table of conversions, flags, widths and precisions with 16, 32 and 64-bit values.
#include "RuntimeTestSupport.h"

#include <cstdio>
#include <cstring>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

constexpr uint32_t Buffer = 0x2A00;
constexpr uint32_t FormatAt = 0x2B00;
constexpr uint32_t Text = 0x2C00;

class Format : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        RuntimeVariant variant;
        variant.extension = GetParam();
        program = std::make_unique<RuntimeProgram>(variant);
        ASSERT_TRUE(program->build(runtimetest::programKeeping({"_sprintf", "_snprintf", "_vsprintf", "_vsnprintf"})))
            << program->errors;
    }

    // vsnprintf with the argument words laid out at the top of the stack area.
    std::string format(const std::string &text, const std::vector<uint16_t> &words, uint16_t size = 200,
                       uint16_t *answer = nullptr)
    {
        program->poke(FormatAt, text + std::string(1, '\0'));
        std::vector<uint8_t> fill(256, 0xEE);
        program->pokeBytes(Buffer, fill);
        const uint32_t arguments = 0x2D00;
        for (size_t i = 0; i < words.size(); ++i)
            program->pokeValue(arguments + 2 * uint32_t(i), words[i], 2);
        const auto r = program->call("_vsnprintf", {{15, Buffer}, {14, size}, {13, FormatAt}, {12, arguments}}, {},
                                     20000000);
        if (answer)
            *answer = r.r15();
        const auto *begin = reinterpret_cast<const char *>(program->core.memory.data() + Buffer);
        return std::string(begin, strnlen(begin, 255));
    }

    std::unique_ptr<RuntimeProgram> program;
};

std::vector<uint16_t> words32(uint32_t v) { return {uint16_t(v), uint16_t(v >> 16)}; }
std::vector<uint16_t> words64(uint64_t v) { return {uint16_t(v), uint16_t(v >> 16), uint16_t(v >> 32), uint16_t(v >> 48)}; }

TEST_P(Format, IntegersMatchTheHost)
{
    const char *formats[] = {"%d", "%i", "%u", "%x", "%X", "%o", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d",
                             "%8.3d", "%-8.3x|", "%#x", "%#X", "%#o", "%#8x", "%08x", "%.0d", "%+.0d", "%hd", "%*d",
                             "%-*d|", "%.*d"};
    const int16_t values[] = {0, 1, -1, 42, -42, 32767, -32768, 4660, 255, -100, 7};
    for (const char *f : formats)
        for (int16_t v : values) {
            char expected[128];
            std::vector<uint16_t> words{uint16_t(v)};
            const std::string text(f);
            if (text.find('*') != std::string::npos) {
                std::snprintf(expected, sizeof expected, f, 6, int(v));
                words.insert(words.begin(), 6);
            } else if (text.find_first_of("uxXo") != std::string::npos) {
                std::snprintf(expected, sizeof expected, f, unsigned(uint16_t(v)));
            } else {
                std::snprintf(expected, sizeof expected, f, int(v));
            }
            EXPECT_EQ(format(f, words), expected) << f << " " << v;
        }
}

TEST_P(Format, LongAndLongLongMatchTheHost)
{
    const int64_t values[] = {0, 1, -1, 123456789012345LL, -9223372036854775807LL - 1, 9223372036854775807LL,
                              4294967295LL, -2147483648LL, 65536};
    for (int64_t v : values) {
        char expected[128];
        std::snprintf(expected, sizeof expected, "%lld|%llu|%llx|%20lld", (long long)v, (unsigned long long)v,
                      (unsigned long long)v, (long long)v);
        std::vector<uint16_t> words;
        for (int i = 0; i < 3; ++i) {
            const auto w = words64(uint64_t(v));
            words.insert(words.end(), w.begin(), w.end());
        }
        const auto w = words64(uint64_t(v));
        words.insert(words.end(), w.begin(), w.end());
        EXPECT_EQ(format("%lld|%llu|%llx|%20lld", words), expected) << v;

        const int32_t v32 = int32_t(v);
        std::snprintf(expected, sizeof expected, "%ld %lu %lX %-12ld|", long(v32), (unsigned long)uint32_t(v32),
                      (unsigned long)uint32_t(v32), long(v32));
        std::vector<uint16_t> w32;
        for (int i = 0; i < 4; ++i) {
            const auto x = words32(uint32_t(v32));
            w32.insert(w32.end(), x.begin(), x.end());
        }
        EXPECT_EQ(format("%ld %lu %lX %-12ld|", w32), expected) << v32;
    }
}

TEST_P(Format, CharactersStringsPointersAndLimits)
{
    program->poke(Text, std::string("text\0", 5));
    EXPECT_EQ(format("[%c%c] %% [%s] [%6s] [%-6s] [%.2s] [%s]", {'a', 'b', Text, Text, Text, Text, 0}),
              "[ab] % [text] [  text] [text  ] [te] [(null)]");
    EXPECT_EQ(format("%p %p", {0x1234, 0}), "0x1234 0");
    const std::vector<uint16_t> floating = program->variant.singleDouble() ? std::vector<uint16_t>{0, 0x4000, 5}
                                                                           : std::vector<uint16_t>{0, 0, 0, 0x4000, 5};
    EXPECT_EQ(format("%f|%d", floating), "2.000000|5") << "a floating argument is taken whole";
    EXPECT_EQ(format("%a|%d", floating), "?|5") << "the hexadecimal form takes its argument too";
    EXPECT_EQ(format("100%", {}), "100");

    uint16_t answer = 0;
    EXPECT_EQ(format("%d-%s", {12345, Text}, 6, &answer), "12345");
    EXPECT_EQ(answer, 10) << "the answer is the length the whole text would have";
    EXPECT_EQ(program->peek(Buffer + 6, 1), 0xEEu) << "nothing beyond the size is touched";
    format("abc", {}, 0, &answer);
    EXPECT_EQ(program->peek(Buffer, 1), 0xEEu) << "size 0 stores nothing";
    EXPECT_EQ(answer, 3);

    // %n stores the count so far.
    format("abc%n", {0x2E00});
    EXPECT_EQ(program->peek(0x2E00, 2), 3u);
}

// The exact conversions work on big numbers in the stack frame; the deepest cases (the ends of
// the exponent range, long precisions) must stay within a small device's stack.
TEST_P(Format, FloatConversionsKeepTheStackBounded)
{
    const bool single = program->variant.singleDouble();
    const double values[] = {1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 3.4028234663852886e38,
                             1.401298464324817e-45, 0.1};
    const uint32_t low = 0x2E10;
    int deepest = 0;
    for (double value : values) {
        for (const char *f : {"%.60e", "%.3f", "%.60g", "%.800f"}) {
            std::vector<uint16_t> words;
            double host = value;
            if (single) {
                const float narrow = float(value);
                uint32_t bits;
                std::memcpy(&bits, &narrow, 4);
                words = words32(bits);
                host = narrow;
            } else {
                uint64_t bits;
                std::memcpy(&bits, &value, 8);
                words = words64(bits);
            }
            program->pokeBytes(low, std::vector<uint8_t>(runtimetest::StackTop - low, 0xA5));
            char expected[1200];
            const int length = std::snprintf(expected, sizeof expected, f, host);
            uint16_t answer = 0;
            expected[199] = '\0';
            EXPECT_EQ(format(f, words, 200, &answer), expected) << f << " " << value;
            EXPECT_EQ(answer, length) << f << " " << value;
            uint32_t lowest = low;
            while (lowest < runtimetest::StackTop && program->core.memory[lowest] == 0xA5)
                ++lowest;
            deepest = std::max(deepest, int(runtimetest::StackTop - lowest));
        }
    }
    EXPECT_GT(deepest, 0);
    // Measured: about 400 bytes with 8-byte doubles, 260 with 4-byte ones (20-bit registers saved).
    EXPECT_LE(deepest, single ? 288 : 448) << "bytes of stack";
}

TEST_P(Format, FloatWidthsAndPrecisionsFromArguments)
{
    const bool single = program->variant.singleDouble();
    auto value = [&](double v) {
        if (single) {
            const float narrow = float(v);
            uint32_t bits;
            std::memcpy(&bits, &narrow, 4);
            return words32(bits);
        }
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return words64(bits);
    };
    auto host = [&](double v) { return single ? double(float(v)) : v; };
    std::vector<uint16_t> words{12, 3};
    for (const auto &part : {value(2.5), {uint16_t(-1)}, value(1.0 / 3), {uint16_t(-9)}, value(-0.75), value(0.1)})
        words.insert(words.end(), part.begin(), part.end());
    char expected[200];
    std::snprintf(expected, sizeof expected, "%*.*f|%.*e|%*g|%Lf", 12, 3, host(2.5), -1, host(1.0 / 3), -9,
                  host(-0.75), static_cast<long double>(host(0.1)));
    EXPECT_EQ(format("%*.*f|%.*e|%*g|%Lf", words), expected) << "a negative precision is none, a negative width is -";

    // A precision too long for the count of the text to fit in an int is cut to 30000 digits.
    uint16_t answer = 0;
    EXPECT_EQ(format("%.31000f", value(0.5), 12, &answer), "0.500000000");
    EXPECT_EQ(answer, 30002);
}

TEST_P(Format, SprintfTakesItsArgumentsFromTheStack)
{
    program->poke(FormatAt, std::string("%d/%s\0", 6));
    program->poke(Text, std::string("ok\0", 3));
    const auto r = program->call("_sprintf", {{15, Buffer}, {14, FormatAt}}, {uint16_t(-7), Text});
    EXPECT_EQ(r.r15(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(program->core.memory.data() + Buffer)), "-7/ok");
    const auto n = program->call("_snprintf", {{15, Buffer}, {14, 3}, {13, FormatAt}}, {uint16_t(-7), Text});
    EXPECT_EQ(n.r15(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(program->core.memory.data() + Buffer)), "-7");
}

INSTANTIATE_TEST_SUITE_P(Variants, Format, testing::Values("_soft_double", "_soft_single_cpux"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
