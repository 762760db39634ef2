// Text transformations on the editor widget: case of a selection, a word and a character,
// camel and split case, line comments, string and HTML forms, surround and cast, templates,
// XML tidying (checked well-formed by xmllint), tied braces and read-only editors.
#include "EditorCommandFixture.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/SuggestionItem.h"
#include "ide/editor/core/CodeEditCommandId.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <memory>

namespace {

using TransformFixture = EditorCommandFixture;

TEST_F(TransformFixture, CaseOfSelectionsAndWords)
{
    struct Case {
        const char *slot;
        int id;
        const char *undoName;
        const char *selected;
        const char *word;
    } cases[] = {
        {"uppercase", CmdUppercase, "Make Uppercase", "x ABC_D9 Ef", "x aBc_d9 EF"},
        {"lowercase", CmdLowercase, "Make Lowercase", "x abc_d9 Ef", "x aBc_d9 ef"},
        {"switchcase", CmdSwitchcase, "Switch Case", "x AbC_D9 Ef", "x aBc_d9 eF"},
    };
    for (const Case &c : cases) {
        lines({"x aBc_d9 Ef"});
        editor->setSelection({0, 2}, {0, 8});
        record();
        run(c.slot);
        EXPECT_EQ(line(0), QString::fromLatin1(c.selected)) << c.slot;
        EXPECT_EQ(recorded(), QList<int>({c.id}));
        EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(0, 2));
        EXPECT_EQ(editor->selection().end, CodeBufferPosition(0, 8));
        ASSERT_EQ(editor->undoNames().size(), 1);
        EXPECT_EQ(editor->undoNames().front(), QString::fromLatin1(c.undoName));
        // Without a selection: the word at the caret, which stays selected.
        lines({"x aBc_d9 Ef"});
        editor->moveCaret({0, 10});
        run(c.slot);
        EXPECT_EQ(line(0), QString::fromLatin1(c.word)) << c.slot;
        EXPECT_EQ(editor->selection().begin(), CodeBufferPosition(0, 9));
        EXPECT_EQ(editor->selection().finish(), CodeBufferPosition(0, 11));
        EXPECT_EQ(editor->undoNames(), QStringList({QString::fromLatin1(c.undoName)}));
    }
    lines({"aBc"});
    editor->moveCaret({0, 1});
    run("switchcase");
    EXPECT_EQ(line(0), "AbC");
    // On a blank line there is no word and nothing changes.
    lines({"   "});
    run("uppercase");
    EXPECT_TRUE(editor->undoNames().isEmpty());
}

TEST_F(TransformFixture, CaseOfOneCharacter)
{
    lines({"ab"});
    editor->uppercaseCharacter();
    EXPECT_EQ(line(0), "Ab");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 1));
    editor->switchCaseCharacter();
    EXPECT_EQ(line(0), "AB");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 2));
    editor->lowercaseCharacter();
    EXPECT_EQ(line(0), "AB");
    EXPECT_EQ(editor->undoNames(), QStringList({"Switch Case", "Make Uppercase"}));
}

TEST_F(TransformFixture, CamelAndSplitCaseInTheEditor)
{
    lines({"int foo__bar = my_value;"});
    editor->moveCaret({0, 6});
    run("camelcase");
    EXPECT_EQ(line(0), "int foo_Bar = my_value;");
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 11));
    EXPECT_EQ(editor->undoNames(), QStringList({"Macro"}));
    lines({"myXMLParser fooBar"});
    editor->setSelection({0, 0}, {0, 18});
    run("splitcase");
    EXPECT_EQ(line(0), "my_xMLParser foo_bar");
}

TEST_F(TransformFixture, LineComments)
{
    lines({"a", "b", "c", "d", "e", "f"});
    editor->setSelection({2, 3}, {4, 0});
    record();
    run("commentSelection");
    EXPECT_EQ(text(), QStringList({"a", "b", "//c", "//d", "e", "f"}));
    EXPECT_EQ(editor->selection().anchor, CodeBufferPosition(2, 0));
    EXPECT_EQ(editor->selection().end, CodeBufferPosition(4, 0));
    EXPECT_EQ(editor->undoNames(), QStringList({"Comment"}));
    run("uncommentSelection");
    EXPECT_EQ(text(), QStringList({"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(editor->undoNames().front(), "Uncomment");
    EXPECT_EQ(recorded(), QList<int>({CmdCommentSelection, CmdUncommentSelection}));
    // Without a selection the caret keeps its place in the text.
    lines({"  x = 1;"});
    editor->moveCaret({0, 3});
    run("commentSelection");
    EXPECT_EQ(line(0), "//  x = 1;");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 5));
    run("swapCommentSelection");
    EXPECT_EQ(line(0), "  x = 1;");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 3));
    // An indented comment is not column 0's: uncomment and swap leave it.
    lines({"    // note"});
    run("uncommentSelection");
    run("swapCommentSelection");
    EXPECT_EQ(line(0), "    // note");
    EXPECT_TRUE(editor->undoNames().isEmpty());
}

TEST_F(TransformFixture, StringCommentAndHtmlForms)
{
    EXPECT_EQ(editor->makeString(QStringLiteral("a\\b\n\"q\"")), QStringLiteral("\"a\\\\b\\n\\\"q\\\"\""));
    EXPECT_EQ(editor->makeComment(QStringLiteral("x */ y")), QStringLiteral("/*x ** y*/"));
    EXPECT_EQ(editor->makeHTML(QStringLiteral("&lt; <a href=\"x\">'it'\u00B7</a>")),
              QStringLiteral("&amp;lt; &lt;a href=&quot;x&quot;&gt;&apos;it&apos;&middot;&lt;/a&gt;"));
    lines({"say: hi \"you\"", "there"});
    editor->setSelection({0, 5}, {1, 2});
    record();
    run("convertToString");
    EXPECT_EQ(text(), QStringList({"say: \"hi \\\"you\\\"\\nth\"ere"}));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(editor->undoNames(), QStringList({"Macro"}));
    lines({"1 < 2 & 3"});
    editor->setSelection({0, 0}, {0, 9});
    run("convertToHTML");
    EXPECT_EQ(line(0), "1 &lt; 2 &amp; 3");
    EXPECT_EQ(recorded(), QList<int>({CmdConvertToString, CmdConvertToHTML}));
    // Without a selection neither converts anything.
    run("convertToHTML");
    EXPECT_EQ(line(0), "1 &lt; 2 &amp; 3");
}

TEST_F(TransformFixture, SurroundAndCast)
{
    lines({"x abc y"});
    editor->setSelection({0, 2}, {0, 5});
    editor->moveCaret({0, 5});
    editor->surround(QStringLiteral("("), QStringLiteral(")"));
    EXPECT_EQ(line(0), "x (abc) y");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 6));
    EXPECT_FALSE(editor->hasSelection());
    EXPECT_EQ(editor->undoNames(), QStringList({"Macro"}));
    lines({"abc"});
    editor->setSelection({0, 0}, {0, 3});
    editor->moveCaret({0, 3});
    editor->surround(QStringLiteral("("), QStringLiteral(")"));
    EXPECT_EQ(line(0), "(abc)");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 4));
    // No selection: the word the caret touches, else the two texts around the caret.
    lines({"f word;"});
    editor->moveCaret({0, 4});
    editor->surround(QStringLiteral("<"), QStringLiteral(">"));
    EXPECT_EQ(line(0), "f <word>;");
    lines({"f  ;"});
    editor->moveCaret({0, 2});
    editor->surround(QStringLiteral("{"), QStringLiteral("}"));
    EXPECT_EQ(line(0), "f {} ;");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 3));
    // While a macro records, neither does anything.
    record();
    editor->surround(QStringLiteral("("), QStringLiteral(")"));
    editor->cast(QStringLiteral("int"));
    EXPECT_EQ(line(0), "f {} ;");
    KeystrokeMacro::setState(KeystrokeMacro::Off);

    lines({"y = x + 1;"});
    editor->setSelection({0, 4}, {0, 9});
    editor->cast(QStringLiteral("int"));
    EXPECT_EQ(line(0), "y = (int)(x + 1);");
    lines({"y = ;"});
    editor->moveCaret({0, 4});
    editor->cast(QStringLiteral("int"));
    EXPECT_EQ(line(0), "y = int ;");
    // A selection over lines: the end keeps its column.
    lines({"a +", "b;"});
    editor->setSelection({0, 0}, {1, 1});
    editor->cast(QStringLiteral("long"));
    EXPECT_EQ(text(), QStringList({"(long)(a +", "b);"}));
}

TEST_F(TransformFixture, TemplateExpansion)
{
    lines({"    for", "next"});
    editor->moveCaret({0, 7});
    SuggestionItem item;
    item.label = QStringLiteral("for loop");
    item.text = QStringLiteral("for");
    item.insertion = QStringLiteral("for (|;;)\n{\n}\n");
    item.prefixLength = 3;
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    EXPECT_FALSE(editor->expandTemplate(item));
    // The last line break gets no padding: the rest of the typed line (nothing) follows it.
    EXPECT_EQ(text(), QStringList({"    for (;;)", "    {", "    }", "", "next"}));
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 9));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back().front().toString(), "Expanded template 'for loop'");
    EXPECT_EQ(editor->undoNames(), QStringList({"Template Expansion"}));
    editor->undo();
    EXPECT_EQ(text(), QStringList({"    for", "next"}));

    lines({"pri;"});
    editor->moveCaret({0, 3});
    item.insertion = QStringLiteral("printf(|)");
    item.suffixLength = 1;
    EXPECT_TRUE(editor->expandTemplate(item));
    EXPECT_EQ(line(0), "printf()");
    EXPECT_EQ(editor->caret(), CodeBufferPosition(0, 7));
    // A marker at the start of its line places nothing.
    lines({"x"});
    editor->moveCaret({0, 1});
    item.insertion = QStringLiteral("a()\n|b");
    item.prefixLength = 1;
    item.suffixLength = 0;
    EXPECT_FALSE(editor->expandTemplate(item));
    EXPECT_EQ(text(), QStringList({"a()", "b"}));
}

bool wellFormed(const QString &xml)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    if (!p.waitForStarted(60000))
        return false;
    p.write(xml.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_F(TransformFixture, TidyXmlInMemory)
{
    const QStringList source = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<project name=\"blink\"><!-- keep me --><file path=\"main.c\"/>",
        "<configuration name=\"Debug\" optimisation=\"none\" debug_information=\"full\" "
        "defines=\"DEBUG=1 TRACE=1\"><note>text &amp; more</note></configuration></project>",
    };
    lines(source);
    editor->setFilePath(FilePath(QStringLiteral("/nowhere/a.c")));
    EXPECT_FALSE(editor->canTidyDocument());
    editor->tidyDocument();
    EXPECT_EQ(text(), source);
    editor->setFilePath(FilePath(QStringLiteral("/nowhere/a.XML")));
    EXPECT_FALSE(editor->canTidyDocument());
    editor->setFilePath(FilePath(QStringLiteral("/nowhere/a.xml")));
    ASSERT_TRUE(editor->canTidyDocument());
    editor->tidyDocument();
    const QString tidied = editor->buffer().allText();
    const QStringList out = text();
    EXPECT_NE(out, source);
    EXPECT_EQ(editor->undoNames(), QStringList({"Macro"}));
    EXPECT_TRUE(out.contains("  <!-- keep me -->")) << tidied.toStdString();
    EXPECT_TRUE(out.contains("  <file path=\"main.c\" />")) << tidied.toStdString();
    EXPECT_TRUE(tidied.contains("text &amp; more"));
    // The long start tag has one attribute a line, a level deeper.
    EXPECT_TRUE(out.contains("    optimisation=\"none\"")) << tidied.toStdString();
    for (const QString &l : out)
        EXPECT_LE(l.size(), 75) << l.toStdString();
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        EXPECT_TRUE(wellFormed(tidied)) << tidied.toStdString();
    }
    editor->undo();
    EXPECT_EQ(text(), source);
    // Text that is not well-formed stays as it is, without a word.
    lines({"<a><b></a>"});
    QSignalSpy messages(editor.get(), &CodeEdit::message);
    editor->tidyDocument();
    EXPECT_EQ(text(), QStringList({"<a><b></a>"}));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(editor->undoNames().isEmpty());
}

TEST_F(TransformFixture, TiedBraces)
{
    lines({"f(a, b);", "g();"});
    editor->tieBraces({{{0, 1}, {0, 2}}, {{1, 2}, {1, 3}}});
    EXPECT_TRUE(editor->delimiterHighlighted());
    editor->tieBraces({{{0, 0}, {0, 1}}});
    EXPECT_TRUE(editor->delimiterHighlighted());
    editor->tieBraces({});
    EXPECT_FALSE(editor->delimiterHighlighted());
    editor->tieBraces({{{0, 0}, {0, 1}}, {{0, 2}, {0, 3}}, {{0, 4}, {0, 5}}});
    EXPECT_FALSE(editor->delimiterHighlighted());
}

TEST_F(TransformFixture, ReadOnlyEditorsChangeNothing)
{
    const QStringList original = {"abc def", "// ghi", "jkl"};
    const char *commands[] = {"uppercase", "lowercase", "switchcase", "camelcase", "splitcase",
                              "commentSelection", "uncommentSelection", "swapCommentSelection",
                              "convertToString", "convertToHTML"};
    for (bool select : {false, true}) {
        for (const char *slot : commands) {
            lines(original);
            editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
            editor->moveCaret({1, 4});
            if (select)
                editor->setSelection({0, 1}, {2, 1});
            run(slot);
            EXPECT_EQ(text(), original) << slot;
            EXPECT_TRUE(editor->undoNames().isEmpty()) << slot;
            editor->setReadOnlyMode(Edit::Writable, true);
        }
    }
    lines(original);
    editor->setReadOnlyMode(Edit::ReadOnlyDocument, true);
    editor->setSelection({0, 0}, {0, 3});
    editor->surround(QStringLiteral("("), QStringLiteral(")"));
    editor->cast(QStringLiteral("int"));
    SuggestionItem item;
    item.insertion = QStringLiteral("x");
    editor->expandTemplate(item);
    EXPECT_EQ(text(), original);
}

} // namespace
