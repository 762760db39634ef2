// Whole programs built by the suite's own assembler and linker, run on the core until they
// park in a jump to themselves: registers, memory and cycle totals of real code.
#include "CoreTestSupport.h"

#include "core/HException.h"
#include "objfile/LoadFile.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool runTool(const char *tool, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000))
        return false;
    *errors = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Assembles and links examples in tests/data/programs at 0x4400 and loads the image.
void build(const char *name, ArrayCore &core)
{
    QTemporaryDir dir;
    const QString source = QStringLiteral(TARVEX_TEST_DATA "/programs/") + QLatin1String(name) + ".s";
    const QString object = dir.filePath("p.kxo");
    const QString image = dir.filePath("p.hex");
    QString errors;
    ASSERT_TRUE(runTool("has", {source, "-o", object}, &errors)) << errors.toStdString();
    ASSERT_TRUE(runTool("mclink", {"-l-", "-TCODE=0x4400-0xFFDF", "-Fhex", "-o", image, object}, &errors))
        << errors.toStdString();
    IntelHexLoadFile file(image);
    for (const auto &section : file.sections().program) {
        const uint8_t *bytes = section->data(false);
        std::copy(bytes, bytes + section->size(), core.memory.begin() + section->address());
    }
    core.registers[0] = 0x4400;
}

// Steps until the PC rests on a jump to itself; answers the cycles spent.
long long runToParking(ArrayCore &core, int limit = 100000)
{
    long long cycles = 0;
    for (int i = 0; i < limit; ++i) {
        if (core.peek16(core.registers[0]) == 0x3FFF)
            return cycles;
        cycles += core.execute();
    }
    ADD_FAILURE() << "the program did not park";
    return cycles;
}

TEST(Program, CountingLoop)
{
    ArrayCore core(false);
    build("sum", core);
    // 2 + 1 + 2 set-up cycles, then ten rounds of ADD (1), DEC (1) and JNZ (2).
    EXPECT_EQ(runToParking(core), 45);
    EXPECT_EQ(core.registers[6], 55u);
    EXPECT_EQ(core.registers[5], 0u);
    EXPECT_EQ(core.registers[2] & 0x2, 0x2u);
}

TEST(Program, CopyAndSubroutine)
{
    ArrayCore core(false);
    build("copy", core);
    const long long cycles = runToParking(core);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(core.memory[0x2000 + i], i + 1);
    EXPECT_EQ(core.registers[12], 36u);
    EXPECT_EQ(core.registers[1], 0x2400u);
    // Set-up 2+2+2+1 (#8 is a constant generator); copy rounds 5+1+1+2; CALL #imm 5; sum
    // set-up 1+2+1; add rounds 2+1+1+2; RET 3.
    EXPECT_EQ(cycles, 7 + 8 * 9 + 5 + 4 + 8 * 6 + 3);
}

TEST(Program, ExtendedInstructions)
{
    ArrayCore core(true);
    build("wide", core);
    runToParking(core);
    EXPECT_EQ(core.registers[10], 0x12345u);
    EXPECT_EQ(core.registers[11], 0x0ABCDu);
    EXPECT_EQ(core.registers[12], 0x73C48u);
    EXPECT_EQ(core.registers[13], 0x73C48u);
    EXPECT_EQ(core.peek16(0x12340), 0x3C48u);
    EXPECT_EQ(core.peek16(0x12342), 0x0007u);
    EXPECT_EQ(core.registers[1], 0x2400u);
}

} // namespace
