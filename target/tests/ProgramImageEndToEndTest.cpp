// End to end: the suite's assembler and linker build an image, and the target layer programs
// and verifies it, once from the hex image through a download and once from the linked
// executable through the debug target's section programming; both must leave the same bytes.
#include "core/HException.h"
#include "objfile/VobjMSP430Reader.h"
#include "target/testsupport/FakeTarget.h"
#include "target/testsupport/RecordingHelperFunctions.h"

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
    *errors = QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
    return process.exitCode();
}

TEST(ProgramImageEndToEnd, DownloadAndSectionProgrammingAgreeWithTheLinker)
{
    QTemporaryDir dir;
    const QString object = dir.filePath(QStringLiteral("blink.kxo"));
    const QString image = dir.filePath(QStringLiteral("blink.hex"));
    const QString executable = dir.filePath(QStringLiteral("blink.kxx"));
    QString errors;
    ASSERT_EQ(runTool("has", {QStringLiteral(TARVEX_SOURCE_DIR "/examples/blink.s"), "-o", object}, &errors), 0)
        << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-Fhex", "-o", image, object}, &errors), 0)
        << errors.toStdString();
    ASSERT_EQ(runTool("mclink", {"-l-", "-TCODE=0xF800-0xFFFF", "-o", executable, object}, &errors), 0)
        << errors.toStdString();

    // The hex image through the generic download, then verified.
    RecordingHelperFunctions helpers;
    FakeTarget viaDownload(&helpers);
    viaDownload.code->addMemoryDescription(0xF800, 0xFFFF);
    IntelHexLoadFile hex(image);
    ASSERT_NO_THROW(viaDownload.checkLoadFile(&hex));
    viaDownload.downloadLoadFile(&hex, image, false, false);
    EXPECT_TRUE(viaDownload.verifyLoadFile(&hex, image, false, false));
    EXPECT_EQ(helpers.log.last(), QStringLiteral("end Verify successful"));
    // MOV #0x5A80,&0x120 begins the program.
    EXPECT_EQ(viaDownload.code->byteAt(0xF800), 0xB2);
    EXPECT_EQ(viaDownload.code->byteAt(0xF801), 0x40);

    // The executable's sections through the debug target.
    QFile file(executable);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
    VobjMSP430Reader reader(begin, begin + bytes.size(), false);
    VobjModule *module = nullptr;
    ASSERT_NO_THROW(module = reader.read());
    ASSERT_NE(module, nullptr);
    FakeTarget viaSections(&helpers);
    viaSections.programSections(module);
    VobjModule::releaseData(module);

    uint32_t programmed = 0;
    for (uint32_t address = 0xF800; address <= 0xFFFF; ++address) {
        EXPECT_EQ(viaSections.code->byteAt(address), viaDownload.code->byteAt(address)) << std::hex << address;
        programmed += viaSections.code->byteAt(address) != 0xFF;
    }
    EXPECT_GT(programmed, 20u);
}

} // namespace
