// The editor widget offscreen: status text, gutter widths and line numbers, tab expansion,
// clamping, shared overwrite mode, command enabling, the close prompt, the spell checker, and
// pixel probes of grabbed images for the selection, the delimiter connector and the caret.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/CodeEditSpellChecker.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerEnvironment.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "kit/KestMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class EditorFixture : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        applyStoredScheme({});
        editor = std::make_unique<CodeEdit>();
        editor->resize(640, 400);
        editor->show();
    }
    void TearDown() override
    {
        editor->setOverwriteMode(false);
        editor.reset();
    }
    void lines(const QStringList &text) { editor->setText(text.join('\n')); }
    QImage shot()
    {
        editor->show();
        const QImage image = editor->grab().toImage();
        // TARVEX_TEST_SHOTS names a folder to keep the grabbed images in, for looking at failures.
        const QString folder = qEnvironmentVariable("TARVEX_TEST_SHOTS");
        if (!folder.isEmpty())
            image.save(folder + QLatin1Char('/')
                       + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
        return image;
    }
    // True when any pixel of the rectangle has the colour.
    static bool hasColour(const QImage &image, const QRect &r, const QColor &colour)
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.rect().contains(x, y) && QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
    // True when some pixel of the rectangle differs from the colour at its top left corner.
    static bool hasInk(const QImage &image, const QRect &r)
    {
        const QRgb ground = image.pixel(r.topLeft());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.rect().contains(x, y) && image.pixel(x, y) != ground)
                    return true;
        return false;
    }

    std::unique_ptr<CodeEdit> editor;
};

// Line 1 holds a breakpoint.
class MarginBreakpointEdit : public CodeEdit {
protected:
    int lineBreakpointState(int line, const CodeTextLine *, bool *alternative) const override
    {
        if (alternative)
            *alternative = false;
        return line == 0 ? 2 : 1;
    }
};

TEST(EditorMargin, AnErrorsMarkIsNotABreakpointsDot)
{
    editorTestApp();
    applyStoredScheme({});
    MarginBreakpointEdit edit;
    edit.resize(400, 200);
    edit.setText(QStringLiteral("int a;\nint b\nint c;"));
    edit.options().diagnosticIcons = true;
    edit.buffer().lineAt(1)->flags |= CodeTextLine::ErrorMarker;
    edit.show();
    const QImage image = edit.grab().toImage();
    auto mark = [&](int line) {
        const QRect r = edit.lineRect(line);
        return image.copy(QRect(0, r.top(), edit.iconMarginWidth(), r.height()));
    };
    ASSERT_GT(edit.iconMarginWidth(), 0);
    const QImage breakpoint = mark(0);
    const QImage error = mark(1);
    ASSERT_EQ(breakpoint.size(), error.size());
    // The two marks differ in shape, not in place alone: some pixels of one are not of the other.
    int differing = 0;
    for (int y = 0; y < error.height(); ++y)
        for (int x = 0; x < error.width(); ++x)
            if (error.pixel(x, y) != breakpoint.pixel(x, y))
                ++differing;
    EXPECT_GT(differing, error.width() * error.height() / 20);
    // The error's mark holds white inside its red.
    bool white = false;
    const QRect inner(edit.iconMarginWidth() / 2 - 2, error.height() / 2 - 2, 5, 5);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            white = white || QColor(error.pixel(x, y)).lightness() > 200;
    EXPECT_TRUE(white);
}

TEST_F(EditorFixture, StatusText)
{
    lines({"0123456789", "abcd", "ABCDEFGH"});
    editor->setSelection({0, 5}, {2, 3});
    EXPECT_EQ(editor->statusText(), "Selected 12");
    editor->setSelection({2, 3}, {0, 5});
    EXPECT_EQ(editor->statusText(), "Selected 12");
    editor->clearSelectionRange();
    lines({"\tx"});
    editor->setTabSize(4);
    editor->moveCaret({0, 1});
    EXPECT_EQ(editor->statusText(), "Ln 1 Col 5");
    editor->moveCaret({0, 0});
    EXPECT_EQ(editor->statusText(), "Ln 1 Col 1");
}

TEST_F(EditorFixture, LineNumberColumnWidth)
{
    editor->setLineNumberMode(2);
    QStringList many;
    for (int i = 0; i < 999; ++i)
        many << QString();
    lines(many);
    const int three = editor->textLeft();
    lines(many << QString());
    const int four = editor->textLeft();
    EXPECT_GT(four, three);
    EXPECT_EQ(four - three, (four - 35) / 4);
    editor->setIconMarginWidth(0);
    EXPECT_EQ(editor->textLeft(), 0);
    editor->setIconMarginWidth(30);
    editor->setLineNumberMode(0);
    EXPECT_EQ(editor->textLeft(), 30);
}

TEST_F(EditorFixture, EveryFifthLineAndTheCaretLineAreNumbered)
{
    QStringList many;
    for (int i = 0; i < 20; ++i)
        many << QStringLiteral("line %1").arg(i + 1);
    lines(many);
    editor->setLineNumberMode(3);
    editor->moveCaret({6, 0});
    const QImage image = shot();
    const int numbersLeft = editor->iconMarginWidth();
    auto numberArea = [&](int line) {
        const QRect r = editor->lineRect(line);
        return QRect(numbersLeft, r.top(), editor->textLeft() - numbersLeft - 3, r.height() - 1);
    };
    for (int line : {4, 9, 14, 6})
        EXPECT_TRUE(hasInk(image, numberArea(line))) << "line " << line + 1;
    for (int line : {0, 1, 5, 7, 12})
        EXPECT_FALSE(hasInk(image, numberArea(line))) << "line " << line + 1;
}

TEST_F(EditorFixture, TabsExpandToTheNextStop)
{
    lines({"abcde\tx"});
    editor->setTabSize(4);
    EXPECT_EQ(editor->toScreenPosition({0, 6}).column, 8);
    EXPECT_EQ(editor->toScreenPosition({0, 9}).column, 11);
    EXPECT_EQ(editor->toScreenPosition({0, -1}), CodeBufferPosition(-1, -1));
    EXPECT_EQ(editor->displayText(editor->buffer().lineAt(0)), "abcde   x");
    editor->viewWhitespace();
    EXPECT_EQ(editor->displayText(editor->buffer().lineAt(0)), QStringLiteral("abcde\u00BB  x"));
    editor->buffer().setLineText(0, "a b");
    EXPECT_EQ(editor->displayText(editor->buffer().lineAt(0)), QStringLiteral("a\u00B7b"));
}

TEST_F(EditorFixture, TopLineAndTextSizeAreClamped)
{
    QStringList many;
    for (int i = 0; i < 50; ++i)
        many << QString::number(i);
    lines(many);
    editor->setTopLine(-3);
    EXPECT_EQ(editor->topLine(), 0);
    editor->setTopLine(500);
    EXPECT_EQ(editor->topLine(), 49);
    editor->setLeftColumn(-4);
    EXPECT_EQ(editor->leftColumn(), 0);
    editor->setFontSize(6);
    editor->decreaseTextSize();
    EXPECT_EQ(editor->baseFont().pointSize(), 6);
    editor->setFontSize(36);
    editor->increaseTextSize();
    EXPECT_EQ(editor->baseFont().pointSize(), 36);
    EXPECT_TRUE(editor->textSizeTemporary());
    editor->restoreTextSize();
    EXPECT_EQ(editor->baseFont().pointSize(), 10);
    EXPECT_FALSE(editor->textSizeTemporary());
    editor->clear();
    EXPECT_EQ(editor->lineCount(), 0);
    EXPECT_EQ(editor->verticalBar()->maximum(), 0);
}

TEST_F(EditorFixture, FontVariantsFollowStyleFlags)
{
    EXPECT_TRUE(editor->fontVariant(7).bold());
    EXPECT_TRUE(editor->fontVariant(7).italic());
    EXPECT_TRUE(editor->fontVariant(7).underline());
    EXPECT_FALSE(editor->fontVariant(2).bold());
    EXPECT_TRUE(editor->fontVariant(2).italic());
    EXPECT_GE(editor->lineHeight(), QFontMetrics(editor->fontVariant(1)).height());
    EXPECT_TRUE(editor->fixedPitch());
}

TEST_F(EditorFixture, OverwriteModeIsSharedBySeveralEditors)
{
    CodeEdit other;
    int finished = 0;
    QObject::connect(editor.get(), &CodeEdit::finished, [&] { ++finished; });
    editor->overwriteToggle();
    EXPECT_TRUE(other.overwriteMode());
    EXPECT_EQ(other.caretStyle(), other.options().overwriteCaretStyle);
    editor->setOverwrite(true);
    EXPECT_EQ(finished, 1);
    other.overwriteToggle();
    EXPECT_EQ(editor->caretStyle(), editor->options().insertCaretStyle);
}

TEST_F(EditorFixture, CommandEnabling)
{
    lines({"text"});
    EXPECT_FALSE(editor->commandEnabled(1));
    EXPECT_FALSE(editor->commandEnabled(120));
    EXPECT_TRUE(editor->commandEnabled(7));
    EXPECT_FALSE(editor->commandEnabled(41));
    EXPECT_FALSE(editor->commandEnabled(124));
    EXPECT_TRUE(editor->commandEnabled(5));
    editor->insertText({0, 0}, "x", true);
    EXPECT_TRUE(editor->commandEnabled(41));
    EXPECT_TRUE(editor->commandEnabled(43));
    EXPECT_FALSE(editor->commandEnabled(42));
    editor->setReadOnlyMode(Edit::ReadOnlyDocument);
    EXPECT_FALSE(editor->commandEnabled(7));
    EXPECT_FALSE(editor->commandEnabled(116));
    EXPECT_TRUE(editor->commandEnabled(5));
    editor->setReadOnlyMode(Edit::ReadOnlyFile, true);
    EXPECT_FALSE(editor->isEditable());
    editor->options().editReadOnly = true;
    EXPECT_TRUE(editor->isEditable());
    editor->setFilePath(FilePath(QStringLiteral("/tmp/board.xml")));
    EXPECT_TRUE(editor->commandEnabled(124));
    EXPECT_TRUE(editor->property("canTidyDocument").toBool());
}

// Answers the next modal box by pressing the button with the given text, and keeps its heading.
void answerBox(const QString &button, QString *seen)
{
    QTimer::singleShot(50, [button, seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            answerBox(button, seen);
            return;
        }
        for (QLabel *label : box->findChildren<QLabel *>())
            *seen += label->text() + QLatin1Char('|');
        for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
            if (b->text() == button) {
                b->click();
                return;
            }
        }
        box->close();
    });
}

TEST_F(EditorFixture, QueryCloseAsksAboutModifiedDocuments)
{
    editor->setFilePath(FilePath(QStringLiteral("/work/src/main.c")));
    EXPECT_EQ(editor->queryClose(), 1);
    editor->insertText({0, 0}, "x", true);
    struct Case {
        const char *button;
        int answer;
    } cases[] = {{"&No", 0}, {"Cancel", -1}, {"&Yes", -1}};
    for (const Case &c : cases) {
        QString seen;
        answerBox(QString::fromLatin1(c.button), &seen);
        // Saving an untitled document asks for a name; cancelling that fails the save.
        QTimer cancelFileDialog;
        QObject::connect(&cancelFileDialog, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        cancelFileDialog.start(50);
        EXPECT_EQ(editor->queryClose(), c.answer) << c.button;
        EXPECT_TRUE(seen.contains("File main.c is modified")) << seen.toStdString();
        EXPECT_TRUE(seen.contains("Do you want to save the changes made to /work/src/main.c?")) << seen.toStdString();
    }
}

TEST_F(EditorFixture, OneSpellCheckerForAllEditors)
{
    SpellingDictionary *first = CodeEdit::spellChecker();
    ASSERT_NE(first, nullptr);
    CodeEdit second;
    EXPECT_EQ(CodeEdit::spellChecker(), first);
    EXPECT_EQ(spellingDictionary(), first);
    EXPECT_TRUE(static_cast<CodeEditSpellChecker *>(first)->hasDictionary());
    CodeEditSpellChecker missing("/nonexistent/en_us.aff", "/nonexistent/en_us.dic");
    EXPECT_FALSE(missing.hasDictionary());
    EXPECT_TRUE(missing.checkWord("qwzxv"));
}

TEST_F(EditorFixture, TheDictionaryIsReadWhenAWordIsFirstChecked)
{
    // The installation's files, as the editors' checker names them.
    const QString root = CodeEdit::installationRoot();
    CodeEditSpellChecker checker(root + "/bin/en_us.aff", root + "/bin/en_us.dic");
    EXPECT_FALSE(checker.loaded());
    EXPECT_TRUE(checker.checkWord("")); // an empty word reads nothing
    EXPECT_FALSE(checker.loaded());
    EXPECT_TRUE(checker.checkWord("window"));
    EXPECT_TRUE(checker.loaded());
    EXPECT_FALSE(checker.checkWord("qwzxv"));
}

TEST_F(EditorFixture, SpellingAgreesWithTheHunspellProgram)
{
    const QString program = QStandardPaths::findExecutable("hunspell");
    if (program.isEmpty())
        GTEST_SKIP() << "no hunspell program";
    const QStringList words{"register", "peripheral", "recieve", "adress", "interrupt", "teh", "watchdog",
                            "oscillator", "initialise", "initialize", "flsh", "Tuesday", "don't", "wrok"};
    QProcess process;
    process.start(program, {"-d", QString::fromLocal8Bit(TARVEX_ROOT_DIR) + "/bin/en_us", "-l"});
    ASSERT_TRUE(process.waitForStarted());
    process.write(words.join('\n').toUtf8() + '\n');
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    const QStringList flagged = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(flagged.isEmpty());
    for (const QString &w : words)
        EXPECT_EQ(CodeEdit::spellChecker()->checkWord(w), !flagged.contains(w)) << w.toStdString();
}

class CParserFixture : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        parser = createParser("c");
        editor->setParser(parser.get());
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        parser.reset();
    }
    std::unique_ptr<CodeEditParser> parser;
};

TEST_F(CParserFixture, SelectionShowsTheSchemeColour)
{
    lines({"int main(void)", "{", "    return 0;", "}"});
    editor->setSelection({0, 4}, {2, 6});
    const QImage image = shot();
    const QColor selection(255, 235, 156);
    const QRect inside(editor->textLeft() + 5 * editor->charWidth(), editor->lineRect(1).top(), 20, editor->lineHeight());
    EXPECT_TRUE(hasColour(image, inside, selection));
    EXPECT_FALSE(hasColour(image, editor->lineRect(3), selection));
}

TEST_F(CParserFixture, AutomaticSelectionIsInverted)
{
    CodeEditScheme scheme = builtInSchemes().front();
    scheme.styles[CodeEditScheme::Selection].foreground = QColor();
    setCurrentScheme(scheme);
    lines({"abcdefgh"});
    editor->setSelection({0, 2}, {0, 5});
    const QImage image = shot();
    const int y = editor->lineRect(0).top() + 1;
    const int inside = editor->textLeft() + 3 * editor->charWidth() + 1;
    const int outside = editor->textLeft() + 7 * editor->charWidth() + 1;
    const QColor base = editor->palette().base().color();
    EXPECT_EQ(QColor(image.pixel(outside, y)), base);
    EXPECT_EQ(QColor(image.pixel(inside, y)).rgb(), QColor(255 ^ base.red(), 255 ^ base.green(), 255 ^ base.blue()).rgb());
}

TEST_F(CParserFixture, MatchedBracesShowAnLShapedConnector)
{
    lines({"void f(void)", "{", "    if (x) {", "        y();", "        z();", "    }", "}"});
    // Typing the closing brace leaves the caret after it.
    editor->beginEdit();
    editor->moveCaret({5, 5});
    editor->endEdit();
    editor->highlightMatchingDelimiter('}');
    ASSERT_TRUE(editor->delimiterHighlighted());
    const QImage image = shot();
    const QColor connector(249, 204, 167);
    const QColor fill(255, 221, 180);
    const int c = editor->charWidth();
    const int x1 = editor->textLeft() + 11 * c + c / 2; // the opening brace at the end of line 2
    const int x2 = editor->textLeft() + 4 * c + c / 2;  // the closing brace in column 4
    // Across under the opening line, then down to the closing one.
    EXPECT_EQ(QColor(image.pixel((x1 + x2) / 2, editor->lineRect(3).top())), connector);
    EXPECT_EQ(QColor(image.pixel(x2, editor->lineRect(4).center().y())), connector);
    EXPECT_FALSE(hasColour(image, QRect(x1, editor->lineRect(4).top(), 1, editor->lineHeight()), connector));
    EXPECT_TRUE(hasColour(image, editor->lineRect(2), fill));
    EXPECT_TRUE(hasColour(image, editor->lineRect(5), fill));
    // The next operation takes the marks away.
    editor->beginEdit();
    editor->moveCaret({0, 0});
    editor->endEdit();
    EXPECT_FALSE(editor->delimiterHighlighted());
}

TEST_F(CParserFixture, BracesAloneInOtherColumnsAreMisaligned)
{
    lines({"void f(void)", "{", "    if (x) {", "    }", "    }"});
    editor->beginEdit();
    editor->moveCaret({4, 5});
    editor->endEdit();
    editor->highlightMatchingDelimiter('}');
    ASSERT_TRUE(editor->delimiterHighlighted());
    const QImage image = shot();
    const int c = editor->charWidth();
    const int x1 = editor->textLeft() + c / 2;
    // Down from the opening brace in column 0, then across to column 4.
    EXPECT_EQ(QColor(image.pixel(x1, editor->lineRect(2).center().y())), QColor(214, 36, 48));
    EXPECT_EQ(QColor(image.pixel(x1 + 2 * c, editor->lineRect(4).top())), QColor(214, 36, 48));
}

TEST_F(CParserFixture, ColouringAndMisspeltWordsArePainted)
{
    class Environment : public ScannerEnvironment {
    public:
        bool commentTagLists(QStringList &, QStringList &, QStringList &) override { return false; }
        bool spellCheckingEnabled() override { return true; }
    } environment;
    setScannerEnvironment(&environment);
    lines({"int x; // recieve data", "/* open", "   still comment */ int y;"});
    const QImage image = shot();
    setScannerEnvironment(nullptr);
    const QColor keyword(0x00, 0x00, 0x80), comment(0x00, 0x80, 0x00);
    EXPECT_TRUE(hasColour(image, QRect(editor->textLeft(), 0, 3 * editor->charWidth(), editor->lineHeight()), keyword));
    EXPECT_TRUE(hasColour(image, editor->lineRect(2).adjusted(editor->textLeft(), 0, -400, 0), comment));
    const QRect underWord(editor->textLeft() + 10 * editor->charWidth(), editor->lineRect(0).bottom() - 3,
                          7 * editor->charWidth(), 4);
    EXPECT_TRUE(hasColour(image, underWord, QColor(Qt::red)));
    const QRect underFine(editor->textLeft() + 18 * editor->charWidth(), editor->lineRect(0).bottom() - 3,
                          4 * editor->charWidth(), 4);
    EXPECT_FALSE(hasColour(image, underFine, QColor(Qt::red)));
}

TEST_F(CParserFixture, CaretMoveRepaintsAtMostTwoLines)
{
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("int value%1 = %1;").arg(i);
    lines(many);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    QApplication::processEvents();
    CodeEdit::resetPaintedLineCount();
    editor->beginEdit();
    editor->moveCaret({5, 3});
    editor->endEdit();
    QApplication::processEvents();
    EXPECT_GE(CodeEdit::paintedLineCount(), 1);
    EXPECT_LE(CodeEdit::paintedLineCount(), 2);
    // Typing on one line repaints that line, not the page.
    CodeEdit::resetPaintedLineCount();
    editor->typeText("x");
    QApplication::processEvents();
    EXPECT_LE(CodeEdit::paintedLineCount(), 2);
}

TEST_F(CParserFixture, CaretBlinksOnlyWhileShown)
{
    lines({"abc"});
    editor->show();
    editor->options().insertCaretStyle = 6;
    editor->caretOn();
    EXPECT_TRUE(editor->caretEnabled());
    const bool phase = editor->caretDrawn();
    editor->blinkSlot();
    EXPECT_NE(editor->caretDrawn(), phase);
    editor->caretOff();
    EXPECT_FALSE(editor->caretDrawn());
    editor->blinkSlot();
    EXPECT_FALSE(editor->caretDrawn());
    editor->caretOn();
    EXPECT_TRUE(editor->caretDrawn());
    // A steady bar is drawn at once and stays.
    editor->options().insertCaretStyle = 2;
    editor->caretOff();
    editor->caretOn();
    EXPECT_TRUE(editor->caretDrawn());
    const QImage image = shot();
    const QRect bar(editor->textLeft(), 0, 2, editor->lineHeight());
    EXPECT_TRUE(hasInk(image, bar));
}

}  // namespace

TEST_F(EditorFixture, MarginTipLinesAreJoinedByOneLineFeed)
{
    editor->appendMarginTip(QStringLiteral("a"));
    EXPECT_EQ(editor->marginTipText(), QStringLiteral("a"));
    editor->appendMarginTip(QStringLiteral("b"));
    EXPECT_EQ(editor->marginTipText(), QStringLiteral("a\nb"));
    editor->clearMarginTip();
    EXPECT_TRUE(editor->marginTipText().isEmpty());
}
