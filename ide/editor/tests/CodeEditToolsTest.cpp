// The code formatter on real files: its command line (style from the settings in key order,
// the line range of a selection), the result against clang-format-14 run directly with the
// same style on the same file, one Undo back, and every way the formatter can fail keeping
// the text (stand-in formatters made as shell scripts).
#include "BoxAnswerer.h"
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/CodeTextFile.h"
#include "properties/EditorSettingChoices.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/PropertyClass.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

QByteArray readFormattedBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFormatterBytes(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner);
}

const QByteArray messy = "int   main( void ){\nint x=1;\n  if(x){return  x;}\n\treturn 0;}\n"
                         "static   int   second ( int a ,int b ){return a+b;}\n";

class CodeEditToolsTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        ASSERT_TRUE(dir.isValid() && home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        applyShippedFormattingDefaults();
        setOption("IndentWidth", "4");
        setOption("UseTab", "Never");
        editor = std::make_unique<CodeEdit>();
        file = dir.filePath(QStringLiteral("messy.c"));
        writeFormatterBytes(file, messy);
        ASSERT_TRUE(editor->load(FilePath(file)));
        CodeEdit::setToolLog([](const QString &text) { toolLog() << text; });
        toolLog().clear();
    }
    void TearDown() override
    {
        CodeEdit::setToolLog(nullptr);
        editor.reset();
        setMacroSystem(nullptr);
        settings.reset();
        setRootUserDirectory(QString());
    }
    void setOption(const char *name, const char *value)
    {
        PropertyValue *setting =
            settings->catalogueSetting(QStringLiteral("Text Editor/Formatting/") + QLatin1String(name));
        ASSERT_NE(setting, nullptr) << name;
        setting->setValue(QString::fromLatin1(value));
    }
    // The formatting options as the shipped user-interface description sets them up: their
    // defaults and values.
    void applyShippedFormattingDefaults()
    {
        const QString xml = QString::fromUtf8(readFormattedBytes(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml")));
        static const QRegularExpression item(QStringLiteral(
            "<item name=\"(Text Editor/Formatting/[^\"]+)\">(?:(?!</item>).)*?<default>([^<]*)</default>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        int count = 0;
        for (auto it = item.globalMatch(xml); it.hasNext(); ++count) {
            const auto m = it.next();
            if (PropertyValue *setting = settings->catalogueSetting(m.captured(1))) {
                setting->propertyClass()->setDefaultText(m.captured(2));
                setting->setValue(m.captured(2));
            }
        }
        EXPECT_GT(count, 40);
    }
    // clang-format-14 itself, with the editor's style, on a copy of the given text.
    QByteArray formatDirectly(const QByteArray &text, const QStringList &extra = {})
    {
        const QString copy = dir.filePath(QStringLiteral("direct.c"));
        writeFormatterBytes(copy, text);
        QProcess p;
        p.start(QStringLiteral("clang-format-14"), QStringList{CodeEdit::formattingStyle()} + extra + QStringList{copy});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput();
    }
    static QStringList &toolLog()
    {
        static QStringList log;
        return log;
    }

    QTemporaryDir dir;
    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<CodeEdit> editor;
    QString file;
};

TEST_F(CodeEditToolsTest, StyleListsTheFormattingSettingsInKeyOrder)
{
    const QString style = CodeEdit::formattingStyle();
    ASSERT_TRUE(style.startsWith(QStringLiteral("-style={"))) << style.toStdString();
    ASSERT_TRUE(style.endsWith(QLatin1Char('}')));
    EXPECT_TRUE(style.contains(QStringLiteral(", IndentWidth: 4, "))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("UseTab: Never"))) << style.toStdString();
    EXPECT_LT(style.indexOf(QStringLiteral("IndentWidth:")), style.indexOf(QStringLiteral("UseTab:")));
    // The option whose stored key ends in a blank is named without it.
    EXPECT_TRUE(style.contains(QStringLiteral(", AlignConsecutiveAssignments: "))) << style.toStdString();
    EXPECT_FALSE(style.contains(QStringLiteral(" :"))) << style.toStdString();
    // Booleans by their truth; every option once, in the order of the keys.
    setOption("AlignTrailingComments", "Yes");
    setOption("AlignOperands", "No");
    const QString again = CodeEdit::formattingStyle();
    EXPECT_TRUE(again.contains(QStringLiteral("AlignTrailingComments: true"))) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral("AlignOperands: false"))) << again.toStdString();
    QStringList names;
    QString options = again.mid(8).chopped(1);
    options.replace(QRegularExpression(QStringLiteral("\\[[^]]*\\]")), QStringLiteral("[]"));
    for (const QString &option : options.split(QStringLiteral(", ")))
        names << option.section(QLatin1Char(':'), 0, 0);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), sorted.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST_F(CodeEditToolsTest, SelectionsGiveWholeLineRanges)
{
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("int v%1;").arg(i);
    editor->setText(lines.join(QLatin1Char('\n')));
    EXPECT_FALSE(editor->formatterArguments().last().startsWith(QStringLiteral("-lines")));
    const struct {
        CodeBufferPosition anchor, end;
        const char *lines;
    } cases[] = {
        {{10, 0}, {20, 0}, "-lines=11:20"}, // ends at a line start: the lines before it
        {{20, 0}, {10, 0}, "-lines=11:20"},
        {{3, 1}, {7, 4}, "-lines=4:8"},     // ends inside a line: that line too
        {{5, 2}, {5, 6}, "-lines=6:6"},     // inside one line
        {{5, 2}, {6, 0}, "-lines=6:6"},
    };
    for (const auto &c : cases) {
        editor->setSelection(c.anchor, c.end);
        const QStringList args = editor->formatterArguments();
        EXPECT_EQ(args.last(), QLatin1String(c.lines));
        EXPECT_EQ(args.at(args.size() - 2), file);
    }
    EXPECT_EQ(editor->formatterArguments().first(), CodeEdit::installationRoot() + QStringLiteral("/llvm/bin/clang-format"));
}

TEST_F(CodeEditToolsTest, FormattingEqualsClangFormatAndUndoesInOneStep)
{
    ASSERT_TRUE(editor->formatDocument()) << toolLog().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(toolLog().isEmpty());
    ASSERT_TRUE(editor->save());
    const QByteArray formatted = readFormattedBytes(file);
    EXPECT_EQ(formatted, formatDirectly(messy));
    EXPECT_NE(formatted, messy);
    EXPECT_TRUE(formatted.contains("    int x = 1;"));
    editor->undo();
    EXPECT_EQ(editor->buffer().allText().toUtf8(), messy);
    // A selection formats its lines only.
    ASSERT_TRUE(editor->save());
    editor->setSelection({4, 0}, {5, 0});
    ASSERT_TRUE(editor->formatDocument());
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(readFormattedBytes(file), formatDirectly(messy, {QStringLiteral("-lines=5:5")}));
    EXPECT_TRUE(readFormattedBytes(file).startsWith("int   main( void ){"));
}

// Every style the installation ships gives options the formatter accepts; Linux indents with tabs.
TEST_F(CodeEditToolsTest, EveryShippedStyleFormats)
{
    const QString styles = QStringLiteral(TARVEX_SOURCE_DIR "/ide/editor/styles.xml");
    for (const char *name : {"LLVM", "GNU", "Linux", "Allman", "Stroustrup"}) {
        ASSERT_TRUE(loadFormattingStyles(*settings, QLatin1String(name), styles)) << name;
        editor->setText(QString::fromLatin1(messy));
        ASSERT_TRUE(editor->save());
        EXPECT_TRUE(editor->formatDocument()) << name << ": " << toolLog().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(editor->buffer().allText().toUtf8(), messy) << name;
        if (QLatin1String(name) == QLatin1String("Linux"))
            EXPECT_TRUE(editor->buffer().allText().contains(QStringLiteral("\tint x = 1;"))) << name;
    }
}

TEST_F(CodeEditToolsTest, TheOpenEditorOfAFileIsFormattedByPath)
{
    EXPECT_FALSE(CodeEdit::formatOpenDocument(dir.filePath(QStringLiteral("other.c"))));
    ASSERT_TRUE(CodeEdit::formatOpenDocument(file));
    EXPECT_TRUE(editor->isModified());
    EXPECT_TRUE(editor->buffer().allText().contains(QStringLiteral("    int x = 1;")));
}

TEST_F(CodeEditToolsTest, FailingFormattersKeepTheText)
{
    MacroSystem macros;
    setMacroSystem(&macros);
    const QString installation = dir.filePath(QStringLiteral("installation"));
    macros.setGlobalMacro(QStringLiteral("KestDir"), installation);
    const QString fake = installation + QStringLiteral("/llvm/bin/clang-format");
    const struct {
        const char *name;
        QByteArray script;
        const char *logged;
    } cases[] = {
        {"messages", "#!/bin/sh\necho 'messy.c:1:1: error: bad style' >&2\nexit 1\n", "error: bad style"},
        {"silent failure", "#!/bin/sh\nexit 3\n", "failed with exit code 3"},
        {"no output", "#!/bin/sh\nexit 0\n", "gave no output"},
        {"messages and success", "#!/bin/sh\necho 'warning: odd' >&2\ncat \"$2\"\n", "warning: odd"},
    };
    for (const auto &c : cases) {
        writeFormatterBytes(fake, c.script, true);
        ASSERT_EQ(CodeEdit::formatterProgram(), fake);
        toolLog().clear();
        QSignalSpy errors(editor.get(), &CodeEdit::error);
        EXPECT_FALSE(editor->formatDocument()) << c.name;
        EXPECT_EQ(editor->buffer().allText().toUtf8(), messy) << c.name;
        EXPECT_FALSE(editor->isModified()) << c.name;
        ASSERT_EQ(toolLog().size(), 1) << c.name;
        EXPECT_TRUE(toolLog().first().contains(QLatin1String(c.logged))) << toolLog().first().toStdString();
        EXPECT_EQ(errors.count(), 1) << c.name;
    }
    // No formatter at all: neither in the installation nor on the search path.
    QFile::remove(fake);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath(QStringLiteral("nothing")).toUtf8());
    toolLog().clear();
    EXPECT_FALSE(editor->formatDocument());
    qputenv("PATH", path);
    EXPECT_EQ(editor->buffer().allText().toUtf8(), messy);
    ASSERT_EQ(toolLog().size(), 1);
    EXPECT_TRUE(toolLog().first().startsWith(QStringLiteral("Can't run "))) << toolLog().first().toStdString();
}

TEST_F(CodeEditToolsTest, UnsavedChangesThatCannotBeSavedAreNotFormattedAway)
{
    editor->typeText(QStringLiteral("/* mine */"));
    CodeEdit::setFailingSaveStep(CodeTextFile::CreateTemporary);
    BoxAnswerer boxes({QStringLiteral("OK")});
    EXPECT_FALSE(editor->formatDocument());
    CodeEdit::setFailingSaveStep(-1);
    EXPECT_EQ(boxes.answered, 1);
    EXPECT_TRUE(editor->buffer().lineText(0).startsWith(QStringLiteral("/* mine */")));
    EXPECT_TRUE(editor->isModified());
    EXPECT_EQ(readFormattedBytes(file), messy);
    EXPECT_EQ(toolLog().size(), 1);
}

} // namespace

// The formatter runs where the main window says the file's project lives; nowhere in particular
// without one, and a window that goes away takes its answer with it.
TEST_F(CodeEditToolsTest, TheFormatterRunsInTheDirectoryTheWindowGivesForTheFile)
{
    struct Probe : CodeEdit {
        using CodeEdit::formatterWorkingDirectory;
    };
    Probe probe;
    ASSERT_TRUE(probe.load(FilePath(file)));
    EXPECT_EQ(probe.formatterWorkingDirectory(), QString());
    QStringList asked;
    CodeEdit::setToolDirectory([&asked](const FilePath &path) {
        asked << path.path();
        return path.path().endsWith(QStringLiteral("messy.c")) ? QStringLiteral("/projects/one") : QString();
    });
    EXPECT_EQ(probe.formatterWorkingDirectory(), QStringLiteral("/projects/one"));
    EXPECT_EQ(asked, QStringList{file});
    CodeEdit::setToolDirectory(nullptr);
    EXPECT_EQ(probe.formatterWorkingDirectory(), QString());
}
