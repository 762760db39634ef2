// The float and double helper routines run on the simulator core against the host's IEEE
// arithmetic: edge operands and thousands of random ones, compared bit for bit.
#include "target/simulator/MSP430InstructionSetSimulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Every routine under test, in the order of the address table the test program carries.
const char *const kRoutines[] = {
    "___float32_add", "___float32_sub", "___float32_mul", "___float32_div", "___float32_sqr",
    "___float64_add", "___float64_sub", "___float64_mul", "___float64_div",
    "___float32_eq", "___float32_lt", "___float64_eq", "___float64_lt",
    "_fmaxf", "_fminf", "_fmax", "_fmin",
    "___float32_to_float64", "___float64_to_float32",
    "___float32_to_int16", "___float32_to_int32", "___float32_to_int64",
    "___float64_to_int16", "___float64_to_int32", "___float64_to_int64",
    "___int16_to_float32", "___int32_to_float32", "___int64_to_float32",
    "___uint16_to_float32", "___uint32_to_float32", "___uint64_to_float32",
    "___int16_to_float64", "___int32_to_float64", "___int64_to_float64",
    "___uint16_to_float64", "___uint32_to_float64", "___uint64_to_float64",
    "___float32_add_asgn", "___float32_sub_asgn", "___float32_div_asgn",
    "___float64_add_asgn", "___float64_sub_asgn", "___float64_div_asgn",
};
constexpr uint32_t kTableAddress = 0x3000;
constexpr uint32_t kStackTop = 0x2000;
constexpr uint32_t kReturnAddress = 0x0100; // never executed: reaching it ends a call
constexpr uint32_t kVariable = 0x2800;      // the target of the compound assignments

const uint32_t kNan32 = 0x7FC00000u;
const uint64_t kNan64 = 0x7FF8000000000000ull;

// The simulator core over a flat memory, as a bare board would give it.
class Board final : public MSP430InstructionSetSimulator {
public:
    explicit Board(bool extended) : memory(0x100000, 0) { setExtendedCpu(extended); }
    uint32_t readRegister(int number) override { return registers[number & 15]; }
    void writeRegister(int number, uint32_t value) override
    {
        value &= extendedCpu ? 0xFFFFF : 0xFFFF;
        if (number == 0)
            value &= ~1u;
        registers[number & 15] = value;
    }
    uint32_t readByte(uint32_t address) override { return memory[address & 0xFFFFF]; }
    void writeByte(uint32_t address, uint32_t value) override { memory[address & 0xFFFFF] = uint8_t(value); }
    uint32_t readWord(uint32_t address) override
    {
        return memory[address & 0xFFFFF] | memory[(address + 1) & 0xFFFFF] << 8;
    }
    void writeWord(uint32_t address, uint32_t value) override
    {
        memory[address & 0xFFFFF] = uint8_t(value);
        memory[(address + 1) & 0xFFFFF] = uint8_t(value >> 8);
    }
    void unsupportedOpcode(uint32_t) override { failed = true; }

    uint32_t registers[16] = {};
    std::vector<uint8_t> memory;
    bool failed = false;
};

struct ToolRun {
    int status = -1;
    std::string errors;
};

ToolRun runTool(const char *tool, const QStringList &arguments)
{
    ToolRun run;
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = (process.readAllStandardOutput() + process.readAllStandardError()).toStdString();
    return run;
}

bool loadIntelHex(const QString &path, std::vector<uint8_t> &memory)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    uint32_t upper = 0;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 11 || line[0] != ':')
            continue;
        const QByteArray bytes = QByteArray::fromHex(line.mid(1));
        const auto count = uint8_t(bytes[0]);
        const uint32_t offset = (uint8_t(bytes[1]) << 8) | uint8_t(bytes[2]);
        const auto type = uint8_t(bytes[3]);
        if (type == 4)
            upper = ((uint8_t(bytes[4]) << 8) | uint8_t(bytes[5])) << 16;
        else if (type == 2)
            upper = ((uint8_t(bytes[4]) << 8) | uint8_t(bytes[5])) << 4;
        if (type == 0)
            for (int i = 0; i < count; ++i)
                memory[(upper + offset + uint32_t(i)) & 0xFFFFF] = uint8_t(bytes[4 + i]);
    }
    return true;
}

// The helpers assembled and linked with a table of their addresses, loaded into a board.
// wide: MSP430X with 20-bit code addresses (CALLA/RETA, 4-byte return addresses).
class FloatMachine {
public:
    explicit FloatMachine(bool wide) : m_wide(wide), m_board(wide) {}

    bool build(std::string &error)
    {
        if (!m_dir.isValid())
            return error = "no temporary directory", false;
        QStringList objects;
        QString table = QStringLiteral("        .PUBLIC start\n        .SECT   \"FPTABLE\"\nstart:\n");
        for (const char *name : kRoutines)
            table += QStringLiteral("        .EXTERN %1\n        %2 %1\n")
                         .arg(QLatin1String(name), m_wide ? QStringLiteral(".DL") : QStringLiteral(".DW"));
        QFile tableFile(m_dir.filePath("table.s"));
        if (!tableFile.open(QIODevice::WriteOnly))
            return error = "cannot write the table", false;
        tableFile.write(table.toUtf8());
        tableFile.close();
        QStringList sources{tableFile.fileName()};
        const QDir floatDir(QStringLiteral(TARVEX_SOURCE_DIR "/toolchain/runtime/float"));
        for (const QString &name : floatDir.entryList({"*.s"}, QDir::Files, QDir::Name))
            sources << floatDir.filePath(name);
        const QStringList cpu = m_wide ? QStringList{"-mcpux", "-m1m"} : QStringList{};
        for (const QString &source : sources) {
            const QString object = m_dir.filePath(QFileInfo(source).completeBaseName() + ".kxo");
            const ToolRun run =
                runTool("has", cpu + QStringList{"-I" TARVEX_SOURCE_DIR "/toolchain/runtime", source, "-o", object});
            if (run.status != 0)
                return error = "has " + source.toStdString() + ": " + run.errors, false;
            objects << object;
        }
        const QString image = m_dir.filePath("float.hex");
        QStringList options = cpu;
        options << "-l-" << "-TFPTABLE=0x3000-0x33FF" << (m_wide ? "-TCODE=0x10000-0x1FFFF" : "-TCODE=0x4000-0xFFDF")
                << "-Fhex" << "-o" << image;
        const ToolRun link = runTool("mclink", options + objects);
        if (link.status != 0)
            return error = "mclink: " + link.errors, false;
        if (!loadIntelHex(image, m_board.memory))
            return error = "no image", false;
        for (size_t i = 0; i < std::size(kRoutines); ++i)
            m_address[kRoutines[i]] = m_wide ? peek32(kTableAddress + 4 * uint32_t(i)) & 0xFFFFF
                                             : peek16(kTableAddress + 2 * uint32_t(i));
        return true;
    }

    uint16_t peek16(uint32_t address) const
    {
        return uint16_t(m_board.memory[address] | m_board.memory[address + 1] << 8);
    }
    uint32_t peek32(uint32_t address) const { return peek16(address) | uint32_t(peek16(address + 2)) << 16; }
    void poke16(uint32_t address, uint16_t value) { m_board.writeWord(address, value); }

    // Calls a routine with R12..R15 and stack argument words (lowest address first) and
    // returns R12..R15. The routine must return to its caller, with the stack pointer and
    // R4..R11 as they were.
    std::array<uint16_t, 4> call(const char *name, std::array<uint16_t, 4> in, const std::vector<uint16_t> &stack = {})
    {
        const auto found = m_address.find(name);
        if (found == m_address.end()) {
            ADD_FAILURE() << "no routine " << name;
            return {};
        }
        uint32_t sp = kStackTop - 2 * uint32_t(stack.size());
        for (size_t i = 0; i < stack.size(); ++i)
            poke16(sp + 2 * uint32_t(i), stack[i]);
        const uint32_t returnSize = m_wide ? 4 : 2;
        sp -= returnSize;
        poke16(sp, kReturnAddress);
        if (m_wide)
            poke16(sp + 2, 0);
        const uint32_t entrySp = sp + returnSize;
        for (int r = 4; r <= 11; ++r)
            m_board.registers[r] = 0x1111u * uint32_t(r);
        for (int r = 12; r <= 15; ++r)
            m_board.registers[r] = in[size_t(r - 12)];
        m_board.registers[1] = sp;
        m_board.registers[2] = 0;
        m_board.registers[0] = found->second;
        int steps = 0;
        while (m_board.registers[0] != kReturnAddress && !m_board.failed && steps < 200000) {
            if (m_board.execute() == 0)
                m_board.failed = true;
            ++steps;
        }
        m_steps = std::max(m_steps, steps);
        EXPECT_FALSE(m_board.failed) << name << " stopped at 0x" << std::hex << m_board.registers[0];
        EXPECT_EQ(m_board.registers[0], kReturnAddress) << name << " did not return";
        EXPECT_EQ(m_board.registers[1], entrySp) << name << " left the stack unbalanced";
        for (int r = 4; r <= 11; ++r)
            EXPECT_EQ(m_board.registers[r], 0x1111u * uint32_t(r)) << name << " changed R" << r;
        m_board.failed = false;
        return {uint16_t(m_board.registers[12]), uint16_t(m_board.registers[13]), uint16_t(m_board.registers[14]),
                uint16_t(m_board.registers[15])};
    }

    int longestCall() const { return m_steps; }

private:
    bool m_wide;
    Board m_board;
    QTemporaryDir m_dir;
    std::map<std::string, uint32_t> m_address;
    int m_steps = 0;
};

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }
uint64_t bits(double d) { return std::bit_cast<uint64_t>(d); }
float asFloat(uint32_t u) { return std::bit_cast<float>(u); }
double asDouble(uint64_t u) { return std::bit_cast<double>(u); }

// The calling convention: a float in R14 (low) and R15, a double in R12 (lowest) to R15.
std::array<uint16_t, 4> floatArgs(uint32_t a, uint32_t b)
{
    return {uint16_t(b), uint16_t(b >> 16), uint16_t(a), uint16_t(a >> 16)};
}
std::array<uint16_t, 4> doubleArg(uint64_t a)
{
    return {uint16_t(a), uint16_t(a >> 16), uint16_t(a >> 32), uint16_t(a >> 48)};
}
std::vector<uint16_t> doubleStack(uint64_t b)
{
    return {uint16_t(b), uint16_t(b >> 16), uint16_t(b >> 32), uint16_t(b >> 48)};
}
uint32_t floatResult(const std::array<uint16_t, 4> &r) { return r[2] | uint32_t(r[3]) << 16; }
uint64_t doubleResult(const std::array<uint16_t, 4> &r)
{
    return r[0] | uint64_t(r[1]) << 16 | uint64_t(r[2]) << 32 | uint64_t(r[3]) << 48;
}

// Expected result bits: the host's, with every NaN the default NaN.
uint32_t expected(float f) { return std::isnan(f) ? kNan32 : bits(f); }
uint64_t expected(double d) { return std::isnan(d) ? kNan64 : bits(d); }

std::string hex(uint64_t v)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

const uint32_t kFloatEdges[] = {
    0x00000000, 0x80000000, 0x00000001, 0x80000001, 0x00000002, 0x007FFFFF, 0x807FFFFF, 0x00800000,
    0x80800000, 0x00800001, 0x3F800000, 0xBF800000, 0x3F800001, 0x3F7FFFFF, 0x40000000, 0x40400000,
    0x3F000000, 0x3EAAAAAB, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F000000, 0x7F800000, 0xFF800000, 0x7FC00000,
    0xFFC00000, 0x7F800001, 0x7FFFFFFF, 0x33800000, 0x34000000, 0x4B000000, 0x4B800000, 0x4F000000,
    0x5F000000, 0x5F800000, 0x47000000, 0x477FFF00, 0x47800000, 0xC7000000, 0xC7000080, 0x3FC00000,
    0x00400000, 0x1F800000, 0x60000000, 0x3F800002, 0x4CFFFFFF, 0x4EFFFFFF,
};
const uint64_t kDoubleEdges[] = {
    0x0000000000000000, 0x8000000000000000, 0x0000000000000001, 0x8000000000000001, 0x000FFFFFFFFFFFFF,
    0x0010000000000000, 0x8010000000000000, 0x0010000000000001, 0x3FF0000000000000, 0xBFF0000000000000,
    0x3FF0000000000001, 0x3FEFFFFFFFFFFFFF, 0x4000000000000000, 0x3FE0000000000000, 0x3FD5555555555555,
    0x7FEFFFFFFFFFFFFF, 0xFFEFFFFFFFFFFFFF, 0x7FF0000000000000, 0xFFF0000000000000, 0x7FF8000000000000,
    0xFFF8000000000000, 0x7FF0000000000001, 0x3CA0000000000000, 0x3CB0000000000000, 0x4330000000000000,
    0x43E0000000000000, 0x43F0000000000000, 0x41E0000000000000, 0x41F0000000000000, 0x40E0000000000000,
    0x40EFFFE000000000, 0x40F0000000000000, 0xC0E0000000000000, 0xC1E0000000000000, 0xC3E0000000000000,
    0x36A0000000000000, 0x3690000000000000, 0x47EFFFFFE0000000, 0x47EFFFFFF0000000, 0x47F0000000000000,
    0x380FFFFFFFFFFFFF, 0x3800000000000000, 0x36A0000000000001, 0x3FF8000000000000, 0x0008000000000000,
    0x43DFFFFFFFFFFFFF, 0x43EFFFFFFFFFFFFF, 0xC3DFFFFFFFFFFFFF, 0x3FF0000010000000, 0x3FF0000030000000,
};

// Operands that reach every path: random bit patterns (any exponent), values of similar
// size (cancellation, ties), small integers, and the edge values.
class Operands {
public:
    uint32_t float32()
    {
        switch (m_random() % 8) {
        case 0:
            return kFloatEdges[m_random() % std::size(kFloatEdges)];
        case 1:
            return bits(float(int(m_random() % 2001) - 1000));
        case 2: // small exponents: subnormal results
            return uint32_t(m_random() & 0x80FFFFFFu) ^ uint32_t(m_random() % 3 << 24);
        case 3: // near the previous value
            return m_lastFloat ^ uint32_t(m_random() & 0x800000FFu);
        default:
            return m_lastFloat = uint32_t(m_random());
        }
    }
    uint64_t float64()
    {
        switch (m_random() % 8) {
        case 0:
            return kDoubleEdges[m_random() % std::size(kDoubleEdges)];
        case 1:
            return bits(double(int(m_random() % 2001) - 1000));
        case 2:
            return (m_random() & 0x801FFFFFFFFFFFFFull) ^ (m_random() % 3 << 53);
        case 3:
            return m_lastDouble ^ (m_random() & 0x80000000000007FFull);
        case 4: // values in ranges that convert to integers
            return bits(std::ldexp(double(int64_t(m_random())), -int(m_random() % 70)));
        default:
            return m_lastDouble = m_random();
        }
    }
    uint64_t integer() { return m_random() >> (m_random() % 64); }

private:
    std::mt19937_64 m_random{20261217};
    uint32_t m_lastFloat = 0x3F800000;
    uint64_t m_lastDouble = 0x3FF0000000000000;
};

constexpr int kRandomPairs = 3000;

class FloatHelpers : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite()
    {
        for (bool wide : {false, true}) {
            auto machine = std::make_unique<FloatMachine>(wide);
            std::string error;
            if (!machine->build(error))
                s_error[wide] = error;
            s_machine[wide] = std::move(machine);
        }
    }
    static void TearDownTestSuite()
    {
        for (auto &machine : s_machine)
            machine.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_error[GetParam()].empty()) << s_error[GetParam()]; }
    FloatMachine &machine() { return *s_machine[GetParam()]; }

    static std::unique_ptr<FloatMachine> s_machine[2];
    static std::string s_error[2];
};
std::unique_ptr<FloatMachine> FloatHelpers::s_machine[2];
std::string FloatHelpers::s_error[2];

// Every pair of edge values, then random pairs, through the four float operations.
TEST_P(FloatHelpers, FloatArithmeticMatchesHost)
{
    struct Op {
        const char *name;
        float (*host)(float, float);
    };
    const Op ops[] = {{"___float32_add", [](float a, float b) { return a + b; }},
                      {"___float32_sub", [](float a, float b) { return a - b; }},
                      {"___float32_mul", [](float a, float b) { return a * b; }},
                      {"___float32_div", [](float a, float b) { return a / b; }}};
    Operands operands;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t a : kFloatEdges)
        for (uint32_t b : kFloatEdges)
            pairs.emplace_back(a, b);
    for (int i = 0; i < kRandomPairs; ++i) {
        const uint32_t a = operands.float32();
        pairs.emplace_back(a, operands.float32());
    }
    for (const Op &op : ops) {
        int failures = 0;
        for (const auto &[a, b] : pairs) {
            const uint32_t got = floatResult(machine().call(op.name, floatArgs(a, b)));
            const uint32_t want = expected(op.host(asFloat(a), asFloat(b)));
            if (got != want && ++failures <= 5)
                ADD_FAILURE() << op.name << "(" << hex(a) << ", " << hex(b) << ") = " << hex(got) << ", host "
                              << hex(want);
        }
        EXPECT_EQ(failures, 0) << op.name;
    }
}

TEST_P(FloatHelpers, DoubleArithmeticMatchesHost)
{
    struct Op {
        const char *name;
        double (*host)(double, double);
    };
    const Op ops[] = {{"___float64_add", [](double a, double b) { return a + b; }},
                      {"___float64_sub", [](double a, double b) { return a - b; }},
                      {"___float64_mul", [](double a, double b) { return a * b; }},
                      {"___float64_div", [](double a, double b) { return a / b; }}};
    Operands operands;
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (uint64_t a : kDoubleEdges)
        for (uint64_t b : kDoubleEdges)
            pairs.emplace_back(a, b);
    for (int i = 0; i < kRandomPairs; ++i) {
        const uint64_t a = operands.float64();
        pairs.emplace_back(a, operands.float64());
    }
    for (const Op &op : ops) {
        int failures = 0;
        for (const auto &[a, b] : pairs) {
            const uint64_t got = doubleResult(machine().call(op.name, doubleArg(a), doubleStack(b)));
            const uint64_t want = expected(op.host(asDouble(a), asDouble(b)));
            if (got != want && ++failures <= 5)
                ADD_FAILURE() << op.name << "(" << hex(a) << ", " << hex(b) << ") = " << hex(got) << ", host "
                              << hex(want);
        }
        EXPECT_EQ(failures, 0) << op.name;
    }
}

TEST_P(FloatHelpers, SquareMatchesHost)
{
    Operands operands;
    std::vector<uint32_t> values(std::begin(kFloatEdges), std::end(kFloatEdges));
    for (int i = 0; i < kRandomPairs; ++i)
        values.push_back(operands.float32());
    for (uint32_t a : values) {
        const uint32_t got = floatResult(machine().call("___float32_sqr", floatArgs(a, 0x12345678)));
        ASSERT_EQ(hex(got), hex(expected(asFloat(a) * asFloat(a)))) << hex(a);
    }
}

// Comparisons are false when a NaN takes part and treat -0 as +0; fmax/fmin return the
// number when one operand is NaN and order -0 below +0.
TEST_P(FloatHelpers, ComparisonsAndMaximaMatchHost)
{
    Operands operands;
    std::vector<std::pair<uint64_t, uint64_t>> pairs;
    for (uint64_t a : kDoubleEdges)
        for (uint64_t b : kDoubleEdges)
            pairs.emplace_back(a, b);
    for (int i = 0; i < kRandomPairs; ++i) {
        const uint64_t a = operands.float64();
        // Equal values must come up often enough to matter.
        pairs.emplace_back(a, i % 4 == 0 ? a : operands.float64());
    }
    auto pick = [](auto a, auto b, bool max) {
        using Bits = decltype(bits(a));
        if (std::isnan(a) && std::isnan(b))
            return sizeof a == 4 ? Bits(kNan32) : Bits(kNan64);
        if (std::isnan(a))
            return bits(b);
        if (std::isnan(b))
            return bits(a);
        if (a == b)
            return max ? Bits(bits(a) & bits(b)) : Bits(bits(a) | bits(b));
        return bits((a < b) == max ? b : a);
    };
    for (const auto &[a64, b64] : pairs) {
        const double a = asDouble(a64), b = asDouble(b64);
        EXPECT_EQ(machine().call("___float64_eq", doubleArg(a64), doubleStack(b64))[3], a == b ? 1 : 0)
            << hex(a64) << " == " << hex(b64);
        EXPECT_EQ(machine().call("___float64_lt", doubleArg(a64), doubleStack(b64))[3], a < b ? 1 : 0)
            << hex(a64) << " < " << hex(b64);
        EXPECT_EQ(hex(doubleResult(machine().call("_fmax", doubleArg(a64), doubleStack(b64)))), hex(pick(a, b, true)))
            << "fmax " << hex(a64) << ", " << hex(b64);
        EXPECT_EQ(hex(doubleResult(machine().call("_fmin", doubleArg(a64), doubleStack(b64)))), hex(pick(a, b, false)))
            << "fmin " << hex(a64) << ", " << hex(b64);
        // The same pairs, narrowed, for the float routines.
        const float fa = float(a), fb = a64 == b64 ? fa : float(b);
        const uint32_t fa32 = bits(fa), fb32 = bits(fb);
        EXPECT_EQ(machine().call("___float32_eq", floatArgs(fa32, fb32))[3], fa == fb ? 1 : 0)
            << hex(fa32) << " == " << hex(fb32);
        EXPECT_EQ(machine().call("___float32_lt", floatArgs(fa32, fb32))[3], fa < fb ? 1 : 0)
            << hex(fa32) << " < " << hex(fb32);
        EXPECT_EQ(hex(floatResult(machine().call("_fmaxf", floatArgs(fa32, fb32)))), hex(pick(fa, fb, true)))
            << "fmaxf " << hex(fa32) << ", " << hex(fb32);
        EXPECT_EQ(hex(floatResult(machine().call("_fminf", floatArgs(fa32, fb32)))), hex(pick(fa, fb, false)))
            << "fminf " << hex(fa32) << ", " << hex(fb32);
    }
}

TEST_P(FloatHelpers, FloatDoubleConversionsMatchHost)
{
    Operands operands;
    std::vector<uint64_t> doubles(std::begin(kDoubleEdges), std::end(kDoubleEdges));
    std::vector<uint32_t> floats(std::begin(kFloatEdges), std::end(kFloatEdges));
    for (int i = 0; i < kRandomPairs; ++i) {
        doubles.push_back(operands.float64());
        floats.push_back(operands.float32());
    }
    for (uint64_t d : doubles)
        ASSERT_EQ(hex(floatResult(machine().call("___float64_to_float32", doubleArg(d)))),
                  hex(expected(float(asDouble(d)))))
            << hex(d);
    for (uint32_t f : floats)
        ASSERT_EQ(hex(doubleResult(machine().call("___float32_to_float64", floatArgs(f, 0)))),
                  hex(expected(double(asFloat(f)))))
            << hex(f);
}

// Truncation toward zero; magnitudes below 2^width give the value modulo 2^width (so one
// routine serves signed and unsigned targets), anything else the most negative value.
uint64_t expectedInteger(double v, int width)
{
    const uint64_t mask = width == 64 ? ~0ull : (1ull << width) - 1;
    const uint64_t invalid = 1ull << (width - 1);
    if (std::isnan(v) || std::fabs(std::trunc(v)) >= std::ldexp(1.0, width))
        return invalid;
    const double t = std::trunc(v);
    const uint64_t magnitude = uint64_t(std::fabs(t));
    return (t < 0 ? 0 - magnitude : magnitude) & mask;
}

uint64_t integerResult(const std::array<uint16_t, 4> &r, int width)
{
    if (width == 16)
        return r[3];
    if (width == 32)
        return r[2] | uint32_t(r[3]) << 16;
    return doubleResult(r);
}

TEST_P(FloatHelpers, FloatToIntegerConversionsTruncate)
{
    Operands operands;
    std::vector<uint64_t> doubles(std::begin(kDoubleEdges), std::end(kDoubleEdges));
    for (double d : {0.5, -0.5, 0.999, -1.0, 32767.9, 32768.0, -32768.0, -32769.0, 65535.5, 65536.0, -65535.9,
                     2147483647.0, 4294967295.0, 4294967296.0, -2147483648.0, 9.2233720368547758e18,
                     1.8446744073709550e19, 1.8446744073709552e19, -9.2233720368547758e18, -1.8446744073709550e19})
        doubles.push_back(bits(d));
    for (int i = 0; i < kRandomPairs; ++i)
        doubles.push_back(operands.float64());
    const char *const fromDouble[] = {"___float64_to_int16", "___float64_to_int32", "___float64_to_int64"};
    const char *const fromFloat[] = {"___float32_to_int16", "___float32_to_int32", "___float32_to_int64"};
    for (uint64_t d : doubles) {
        const float f = float(asDouble(d));
        for (int w = 0; w < 3; ++w) {
            const int width = 16 << w;
            ASSERT_EQ(hex(integerResult(machine().call(fromDouble[w], doubleArg(d)), width)),
                      hex(expectedInteger(asDouble(d), width)))
                << fromDouble[w] << " " << hex(d);
            ASSERT_EQ(hex(integerResult(machine().call(fromFloat[w], floatArgs(bits(f), 0)), width)),
                      hex(expectedInteger(f, width)))
                << fromFloat[w] << " " << hex(bits(f));
        }
    }
}

TEST_P(FloatHelpers, IntegerToFloatConversionsRound)
{
    Operands operands;
    std::vector<uint64_t> values{0, 1, 2, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                 0x1000001, 0x1000003, 0xFFFFFF7F, 0xFFFFFF80, 0x7FFFFFFFFFFFFFFF,
                                 0x8000000000000000, 0xFFFFFFFFFFFFFFFF, 0x20000000000001, 0x20000000000003,
                                 0xFFFFFFFFFFFFFC00, 0xFFFFFFFFFFFFFBFF};
    for (int i = 0; i < kRandomPairs; ++i)
        values.push_back(operands.integer());
    for (uint64_t v : values) {
        const auto i16 = int16_t(v);
        const auto i32 = int32_t(v);
        const auto i64 = int64_t(v);
        const auto u16 = uint16_t(v);
        const auto u32 = uint32_t(v);
        const std::array<uint16_t, 4> r16{0, 0, 0, u16}, r32{0, 0, uint16_t(v), uint16_t(v >> 16)};
        const std::array<uint16_t, 4> r64 = doubleArg(v);
        struct Case {
            const char *name;
            std::array<uint16_t, 4> in;
            uint64_t want;
            bool isDouble;
        };
        const Case cases[] = {
            {"___int16_to_float32", r16, bits(float(i16)), false},
            {"___uint16_to_float32", r16, bits(float(u16)), false},
            {"___int32_to_float32", r32, bits(float(i32)), false},
            {"___uint32_to_float32", r32, bits(float(u32)), false},
            {"___int64_to_float32", r64, bits(float(i64)), false},
            {"___uint64_to_float32", r64, bits(float(v)), false},
            {"___int16_to_float64", r16, bits(double(i16)), true},
            {"___uint16_to_float64", r16, bits(double(u16)), true},
            {"___int32_to_float64", r32, bits(double(i32)), true},
            {"___uint32_to_float64", r32, bits(double(u32)), true},
            {"___int64_to_float64", r64, bits(double(i64)), true},
            {"___uint64_to_float64", r64, bits(double(v)), true},
        };
        for (const Case &c : cases) {
            const auto result = machine().call(c.name, c.in);
            ASSERT_EQ(hex(c.isDouble ? doubleResult(result) : floatResult(result)), hex(c.want))
                << c.name << " " << hex(v);
        }
    }
}

// x op= y through a pointer: the new value is stored and returned.
TEST_P(FloatHelpers, CompoundAssignmentsStoreAndReturn)
{
    Operands operands;
    for (int i = 0; i < 300; ++i) {
        const uint32_t x = operands.float32(), y = operands.float32();
        struct Op {
            const char *name;
            float value;
        };
        for (const Op &op : {Op{"___float32_add_asgn", asFloat(x) + asFloat(y)},
                             Op{"___float32_sub_asgn", asFloat(x) - asFloat(y)},
                             Op{"___float32_div_asgn", asFloat(x) / asFloat(y)}}) {
            machine().poke16(kVariable, uint16_t(x));
            machine().poke16(kVariable + 2, uint16_t(x >> 16));
            // p in R15, y in R13 (low) and R14.
            const auto r = machine().call(op.name, {0, uint16_t(y), uint16_t(y >> 16), uint16_t(kVariable)});
            ASSERT_EQ(hex(floatResult(r)), hex(expected(op.value))) << op.name << " " << hex(x) << ", " << hex(y);
            ASSERT_EQ(hex(machine().peek32(kVariable)), hex(expected(op.value))) << op.name;
        }
        const uint64_t dx = operands.float64(), dy = operands.float64();
        struct DoubleOp {
            const char *name;
            double value;
        };
        for (const DoubleOp &op : {DoubleOp{"___float64_add_asgn", asDouble(dx) + asDouble(dy)},
                                   DoubleOp{"___float64_sub_asgn", asDouble(dx) - asDouble(dy)},
                                   DoubleOp{"___float64_div_asgn", asDouble(dx) / asDouble(dy)}}) {
            for (int w = 0; w < 4; ++w)
                machine().poke16(kVariable + 2 * uint32_t(w), uint16_t(dx >> (16 * w)));
            const auto r = machine().call(op.name, {0, 0, 0, uint16_t(kVariable)}, doubleStack(dy));
            ASSERT_EQ(hex(doubleResult(r)), hex(expected(op.value))) << op.name << " " << hex(dx) << ", " << hex(dy);
            const uint64_t stored = machine().peek32(kVariable) | uint64_t(machine().peek32(kVariable + 4)) << 32;
            ASSERT_EQ(hex(stored), hex(expected(op.value))) << op.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodeAddresses, FloatHelpers, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Bits20") : std::string("Bits16");
                         });

} // namespace
