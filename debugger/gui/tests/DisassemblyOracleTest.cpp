// The disassembly window over a program compiled by clang for the MSP430, checked against
// LLVM's own disassembler: every instruction starts at the address LLVM gives it and nearly
// every mnemonic agrees (the two spell some emulated forms differently). Labels and source
// headers come from the object's symbols and a line table written beside the source. Skipped
// when clang-14, llvm-objcopy-14 or llvm-objdump-14 is missing.
#include "ImageDebugger.h"

#include "debugger/gui/DisassemblyCodeEdit.h"
#include "debugger/gui/DisassemblyWindow.h"
#include "ide/commands/icons/CommandIcons.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

const char source[] = "volatile int counter;\n"
                      "static int square(int x) { return x * x; }\n"
                      "int step(int n)\n"
                      "{\n"
                      "    int s = 0;\n"
                      "    for (int i = 0; i < n; ++i)\n"
                      "        s += square(i) + counter;\n"
                      "    return s;\n"
                      "}\n"
                      "int main(void)\n"
                      "{\n"
                      "    counter = 3;\n"
                      "    for (;;)\n"
                      "        counter = step(counter & 7);\n"
                      "}\n";

bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// The mnemonic as both tools can agree on it: lower case without the word suffix.
QString plainMnemonic(QString mnemonic)
{
    mnemonic = mnemonic.toLower();
    if (mnemonic.endsWith(QLatin1String(".w")))
        mnemonic.chop(2);
    return mnemonic;
}

} // namespace

TEST_F(DisassemblyTest, InstructionsAgreeWithLlvmOnAClangObject)
{
    const QString clang = QStandardPaths::findExecutable(QStringLiteral("clang-14"));
    const QString objcopy = QStandardPaths::findExecutable(QStringLiteral("llvm-objcopy-14"));
    const QString objdump = QStandardPaths::findExecutable(QStringLiteral("llvm-objdump-14"));
    if (clang.isEmpty() || objcopy.isEmpty() || objdump.isEmpty())
        GTEST_SKIP() << "clang-14 and the LLVM binary tools are not installed";
    QTemporaryDir dir;
    const QString c = dir.filePath(QStringLiteral("prog.c"));
    const QString object = dir.filePath(QStringLiteral("prog.o"));
    const QString binary = dir.filePath(QStringLiteral("prog.bin"));
    {
        QFile file(c);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
    }
    ASSERT_TRUE(run(clang, {QStringLiteral("--target=msp430"), QStringLiteral("-O1"), QStringLiteral("-c"), c,
                            QStringLiteral("-o"), object}));
    ASSERT_TRUE(run(objcopy, {QStringLiteral("-O"), QStringLiteral("binary"), QStringLiteral("--only-section=.text"),
                              object, binary}));
    QByteArray listing;
    ASSERT_TRUE(run(objdump, {QStringLiteral("-d"), QStringLiteral("--triple=msp430"), object}, &listing));
    QFile file(binary);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 40);

    // LLVM's view: symbols and (offset, mnemonic) per instruction.
    const unsigned base = 0x4400;
    std::map<unsigned, QString> expected;
    std::map<unsigned, QString> symbols;
    static const QRegularExpression symbolLine(QStringLiteral("^([0-9a-f]+) <([A-Za-z_]\\w*)>:"));
    static const QRegularExpression instructionLine(QStringLiteral("^\\s*([0-9a-f]+):\\s+(?:[0-9a-f]{2} )+\\s*\\t(\\S+)"));
    for (const QString &line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = symbolLine.match(line); m.hasMatch())
            symbols[base + m.captured(1).toUInt(nullptr, 16)] = m.captured(2);
        else if (const QRegularExpressionMatch i = instructionLine.match(line); i.hasMatch())
            expected[base + i.captured(1).toUInt(nullptr, 16)] = plainMnemonic(i.captured(2));
    }
    ASSERT_GT(expected.size(), 20u);

    ImageDebugger image(base, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    image.labels = true;
    image.source = true;
    for (const auto &[address, name] : symbols)
        image.symbols[address] = name;
    const QString path = QStringLiteral("/p/prog.c");
    image.sourceTexts[path] = QString::fromLatin1(source).split(QLatin1Char('\n'));
    const auto stepAt = std::find_if(symbols.begin(), symbols.end(), [](const auto &s) { return s.second == "step"; });
    const auto mainAt = std::find_if(symbols.begin(), symbols.end(), [](const auto &s) { return s.second == "main"; });
    ASSERT_NE(stepAt, symbols.end());
    ASSERT_NE(mainAt, symbols.end());
    image.sourceLines[stepAt->first] = {path, 4};
    image.sourceLines[mainAt->first] = {path, 11};
    window->session = &image;

    window->show();
    auto *dock = new DisassemblyWindow(QStringLiteral("Disassembly"), commandIcon(QStringLiteral("tool-disassembler")),
                                       QStringLiteral("DisassemblyWindow"), window.get(),
                                       QStringLiteral("$ide_disassembly_window"));
    dock->resize(600, 400);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    dock->showAddress(mainAt->first, 1);
    DisassemblyCodeEdit *editor = dock->disassemblyEditor();
    EXPECT_EQ(dock->locationText(), QStringLiteral("main"));

    std::map<unsigned, QString> shown;
    QStringList text;
    for (int line = 0; line < editor->lineCount(); ++line) {
        const QString content = editor->buffer().lineText(line);
        text << content;
        const int address = editor->lineAddressOf(line);
        if (address < int(base) || address >= int(base + unsigned(bytes.size())))
            continue;
        // Four blanks, the instruction words in columns 0-19, the mnemonic from 20.
        shown[unsigned(address)] = plainMnemonic(content.mid(24).section(QLatin1Char(' '), 0, 0));
    }
    ASSERT_EQ(shown.size(), expected.size());
    int agreeing = 0;
    for (const auto &[address, mnemonic] : expected) {
        ASSERT_TRUE(shown.count(address)) << std::hex << address;
        agreeing += shown[address] == mnemonic;
    }
    EXPECT_GE(agreeing * 10, int(expected.size()) * 7) << qPrintable(text.join(QLatin1Char('\n')));

    EXPECT_TRUE(text.contains(QStringLiteral("--- prog.c -- 1 ") + QString(44, QLatin1Char('-'))));
    EXPECT_TRUE(text.contains(QStringLiteral("--- prog.c -- 7 ") + QString(44, QLatin1Char('-'))))
        << qPrintable(text.join(QLatin1Char('\n')));
    EXPECT_TRUE(text.contains(QStringLiteral("int main(void)")));

    // Without source lines the functions' starts are labels.
    image.source = false;
    editor->refresh();
    text.clear();
    for (int line = 0; line < editor->lineCount(); ++line)
        text << editor->buffer().lineText(line);
    EXPECT_TRUE(text.contains(QStringLiteral("<step>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<main>")));
    EXPECT_EQ(editor->lineAddressOf(editor->markedLine()), int(mainAt->first));
    delete dock;
}
