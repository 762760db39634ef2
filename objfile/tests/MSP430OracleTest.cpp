// The MSP430 encodings of the golden table against LLVM's MSP430 assembler, both ways:
// its encoding of the same source, and its decoding of our bytes assembled again.
#include "MSP430GoldenCases.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString llvmMc()
{
    for (const char *name : {"llvm-mc", "llvm-mc-14"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

QString run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    const QByteArray errors = process.readAllStandardError();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The "encoding: [0x35,0x40]" lines of -show-encoding, as our "35 40" form, in order.
std::vector<std::string> encodings(const QString &output)
{
    std::vector<std::string> result;
    static const QRegularExpression pattern(QStringLiteral("encoding: \\[([^\\]]*)\\]"));
    for (auto it = pattern.globalMatch(output); it.hasNext();) {
        QString bytes = it.next().captured(1);
        bytes.remove(QStringLiteral("0x"));
        bytes.replace(QLatin1Char(','), QLatin1Char(' '));
        result.push_back(bytes.toStdString());
    }
    return result;
}

std::string oracleHex(const std::vector<uint8_t> &bytes)
{
    std::string text;
    char buffer[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%02x", i ? " " : "", bytes[i]);
        text += buffer;
    }
    return text;
}

class MSP430Oracle : public testing::Test {
protected:
    void SetUp() override
    {
        tool = llvmMc();
        if (tool.isEmpty())
            GTEST_SKIP() << "llvm-mc not installed";
        for (const MSP430GoldenCase &c : msp430GoldenCases())
            if (!c.llvm.empty())
                cases.push_back(c);
        ASSERT_FALSE(cases.empty());
    }

    QString tool;
    std::vector<MSP430GoldenCase> cases;
};

TEST_F(MSP430Oracle, LlvmEncodesTheSameSource)
{
    QByteArray source;
    for (const MSP430GoldenCase &c : cases)
        source += QByteArray::fromStdString(c.llvm) + '\n';
    const std::vector<std::string> theirs =
        encodings(run(tool, {QStringLiteral("-triple=msp430"), QStringLiteral("-show-encoding")}, source));
    ASSERT_EQ(theirs.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(oracleHex(cases[i].bytes), theirs[i]) << "line " << cases[i].line << ": " << cases[i].llvm;
}

TEST_F(MSP430Oracle, LlvmDecodesOurBytesBackToThem)
{
    QByteArray bytes;
    for (const MSP430GoldenCase &c : cases) {
        for (uint8_t byte : c.bytes)
            bytes += "0x" + QByteArray::number(byte, 16) + ' ';
        bytes += '\n';
    }
    const QString text = run(tool, {QStringLiteral("-triple=msp430"), QStringLiteral("-disassemble")}, bytes);

    // Its disassembler prints a jump as the byte distance ("$+4"), its assembler reads the
    // word offset: turn one into the other before assembling again.
    QString source;
    static const QRegularExpression jump(QStringLiteral("\\$([+-])(\\d+)"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('.')))
            continue;
        QString fixed = line;
        const QRegularExpressionMatch m = jump.match(line);
        if (m.hasMatch()) {
            const int distance = (m.captured(1) == QLatin1String("-") ? -1 : 1) * m.captured(2).toInt();
            fixed.replace(m.capturedStart(), m.capturedLength(),
                          QStringLiteral("$%1%2").arg(distance >= 2 ? "+" : "-").arg(std::abs((distance - 2) / 2)));
        }
        source += fixed + QLatin1Char('\n');
    }
    const std::vector<std::string> again =
        encodings(run(tool, {QStringLiteral("-triple=msp430"), QStringLiteral("-show-encoding")}, source.toUtf8()));
    ASSERT_EQ(again.size(), cases.size()) << text.toStdString();
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(oracleHex(cases[i].bytes), again[i]) << "line " << cases[i].line << ": " << cases[i].llvm;
}

} // namespace
