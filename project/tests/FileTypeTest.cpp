// File types: which action opening a file performs, forwarding to the handler, the solution
// file type, and the registry's lookup by extension and XML root element.
#include "project/model/FileType.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RecordingHandler : public FileTypeHandler {
public:
    bool view(FileType *, const QString &path, int) override { return record("view", path); }
    bool disassemble(FileType *, const QString &path, int) override { return record("disassemble", path); }
    bool unflaggedAction(FileType *, const QString &path, int) override { return record("unflagged", path); }
    bool edit(FileType *, const QString &path, int) override { return record("edit", path); }
    bool openSolution(FileType *, const QString &path, int) override { return record("openSolution", path); }
    bool run(FileType *, const QString &path, int) override { return record("run", path); }
    bool action6(FileType *, const QString &path, int) override { return record("action6", path); }
    bool action7(FileType *, const QString &path, int) override { return record("action7", path); }

    QStringList calls;

private:
    bool record(const char *name, const QString &path)
    {
        calls << QLatin1String(name) + QLatin1Char(' ') + path;
        return true;
    }
};

TEST(FileTypeTest, DefaultActionTakesTheFirstBitInItsOrder)
{
    struct Case {
        unsigned supported;
        unsigned defaults;
        const char *call;  // null: nothing happens
    };
    const Case cases[] = {
        {0x1 | 0x4, 0x1 | 0x4, "view"},       {0x1 | 0x2 | 0x4, 0x7, "disassemble"},
        {0x4, 0x4, "edit"},                   {0x8, 0x8, "openSolution"},
        {0x10, 0x10, "run"},                  {0x20, 0x20, "action6"},
        {0x40, 0x40, "action7"},              {0x4, 0x1, nullptr},
        {0x7f, 0, nullptr},                   {0x4 | 0x10, 0x1 | 0x10, "run"},
    };
    for (const Case &c : cases) {
        RecordingHandler handler;
        FileType type(QStringLiteral("C source file"), false, c.supported, c.defaults, true, &handler);
        const bool done = type.defaultAction(QStringLiteral("x.c"), 0);
        EXPECT_EQ(done, c.call != nullptr) << c.supported << " " << c.defaults;
        EXPECT_EQ(handler.calls, c.call ? QStringList({QLatin1String(c.call) + QStringLiteral(" x.c")}) : QStringList())
            << c.supported << " " << c.defaults;
    }
}

TEST(FileTypeTest, ActionsForwardToTheHandlerOrFailWithoutOne)
{
    RecordingHandler handler;
    FileType type(QStringLiteral("Binary File"), true, 0x7f, 0x1, false, &handler);
    EXPECT_TRUE(type.unflaggedAction(QStringLiteral("b.bin"), 0));
    EXPECT_TRUE(type.edit(QStringLiteral("b.bin"), 0));
    EXPECT_EQ(handler.calls, QStringList({"unflagged b.bin", "edit b.bin"}));
    EXPECT_EQ(type.iconName(), FileType::defaultIconName);

    FileType orphan(QStringLiteral("Orphan"), false, 0x7f, 0x7f, true, nullptr);
    for (auto action : {&FileType::defaultAction, &FileType::view, &FileType::disassemble, &FileType::unflaggedAction,
                        &FileType::edit, &FileType::openSolution, &FileType::run, &FileType::action6, &FileType::action7})
        EXPECT_FALSE((orphan.*action)(QStringLiteral("o"), 0));
}

TEST(FileTypeTest, SolutionFilesOpenAsTheSolution)
{
    RecordingHandler handler;
    ProjectFileType type(&handler);
    EXPECT_EQ(type.name(), QStringLiteral("Kestrum Project File"));
    EXPECT_FALSE(type.isBinary());
    EXPECT_TRUE(type.flag());
    EXPECT_EQ(type.supportedActions(), 0x8u);
    EXPECT_EQ(type.defaultActions(), 0x8u);
    EXPECT_TRUE(type.defaultAction(QStringLiteral("app.kxp"), 0));
    EXPECT_EQ(handler.calls, QStringList({"openSolution app.kxp"}));
}

TEST(FileTypeTest, RegistryFindsTypesByExtensionAndDocumentType)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](const char *name, const QByteArray &text) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    RecordingHandler handler;
    CFileType c(&handler);
    FileType map(QStringLiteral("Memory Map"), false, 0x4, 0x4, true, &handler);
    FileType xml(QStringLiteral("XML File"), false, 0x4, 0x4, true, &handler);
    FileType none(QStringLiteral("No extension"), false, 0x4, 0x4, true, &handler);
    FileTypeRegistry registry(&handler);
    EXPECT_EQ(registry.add(QStringLiteral("C"), &c), &c);
    registry.add(QStringLiteral("Board_Memory_Definition_File"), &map);
    registry.add(QStringLiteral("xml"), &xml);
    EXPECT_EQ(registry.find(QStringLiteral("/src/Main.C")), &c);
    EXPECT_EQ(registry.find(QStringLiteral("main.c")), &c);
    EXPECT_EQ(registry.find(write("m.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE Board_Memory_Definition_File>\n<Root/>\n")), &map);
    EXPECT_EQ(registry.find(write("o.xml", "<!DOCTYPE Other>\n<other/>\n")), &xml);
    EXPECT_EQ(registry.find(write("p.xml", "<plain/>\n")), &xml);
    // A declaration past the first 1024 bytes is not seen.
    EXPECT_EQ(registry.find(write("late.xml", "<?xml version=\"1.0\"?>" + QByteArray(1100, ' ')
                                                   + "<!DOCTYPE Board_Memory_Definition_File>\n<Root/>\n")),
              &xml);
    EXPECT_EQ(registry.find(QStringLiteral("readme")), nullptr);
    registry.add(QString(), &none);
    EXPECT_EQ(registry.find(QStringLiteral("readme")), &none);
    EXPECT_EQ(registry.find(QStringLiteral("x.unknown")), nullptr);
}

TEST(FileTypeTest, KindsCarryTheirValues)
{
    RecordingHandler handler;
    const BinaryFileType binary(&handler);
    EXPECT_EQ(binary.name(), QStringLiteral("Binary File"));
    EXPECT_TRUE(binary.isBinary());
    EXPECT_FALSE(binary.flag());
    EXPECT_EQ(binary.supportedActions(), 5u);
    EXPECT_EQ(binary.defaultActions(), 1u);
    EXPECT_EQ(binary.iconName(), FileType::defaultIconName);
    EXPECT_EQ(PackageFileType(&handler).name(), QStringLiteral("Package file"));
    EXPECT_EQ(AsmFileType(&handler).name(), QStringLiteral("Assembly source file"));
    EXPECT_EQ(IncFileType(&handler).name(), QStringLiteral("Assembly include file"));
    EXPECT_EQ(HFileType(&handler).name(), QStringLiteral("C include file"));
    EXPECT_EQ(CppFileType(&handler).name(), QStringLiteral("C++ source file"));
    EXPECT_EQ(CFileType(&handler).defaultActions(), 4u);
}

} // namespace
