// A project's load files: which files make the list and in what order, the addresses of
// formats that carry none, and the messages for missing and unknown files.
#include "target/tests/TargetProjectFixture.h"

namespace {

TEST_F(TargetProjectFixture, AdditionalFilesComeFirstAndTheMainFileLast)
{
    set("external_build_file_name", file("main.hex", ":02C0000001023B\n:00000001FF\n"));
    set("debug_additional_load_file2", file("extra.bin", "\x01\x02\x03"));
    LoadFileInterface *main = list.loadFilesOfProject(project, QStringLiteral("Debug"), files);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].fileName.endsWith(QStringLiteral("extra.bin")));
    EXPECT_EQ(files[1].loadFile, main);
    EXPECT_EQ(files[0].flag, 1);
    EXPECT_EQ(files[1].flag, 1);
    // The additional raw binary has no address property: it loads at 0 without a question.
    EXPECT_EQ(list.asked, 0);
    EXPECT_EQ(files[0].loadFile->sections().program.front()->address(), 0u);
    list.releaseLoadFiles(files);
    EXPECT_EQ(files[0].loadFile, nullptr);
}

TEST_F(TargetProjectFixture, RawMainFileTakesTheProjectAddressOrAsks)
{
    const QString raw = file("image.bin", QByteArray(16, '\x5A'));
    set("external_load_address", QStringLiteral("0x1100"));
    set("external_start_address", QStringLiteral("0x1104"));
    std::unique_ptr<LoadFileInterface> loaded(
        list.openMainLoadFile(raw, QStringLiteral("bin"), project, QStringLiteral("Debug")));
    EXPECT_EQ(loaded->sections().program.front()->address(), 0x1100u);
    EXPECT_EQ(loaded->entryPoint(), 0x1104u);
    EXPECT_EQ(list.asked, 0);

    list.answer = 0x2000;
    std::unique_ptr<LoadFileInterface> asked(list.openMainLoadFile(raw, QStringLiteral("bin"), nullptr, QString()));
    EXPECT_EQ(asked->sections().program.front()->address(), 0x2000u);
    EXPECT_EQ(list.asked, 1);

    list.answer.reset();
    EXPECT_EQ(failure([&] { delete list.openMainLoadFile(raw, QStringLiteral("bin"), nullptr, QString()); }),
              "No load address specified");
}

TEST_F(TargetProjectFixture, MessagesForMissingAndUnknownFiles)
{
    EXPECT_EQ(failure([&] { list.openLoadFile(QString(), QStringLiteral("bin")); }), "No executable to load");
    EXPECT_EQ(failure([&] { list.openLoadFile(directory.path() + "/gone.hex", QStringLiteral("ihex")); }),
              "gone.hex does not exist.");
    const QString odd = file("prog.xyz", "data");
    EXPECT_EQ(list.loadFileType(odd, project, QStringLiteral("Debug")), QString());
    EXPECT_EQ(failure([&] { list.openLoadFile(odd, list.loadFileType(odd, project, QStringLiteral("Debug"))); }),
              "Cannot load unknown load file type prog.xyz");
    set("external_load_file_type", QStringLiteral("Detect"));
    EXPECT_EQ(list.loadFileType(file("p.hex", ""), project, QStringLiteral("Debug")), QStringLiteral("ihex"));
    set("external_load_file_type", QStringLiteral("srec"));
    EXPECT_EQ(list.loadFileType(file("p.hex", ""), project, QStringLiteral("Debug")), QStringLiteral("srec"));
}

TEST(ProjectLoadFileList, CNumbersWithBasePrefix)
{
    struct Case {
        const char *text;
        bool ok;
        uint32_t value;
    } const cases[] = {{"0x1F", true, 0x1F}, {"017", true, 15}, {"42", true, 42}, {"", false, 0}, {"zz", false, 0}};
    for (const Case &c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(ProjectLoadFileList::parseCNumber(QString::fromLatin1(c.text), value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
