// Completion in the IDE editor: typing asks libclang for the identifier before the caret, the
// popup lists and accepts suggestions, templates are offered, signatures step, and without a
// service, with a busy one or after a failed parse nothing shows (nor does a tip or navigation).
#include "KestLanguageTestSupport.h"

#include "ide/editor/kest/assist/tests/ScriptedClang.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "kit/KestLabel.h"
#include "kit/KestToolButton.h"

#include <QCursor>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

QStringList listedLabels(const SuggestionPopup *popup)
{
    QStringList labels;
    for (int i = 0; i < popup->completionList()->count(); ++i)
        labels << static_cast<const SuggestionBoxText *>(popup->completionList()->item(i))->item().label;
    return labels;
}

class KestCompletionTest : public KestLanguageTest {
protected:
    KestCompletionTest() { setSetting(QStringLiteral("Text Editor/Suggest Completion While Typing"), QStringLiteral("Yes")); }
    // The scripted service goes with the fixture: the editor's service is put back while it
    // still lives, not by the base after it is gone.
    ~KestCompletionTest() override
    {
        if (clangService() != &scripted)
            return;
        if (KestCodeEdit::suggestionPopup())
            delete KestCodeEdit::suggestionPopup();
        CompletionRequest::disposeUnit(&scripted);
        setClangService(saved);
    }

    // Replaces a line of the editor and puts the caret at its end.
    void retype(KestCodeEdit *editor, int line, const QString &text)
    {
        editor->selectAll();
        QStringList lines = editor->buffer().allText().split(QLatin1Char('\n'));
        lines[line - 1] = text;
        editor->setText(lines.join(QLatin1Char('\n')));
        editor->gotoLine(line, int(text.size()) + 1);
    }

    ScriptedClang scripted;
};

} // namespace

TEST_F(KestCompletionTest, ArrowAfterAnIdentifierListsTheMembers)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    retype(editor, 16, QStringLiteral("    counter += p"));
    QTest::keyClicks(editor, QStringLiteral("->"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
    EXPECT_EQ(popup->objectName(), QStringLiteral("SuggestionPopup"));
    EXPECT_EQ(listedLabels(popup), (QStringList{"height", "name", "width"}));
    EXPECT_TRUE(editor->suggestions().memberContext);
    EXPECT_TRUE(editor->suggestions().prefix.isEmpty());
    // Nothing typed yet: nothing chosen, and the editor keeps the focus.
    EXPECT_EQ(popup->selectedSuggestion(), nullptr);
    // Down selects, Return accepts.
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QSignalSpy messages(editor, &CodeEdit::message);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    EXPECT_EQ(editor->buffer().lineText(15), QStringLiteral("    counter += p->name"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("Expanded template 'name'"));
    delete editor;
}

TEST_F(KestCompletionTest, ADigitAfterABlankAsksNothingAndClosesThePopup)
{
    useLibclang();
    KestCodeEdit *editor = open("main.c");
    retype(editor, 16, QStringLiteral("    counter += p"));
    QTest::keyClicks(editor, QStringLiteral("->"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    retype(editor, 16, QStringLiteral("    counter +="));
    QTest::keyClicks(editor, QStringLiteral(" 1"));
    QApplication::processEvents();
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    EXPECT_EQ(CompletionRequest::unit(clangService()), 0u);
    EXPECT_EQ(editor->suggestions().prefix, QStringLiteral("1"));
    delete editor;
}

TEST_F(KestCompletionTest, SpaceBeforeParensAlwaysPutsABlankBeforeTheParenthesis)
{
    useLibclang();
    setSetting(QStringLiteral("Text Editor/Formatting/SpaceBeforeParens"), QStringLiteral("Always"));
    KestCodeEdit *editor = open("typing.c");
    retype(editor, 5, QStringLiteral("    int v = sc"));
    QTest::keyClicks(editor, QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
    ASSERT_NE(popup->selectedSuggestion(), nullptr);
    EXPECT_EQ(popup->selectedSuggestion()->item().label, QStringLiteral("scale ()"));
    QSignalSpy messages(editor, &CodeEdit::message);
    QTest::keyClick(editor, Qt::Key_Return);
    // Placeholders (and the commas between them) are left for the user; the caret waits at the
    // first.
    EXPECT_EQ(editor->buffer().lineText(4), QStringLiteral("    int v = scale ()"));
    EXPECT_EQ(editor->caret().column, 19);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("Expanded template 'scale ()'"));
    delete editor;
}

TEST_F(KestCompletionTest, WithoutAServiceNothingShowsAndNothingIsSaid)
{
    setClangService(nullptr);
    KestCodeEdit *editor = open("main.c");
    QSignalSpy messages(editor, &CodeEdit::message);
    QSignalSpy errors(editor, &CodeEdit::error);
    retype(editor, 16, QStringLiteral("    counter += p"));
    QTest::keyClicks(editor, QStringLiteral("->"));
    QTest::qWait(50);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    delete editor;
}

// The editor asks the service while the user types, hovers and navigates; a busy service is not
// asked and a failed parse has no answer, and neither is worth a popup, a tip, a box or a word.
TEST_F(KestCompletionTest, ABusyServiceOrAFailedParseShowsAndSaysNothing)
{
    // What a service that went ahead anyway would offer: members to list, functions to go to.
    scripted.results = {{"width", "width", {}, -1, 6}};
    setClangService(&scripted);
    KestCodeEdit *editor = open("main.c");
    scripted.definitions = {{{}, "twice(int)", path("main.c"), 3, 12, 1, 8},
                            {{}, "main()", path("main.c"), 8, 5, 1, 8}};
    // "scale" in "    return scale(v, 2);".
    auto onScale = [editor] { editor->gotoLine(5, 14); };
    const struct {
        const char *action;
        int line;
        std::function<void()> run;
    } cases[] = {
        {"completion", 16, [&] {
             retype(editor, 16, QStringLiteral("    counter += p"));
             QTest::keyClicks(editor, QStringLiteral("->"));
         }},
        {"tip", 5, [&] {
             onScale();
             const QPoint at(editor->textLeft() + editor->columnX({4, 13}) + 2, editor->lineRect(4).center().y());
             QCursor::setPos(editor->mapToGlobal(at));
             QHelpEvent event(QEvent::ToolTip, at, editor->mapToGlobal(at));
             QApplication::sendEvent(editor, &event);
         }},
        {"definition", 5, [&] {
             onScale();
             editor->goToDefinition();
         }},
        {"next function", 5, [&] {
             onScale();
             editor->findNextFunction();
         }},
        {"previous function", 5, [&] {
             onScale();
             editor->findPrevFunction();
         }},
    };
    for (const bool busy : {true, false}) {
        scripted.busy = busy;
        scripted.failParse = !busy;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.action) + (busy ? ", busy" : ", failed parse"));
            QToolTip::hideText();
            const int parsesBefore = scripted.parses;
            QSignalSpy messages(editor, &CodeEdit::message);
            QSignalSpy errors(editor, &CodeEdit::error);
            BoxAnswerer boxes({QStringLiteral("No")});
            c.run();
            // Busy, the service is not even asked; the failed parse must have been asked for (a
            // tip too soon after the last parse is asked once the interval is over).
            if (busy) {
                QTest::qWait(50);
                EXPECT_EQ(scripted.parses, parsesBefore);
            } else {
                EXPECT_TRUE(waitUntil([&] { return scripted.parses > parsesBefore; }, 3000));
                QTest::qWait(20);
            }
            EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
            EXPECT_FALSE(QToolTip::isVisible());
            EXPECT_EQ(boxes.answered, 0) << qPrintable(boxes.seen);
            EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.value(0).value(0).toString());
            EXPECT_TRUE(errors.isEmpty());
            EXPECT_EQ(editor->caret().line, c.line - 1);
            EXPECT_TRUE(host.wentTo.isEmpty());
            EXPECT_TRUE(host.located.isEmpty());
            EXPECT_TRUE(host.symbolsLookedUp.isEmpty());
        }
    }
    delete editor;
}

TEST_F(KestCompletionTest, FilesOutsideTheProjectsAskNothing)
{
    scripted.results = {{"scale()", "scale(|, |)", {}, -1, 8}};
    setClangService(&scripted);
    KestCodeEdit *editor = open("typing.c");
    host.projectFiles.clear();
    const int parsesBefore = scripted.parses;
    retype(editor, 5, QStringLiteral("    int v = sc"));
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::qWait(50);
    EXPECT_EQ(scripted.parses, parsesBefore);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    delete editor;
}

TEST_F(KestCompletionTest, TheServiceIsPolledUntilItAnswers)
{
    scripted.results = {{"scale()", "scale(|, |)", {}, -1, 8}, {"scope", "scope", {}, -1, 9}};
    scripted.pendingPolls = 5;
    setClangService(&scripted);
    KestCodeEdit *editor = open("typing.c");
    // Loading asked for the skipped code already.
    const qsizetype disposedBefore = scripted.disposed.size();
    retype(editor, 5, QStringLiteral("    int v = sc"));
    QTest::keyClicks(editor, QStringLiteral("o"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    EXPECT_EQ(scripted.pendingAsked, 6);
    EXPECT_EQ(scripted.lastPrefix, QStringLiteral("sco"));
    EXPECT_EQ(scripted.lastLine, 5);
    // Just after the "=", before the blank.
    EXPECT_EQ(scripted.lastColumn, 12);
    EXPECT_EQ(scripted.disposed.size(), disposedBefore + 1);
    const SuggestionPopup *popup = KestCodeEdit::suggestionPopup();
    EXPECT_EQ(listedLabels(popup), (QStringList{"scale()", "scope"}));
    ASSERT_NE(popup->selectedSuggestion(), nullptr);
    EXPECT_EQ(popup->selectedSuggestion()->item().label, QStringLiteral("scope"));
    // Any other key closes it and types.
    QTest::keyClick(editor, Qt::Key_Semicolon);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    delete editor;
}

TEST_F(KestCompletionTest, TemplatesAreOfferedAndExpanded)
{
    setSetting(QStringLiteral("Text Editor/Template Suggestions"), QStringLiteral("Yes"));
    setSetting(QStringLiteral("Text Editor/Template Suggestions Characters"), QStringLiteral("2"));
    host.templates = {{"for", "for loop", "for (|;;)\n{\n}\n"}};
    setClangService(&scripted);
    KestCodeEdit *editor = open("typing.c");
    retype(editor, 5, QStringLiteral("    f"));
    QTest::keyClicks(editor, QStringLiteral("o"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    EXPECT_EQ(listedLabels(KestCodeEdit::suggestionPopup()), (QStringList{"for loop"}));
    QSignalSpy messages(editor, &CodeEdit::message);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->buffer().lineText(4), QStringLiteral("    for (;;)"));
    EXPECT_EQ(editor->buffer().lineText(5), QStringLiteral("    {"));
    EXPECT_EQ(editor->buffer().lineText(6), QStringLiteral("    }"));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("Expanded template 'for loop'"));
    // After "#" the same letters offer nothing.
    retype(editor, 5, QStringLiteral("#f"));
    QTest::keyClicks(editor, QStringLiteral("o"));
    QTest::qWait(50);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    delete editor;
}

TEST_F(KestCompletionTest, NextSignatureStepsForwardAndPreviousBackward)
{
    KestCodeEdit *editor = makeEditor();
    auto *popup = new SuggestionPopup(editor);
    popup->setSignatures({{{"a", "(", ")"}, -1}, {{"b", "(", "int x", ")"}, 2}, {{"c", "(", ")"}, -1}});
    popup->showSignature(0);
    EXPECT_EQ(popup->signatureLabel()->text(0), QStringLiteral("a"));
    popup->nextSignatureButton()->click();
    EXPECT_EQ(popup->signatureLabel()->text(0), QStringLiteral("b"));
    EXPECT_TRUE(popup->signatureLabel()->isBold(2));
    EXPECT_FALSE(popup->signatureLabel()->isBold(1));
    popup->prevPrototype();
    popup->prevPrototype();
    EXPECT_EQ(popup->signatureLabel()->text(0), QStringLiteral("c"));
    EXPECT_EQ(popup->previousSignatureButton()->toolTip(), QStringLiteral("Previous Signature"));
    EXPECT_EQ(popup->nextSignatureButton()->toolTip(), QStringLiteral("Next Signature"));
    delete editor;
}

TEST_F(KestCompletionTest, CursorKeysPassFromTheDiagnosticsIntoTheSuggestions)
{
    KestCodeEdit *editor = makeEditor();
    auto *popup = new SuggestionPopup(editor);
    for (int i = 0; i < 5; ++i)
        popup->addDiagnostic(Bookmark(QStringLiteral("/p/a.c"), i + 1, 1, QStringLiteral("d%1").arg(i), 3));
    EXPECT_EQ(popup->diagnosticsList()->count(), SuggestionPopup::MaximumDiagnostics);
    popup->addSuggestion({"x", "x", "x", 0, 0, SuggestionIcon::Variable});
    popup->addSuggestion({"y", "y", "y", 0, 0, SuggestionIcon::Variable});
    popup->arrange();
    auto selected = [popup] {
        QStringList where;
        for (KestListBox *list : {popup->diagnosticsList(), popup->completionList()})
            for (QListWidgetItem *item : list->selectedItems())
                where << item->text().trimmed();
        return where.join(QLatin1Char(','));
    };
    const QStringList down = {"d0", "d1", "d2", "x", "y", "d0"};
    for (const QString &expected : down) {
        popup->cursorDown();
        EXPECT_EQ(selected(), expected);
    }
    popup->cursorUp();
    EXPECT_EQ(selected(), QStringLiteral("y"));
    popup->home();
    EXPECT_EQ(selected(), QStringLiteral("x"));
    popup->home();
    EXPECT_EQ(selected(), QStringLiteral("d0"));
    delete editor;
}

TEST_F(KestCompletionTest, NearTheScreenBottomThePopupOpensAboveTheLine)
{
    for (int i = 0; i < 9; ++i)
        scripted.results.push_back({QStringLiteral("scale%1").arg(i), QStringLiteral("scale%1").arg(i), {}, -1, 9});
    setClangService(&scripted);
    KestCodeEdit *editor = open("typing.c");
    const QRect screen = editor->screen()->availableGeometry();
    editor->setWindowFlag(Qt::FramelessWindowHint);
    editor->setGeometry(screen.left(), screen.bottom() - 120, 600, 120);
    editor->show();
    retype(editor, 5, QStringLiteral("    int v = sc"));
    editor->setTopLine(4);
    QTest::keyClicks(editor, QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    const QRect caretLine = editor->lineRect(4);
    const int lineTop = editor->mapToGlobal(caretLine.topLeft()).y();
    const QRect popup = KestCodeEdit::suggestionPopup()->geometry();
    if (editor->mapToGlobal(caretLine.bottomLeft()).y() + popup.height() > screen.bottom())
        EXPECT_LE(popup.bottom(), lineTop);
    else
        GTEST_SKIP() << "the screen leaves room below the caret line";
    delete editor;
}

TEST_F(KestCompletionTest, ControlFadesThePopupUntilReleased)
{
    scripted.results = {{"scale()", "scale(|, |)", {}, -1, 8}};
    setClangService(&scripted);
    KestCodeEdit *editor = open("typing.c");
    retype(editor, 5, QStringLiteral("    int v = sc"));
    QTest::keyClicks(editor, QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([] { return KestCodeEdit::suggestionPopup() != nullptr; }));
    QTest::keyPress(editor, Qt::Key_Control);
    ASSERT_NE(KestCodeEdit::suggestionPopup(), nullptr);
    // The window system keeps the opacity in 8 bits.
    EXPECT_NEAR(KestCodeEdit::suggestionPopup()->windowOpacity(), 0.15, 0.01);
    QTest::keyRelease(editor, Qt::Key_Control);
    EXPECT_DOUBLE_EQ(KestCodeEdit::suggestionPopup()->windowOpacity(), 1.0);
    // A navigation key with a modifier closes it and acts in the editor.
    QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(KestCodeEdit::suggestionPopup(), nullptr);
    delete editor;
}
