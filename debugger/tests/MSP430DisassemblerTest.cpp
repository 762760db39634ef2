// The MSP430 disassembler: column layout and the decoding corner cases, the round trip through
// the assembler for every form it encodes, and agreement with two independent disassemblers
// (LLVM's for the base set, mspdebug's for MSP430X), each skipped when the tool is missing.
#include "debugger/MSP430Disassembler.h"
#include "objfile/MSP430InstructionSet.h"
#include "toolchain/assembler/tests/AssemblerTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <iostream>

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace {

class WordMemory : public MSP430CodeReader {
public:
    WordMemory(uint32_t base, const std::vector<uint16_t> &words)
    {
        for (size_t i = 0; i < words.size(); ++i)
            m_words[base + uint32_t(2 * i)] = words[i];
    }
    WordMemory(uint32_t base, const std::vector<uint8_t> &bytes)
    {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            m_words[base + uint32_t(i)] = uint16_t(bytes[i] | bytes[i + 1] << 8);
    }
    uint16_t readCodeWord(uint32_t address) override
    {
        const auto found = m_words.find(address);
        return found == m_words.end() ? 0 : found->second;
    }

private:
    std::map<uint32_t, uint16_t> m_words;
};

QString hexOf(const std::vector<uint16_t> &words)
{
    QString text;
    for (uint16_t w : words)
        text += QString::asprintf("%02x%02x", w & 0xFF, w >> 8);
    return text;
}

// The expected line: hex words in columns 0-19, mnemonic from 20, operands from 30.
QString lineOf(const std::vector<uint16_t> &words, const char *mnemonic, const char *operands)
{
    QString line = hexOf(words).leftJustified(20) + QString::fromLatin1(mnemonic);
    if (*operands)
        line = line.leftJustified(30) + QString::fromLatin1(operands);
    return line;
}

struct DecodeCase {
    const char *name;
    uint32_t address;
    std::vector<uint16_t> words;
    const char *mnemonic; // null: the whole text is "????????"
    const char *operands;
    bool isBranch;
    uint32_t target;
};

class DisassemblerDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DisassemblerDecodeTest, GivesTheLineLengthAndTarget)
{
    const DecodeCase &c = GetParam();
    WordMemory memory(c.address, c.words);
    const MSP430Instruction insn = MSP430Disassembler::disassemble(c.address, memory);
    if (c.mnemonic)
        EXPECT_EQ(insn.text, lineOf(c.words, c.mnemonic, c.operands));
    else
        EXPECT_EQ(insn.text, QStringLiteral("????????"));
    EXPECT_EQ(insn.length, int(2 * c.words.size()));
    EXPECT_EQ(insn.isBranch, c.isBranch);
    if (c.isBranch) {
        EXPECT_EQ(insn.target, c.target);
    }
}

const DecodeCase decodeCases[] = {
    {"Ret", 0x4400, {0x4130}, "RET", "", false, 0},
    {"Reti", 0x4400, {0x1300}, "RETI", "", false, 0},
    {"Reta", 0x4400, {0x0110}, "RETA", "", false, 0},
    {"Nop", 0x4400, {0x4303}, "NOP", "", false, 0},
    {"ClearR5", 0x4400, {0x4305}, "CLR.W", "R5", false, 0},
    {"Immediate", 0x4400, {0x4035, 0x1234}, "MOV.W", "#0x1234, R5", false, 0},
    {"ConstantGenerators", 0x4400, {0x5326}, "ADD.W", "#2, R6", false, 0},
    {"IndexedToAbsolute", 0x4400, {0x4592, 0xFFFE, 0x0200}, "MOV.W", "0xfffe(R5), &0x0200", false, 0},
    {"SymbolicIsTheAddress", 0x4400, {0x4015, 0x1234}, "MOV.W", "0x5636, R5", false, 0},
    {"StackIndexDestination", 0x4400, {0x4581, 0x0002}, "MOV.W", "R5, 0x0002(SP)", false, 0},
    {"ByteAutoIncrement", 0x4400, {0x4576}, "MOV.B", "@R5+, R6", false, 0},
    {"Pop", 0x4400, {0x4135}, "POP.W", "R5", false, 0},
    {"RotateLeft", 0x4400, {0x5505}, "RLA.W", "R5", false, 0},
    {"AddCarry", 0x4400, {0x6345}, "ADC.B", "R5", false, 0},
    {"DisableInterrupts", 0x4400, {0xC232}, "DINT", "", false, 0},
    {"Swap", 0x4400, {0x1085}, "SWPB", "R5", false, 0},
    {"PushByte", 0x4400, {0x1245}, "PUSH.B", "R5", false, 0},
    {"BranchRegister", 0x4400, {0x4500}, "BR", "R5", true, 0},
    {"BranchImmediate", 0x4400, {0x4030, 0x4500}, "BR", "#0x4500", true, 0x4500},
    {"BranchSymbolic", 0x2000, {0x4010, 0x0100}, "BR", "0x2102", true, 0x2102},
    {"CallSymbolic", 0x2000, {0x1290, 0x1234}, "CALL", "0x3236", true, 0x3236},
    {"CallImmediate", 0x4400, {0x12B0, 0x4500}, "CALL", "#0x4500", true, 0x4500},
    {"JumpBackOneWord", 0x1000, {0x3FFF}, "JMP", "0x01000", true, 0x1000},
    {"JumpForward", 0x1000, {0x2402}, "JZ", "0x01006", true, 0x1006},
    {"Undefined1310", 0x4400, {0x1310}, nullptr, "", false, 0},
    {"Undefined1320", 0x4400, {0x1320}, nullptr, "", false, 0},
    {"Undefined1330", 0x4400, {0x1330}, nullptr, "", false, 0},
    {"Undefined13A0", 0x4400, {0x13A0}, nullptr, "", false, 0},
    {"SecondExtensionWord", 0x4400, {0x1800, 0x1800}, "????????", "", false, 0},
    {"ExtendedSizeUnknown", 0x4400, {0x1800, 0x4505}, "MOVX.?", "R5, R5", false, 0},
    {"ExtendedAddressWord", 0x4400, {0x1800, 0x4575}, "MOVX.A", "@R5+, R5", false, 0},
    {"ExtendedImmediate", 0x4400, {0x1880, 0x4075, 0x2345}, "MOVX.A", "#0x12345, R5", false, 0},
    {"ExtendedAbsoluteBothWays", 0x4400, {0x1FC2, 0x4292, 0x0004, 0x0006}, "MOVX.W", "&0xf0004, &0x20006", false, 0},
    {"ExtendedPushAbsolute", 0x4400, {0x1841, 0x1212, 0x2345}, "PUSHX.W", "&0x12345", false, 0},
    {"RotateUnsignedExtended", 0x4400, {0x1940, 0x1005}, "RRUX.W", "R5", false, 0},
    {"PushMultiple", 0x4400, {0x142A}, "PUSHM.A", "R10-R8", false, 0},
    {"PopMultiple", 0x4400, {0x1718}, "POPM.W", "R8-R9", false, 0},
    {"RotateMultiple", 0x4400, {0x0555}, "RRAM.W", "#2, R5", false, 0},
    {"CallaImmediate", 0x4400, {0x13B1, 0x2345}, "CALLA", "#0x12345", true, 0x12345},
    {"CallaAbsolute", 0x4400, {0x1381, 0x2345}, "CALLA", "&0x12345", true, 0x12345},
    {"CallaSymbolic", 0x4400, {0x1390, 0x0100}, "CALLA", "0x04502", true, 0x4502},
    {"CallaSymbolicFar", 0x4400, {0x1391, 0xABFE}, "CALLA", "0x1f000", true, 0x1F000},
    {"ByteMoveToPcIsNoBranch", 0x4400, {0x4540}, "MOV.B", "R5, PC", false, 0},
    {"CallaIndexed", 0x4400, {0x1355, 0xFFFE}, "CALLA", "-2(R5)", true, 0xFFFFFFFE},
    {"MovaAbsolute", 0x4400, {0x0125, 0x2345}, "MOVA    &0x12345, R5", "", false, 0},
    {"BraAbsolute", 0x4400, {0x0120, 0x2345}, "BRA     &0x12345", "", false, 0},
    {"MovaIndexed", 0x4400, {0x0536, 0xFFFE}, "MOVA", "-2(R5), R6", false, 0},
    {"MovaToAbsolute", 0x4400, {0x0561, 0x2345}, "MOVA", "R5, &0x12345", false, 0},
    {"MoveAddressZero", 0x4400, {0x0085, 0x0000}, "MOVA", "#0x00000, R5", false, 0},
    {"CompareImmediateAtColumn28", 0x4400, {0x0195, 0x2345}, "CMPA    #0x12345, R5", "", false, 0},
    {"AddImmediateAtColumn28", 0x4400, {0x01A5, 0x2345}, "ADDA    #0x12345, R5", "", false, 0},
    {"SubtractImmediate", 0x4400, {0x01B5, 0x2345}, "SUBA", "#0x12345, R5", false, 0},
    {"AddressRegisters", 0x4400, {0x04E5}, "ADDA", "R4, R5", false, 0},
    {"BranchAddressRegister", 0x4400, {0x05C0}, "BRA", "R5", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Forms, DisassemblerDecodeTest, testing::ValuesIn(decodeCases),
                         [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });

TEST(Disassembler, ReadsZeroWithoutMemoryAndKeepsColumnsForLongLines)
{
    WordMemory empty(0, std::vector<uint16_t>{});
    const MSP430Instruction zero = MSP430Disassembler::disassemble(0x4400, empty);
    EXPECT_EQ(zero.text, lineOf({0x0000}, "BRA", "@R0"));
    // Four words fill 16 of the 20 hex columns; the mnemonic still starts at column 20.
    WordMemory memory(0x4400, std::vector<uint16_t>{0x1FC2, 0x4292, 0x0004, 0x0006});
    EXPECT_EQ(MSP430Disassembler::disassemble(0x4400, memory).text.indexOf(QLatin1String("MOVX.W")), 20);
}

// ---- Round trip: every form the assembler accepts disassembles to text it reads back into
// the same bytes.

const char *const sourceOperands[] = {"R5", "@R6", "@R7+", "2(R8)", "-2(R9)", "&0x200", "#0x1234", "#0", "#1",
                                      "#2", "#4", "#8", "#-1", "0x4400", "PC", "SP", "R2", "@SP", "2(SP)", "@R4+"};
const char *const extendedSourceOperands[] = {"#0x12345", "&0x12345", "0x12345(R5)", "0x1f000", "#0xfffff"};
const char *const destinationOperands[] = {"R10", "4(R11)", "&0x202", "0x4402", "0(SP)", "SP", "PC", "R3"};
const char *const extendedDestinationOperands[] = {"&0x12346", "0x12344(R12)", "0x1f002"};
const char *const addressOperands[] = {"@R5, R6", "@R5+, R6", "&0x12345, R6", "2(R5), R6", "-2(R5), R6",
                                       "R5, &0x12345", "R5, 2(R6)", "#0x12345, R6", "#0, R6", "R5, R6",
                                       "R5, PC", "#0x12345, PC"};
const char *const jumpTargets[] = {"0x0000", "0x0100", "0x0002"};

// Every mnemonic of the instruction table with operands that fit its class.
std::vector<std::string> assemblerForms(bool includeExtended)
{
    std::vector<std::string> single(std::begin(sourceOperands), std::end(sourceOperands));
    std::vector<std::string> destinations(std::begin(destinationOperands), std::end(destinationOperands));
    if (includeExtended) {
        single.insert(single.end(), std::begin(extendedSourceOperands), std::end(extendedSourceOperands));
        destinations.insert(destinations.end(), std::begin(extendedDestinationOperands),
                            std::end(extendedDestinationOperands));
    }
    std::vector<std::string> forms;
    for (const MSP430Mnemonic &m : msp430Mnemonics()) {
        const std::string name = m.name;
        const bool extended = m.base > 0xFFFF || m.asmClass == MSP430AsmClass::Extended
            || m.asmClass == MSP430AsmClass::ExtendedEmulated || m.asmClass == MSP430AsmClass::ExtendedRotate
            || m.asmClass == MSP430AsmClass::AddressWord || m.asmClass == MSP430AsmClass::RotateMultiple
            || m.asmClass == MSP430AsmClass::PushPopMultiple || m.asmClass == MSP430AsmClass::Bra
            || m.asmClass == MSP430AsmClass::CallA || m.asmClass == MSP430AsmClass::XInherent
            || m.asmClass == MSP430AsmClass::CallX || m.asmClass == MSP430AsmClass::RetX;
        if (extended && !includeExtended)
            continue;
        switch (m.asmClass) {
        case MSP430AsmClass::FormatI:
        case MSP430AsmClass::Extended:
            for (const std::string &s : single)
                for (const std::string &d : destinations)
                    forms.push_back(name + " " + s + ", " + d);
            break;
        case MSP430AsmClass::FormatIII:
            for (const char *target : jumpTargets)
                forms.push_back(name + " " + target);
            break;
        case MSP430AsmClass::AddressWord:
            for (const char *operands : addressOperands)
                forms.push_back(name + " " + operands);
            break;
        case MSP430AsmClass::RotateMultiple:
            forms.push_back(name + " #1, R5");
            forms.push_back(name + " #4, R12");
            break;
        case MSP430AsmClass::PushPopMultiple:
            forms.push_back(name + " #3, R10");
            forms.push_back(name + " R15-R4");
            break;
        case MSP430AsmClass::Inherent:
        case MSP430AsmClass::XInherent:
        case MSP430AsmClass::EmulatedIII:
        case MSP430AsmClass::RetX:
            forms.push_back(name);
            break;
        default:
            for (const std::string &s : single)
                forms.push_back(name + " " + s);
            for (const std::string &d : destinations) {
                // The assembler takes R3 of BRA for the constant generator and writes
                // MOVA 0(PC),PC, which reads back as itself, not as BRA R3.
                if (d == "R3" && m.asmClass == MSP430AsmClass::Bra)
                    continue;
                forms.push_back(name + " " + d);
            }
            break;
        }
    }
    return forms;
}

// Assembles one line at address 0x4400; empty when the assembler refuses it.
std::vector<uint8_t> assembleLine(const std::string &line, bool cpux)
{
    AssembledText text = assembleText("\t.CODE\n\t.ORG 0x4400\n\t" + line + "\n", cpux);
    if (!text.messages().empty())
        return {};
    std::vector<uint8_t> bytes = text.code();
    if (bytes.size() <= 0x4400)
        return {};
    return std::vector<uint8_t>(bytes.begin() + 0x4400, bytes.end());
}

// The instructions of a byte string at 0x4400, as text without the hex columns.
std::vector<std::string> disassembleAll(const std::vector<uint8_t> &bytes, std::vector<int> *lengths = nullptr)
{
    WordMemory memory(0x4400, bytes);
    std::vector<std::string> lines;
    for (uint32_t at = 0; at < bytes.size();) {
        const MSP430Instruction insn = MSP430Disassembler::disassemble(0x4400 + at, memory);
        lines.push_back(insn.text.mid(20).toStdString());
        if (lengths)
            lengths->push_back(insn.length);
        at += uint32_t(insn.length);
    }
    return lines;
}

TEST(DisassemblerRoundTrip, EveryAssembledFormReadsBackToTheSameBytes)
{
    int checked = 0;
    for (const std::string &form : assemblerForms(true)) {
        const std::vector<uint8_t> bytes = assembleLine(form, true);
        if (bytes.empty())
            continue;
        ++checked;
        std::string again;
        for (const std::string &line : disassembleAll(bytes))
            again += line + "\n\t";
        EXPECT_EQ(hexBytes(assembleLine(again, true)), hexBytes(bytes)) << form << " -> " << again;
    }
    EXPECT_GT(checked, 2000);
}

// ---- Independent disassemblers

QString findTool(std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// Emulated mnemonics and the instruction each stands for: implied source or a doubled operand.
struct Alias {
    const char *name;
    const char *base;
    const char *impliedSource; // null: the operand is source and destination (or none at all)
};
const Alias aliases[] = {
    {"adc", "addc", "#0"}, {"dadc", "dadd", "#0"}, {"sbc", "subc", "#0"}, {"clr", "mov", "#0"},
    {"tst", "cmp", "#0"}, {"inc", "add", "#1"}, {"incd", "add", "#2"}, {"dec", "sub", "#1"},
    {"decd", "sub", "#2"}, {"inv", "xor", "#-1"}, {"pop", "mov", "@r1+"}, {"rla", "add", nullptr},
    {"rlc", "addc", nullptr}, {"sec", "subc", "#0"}, {"tsta", "cmpa", "#0"},
};
const std::pair<const char *, const char *> fixedAliases[] = {
    {"ret", "mov @r1+, r0"}, {"nop", "mov #0, r3"}, {"clrc", "bic #1, r2"}, {"clrz", "bic #2, r2"},
    {"clrn", "bic #4, r2"}, {"dint", "bic #8, r2"}, {"setc", "bis #1, r2"}, {"setz", "bis #2, r2"},
    {"setn", "bis #4, r2"}, {"eint", "bis #8, r2"},
};

// One spelling for both tools: lower case, registers by number, numbers in decimal modulo the
// operand width, emulated instructions written out, ".w" dropped. Bare numbers (symbolic
// operands) are offsets for LLVM and addresses for us: symbolicBase turns offsets into addresses.
std::string canonical(std::string text, const std::vector<uint32_t> &symbolicBase, uint32_t address, uint32_t mask)
{
    QString t = QString::fromStdString(text).trimmed().toLower();
    t.replace(QRegularExpression(QStringLiteral("\\s*;.*$")), QString());
    t.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    QString mnemonic = t.section(QLatin1Char(' '), 0, 0);
    QString operands = t.section(QLatin1Char(' '), 1);
    QString suffix;
    if (mnemonic.size() > 2 && mnemonic[mnemonic.size() - 2] == QLatin1Char('.')) {
        suffix = mnemonic.right(2) == QLatin1String(".w") ? QString() : mnemonic.right(2);
        mnemonic.chop(2);
    }
    if (mnemonic == QLatin1String("calla"))
        suffix.clear(); // mspdebug writes CALLA.A
    for (const auto &[name, expansion] : fixedAliases) {
        if (mnemonic == QLatin1String(name) && operands.isEmpty()) {
            mnemonic = QString::fromLatin1(expansion).section(QLatin1Char(' '), 0, 0);
            operands = QString::fromLatin1(expansion).section(QLatin1Char(' '), 1);
        }
    }
    if (mnemonic == QLatin1String("clra")) {
        mnemonic = QStringLiteral("mova");
        operands = QStringLiteral("#0, ") + operands;
    }
    for (const Alias &alias : aliases) {
        const bool extended = mnemonic == QLatin1String(alias.name) + QLatin1Char('x');
        if (mnemonic != QLatin1String(alias.name) && !extended)
            continue;
        mnemonic = QString::fromLatin1(alias.base) + (extended ? QStringLiteral("x") : QString());
        operands = alias.impliedSource ? QString::fromLatin1(alias.impliedSource) + QStringLiteral(", ") + operands
                                       : operands + QStringLiteral(", ") + operands;
        break;
    }
    if (mnemonic == QLatin1String("br")) {
        mnemonic = QStringLiteral("mov");
        operands += QStringLiteral(", r0");
    }
    // PUSHM/POPM: our register range against the count and first register.
    const QRegularExpressionMatch range = QRegularExpression(QStringLiteral("^r(\\d+)-r(\\d+)$")).match(operands);
    if (range.hasMatch()) {
        const int first = range.captured(1).toInt(), last = range.captured(2).toInt();
        operands = QStringLiteral("#%1, r%2").arg(std::abs(last - first) + 1).arg(first);
    }
    operands.replace(QLatin1String("pc"), QLatin1String("r0"));
    operands.replace(QLatin1String("sp"), QLatin1String("r1"));
    operands.replace(QLatin1String("sr"), QLatin1String("r2"));
    operands.replace(QLatin1String("cg"), QLatin1String("r3"));
    QStringList parts = operands.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    size_t symbolic = 0;
    for (QString &part : parts) {
        if (part.startsWith(QLatin1String("$+")) || part.startsWith(QLatin1String("$-"))) {
            part = QString::number((address + uint32_t(part.mid(1).toInt())) & 0xFFFFF);
            continue;
        }
        const QRegularExpressionMatch number =
            QRegularExpression(QStringLiteral("^([#&]?)(-?(?:0x[0-9a-f]+|[0-9]+))(.*)$")).match(part);
        if (part == QLatin1String("r3")) {
            part = QStringLiteral("#0"); // the constant generator's register as the constant it gives
            continue;
        }
        if (!number.hasMatch())
            continue;
        bool ok = false;
        const QString digits = number.captured(2);
        int64_t value = digits.contains(QLatin1String("0x")) ? (digits.startsWith(QLatin1Char('-')) ? -digits.mid(3).toLongLong(&ok, 16) : digits.mid(2).toLongLong(&ok, 16))
                                                            : digits.toLongLong(&ok, 10);
        if (number.captured(1).isEmpty() && number.captured(3).isEmpty() && symbolic < symbolicBase.size())
            value += symbolicBase[symbolic];
        if (number.captured(1).isEmpty() && number.captured(3).isEmpty())
            ++symbolic;
        // A negative index is a 16-bit word whatever the operand width; an immediate is
        // written within the operand size.
        uint64_t width = value < 0 && number.captured(3).startsWith(QLatin1Char('(')) ? 0xFFFF : mask;
        if (number.captured(1) == QLatin1String("#"))
            width = suffix == QLatin1String(".b") ? 0xFF
                : suffix == QLatin1String(".a") || mnemonic.endsWith(QLatin1Char('a')) ? 0xFFFFF
                                                                                        : 0xFFFF;
        part = number.captured(1) + QString::number(uint64_t(value) & width) + number.captured(3);
    }
    return (mnemonic + suffix + QLatin1Char(' ') + parts.join(QStringLiteral(", "))).trimmed().toStdString();
}

// The addresses of the index words of symbolic operands, in operand order.
std::vector<uint32_t> symbolicIndexWords(uint32_t address, const std::vector<uint8_t> &bytes)
{
    const uint16_t w = uint16_t(bytes[0] | bytes[1] << 8);
    std::vector<uint32_t> bases;
    uint32_t next = address + 2;
    const unsigned s = msp430SourceRegister(w), as = msp430SourceMode(w);
    const bool twoOperands = w >= 0x4000;
    const unsigned sourceReg = twoOperands ? s : msp430DestinationRegister(w);
    if (w >= 0x1000 && w < 0x1400 && (w & 0xFFF0) >= 0x1300)
        return bases;
    if (as == 1 && sourceReg == 0)
        bases.push_back(next);
    if ((as == 1 && sourceReg != 3) || (as == 3 && sourceReg == 0))
        next += 2;
    if (twoOperands && msp430DestinationMode(w) == 1 && msp430DestinationRegister(w) == 0)
        bases.push_back(next);
    return bases;
}

std::string runTool(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return process.readAllStandardOutput().toStdString();
}

TEST(DisassemblerOracle, BaseSetAgreesWithLlvm)
{
    const QString mc = findTool({"llvm-mc", "llvm-mc-14"});
    if (mc.isEmpty())
        GTEST_SKIP() << "llvm-mc is not installed";
    struct Sample {
        std::vector<uint8_t> bytes;
        std::string ours;
    };
    std::vector<Sample> samples;
    std::set<std::vector<uint8_t>> seen;
    QByteArray input;
    for (const std::string &form : assemblerForms(false)) {
        std::vector<uint8_t> bytes = assembleLine(form, false);
        if (bytes.empty())
            continue;
        const uint16_t w = uint16_t(bytes[0] | bytes[1] << 8);
        // LLVM 14 aborts or refuses single-operand instructions with indirect, increment and
        // immediate operands (PUSH @R5, RRC #1234, ...).
        if (w >= 0x1000 && w < 0x1300 && msp430SourceMode(w) >= 2)
            continue;
        if (!seen.insert(bytes).second)
            continue;
        std::vector<int> lengths;
        const std::vector<std::string> lines = disassembleAll(bytes, &lengths);
        if (lines.size() != 1)
            continue;
        samples.push_back({bytes, lines[0]});
        for (uint8_t b : bytes)
            input += QString::asprintf("0x%02x ", b).toLatin1();
        input += '\n';
    }
    ASSERT_GT(samples.size(), 500u);
    const std::string output = runTool(mc, {"-disassemble", "-triple=msp430", "--show-encoding"}, input);
    std::map<std::vector<uint8_t>, const Sample *> byBytes;
    for (const Sample &sample : samples)
        byBytes[sample.bytes] = &sample;
    std::istringstream lines(output);
    std::string line;
    size_t matched = 0;
    int mismatches = 0;
    while (std::getline(lines, line)) {
        const size_t encoding = line.find("encoding: [");
        if (encoding == std::string::npos)
            continue;
        std::vector<uint8_t> bytes;
        std::istringstream list(line.substr(encoding + 11));
        std::string item;
        while (std::getline(list, item, ',') && !item.empty())
            bytes.push_back(uint8_t(std::stoul(item, nullptr, 16)));
        const auto found = byBytes.find(bytes);
        if (found == byBytes.end())
            continue;
        const Sample &sample = *found->second;
        ++matched;
        const std::vector<uint32_t> bases = symbolicIndexWords(0x4400, sample.bytes);
        const std::string theirs = canonical(line.substr(0, encoding), bases, 0x4400, 0xFFFF);
        const std::string ours = canonical(sample.ours, {}, 0x4400, 0xFFFF);
        if (theirs != ours && ++mismatches < 40)
            ADD_FAILURE() << hexBytes(sample.bytes) << ": ours \"" << sample.ours << "\" -> " << ours << ", llvm \""
                          << line.substr(0, encoding) << "\" -> " << theirs;
    }
    // LLVM refuses a few encodings (it has no RRC or SWPB of a constant, for one); the rest
    // must all have been compared.
    EXPECT_GT(matched, samples.size() * 9 / 10) << "llvm-mc output could not be matched:\n" << output.substr(0, 2000);
    if (qEnvironmentVariableIsSet("TARVEX_DUMP_ORACLE"))
        std::cerr << input.toStdString();
    EXPECT_EQ(mismatches, 0);
}

// Forms that only MSP430X cores have: an extension word, the address instructions, CALLA and
// PUSHM/POPM.
bool isExtendedForm(const std::vector<uint8_t> &bytes)
{
    const uint16_t w = uint16_t(bytes[0] | bytes[1] << 8);
    return w < 0x1000 || (w >= 0x1340 && w < 0x1400) || (w >= 0x1400 && w < 0x2000);
}

TEST(DisassemblerOracle, ExtendedFormsAgreeWithMspdebug)
{
    const QString mspdebug = findTool({"mspdebug"});
    if (mspdebug.isEmpty())
        GTEST_SKIP() << "mspdebug is not installed";
    struct Sample {
        uint32_t address;
        std::vector<uint8_t> bytes;
        std::string ours;
    };
    std::vector<Sample> samples;
    std::set<std::vector<uint8_t>> seen;
    QStringList commands;
    uint32_t address = 0x4400;
    for (const std::string &form : assemblerForms(true)) {
        const std::vector<uint8_t> bytes = assembleLine(form, true);
        if (bytes.empty() || !isExtendedForm(bytes) || !seen.insert(bytes).second || address + bytes.size() > 0xFF00)
            continue;
        // mspdebug adds a 20-bit symbolic index without carrying into bits 19-16, and for a
        // single operand from the word after the index: those operands are compared with the
        // base set (LLVM) and by the round trip instead.
        const uint16_t first = uint16_t(bytes[0] | bytes[1] << 8);
        if (msp430IsExtensionWord(first)) {
            const uint16_t w = uint16_t(bytes[2] | bytes[3] << 8);
            // mspdebug takes bit 6 of PUSHX for part of the opcode, and sizes the immediate of
            // the other single-operand forms by it.
            if ((w & 0xFF80) == 0x1200 || (w >= 0x1000 && w < 0x1400 && (w & 0x3F) == 0x30))
                continue;
            const bool twoOperands = w >= 0x4000;
            const unsigned reg = twoOperands ? msp430SourceRegister(w) : msp430DestinationRegister(w);
            if ((msp430SourceMode(w) == 1 && reg == 0)
                || (twoOperands && msp430DestinationMode(w) == 1 && msp430DestinationRegister(w) == 0))
                continue;
        } else if ((first & 0xF0E0) == 0x0080 && bytes[2] == 0 && bytes[3] == 0 && (first & 0x0F00) == 0) {
            continue; // mspdebug names MOVA #0 and CMPA #0 after MOVX.A and TSTX.A
        }
        WordMemory memory(address, bytes);
        const MSP430Instruction insn = MSP430Disassembler::disassemble(address, memory);
        if (insn.length != int(bytes.size()))
            continue;
        samples.push_back({address, bytes, insn.text.mid(20).toStdString()});
        QString write = QStringLiteral("mw 0x%1").arg(address, 0, 16);
        for (uint8_t b : bytes)
            write += QStringLiteral(" 0x%1").arg(b, 0, 16);
        commands << write << QStringLiteral("dis 0x%1 %2").arg(address, 0, 16).arg(bytes.size());
        address += uint32_t(bytes.size());
    }
    ASSERT_GT(samples.size(), 300u);
    QProcess process;
    process.start(mspdebug, QStringList{"-n", "-q", "sim"} + commands);
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    std::map<uint32_t, QString> lines; // by address: the text after the byte columns
    const QRegularExpression line(QStringLiteral("^\\s*([0-9a-f]{5}):((?: [0-9a-f]{2})+)\\s+(\\S.*)$"));
    for (const QString &text : output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            lines[m.captured(1).toUInt(nullptr, 16)] = m.captured(3);
    }
    size_t matched = 0;
    int mismatches = 0;
    for (const Sample &sample : samples) {
        const auto found = lines.find(sample.address);
        if (found == lines.end())
            continue;
        ++matched;
        // mspdebug shows the index of a symbolic CALLA, we show where it leads.
        const uint16_t first = uint16_t(sample.bytes[0] | sample.bytes[1] << 8);
        const uint16_t w = msp430IsExtensionWord(first) ? uint16_t(sample.bytes[2] | sample.bytes[3] << 8) : first;
        std::vector<uint32_t> bases;
        if ((first & 0xFFF0) == MSP430CallaSymbolic)
            bases.push_back(sample.address + 2);
        std::string theirs = canonical(found->second.toStdString(), bases, sample.address, 0xFFFFF);
        std::string ours = canonical(sample.ours, {}, sample.address, 0xFFFFF);
        if (msp430IsExtensionWord(first) && w >= 0x1000 && w < 0x1400) {
            // mspdebug reads neither the size of an extended single-operand instruction (it
            // takes bit 6 for part of the opcode) nor the zero-carry bit outside register mode.
            for (std::string *text : {&ours, &theirs}) {
                const size_t space = text->find(' ');
                const size_t dot = text->find('.');
                if (dot != std::string::npos && dot < space)
                    text->erase(dot, 2);
                if (text->rfind("rrux ", 0) == 0 && text->find(" r", 4) != 4)
                    text->replace(0, 4, "rrcx");
            }
        }
        if (theirs != ours && ++mismatches < 400)
            ADD_FAILURE() << hexBytes(sample.bytes) << " at 0x" << std::hex << sample.address << ": ours \""
                          << sample.ours << "\" -> " << ours << ", mspdebug \"" << found->second.toStdString()
                          << "\" -> " << theirs;
    }
    EXPECT_EQ(matched, samples.size()) << output.left(2000).toStdString();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
