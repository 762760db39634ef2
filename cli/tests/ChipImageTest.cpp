// A multi-file C program built for one device as a user builds it, run on tgtrun, and its
// image file loaded into an independent simulator: initialised data comes from flash through
// the start-up code, the image holds nothing for RAM, a C interrupt vector survives the link,
// and a program too big for its memory does not link.
#include "cli/tests/CliTestSupport.h"
#include "objfile/VobjMSP430Reader.h"
#include "objfile/VobjModule.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t FlashStart = 0x1100;
const QByteArray ExpectedOutput = "results 17 5000 106 186 0 1\nChip 50000\n";

class ChipImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QDir data(QStringLiteral(TARVEX_SOURCE_DIR "/cli/tests/data/chip"));
        for (const QString &name : data.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(data.filePath(name), dir.filePath(name))) << name.toStdString();
    }

    void write(const char *name, const QByteArray &text)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    ToolRun projmake()
    {
        return runInstalledTool("projmake", dir.path(), {"-config", "Debug", "-rebuild", "chip.kxp"}, {}, false);
    }
    ToolRun tgtrun()
    {
        return runInstalledTool("tgtrun", dir.path(),
                                {"-quiet", "-target", "sim", "-solution", "chip.kxp", "-project", "chip", "-config",
                                 "Debug", "-serve"},
                                {}, false);
    }
    // Where projmake put the program's outputs: the configuration's directory.
    QString output(const char *suffix) const
    {
        for (const QString &candidate : {QStringLiteral("Debug/chip"), QStringLiteral("chip Debug/chip"),
                                         QStringLiteral("chip")}) {
            const QString path = candidate + QLatin1String(suffix);
            if (QFile::exists(dir.filePath(path)))
                return path;
        }
        return QString();
    }
    // The drivers' command lines for the device of the project's memory map; vectors.s is the
    // project's reset vector, which the drivers add themselves.
    ToolRun driver(const char *name, const QStringList &options, const QString &output)
    {
        return runInstalledTool(name, dir.path(),
                                QStringList{"-mmcu=MSP430F149"} + options
                                    + QStringList{"-o", output, "main.c", "counter.c", "extra.c"},
                                {}, false);
    }

    void expectNoLink(const QByteArray &extra, const char *message);

    QTemporaryDir dir;
};

// Runs the image on mspdebug's simulator from "start" to exit and reads words of RAM.
std::vector<uint16_t> wordsAfterRunning(const QString &directory, const QString &image, uint32_t start,
                                        uint32_t exitAddress, uint32_t address, int count)
{
    const QString simulator = QStandardPaths::findExecutable(QStringLiteral("mspdebug"));
    if (simulator.isEmpty())
        return {};
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(simulator, {"-n", "sim", "prog " + image, QStringLiteral("set pc 0x%1").arg(start, 0, 16),
                              QStringLiteral("setbreak 0x%1").arg(exitAddress, 0, 16), "run",
                              QStringLiteral("md 0x%1 %2").arg(address, 0, 16).arg(count * 2)});
    if (!process.waitForFinished(60000)) {
        process.kill();
        return {};
    }
    std::map<uint32_t, uint8_t> bytes;
    static const QRegularExpression row(QStringLiteral("^\\s*([0-9a-f]{4,5}):((?: [0-9a-f]{2})+)"));
    for (const QString &text : QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch match = row.match(text);
        if (!match.hasMatch())
            continue;
        const uint32_t at = match.captured(1).toUInt(nullptr, 16);
        const QStringList values = match.captured(2).split(u' ', Qt::SkipEmptyParts);
        for (int i = 0; i < values.size(); ++i)
            bytes[at + uint32_t(i)] = uint8_t(values[i].toUInt(nullptr, 16));
    }
    std::vector<uint16_t> words;
    for (int i = 0; i < count; ++i) {
        const uint32_t at = address + uint32_t(2 * i);
        if (!bytes.count(at) || !bytes.count(at + 1))
            return {};
        words.push_back(uint16_t(bytes[at] | bytes[at + 1] << 8));
    }
    return words;
}

// The public symbols of an executable and their values.
std::map<QString, uint32_t> symbolsOf(const QString &path)
{
    std::map<QString, uint32_t> symbols;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return symbols;
    const QByteArray bytes = file.readAll();
    const auto *begin = reinterpret_cast<const uint8_t *>(bytes.constData());
    VobjMSP430Reader reader(begin, begin + bytes.size(), false);
    VobjModule *module = reader.read();
    if (!module)
        return symbols;
    for (const auto &[name, symbol] : module->publics) {
        const VobjValue value = symbol->evaluate();
        if (!value.undefined)
            symbols.emplace(QString::fromStdString(vobjNameText(name)), uint32_t(value.value));
    }
    VobjModule::releaseData(module);
    return symbols;
}

// One route's program: it prints the expected results on tgtrun, its image holds flash only
// with the C handler's vector, and the image alone, run on mspdebug's simulator, leaves the
// results it printed in RAM.
void expectRunsAlone(const QString &directory, const ToolRun &served, const QString &executable, const QString &hex)
{
    EXPECT_EQ(served.status, 0) << served.err.toStdString();
    EXPECT_EQ(served.out.toLatin1(), ExpectedOutput) << served.err.toStdString();

    QFile file(QDir(directory).filePath(hex));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << hex.toStdString();
    const std::map<uint32_t, uint8_t> image = hexImage(file.readAll());
    ASSERT_FALSE(image.empty());
    EXPECT_GE(image.begin()->first, FlashStart) << "a record for RAM at 0x" << std::hex << image.begin()->first;

    // The handler that only its vector refers to is linked, and the vector holds it.
    const std::map<QString, uint32_t> symbols = symbolsOf(QDir(directory).filePath(executable));
    for (const char *name : {"start", "_exit", "_results", "_timer_handler"})
        ASSERT_TRUE(symbols.count(name)) << name;
    const uint32_t handler = symbols.at("_timer_handler");
    ASSERT_TRUE(image.count(0xFFF2) && image.count(0xFFF3));
    EXPECT_EQ(uint32_t(image.at(0xFFF2) | image.at(0xFFF3) << 8), handler);
    EXPECT_TRUE(image.count(handler)) << "the handler's code is in the image";

    // The independent simulator starts from the image alone, without any download of RAM.
    // mspdebug's command words end at blanks, and projmake's directory has one.
    const QString copy = QDir(directory).filePath(QStringLiteral("image.hex"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(QDir(directory).filePath(hex), copy));
    if (QStandardPaths::findExecutable(QStringLiteral("mspdebug")).isEmpty())
        GTEST_SKIP() << "mspdebug is not installed";
    const std::vector<uint16_t> ram = wordsAfterRunning(directory, QStringLiteral("image.hex"), symbols.at("start"),
                                                        symbols.at("_exit"), symbols.at("_results"), 6);
    EXPECT_EQ(ram, (std::vector<uint16_t>{17, 5000, 106, 186, 0, 1}));
}

TEST_F(ChipImage, TheImageRunsAloneAndHoldsNothingForRam)
{
    const ToolRun built = projmake();
    ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
    {
        SCOPED_TRACE("projmake");
        expectRunsAlone(dir.path(), tgtrun(), output(".kxx"), output(".hex"));
    }
    if (HasFatalFailure() || IsSkipped())
        return;

    // The drivers, for the device the project's memory map describes.
    const auto serve = [&](const QString &executable) {
        return runInstalledTool("tgtrun", dir.path(),
                                {"-quiet", "-target", "sim", "-D", "Target=MSP430F149", executable, "-serve"}, {},
                                false);
    };
    ToolRun made = driver("mcdriver", {}, "viamcdriver.kxx");
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    made = driver("mcdriver", {"-Fhex"}, "viamcdriver.hex");
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    {
        SCOPED_TRACE("mcdriver");
        expectRunsAlone(dir.path(), serve("viamcdriver.kxx"), "viamcdriver.kxx", "viamcdriver.hex");
    }
    made = driver("compdrv", {"-Fhex"}, "viacompdrv.kxx");
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    {
        SCOPED_TRACE("compdrv");
        expectRunsAlone(dir.path(), serve("viacompdrv.kxx"), "viacompdrv.kxx", "viacompdrv.hex");
    }
}

// Data beyond the RAM and code beyond the flash: the link fails, says by how much, and
// leaves no program behind.
void ChipImage::expectNoLink(const QByteArray &extra, const char *message)
{
    // A program of an earlier build is there first: none of it may be left after the failure.
    const ToolRun earlier = projmake();
    ASSERT_EQ(earlier.status, 0) << earlier.out.toStdString() << earlier.err.toStdString();
    ASSERT_FALSE(output(".hex").isEmpty());
    write("extra.c", extra);
    const ToolRun built = projmake();
    EXPECT_NE(built.status, 0);
    const QString text = built.out + built.err;
    EXPECT_TRUE(text.contains(QRegularExpression(QLatin1String(message)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("multiple items"))) << text.toStdString();
    EXPECT_TRUE(output(".kxx").isEmpty()) << "no program is written";
    EXPECT_TRUE(output(".hex").isEmpty()) << "no image is written";

    for (const char *name : {"mcdriver", "compdrv"}) {
        SCOPED_TRACE(name);
        const QString program = QLatin1String(name) + QStringLiteral(".kxx");
        const ToolRun made = driver(name, {"-Fhex"}, program);
        EXPECT_NE(made.status, 0);
        const QString said = made.out + made.err;
        EXPECT_TRUE(said.contains(QRegularExpression(QLatin1String(message)))) << said.toStdString();
        EXPECT_FALSE(said.contains(QLatin1String("multiple items"))) << said.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(program)));
        EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(name) + QStringLiteral(".hex"))));
    }
}

TEST_F(ChipImage, DataBeyondTheRamDoesNotLink)
{
    expectNoLink("char big_buffer[2100];\nint extra_value(void) { return big_buffer[5] + 7; }\n",
                 "UDATA0 needs 2,1[0-9][0-9] bytes; RAM 0x0200-0x09FF has [0-9,]+; [0-9]+ short");
}

TEST_F(ChipImage, CodeBeyondTheFlashDoesNotLink)
{
    expectNoLink("const char big_a[31000] = {1};\nconst char big_b[31000] = {2};\n"
                 "int extra_value(void) { return big_a[1] + big_b[1] + 4; }\n",
                 "CONST needs 62,0[0-9][0-9] bytes; FLASH 0x1100-0xFFDF has [0-9,]+; [0-9,]+ short");
}

} // namespace
