// File types: which action opening a file performs, forwarding to the handler, the solution
// file type, and the registry's lookup by extension and XML root element.
#include "project/FileType.h"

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

TEST(FileTypeTest, RegistryFindsTypesByExtensionAndRootElement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](const char *name, const char *text) {
        QFile f(dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    };
    FileTypeRegistry registry;
    FileType *c = registry.registerType(new FileType(QStringLiteral("C source file"), false, 0x4, 0x4, true, nullptr),
                                        {QStringLiteral("c")});
    FileType *map = registry.registerType(new FileType(QStringLiteral("Memory Map"), false, 0x4, 0x4, true, nullptr), {},
                                          {QStringLiteral("Root")});
    FileType *xml = registry.registerType(new FileType(QStringLiteral("XML file"), false, 0x4, 0x4, true, nullptr),
                                          {QStringLiteral("xml")});
    EXPECT_EQ(registry.typeOf(QStringLiteral("/src/MAIN.C")), c);
    EXPECT_EQ(registry.typeOf(write("m.xml", "<?xml version=\"1.0\"?>\n<!-- map -->\n<Root name=\"x\"/>\n")), map);
    EXPECT_EQ(registry.typeOf(write("o.xml", "<other/>\n")), xml);
    EXPECT_EQ(registry.typeOf(QStringLiteral("readme")), nullptr);
    EXPECT_EQ(registry.types().size(), 3u);
}

} // namespace
