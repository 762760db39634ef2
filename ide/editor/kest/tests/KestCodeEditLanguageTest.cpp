// The language of a file: the scanner and checker by extension, the settings language by the end
// of the path, completion for C and C++ names, column guides, and colouring chosen by hand.

#include "KestEditTestSupport.h"

#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "kit/KestPopupMenu.h"
#include "properties/LanguageSettings.h"
#include "properties/PropertyClass.h"

#include <QAction>

#include <cctype>
#include <string>

namespace {

struct LanguageCase {
    const char *fileName;
    bool hasParser;
    const char *settingsLanguage;
    bool assembly;
    bool completion;
};

const LanguageCase languageCases[] = {
    {"main.c", true, "C and C++", false, true},
    {"boot.s43", true, "Assembly Language", true, false},
    {"list.hpp", true, "Default", false, true},
    {"Makefile", false, "Default", false, false},
    // Lower-cased for the scanner, as written for the settings and completion.
    {"MAIN.C", true, "Default", false, false},
    {"start.S", true, "Assembly Language", true, false},
    {"App.java", true, "Java", false, false},
    {"notes.txt", false, "Default", false, false},
};

class KestCodeEditLanguageTest : public KestEditTest, public ::testing::WithParamInterface<LanguageCase> {};

} // namespace

TEST_P(KestCodeEditLanguageTest, FileNameChoosesColouringSettingsAndCompletion)
{
    const LanguageCase &c = GetParam();
    KestCodeEdit *editor = makeEditor();
    const QString path = files.filePath(QString::fromLatin1(c.fileName));
    editor->setFileName(FilePath(path), true);

    ScannerRegistry &registry = ScannerRegistry::global();
    const QString lower = QString::fromLatin1(c.fileName).toLower();
    EXPECT_EQ(editor->buffer().parser() != nullptr, c.hasParser);
    if (c.hasParser) {
        EXPECT_EQ(editor->buffer().parser(), registry.parserForFileName(lower));
    }
    EXPECT_EQ(editor->syntaxChecker(), lower.contains('.') ? registry.syntaxCheckerForFileName(lower) : nullptr);
    ASSERT_NE(editor->appliedLanguageSettings(), nullptr);
    EXPECT_EQ(editor->appliedLanguageSettings()->language(), QString::fromLatin1(c.settingsLanguage));
    EXPECT_EQ(editor->isAssemblyFile(), c.assembly);
    EXPECT_EQ(editor->isCompletionEnabled(), c.completion);
    EXPECT_EQ(editor->includeFileInCodeCompletion(), c.completion);
    EXPECT_EQ(editor->filePath().path(), path);
    EXPECT_EQ(editor->windowTitle(), QString::fromLatin1(c.fileName));
    delete editor;
}

INSTANTIATE_TEST_SUITE_P(Files, KestCodeEditLanguageTest, ::testing::ValuesIn(languageCases),
                         [](const ::testing::TestParamInfo<LanguageCase> &info) {
                             std::string name = info.param.fileName;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST_F(KestEditTest, XmlFilesGetTheRegisteredChecker)
{
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("board.xml")), true);
    EXPECT_NE(editor->syntaxChecker(), nullptr);
    EXPECT_TRUE(editor->canCheckSyntax());
    delete editor;
}

TEST_F(KestEditTest, LanguageSettingsReachTheEditorOptions)
{
    setSetting("Text Editor/Indent/C and C++/Tab Size", "4");
    setSetting("Text Editor/Indent/C and C++/Size", "3");
    setSetting("Text Editor/Indent/C and C++/Use Tabs", "Yes");
    setSetting("Text Editor/Indent/C and C++/Indent Mode", "Smart");
    setSetting("Text Editor/Indent/C and C++/Open Brace", "Yes");
    setSetting("Text Editor/Indent/C and C++/Context Lines", "12");
    setSetting("Text Editor/Indent/C and C++/Keywords", "u8;u16");
    setSetting("Text Editor/Indent/C and C++/Column Guides", "80;100,120");
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("main.c")), true);
    const CodeEditOptions &o = editor->options();
    EXPECT_EQ(o.tabSize, 4);
    EXPECT_EQ(o.indentSize, 3);
    EXPECT_TRUE(o.useTabs);
    EXPECT_EQ(o.indentMode, 2);
    EXPECT_TRUE(o.openBrace);
    EXPECT_FALSE(o.closeBrace);
    EXPECT_EQ(o.smartIndentLookBack, 12);
    EXPECT_EQ(o.additionalKeywords, QStringList({"u8", "u16"}));
    EXPECT_EQ(o.guideColumns, QList<int>({80, 100, 120}));
    // The user's keywords are coloured as keywords (class 3), other names stay plain text.
    editor->setText(QStringLiteral("u8 a; u16 b; u32 c; int d;"));
    auto classOf = [&](const char *word) {
        const QString line = editor->buffer().lineText(0);
        const std::vector<ColouredCharacter> coloured = decodeScannerOutput(editor->buffer().lineAttributes(0));
        return coloured.at(std::size_t(line.indexOf(QLatin1String(word)))).colourClass;
    };
    EXPECT_EQ(classOf("u8"), 3);
    EXPECT_EQ(classOf("u16"), 3);
    EXPECT_EQ(classOf("u32"), 0);
    EXPECT_EQ(classOf("int"), 3);
    setSetting("Text Editor/Indent/C and C++/Keywords", "u32");
    EXPECT_EQ(classOf("u8"), 0) << "a changed list colours the lines again";
    EXPECT_EQ(classOf("u32"), 3);

    // A header of the "Default" language keeps the defaults of its own record.
    editor->setFileName(FilePath(files.filePath("list.hpp")), true);
    EXPECT_EQ(editor->options().tabSize, 8);
    EXPECT_EQ(editor->options().indentSize, 2);
    EXPECT_FALSE(editor->options().useTabs);
    EXPECT_EQ(editor->options().indentMode, 1);
    EXPECT_TRUE(editor->options().guideColumns.isEmpty());
    delete editor;
}

TEST(KestCodeEditColumnGuides, PiecesSplitAtSeparatorsAndReadAsNumbers)
{
    EXPECT_EQ(KestCodeEdit::parseColumnGuides("80;100,120"), QList<int>({80, 100, 120}));
    EXPECT_EQ(KestCodeEdit::parseColumnGuides("72:,,90"), QList<int>({72, 90}));
    EXPECT_EQ(KestCodeEdit::parseColumnGuides("wide;40"), QList<int>({0, 40}));
    EXPECT_TRUE(KestCodeEdit::parseColumnGuides("").isEmpty());
}

TEST_F(KestEditTest, ChoosingNoneRemovesTheColouringButKeepsTheLanguageSettings)
{
    setSetting("Text Editor/Indent/C and C++/Tab Size", "4");
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("main.c")), true);
    ASSERT_NE(editor->buffer().parser(), nullptr);

    std::unique_ptr<KestPopupMenu> menu(editor->createSyntaxHighlightMenu(nullptr));
    ASSERT_TRUE(menu);
    const QList<QAction *> items = menu->actions();
    const QStringList titles = ScannerRegistry::global().titles();
    ASSERT_EQ(items.size(), titles.size() + 1);
    EXPECT_EQ(items[0]->text(), "&None");
    EXPECT_EQ(items[0]->data().toInt(), 39321);
    EXPECT_FALSE(items[0]->isChecked());
    int checked = 0;
    for (int i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->text(), titles[i - 1]);
        EXPECT_EQ(items[i]->data().toInt(), i - 1);
        checked += items[i]->isChecked();
    }
    EXPECT_EQ(checked, 1);

    items[0]->trigger();
    EXPECT_EQ(editor->buffer().parser(), nullptr);
    EXPECT_EQ(editor->options().tabSize, 4);
    EXPECT_EQ(editor->appliedLanguageSettings()->language(), "C and C++");
    EXPECT_TRUE(editor->isCompletionEnabled());

    // Chosen by position in the ascending list of languages.
    const int assembly = int(titles.indexOf("&Assembly Language"));
    ASSERT_GE(assembly, 0);
    editor->setSyntaxHighlight(assembly);
    EXPECT_EQ(editor->buffer().parser(), ScannerRegistry::global().parserForTitle("&Assembly Language"));
    EXPECT_EQ(editor->appliedLanguageSettings()->language(), "C and C++");
    delete editor;
}

TEST_F(KestEditTest, LanguageRecordsExistForTheFourSettingsLanguages)
{
    for (const QString &language : LanguageSettings::languageNames()) {
        const LanguageSettings *record = LanguageSettings::find(language);
        ASSERT_NE(record, nullptr) << qPrintable(language);
        EXPECT_EQ(record->tabSize()->toInt(), 8);
        EXPECT_EQ(record->contextLines()->toInt(), 100);
        EXPECT_EQ(record->indentMode()->value(), "Indent");
        // The class keeps its group without the " Settings" the options dialog adds.
        EXPECT_EQ(record->tabSize()->propertyClass()->group(), language);
        EXPECT_EQ(record->tabSize()->propertyClass()->page(), "Languages");
    }
    EXPECT_EQ(LanguageSettings::find("Python"), nullptr);
}
