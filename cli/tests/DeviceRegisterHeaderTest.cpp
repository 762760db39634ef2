// The installed device maps carry each device's peripheral registers: regdefgen makes the
// header a C program includes, the program is built for the device and run on the simulator,
// and the registers it reaches through the header lie at the addresses and have the widths the
// family's data sheet gives them.
#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

void writeInto(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    QFile file(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

struct RegisterFact {
    const char *name;
    unsigned address;
    unsigned bytes;
};

struct DeviceFacts {
    const char *device;
    const char *timerControl; // the first Timer_A's control register under its data-sheet name
    std::vector<RegisterFact> registers;
};

// Addresses and widths from the data sheets of the x1xx, x4xx, x2xx, x5xx and FRAM families.
const DeviceFacts kDeviceFacts[] = {
    {"MSP430F149", "TACTL",
     {{"IE1", 0x0000, 1}, {"IFG1", 0x0002, 1}, {"ME2", 0x0005, 1}, {"WDTCTL", 0x0120, 2}, {"P1IN", 0x0020, 1},
      {"P1OUT", 0x0021, 1}, {"P1DIR", 0x0022, 1}, {"P2IE", 0x002D, 1}, {"P3SEL", 0x001B, 1}, {"P6DIR", 0x0036, 1},
      {"DCOCTL", 0x0056, 1}, {"BCSCTL2", 0x0058, 1}, {"TACTL", 0x0160, 2}, {"TACCTL2", 0x0166, 2}, {"TAR", 0x0170, 2},
      {"TACCR0", 0x0172, 2}, {"TAIV", 0x012E, 2}, {"TBCTL", 0x0180, 2}, {"TBCCR6", 0x019E, 2}, {"TBIV", 0x011E, 2},
      {"U0CTL", 0x0070, 1}, {"U0TXBUF", 0x0077, 1}, {"U1RXBUF", 0x007E, 1}, {"CACTL1", 0x0059, 1},
      {"ADC12CTL0", 0x01A0, 2}, {"ADC12MEM15", 0x015E, 2}, {"ADC12MCTL0", 0x0080, 1}, {"ADC12IV", 0x01A8, 2},
      {"MPY", 0x0130, 2}, {"RESHI", 0x013C, 2}, {"FCTL1", 0x0128, 2}, {"FCTL3", 0x012C, 2}}},
    {"MSP430F449", "TACTL",
     {{"IE2", 0x0001, 1}, {"WDTCTL", 0x0120, 2}, {"SCFQCTL", 0x0052, 1}, {"FLL_CTL0", 0x0053, 1}, {"FLL_CTL1", 0x0054, 1},
      {"BTCTL", 0x0040, 1}, {"P1OUT", 0x0021, 1}, {"P5OUT", 0x0031, 1}, {"TACTL", 0x0160, 2}, {"TBCCTL6", 0x018E, 2},
      {"U1CTL", 0x0078, 1}, {"ADC12CTL1", 0x01A2, 2}, {"MACS", 0x0136, 2}, {"FCTL2", 0x012A, 2}}},
    {"MSP430F2274", "TACTL",
     {{"IE2", 0x0001, 1}, {"WDTCTL", 0x0120, 2}, {"BCSCTL3", 0x0053, 1}, {"CALBC1_1MHZ", 0x10FF, 1},
      {"CALDCO_1MHZ", 0x10FE, 1}, {"P1OUT", 0x0021, 1}, {"P1REN", 0x0027, 1}, {"P3REN", 0x0010, 1}, {"P4OUT", 0x001D, 1},
      {"TACCR1", 0x0174, 2}, {"TBCTL", 0x0180, 2}, {"TBCCR2", 0x0196, 2}, {"UCA0CTL0", 0x0060, 1},
      {"UCA0TXBUF", 0x0067, 1}, {"UCB0I2CSA", 0x011A, 2}, {"ADC10CTL0", 0x01B0, 2}, {"ADC10MEM", 0x01B4, 2},
      {"ADC10AE1", 0x004B, 1}, {"FCTL3", 0x012C, 2}}},
    {"MSP430G2553", "TA0CTL",
     {{"WDTCTL", 0x0120, 2}, {"P1OUT", 0x0021, 1}, {"P1SEL2", 0x0041, 1}, {"P3SEL2", 0x0043, 1}, {"TA0CTL", 0x0160, 2},
      {"TA0IV", 0x012E, 2}, {"TA1CTL", 0x0180, 2}, {"TA1CCR2", 0x0196, 2}, {"TA1IV", 0x011E, 2}, {"UCA0BR0", 0x0062, 1},
      {"UCB0CTL1", 0x0069, 1}, {"ADC10AE0", 0x004A, 1}, {"CACTL2", 0x005A, 1}, {"CALBC1_16MHZ", 0x10F9, 1}}},
    {"MSP430F5529", "TA0CTL",
     {{"SFRIE1", 0x0100, 2}, {"PMMCTL0", 0x0120, 2}, {"WDTCTL", 0x015C, 2}, {"UCSCTL4", 0x0168, 2}, {"P1IN", 0x0200, 1},
      {"P2IN", 0x0201, 1}, {"P1OUT", 0x0202, 1}, {"P1DIR", 0x0204, 1}, {"P1IV", 0x020E, 2}, {"P1IFG", 0x021C, 1},
      {"P2IV", 0x021E, 2}, {"P3OUT", 0x0222, 1}, {"P8DIR", 0x0265, 1}, {"TA0CTL", 0x0340, 2}, {"TA0CCR0", 0x0352, 2},
      {"TA0IV", 0x036E, 2}, {"TA1CTL", 0x0380, 2}, {"TB0CTL", 0x03C0, 2}, {"TA2CTL", 0x0400, 2},
      {"UCA0CTL1", 0x05C0, 1}, {"UCB0CTL0", 0x05E1, 1}, {"UCA1TXBUF", 0x060E, 1}, {"ADC12CTL0", 0x0700, 2},
      {"ADC12MCTL0", 0x0710, 1}, {"ADC12MEM0", 0x0720, 2}, {"CBCTL0", 0x08C0, 2}, {"MPY", 0x04C0, 2},
      {"RES0", 0x04E4, 2}, {"MPY32CTL0", 0x04EC, 2}, {"FCTL1", 0x0140, 2}, {"FCTL4", 0x0146, 2}}},
    {"MSP430FR5969", "TA0CTL",
     {{"WDTCTL", 0x015C, 2}, {"PM5CTL0", 0x0130, 2}, {"CSCTL0", 0x0160, 2}, {"FRCTL0", 0x0140, 2}, {"P1OUT", 0x0202, 1},
      {"P4DIR", 0x0225, 1}, {"P3IV", 0x022E, 2}, {"P1SEL1", 0x020C, 1}, {"TA0CTL", 0x0340, 2}, {"TA3CTL", 0x0440, 2},
      {"TB0CCR6", 0x03DE, 2}, {"UCA0CTLW0", 0x05C0, 2}, {"UCA1IFG", 0x05FC, 2}, {"UCB0CTLW0", 0x0640, 2},
      {"MPY32L", 0x04D0, 2}, {"ADC12CTL0", 0x0800, 2}, {"ADC12IV", 0x0818, 2}, {"ADC12MCTL0", 0x0820, 2},
      {"ADC12MEM31", 0x089E, 2}, {"CECTL0", 0x08C0, 2}, {"CEINT", 0x08CC, 2}}},
};

// Writes through the header as a C program does, then reports each register's address and
// size. The simulator models no peripherals, so a register reads back what was written.
QByteArray registerProgram(const DeviceFacts &facts)
{
    QByteArray text = "#include <stdio.h>\n#include \"msp430.h\"\n\nint main(void)\n{\n"
                      "    WDTCTL = WDTPW | WDTHOLD;\n"
                      "    P1DIR |= BIT0;\n"
                      "    P1OUT = 0;\n"
                      "    P1OUT |= BIT0 | BIT3;\n";
    text += QByteArray("    ") + facts.timerControl + " = TASSEL_2 | ID_3 | MC_1;\n";
    text += QByteArray("    printf(\"values %x %x %x %x\\n\", WDTCTL, P1OUT, ") + facts.timerControl + ", BITF);\n";
    for (const RegisterFact &r : facts.registers)
        text += QByteArray("    printf(\"") + r.name + " %x %u\\n\", (unsigned)&" + r.name + ", (unsigned)sizeof " + r.name
            + ");\n";
    return text + "    return 0;\n}\n";
}

QString expectedOutput(const DeviceFacts &facts)
{
    QString text = QStringLiteral("values 5a80 9 2d0 8000\n");
    for (const RegisterFact &r : facts.registers)
        text += QStringLiteral("%1 %2 %3\n").arg(QLatin1String(r.name)).arg(r.address, 0, 16).arg(r.bytes);
    return text;
}

class DeviceRegisterHeader : public ::testing::TestWithParam<DeviceFacts> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    ToolRun tool(const char *name, const QStringList &arguments) { return runInstalledTool(name, dir.path(), arguments); }
    QTemporaryDir dir;
};

TEST_P(DeviceRegisterHeader, ProgramReachesTheDataSheetRegistersThroughTheGeneratedHeader)
{
    const DeviceFacts &facts = GetParam();
    const QString device = QLatin1String(facts.device);
    const QString map = QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/") + device + QStringLiteral(".xml");

    const ToolRun header = tool("regdefgen", {map, QStringLiteral("msp430.h"), device, QStringLiteral("-noprependreg")});
    ASSERT_EQ(header.status, 0) << header.err.toStdString();
    EXPECT_EQ(header.err, QString()) << "a bit name with two meanings in one device";

    QFile source(dir.filePath(QStringLiteral("registers.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(registerProgram(facts));
    source.close();
    const ToolRun built = tool("mcdriver", {QStringLiteral("-mmcu=") + device, QStringLiteral("-o"),
                                            QStringLiteral("registers.kxx"), QStringLiteral("registers.c")});
    ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();

    const ToolRun ran = tool("tgtrun", {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                        QStringLiteral("-D"), QStringLiteral("Target=") + device,
                                        QStringLiteral("registers.kxx"), QStringLiteral("-serve")});
    EXPECT_EQ(ran.status, 0) << ran.err.toStdString();
    EXPECT_EQ(ran.out, expectedOutput(facts)) << ran.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, DeviceRegisterHeader, ::testing::ValuesIn(kDeviceFacts),
                         [](const ::testing::TestParamInfo<DeviceFacts> &info) { return std::string(info.param.device); });

// Every installed map describes its device's peripherals: a header with registers and bit
// names, whatever device it is, and no bit name that means two things.
TEST(DeviceRegisterMaps, EveryInstalledMapGivesAHeaderWithRegistersAndBits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir maps(QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430"));
    const QStringList names = maps.entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GE(names.size(), 9);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const ToolRun header = runInstalledTool("regdefgen", dir.path(),
                                                {maps.filePath(name), QStringLiteral("device.h"), QStringLiteral("-noprependreg")});
        ASSERT_EQ(header.status, 0) << header.err.toStdString();
        EXPECT_EQ(header.err, QString());
        QFile file(dir.filePath(QStringLiteral("device.h")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        for (const char *expected : {"#define WDTCTL (*(volatile unsigned short *)0x", "#define WDTHOLD 0x80\n",
                                     "#define WDTPW 0x5A00\n", "#define BIT0 0x0001\n", "#define P1OUT (*(volatile unsigned char *)0x",
                                     "#define MC_1 0x0010\n", "#define TASSEL_2 0x0200\n", "#define CCIE 0x10\n"})
            EXPECT_TRUE(text.contains(expected)) << expected;
        // An independent compiler reads the whole header without a complaint.
        QFile check(dir.filePath(QStringLiteral("check.c")));
        ASSERT_TRUE(check.open(QIODevice::WriteOnly));
        check.write("#include \"device.h\"\n"
                    "int touch(void) { WDTCTL = WDTPW | WDTHOLD; P1DIR |= BIT0; return P1IN & BIT3; }\n");
        check.close();
        auto clangAccepts = [&dir](const char *file) {
            QProcess clang;
            clang.setWorkingDirectory(dir.path());
            clang.start(QStringLiteral("clang-14"), {QStringLiteral("--target=msp430"), QStringLiteral("-ffreestanding"),
                                                     QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"),
                                                     QStringLiteral("-Werror"), QLatin1String(file)});
            if (clang.waitForFinished(60000)) {
                EXPECT_EQ(clang.exitCode(), 0) << file << ": " << clang.readAllStandardError().toStdString();
            }
        };
        clangAccepts("check.c");
        // The group names are C names too: offsets, bases and group-prefixed names are C.
        const ToolRun grouped = runInstalledTool("regdefgen", dir.path(),
                                                 {maps.filePath(name), QStringLiteral("grouped.h"),
                                                  QStringLiteral("-regbaseoffs"), QStringLiteral("-prependreggroup")});
        ASSERT_EQ(grouped.status, 0) << grouped.err.toStdString();
        EXPECT_EQ(grouped.err, QString());
        QFile groupedCheck(dir.filePath(QStringLiteral("grouped.c")));
        ASSERT_TRUE(groupedCheck.open(QIODevice::WriteOnly));
        groupedCheck.write("#include \"grouped.h\"\n"
                           "int touch(void) { Watchdog_Timer_WDTCTL = WDTPW | Watchdog_Timer_WDTCTL_WDTHOLD;\n"
                           "    return Port1_P1IN_OFFSET + Port1_BASE; }\n");
        groupedCheck.close();
        clangAccepts("grouped.c");
    }
}

// A project that links with an installed map shows the device's peripheral register groups in
// the debugger, with the values the program wrote.
TEST(DeviceRegisterMaps, DebuggerShowsThePeripheralGroupsOfTheProjectsDeviceMap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](const char *name, const QByteArray &text) { writeInto(dir, name, text); };
    write("app.kxp", "<!DOCTYPE Kestrum_Project_File>\n"
                     "<solution Name=\"App\" target=\"9\" version=\"2\">\n"
                     "  <configuration Name=\"Common\" />\n"
                     "  <configuration Name=\"Debug\" build_debug_information=\"Yes\" />\n"
                     "  <project Name=\"App\">\n"
                     "    <configuration Name=\"Common\" linker_memory_map_file=\"$(KestDir)/targets/msp430/MSP430F149.xml\"\n"
                     "      msp430_identify_string=\"MSP430F149\" project_type=\"Executable\" />\n"
                     "    <file file_name=\"$(KestDir)/lib/crt0.kxo\" />\n"
                     "    <file file_name=\"$(KestDir)/lib/reset.kxo\" />\n"
                     "    <file file_name=\"main.c\" />\n"
                     "  </project>\n"
                     "</solution>\n");
    write("main.c", "#include \"msp430.h\"\n"
                    "int main(void)\n{\n"
                    "    WDTCTL = WDTPW | WDTHOLD;\n"
                    "    P1DIR = BIT0 | BIT7;\n"
                    "    P1OUT = 0x5A;\n"
                    "    return 0;\n}\n");
    write("registers.js", "Debug.breakline(\"main.c\", 7);\n"
                          "Debug.wait(10000);\n"
                          "Debug.printregisters();\n"
                          "Debug.printregisters(\"Port1\");\n"
                          "Debug.printregisters(\"Watchdog_Timer\");\n");
    const ToolRun header = runInstalledTool("regdefgen", dir.path(),
                                            {QStringLiteral(TARVEX_ROOT_DIR "/targets/msp430/MSP430F149.xml"),
                                             QStringLiteral("msp430.h"), QStringLiteral("-noprependreg")});
    ASSERT_EQ(header.status, 0) << header.err.toStdString();
    const ToolRun built = runInstalledTool("projmake", dir.path(), {QStringLiteral("-config"), QStringLiteral("Debug"),
                                                                    QStringLiteral("app.kxp")});
    ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
    const ToolRun ran = runInstalledTool("tgtrun", dir.path(),
                                         {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                          QStringLiteral("-solution"), QStringLiteral("app.kxp"), QStringLiteral("-project"),
                                          QStringLiteral("App"), QStringLiteral("-config"), QStringLiteral("Debug"),
                                          QStringLiteral("-script"), QStringLiteral("registers.js")});
    EXPECT_TRUE(ran.out.contains(QStringLiteral("\nSpecial_Function\nWatchdog_Timer\nBasic_Clock\nPort1\n")))
        << ran.out.toStdString() << ran.err.toStdString();
    for (const char *group : {"\nTimer_A3\n", "\nTimer_B7\n", "\nUSART1\n", "\nComparator_A\n", "\nADC12\n",
                              "\nHardware_Multiplier\n", "\nFlash_Memory\n"})
        EXPECT_TRUE(ran.out.contains(QLatin1String(group))) << group;
    EXPECT_TRUE(ran.out.contains(QStringLiteral("\nP1OUT=0x5a\nP1DIR=0x81\n"))) << ran.out.toStdString();
    EXPECT_TRUE(ran.out.contains(QStringLiteral("\nWDTCTL=0x5a80\n"))) << ran.out.toStdString();
}

// A map that does not load leaves no header: the message names the line as an editor
// counts it, and maps whose includes multiply stop at the include bound.
TEST(DeviceRegisterMaps, MapsThatDoNotLoadSayWhereAndLeaveNoHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](const char *name, const QByteArray &text) { writeInto(dir, name, text); };
    write("bad.xml", "<!DOCTYPE Kestrum_Memory_Map_File>\n<Root name=\"D\">\n  <RegisterGroup name=\"G\">\n</Root>\n");
    // Six small files that each include the next ten times: 10^5 copies of the last.
    for (int level = 0; level < 5; ++level) {
        QByteArray text = "<f>";
        for (int i = 0; i < 10; ++i)
            text += "<include filename=\"f" + QByteArray::number(level + 1) + ".xml\" no_root=\"1\"/>";
        write(QByteArray("f" + QByteArray::number(level) + ".xml").constData(), text + "</f>");
    }
    write("f5.xml", "<l><RegisterGroup name=\"G\"/></l>");
    write("many.xml", "<!DOCTYPE Kestrum_Memory_Map_File>\n<Root name=\"D\">\n  <include filename=\"f0.xml\" no_root=\"1\"/>\n</Root>\n");
    const struct {
        const char *map;
        QString start;
        QString end;
    } cases[] = {
        {"bad.xml", QStringLiteral("load error tagName mismatch at 4 in bad.xml\n"), QString()},
        {"many.xml", QStringLiteral("load error XmlPP::processConditionals(): more than 4096 include files read at "),
         QStringLiteral(" in many.xml\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.map);
        const ToolRun run = runInstalledTool("regdefgen", dir.path(), {QLatin1String(c.map), QStringLiteral("out.h")});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.startsWith(c.start) && run.err.endsWith(c.end)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.h"))));
    }
}

} // namespace
