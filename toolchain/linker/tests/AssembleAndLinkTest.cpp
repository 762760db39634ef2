// End to end through the real programs: has assembles a source, mclink links it into an image,
// and the image holds the bytes the MSP430 executes.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int runTool(const char *tool, const QStringList &arguments, QString *errors)
{
    QProcess process;
    process.start(QStringLiteral(TARVEX_ROOT_DIR "/bin/") + QLatin1String(tool), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

TEST(AssembleAndLink, ExampleProgramBecomesTheExpectedImage)
{
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("blink.kxo"));
    const QString image = dir.filePath(QStringLiteral("blink.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {QStringLiteral(TARVEX_SOURCE_DIR "/examples/blink.s"), "-o", object}, &errors), 0)
        << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0)
        << errors.toStdString();
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // MOV #0x5A80,&0x120; BIS.B #1,&0x22; XOR.B #1,&0x21; MOV #1000,R15; DEC R15; JNZ -2; JMP -7
    EXPECT_EQ(file.readAll(), QByteArray(":10F80000B240805A2001D2D32200D2E321003F40EF\n"
                                         ":08F81000E8031F83FE23F93F0A\n"
                                         ":00000001FF\n"));
}

// Macros and repeats expand in has; the linker keeps the LINKIF block whose condition holds
// and drops the other.
TEST(AssembleAndLink, MacrosAndLinkTimeConditions)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("cond.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .PUBLIC start\n"
                 "SET1    .MACRO  reg\n"
                 "        mov     #1, reg\n"
                 "        .ENDM\n"
                 "        .CODE\n"
                 "start:  SET1    r5\n"
                 "        .REPT   2\n"
                 "        inc     r5\n"
                 "        .ENDR\n"
                 "        .LINKIF start\n"
                 "        nop\n"
                 "        .ENDLINKIF\n"
                 "        .LINKIF start - start\n"
                 "        ret\n"
                 "        .ENDLINKIF\n"
                 "        jmp     start\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("cond.kxo"));
    const QString image = dir.filePath(QStringLiteral("cond.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0)
        << errors.toStdString();
    QFile file(image);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // MOV #1,R5; INC R5; INC R5; NOP; JMP start
    EXPECT_EQ(file.readAll(), QByteArray(":0AF800001543155315530343FB3F56\n"
                                         ":00000001FF\n"));
}

TEST(AssembleAndLink, UndefinedEntryFailsWithoutAnImage)
{
    QTemporaryDir dir;
    QFile source(dir.filePath(QStringLiteral("none.s")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("        .CODE\nhere:   JMP here\n");
    source.close();
    const QString object = dir.filePath(QStringLiteral("none.kxo"));
    const QString image = dir.filePath(QStringLiteral("none.hex"));
    QString errors;
    ASSERT_EQ(runTool("has", {source.fileName(), "-o", object}, &errors), 0) << errors.toStdString();
    EXPECT_NE(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0);
    EXPECT_TRUE(errors.contains(QStringLiteral("can't find an entry symbol"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(image));
}

} // namespace
