#include "ide/language/colouring/CodeEditAssemblyParser.h"
#include "ide/language/colouring/tests/ScannerTestSupport.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

TEST(AssemblyParser, Classes)
{
    CodeEditAssemblyParser a;
    EXPECT_EQ(a.registers().size(), 38);
    const ScanResult r = scan(a, "\tmov.w #1, r5");
    EXPECT_EQ(r.wordClass("mov.w"), 3);
    EXPECT_EQ(r.classAt("#"), 7);
    EXPECT_EQ(r.classAt("1"), 1);
    EXPECT_EQ(r.classAt(","), 7);
    EXPECT_EQ(r.wordClass("r5"), 8);
    const ScanResult plain = scan(a, "mov r5, r6");
    EXPECT_EQ(plain.wordClass("mov"), 0);
    EXPECT_EQ(plain.wordClass("r5"), 3);
    EXPECT_EQ(plain.wordClass("r6"), 8);
    EXPECT_EQ(scan(a, "#include \"x.h\"").wordClass("#include \"x.h\""), 6);
    EXPECT_EQ(scan(a, " mov #0, r4").classAt("#"), 7);
    EXPECT_EQ(scan(a, " .word $1F, $G").wordClass("$1F"), 1);
    EXPECT_EQ(scan(a, " .word $1F, $G").classAt("$G"), 7);
    EXPECT_EQ(scan(a, " nop ; done").wordClass("; done"), 2);
    const ScanResult open = scan(a, "label: /* open");
    EXPECT_EQ(open.state, 1);
    const ScanResult close = scan(a, "end */ mov r4, r5", 1);
    EXPECT_EQ(close.state, 0);
    EXPECT_EQ(close.wordClass("mov"), 3);
    EXPECT_EQ(close.wordClass("r4"), 8);
    EXPECT_EQ(scan(a, " .string \"ab\\", 0).state, 34);
}

TEST(AssemblyParser, FuzzRoundTripAndBound)
{
    CodeEditAssemblyParser a;
    const QString alphabet = QStringLiteral("ar5R.$@#;/*\"'\\ \t0F_,") + QChar(0x4E2D);
    QRandomGenerator rng(24104);
    for (int round = 0; round < 2000; ++round) {
        QString line;
        for (int i = rng.bounded(40); i > 0; --i)
            line.append(alphabet.at(rng.bounded(alphabet.size())));
        const ScanResult r = scan(a, line, round % 2 ? 0 : 1);
        ASSERT_EQ(r.text, line);
        ASSERT_LE(r.raw.size(), scannerOutputCapacity(static_cast<std::size_t>(line.size())));
    }
}

}  // namespace
