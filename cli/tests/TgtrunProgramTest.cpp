// The tgtrun program on the simulator target: usage and listings, the command-line errors,
// and downloads of a program built by the suite's own assembler and linker.
#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TgtrunProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    ToolRun tool(const char *name, const QStringList &arguments, const QByteArray &input = QByteArray())
    {
        return runInstalledTool(name, dir.path(), arguments, input);
    }
    // A file-only run names the simulated device through the global macro Target.
    ToolRun tgtrun(const QStringList &arguments)
    {
        return tool("tgtrun", QStringList({QStringLiteral("-D"), QStringLiteral("Target=MSP430F149")}) + arguments);
    }
    // A program linked at 0xF800 with its reset vector, as an Intel hex image; it stops the
    // simulator on a breakpoint word once it has stopped the watchdog.
    void buildBlink()
    {
        QFile source(dir.filePath(QStringLiteral("blink.s")));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("        .PUBLIC start\n        .CODE\nstart:  MOV.W   #0x5A80, &0x0120\n"
                     "        .WORD   0x4343\n        .SECT   \"RESET\"\n        .KEEP\n        .WORD   start\n");
        source.close();
        const ToolRun built = tool("mcdriver", {QStringLiteral("-s-"), QStringLiteral("-l-"),
                                            QStringLiteral("-TCODE=0xF800-0xFFDF"), QStringLiteral("-TRESET=0xFFFE-0xFFFF"),
                                            QStringLiteral("-Fhex"), QStringLiteral("-o"), QStringLiteral("blink.hex"),
                                            QStringLiteral("blink.s")});
        ASSERT_EQ(built.status, 0) << built.err.toStdString() << built.out.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(TgtrunProgram, UsageAndListings)
{
    for (const QStringList &arguments : {QStringList(), QStringList({QStringLiteral("-help")})}) {
        const ToolRun usage = tool("tgtrun", arguments);
        EXPECT_EQ(usage.status, 0);
        EXPECT_TRUE(usage.err.startsWith(QStringLiteral("Tarvex for MSP430 Loader - Release "))) << usage.err.toStdString();
        EXPECT_TRUE(usage.err.contains(QStringLiteral("\n  -break 'symbol'          Stop at symbol\n")));
        EXPECT_TRUE(usage.err.contains(QStringLiteral("    tgtrun -target sim MyApp.hex\n\n")));
    }

    // A listing is the whole job; only targets this build can create are listed. The
    // installation's default set is offered while no IDE has merged it into the user's list.
    const ToolRun targets = tool("tgtrun", {QStringLiteral("-listtargets")});
    EXPECT_EQ(targets.status, 0);
    EXPECT_EQ(targets.out, QStringLiteral("\nKestrum Target Interfaces\n-----------------------------\n"
                                          "MSP430 Core Simulator\nMSP430 USB Quellink\nMSP430 DLL Interface\n\n"
                                          "Default Target Interfaces\n-------------------------\nsim\nusb\nmsp430_dll\n\n"));
    EXPECT_TRUE(targets.err.isEmpty()) << targets.err.toStdString();

    const ToolRun types = tool("tgtrun", {QStringLiteral("-listfiletypes")});
    EXPECT_EQ(types.status, 0) << types.err.toStdString();
    EXPECT_TRUE(types.err.isEmpty()) << types.err.toStdString();
    EXPECT_TRUE(types.out.startsWith(QStringLiteral("File Types:\n\n  "))) << types.out.toStdString();
    EXPECT_TRUE(types.out.contains(QStringLiteral("  ihex                  "))) << types.out.toStdString();
}

TEST_F(TgtrunProgram, CommandLineErrors)
{
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"-target", "nothing"}, "error: unknown target \"nothing\"\n\nKestrum Target Interfaces\n"},
        {{"-target", "sim", "-setprop", "=1"}, "error: format for option should be \"-setprop PROPERTY=VALUE\"\n"},
        {{"-target", "sim", "-setprop", "Speed"}, "error: format for option should be \"-setprop PROPERTY=VALUE\"\n"},
        {{"-target", "sim", "-setprop", "Nothing=1"}, "error: unknown property: Nothing\n"},
        {{"-target", "sim", "-filetype", "zip"}, "error: unknown file type \"zip\"\n"},
        {{"-target", "sim", "-serve"}, "error: no program to run (name a load file, or a solution with -solution)\n"},
        {{"-target", "sim", "-debug"}, "error: no program to run (name a load file, or a solution with -solution)\n"},
        {{"-target", "sim", "-project", "P"}, "error: no solution specified (use -solution)\n"},
        {{"-target", "sim", "-config", "Debug"}, "error: no solution specified (use -solution)\n"},
        {{"-target", "sim", "-script", "s.js"}, "error: no program to run (name a load file, or a solution with -solution)\n"},
        {{"-target", "sim", "missing.hex"}, "error: Cannot load file \"missing.hex\"\n"},
        {{"-target", "sim", "program.zzz"}, "error: Cannot determine type of file \"program.zzz\"\n"},
        {{"-target", "sim", "-DX=1"}, "unrecognised option"},
    };
    for (const auto &entry : cases) {
        const ToolRun run = tgtrun(entry.arguments);
        EXPECT_EQ(run.status, 1) << entry.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(entry.message))) << run.err.toStdString();
    }
}

TEST_F(TgtrunProgram, TargetWithoutFilesDoesNothing)
{
    const ToolRun run = tgtrun({QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-D"), QStringLiteral("X=1")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

TEST_F(TgtrunProgram, DownloadsVerifiesAndStartsAHexImage)
{
    buildBlink();
    const ToolRun run = tgtrun({QStringLiteral("-target"), QStringLiteral("MSP430Monitor"), QStringLiteral("blink.hex")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(" completed in "))) << run.out.toStdString();
    // Progress is redrawn only on a terminal.
    EXPECT_FALSE(run.out.contains(u'\r')) << run.out.toStdString();

    const ToolRun quiet = tgtrun({QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                              QStringLiteral("-eraseall"), QStringLiteral("blink.hex")});
    ASSERT_EQ(quiet.status, 0) << quiet.err.toStdString();
    EXPECT_TRUE(quiet.out.isEmpty()) << quiet.out.toStdString();
}

// No adapter is plugged in where the tests run: the USB target says so and nothing is loaded.
TEST_F(TgtrunProgram, TheUsbTargetReportsThatNoAdapterIsConnected)
{
    buildBlink();
    const ToolRun run = tgtrun({QStringLiteral("-target"), QStringLiteral("usb"), QStringLiteral("blink.hex")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("No USB Quellinks are connected."))) << run.err.toStdString();
}

TEST_F(TgtrunProgram, RawImagesNeedOneLoadAddress)
{
    buildBlink();
    QFile raw(dir.filePath(QStringLiteral("image.bin")));
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(QByteArray(64, '\x43'));
    raw.close();
    const ToolRun without = tgtrun({QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("image.bin")});
    EXPECT_EQ(without.status, 1);
    EXPECT_TRUE(without.err.contains(QStringLiteral("no load address specified (-loadaddress option)")));
    for (const char *address : {"0x8000", "32768", "0100000"}) {
        const ToolRun with = tgtrun({QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                 QStringLiteral("-loadaddress"), QLatin1String(address), QStringLiteral("image.bin")});
        EXPECT_EQ(with.status, 0) << address << with.err.toStdString();
    }
    const ToolRun after = tgtrun({QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-loadaddress"),
                              QStringLiteral("0x8000"), QStringLiteral("blink.hex"), QStringLiteral("image.bin")});
    EXPECT_EQ(after.status, 1);
    EXPECT_TRUE(after.err.contains(QStringLiteral("only one load file without address information can be specified")));
    const ToolRun overlap = tgtrun({QStringLiteral("-target"), QStringLiteral("sim"), QStringLiteral("-loadaddress"),
                                QStringLiteral("0xF800"), QStringLiteral("image.bin"), QStringLiteral("blink.hex")});
    EXPECT_EQ(overlap.status, 1);
    EXPECT_TRUE(overlap.err.contains(QStringLiteral("cannot download multiple load files because they overlap")))
        << overlap.err.toStdString();
}

// An image that loads nothing would leave the simulator running erased memory for ever.
TEST_F(TgtrunProgram, ImagesWithoutDataAreRefused)
{
    const struct {
        const char *name;
        const char *text;
    } images[] = {
        {"header.s19", "S00600004844521B\nS9030000FC\n"},
        {"nothing.s19", ""},
        {"end.hex", ":00000001FF\n"},
        {"quit.txt", "q\n"},
        {"empty.bin", ""},
    };
    for (const auto &image : images) {
        QFile file(dir.filePath(QLatin1String(image.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image.text);
        file.close();
        const ToolRun run = tgtrun({QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                    QStringLiteral("-loadaddress"), QStringLiteral("0x8000"), QLatin1String(image.name)});
        EXPECT_EQ(run.status, 1) << image.name << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("No data to load in file \"") + QLatin1String(image.name) + u'"'))
            << image.name << run.err.toStdString();
    }
}

}  // namespace
