// Base-set instruction forms compared with LLVM's MSP430 assembler: the same source line
// through both must give the same section bytes. Skipped when llvm-mc is not installed.
#include "AssemblerTestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <regex>

namespace {

QString findTool(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        QProcess probe;
        probe.start(name, {"--version"});
        if (probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return name;
    }
    return QString();
}

// Lines LLVM 14 reads as we do. Jumps use labels (LLVM takes a numeric operand as a raw word
// offset); AND.B with all ones is written #-1, which both put in the constant generator.
const char *const forms[] = {
    "mov r5, r6", "mov.b r5, r6", "mov 2(r5), r6", "mov @r5, r6", "mov @r5+, r6", "mov #0x1234, r6",
    "mov &0x200, r6", "mov r5, 4(r6)", "mov r5, &0x200", "mov.b #0x12, &0x21", "mov 2(r5), &0x200",
    "mov #0, r5", "mov #1, r5", "mov #2, r5", "mov #4, r5", "mov #8, r5", "mov #-1, r5", "mov.b #-1, r5",
    "add r4, r5", "add.b @r4, r5", "addc r4, 0(r5)", "subc #3, r5", "sub.b @r6+, r7", "cmp #0x100, r12",
    "dadd r4, r5", "bit #8, r2", "bic #8, r2", "bis.b #1, &0x22", "xor r4, r5", "and.b #-1, r5",
    "and #0xff00, r5", "mov r4, 0(sp)", "mov @r4, 0(r5)", "rrc r5", "rrc.b @r5", "swpb r5", "rra r5",
    "rra.b 2(r5)", "sxt r5", "push r5", "push.b r5", "push #0x1234", "call r5", "call @r5",
    "call #0x4400", "call 2(r5)", "reti", "adc r5", "adc.b r5", "dadc r5", "dec r5", "decd r5", "inc r5",
    "incd.b r5", "sbc r5", "inv r5", "inv.b r5", "clr r5", "clr.b &0x21", "tst r5", "tst.b r5", "rla r5",
    "rla.b r5", "rlc r5", "clrc", "clrn", "clrz", "setc", "setn", "setz", "dint", "eint", "pop r5",
    "br r5", "br #0x4400", "nop", "ret",
    "L: jmp L", "jne L\nnop\nL:", "jeq L\nL:", "jnc L\nL:", "jc L\nL:", "jn L\nL:", "jge L\nL:", "jl L\nL:",
    "jz L\nL:", "jnz L\nL:", "jhs L\nL:", "jlo L\nL:", "L: mov r5, r6\njmp L",
};

// Every form goes to a section of its own, so one run of each tool covers the whole table.
TEST(LlvmOracle, BaseSetFormsAssembleToTheSameBytes)
{
    const QString mc = findTool({"llvm-mc", "llvm-mc-14"});
    const QString objcopy = findTool({"llvm-objcopy", "llvm-objcopy-14"});
    if (mc.isEmpty() || objcopy.isEmpty())
        GTEST_SKIP() << "llvm-mc or llvm-objcopy not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray llvmSource;
    QStringList dumps;
    std::vector<std::string> ours;
    const size_t count = std::size(forms);
    for (size_t n = 0; n < count; ++n) {
        // Labels get a number of their own per form.
        const std::string form = std::regex_replace(forms[n], std::regex("\\bL\\b"), "L" + std::to_string(n));
        std::string text = "\t.CODE\n";
        std::istringstream in(form);
        std::string l;
        while (std::getline(in, l))
            text += (l.find(':') != std::string::npos ? "" : "\t") + l + '\n';
        AssembledText result = assembleText(text);
        EXPECT_EQ(result.messages(), "") << forms[n];
        ours.push_back(hexBytes(result.code()));
        llvmSource += QByteArray(".section .text.") + QByteArray::number(qulonglong(n)) + ",\"ax\",@progbits\n";
        llvmSource += QByteArray::fromStdString(form) + "\n";
        dumps << "--dump-section" << QString(".text.%1=%2").arg(n).arg(dir.filePath(QString("s%1.bin").arg(n)));
    }
    QFile source(dir.filePath("t.s"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(llvmSource);
    source.close();
    QProcess assemble;
    assemble.start(mc, {"-triple=msp430", "-filetype=obj", "-o", dir.filePath("t.o"), dir.filePath("t.s")});
    ASSERT_TRUE(assemble.waitForFinished(60000));
    ASSERT_EQ(assemble.exitCode(), 0) << assemble.readAllStandardError().toStdString();
    QProcess extract;
    extract.start(objcopy, dumps << dir.filePath("t.o") << dir.filePath("t.out"));
    ASSERT_TRUE(extract.waitForFinished(60000));
    ASSERT_EQ(extract.exitCode(), 0) << extract.readAllStandardError().toStdString();
    for (size_t n = 0; n < count; ++n) {
        QFile bin(dir.filePath(QString("s%1.bin").arg(n)));
        ASSERT_TRUE(bin.open(QIODevice::ReadOnly)) << forms[n];
        const QByteArray theirs = bin.readAll();
        EXPECT_EQ(ours[n], hexBytes(std::vector<uint8_t>(theirs.begin(), theirs.end()))) << forms[n];
    }
}

} // namespace
