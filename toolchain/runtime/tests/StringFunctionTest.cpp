// The memory and string functions of the C library on the simulator, compared with the host's
// over tables of cases that include empty strings, bytes above 127 and overlapping moves.
#include "RuntimeTestSupport.h"

#include <cstring>

namespace {

using runtimetest::RuntimeProgram;
using runtimetest::RuntimeVariant;

constexpr uint32_t A = 0x2A00; // operand areas in RAM beyond the linked data
constexpr uint32_t B = 0x2B00;

class StringFunctions : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        RuntimeVariant variant;
        variant.extension = GetParam();
        program = std::make_unique<RuntimeProgram>(variant);
        ASSERT_TRUE(program->build(runtimetest::programKeeping({"_memcpy", "_memset", "_memmove", "_memcmp", "_memchr",
                                                               "_strlen", "_strcmp", "_strncmp", "_strcpy", "_strncpy",
                                                               "_strcat", "_strchr", "_strrchr"})))
            << program->errors;
    }

    // Places NUL-terminated text (and 0xEE fill behind it, to catch overruns) at address.
    void text(uint32_t address, const std::string &s)
    {
        std::vector<uint8_t> bytes(s.begin(), s.end());
        bytes.push_back(0);
        bytes.resize(64, 0xEE);
        program->pokeBytes(address, bytes);
    }
    std::string bytesAt(uint32_t address, size_t n)
    {
        return std::string(reinterpret_cast<const char *>(program->core.memory.data() + address), n);
    }
    int sign(int v) { return (v > 0) - (v < 0); }

    std::unique_ptr<RuntimeProgram> program;
};

TEST_P(StringFunctions, ComparisonsAgreeWithTheHostInSign)
{
    const std::pair<const char *, const char *> pairs[] = {
        {"", ""}, {"a", ""}, {"", "a"}, {"abc", "abc"}, {"abc", "abd"}, {"abd", "abc"},
        {"ab", "abc"}, {"\x80", "\x7f"}, {"\xff", "a"}, {"same prefix x", "same prefix y"}};
    for (const auto &[a, b] : pairs) {
        text(A, a);
        text(B, b);
        const int expected = sign(std::strcmp(a, b));
        EXPECT_EQ(sign(int16_t(program->call("_strcmp", {{15, A}, {14, B}}).r15())), expected) << a << " " << b;
        for (uint16_t n : {0, 1, 2, 3, 20}) {
            const int e = sign(std::strncmp(a, b, n));
            EXPECT_EQ(sign(int16_t(program->call("_strncmp", {{15, A}, {14, B}, {13, n}}).r15())), e)
                << a << " " << b << " " << n;
            const size_t m = std::min<size_t>(n, std::min(strlen(a), strlen(b)) + 1);
            EXPECT_EQ(sign(int16_t(program->call("_memcmp", {{15, A}, {14, B}, {13, uint16_t(m)}}).r15())),
                      sign(std::memcmp(a, b, m)))
                << a << " " << b << " " << m;
        }
    }
}

TEST_P(StringFunctions, LengthSearchAndCopies)
{
    for (const std::string s : {"", "x", "hello world", "\x80\xff high bytes"}) {
        text(A, s);
        EXPECT_EQ(program->call("_strlen", {{15, A}}).r15(), s.size());
        for (char c : {'o', 'x', '\0', '\xff'}) {
            const char *first = std::strchr(s.c_str(), c);
            const char *last = std::strrchr(s.c_str(), c);
            EXPECT_EQ(program->call("_strchr", {{15, A}, {14, uint16_t(uint8_t(c))}}).r15(),
                      first ? A + (first - s.c_str()) : 0u) << s << " " << int(c);
            EXPECT_EQ(program->call("_strrchr", {{15, A}, {14, uint16_t(uint8_t(c))}}).r15(),
                      last ? A + (last - s.c_str()) : 0u) << s << " " << int(c);
            const void *found = std::memchr(s.c_str(), c, s.size());
            EXPECT_EQ(program->call("_memchr", {{15, A}, {14, uint16_t(uint8_t(c))}, {13, uint16_t(s.size())}}).r15(),
                      found ? A + (static_cast<const char *>(found) - s.c_str()) : 0u);
        }

        text(B, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
        EXPECT_EQ(program->call("_strcpy", {{15, B}, {14, A}}).r15(), B);
        EXPECT_EQ(bytesAt(B, s.size() + 2), s + std::string("\0z", 2));

        text(B, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
        EXPECT_EQ(program->call("_strncpy", {{15, B}, {14, A}, {13, 16}}).r15(), B);
        std::string expected(16, '\0');
        std::memcpy(expected.data(), s.data(), std::min<size_t>(s.size(), 16));
        EXPECT_EQ(bytesAt(B, 17), expected + "z") << "strncpy pads to n and stops there";

        text(B, "head:");
        EXPECT_EQ(program->call("_strcat", {{15, B}, {14, A}}).r15(), B);
        EXPECT_EQ(bytesAt(B, 5 + s.size() + 2), "head:" + s + std::string("\0\xee", 2));
    }
}

TEST_P(StringFunctions, MemsetMemcpyAndOverlappingMemmove)
{
    text(A, "0123456789abcdef");
    EXPECT_EQ(program->call("_memset", {{15, A + 2}, {14, 0x1FF}, {13, 3}}).r15(), A + 2);
    EXPECT_EQ(bytesAt(A, 7), "01\xff\xff\xff" "56");
    EXPECT_EQ(program->call("_memset", {{15, A}, {14, 'q'}, {13, 0}}).r15(), A);
    EXPECT_EQ(bytesAt(A, 1), "0");

    text(A, "0123456789abcdef");
    EXPECT_EQ(program->call("_memcpy", {{15, B}, {14, A}, {13, 10}}).r15(), B);
    EXPECT_EQ(bytesAt(B, 10), "0123456789");

    const struct {
        int destination, source, n;
    } moves[] = {{2, 0, 10}, {0, 2, 10}, {5, 5, 4}, {1, 0, 0}, {0, 1, 15}, {15, 0, 1}};
    for (const auto &m : moves) {
        std::string host = "0123456789abcdef";
        std::memmove(host.data() + m.destination, host.data() + m.source, size_t(m.n));
        text(A, "0123456789abcdef");
        EXPECT_EQ(program->call("_memmove", {{15, uint16_t(A + m.destination)}, {14, uint16_t(A + m.source)},
                                              {13, uint16_t(m.n)}}).r15(),
                  A + m.destination);
        EXPECT_EQ(bytesAt(A, 17), host + std::string(1, '\0')) << m.destination << " " << m.source << " " << m.n;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, StringFunctions, testing::Values("_soft_double", "_soft_double_cpux"),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param.substr(1); });

} // namespace
