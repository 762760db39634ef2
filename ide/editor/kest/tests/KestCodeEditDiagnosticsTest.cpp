// Diagnostics in the IDE editor: the popup with its option button, the line marks of the error
// list, skipped code kept in step with edits, the own syntax check and the libclang tooltip.
#include "KestLanguageTestSupport.h"

#include "kit/KestLabel.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"

#include <QCursor>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace {

class KestDiagnosticsTest : public KestLanguageTest {
protected:
    // A hover as the toolkit reports it, with the pointer resting there.
    static void hover(KestCodeEdit *editor, const QPoint &at)
    {
        QCursor::setPos(editor->mapToGlobal(at));
        QHelpEvent event(QEvent::ToolTip, at, editor->mapToGlobal(at));
        QApplication::sendEvent(editor, &event);
    }
    // Tips are throttled across editors: one may come a moment after its hover.
    static bool tipShows(const char *text)
    {
        return QTest::qWaitFor(
            [text] { return QToolTip::isVisible() && QToolTip::text().contains(QLatin1String(text)); }, 3000);
    }
};

QString popupText()
{
    WidgetStrip *popup = KestCodeEdit::diagnosticPopup();
    if (!popup)
        return QString();
    auto *label = popup->findChild<TextIconLabel *>(QStringLiteral("diagnostic"));
    return label ? label->text(0) : QString();
}

QString popupOption()
{
    WidgetStrip *popup = KestCodeEdit::diagnosticPopup();
    auto *button = popup ? popup->findChild<KestToolButton *>(QStringLiteral("diagnosticOption")) : nullptr;
    return button ? button->text() : QString();
}

} // namespace

TEST_F(KestDiagnosticsTest, TheOptionOfAWarningBecomesAButton)
{
    KestCodeEdit *editor = open("main.c");
    const QString file = path("main.c");
    ASSERT_TRUE(editor->showDiagnosticPopup(Bookmark(file, 12, 9, "unused variable 'a' [-Wunused-variable]", 3)));
    ASSERT_NE(KestCodeEdit::diagnosticPopup(), nullptr);
    EXPECT_EQ(KestCodeEdit::diagnosticPopup()->objectName(), QStringLiteral("DiagnosticPopup"));
    EXPECT_EQ(popupText(), QStringLiteral("unused variable 'a'"));
    EXPECT_EQ(popupOption(), QStringLiteral("-Wunused-variable"));
    // "]" without "[": the whole text, no button.
    ASSERT_TRUE(editor->showDiagnosticPopup(Bookmark(file, 12, 9, "index 3] is past the end", 4)));
    EXPECT_EQ(popupText(), QStringLiteral("index 3] is past the end"));
    EXPECT_TRUE(popupOption().isEmpty());
    // A note shows; kinds 0 and 1 only hide.
    ASSERT_TRUE(editor->showDiagnosticPopup(Bookmark(file, 12, 9, "declared here", 2)));
    EXPECT_NE(KestCodeEdit::diagnosticPopup(), nullptr);
    for (int kind : {0, 1}) {
        EXPECT_TRUE(editor->showDiagnosticPopup(Bookmark(file, 12, 9, "x", kind)));
        EXPECT_EQ(KestCodeEdit::diagnosticPopup(), nullptr);
        editor->showDiagnosticPopup(Bookmark(file, 12, 9, "declared here", 2));
    }
    // Popups switched off: none shows, the open one goes.
    setSetting(QStringLiteral("Text Editor/Enable Popup Diagnostics"), QStringLiteral("No"));
    EXPECT_FALSE(editor->showDiagnosticPopup(Bookmark(file, 12, 9, "unused [-Wx]", 3)));
    EXPECT_EQ(KestCodeEdit::diagnosticPopup(), nullptr);
    delete editor;
}

TEST_F(KestDiagnosticsTest, AKeyWithAltHidesThePopup)
{
    KestCodeEdit *editor = open("main.c");
    ASSERT_TRUE(editor->showDiagnosticPopup(Bookmark(path("main.c"), 12, 9, "unused [-Wx]", 3)));
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(KestCodeEdit::diagnosticPopup(), nullptr);
    delete editor;
}

TEST_F(KestDiagnosticsTest, ErrorListMarksWarningAndErrorLines)
{
    KestCodeEdit *editor = open("main.c");
    const QString file = path("main.c");
    QString otherCase = file;
    otherCase.replace(QLatin1String("main.c"), QLatin1String("Main.c"));
    host.errors = {Bookmark(file, 2, 1, "w", 3),      Bookmark(file, 3, 1, "e", 4),
                   Bookmark(file, 4, 1, "f", 5),      Bookmark(file, 5, 1, "n", 2),
                   Bookmark(path("shapes.c"), 6, 1, "e", 4), Bookmark(otherCase, 7, 1, "e", 4),
                   Bookmark(file, 0, 1, "e", 4)};
    editor->buffer().lineAt(9)->flags |= CodeTextLine::ErrorMarker;
    editor->refreshDiagnosticMarks();
    auto marks = [editor](int line) {
        return editor->buffer().lineAt(line)->flags & (CodeTextLine::ErrorMarker | CodeTextLine::WarningMarker);
    };
    EXPECT_EQ(marks(1), 4u);
    EXPECT_EQ(marks(2), 2u);
    EXPECT_EQ(marks(3), 2u);
    for (int line : {0, 4, 5, 6, 9})
        EXPECT_EQ(marks(line), 0u) << line;
    delete editor;
}

TEST_F(KestDiagnosticsTest, SkippedCodeFollowsInsertedLines)
{
    useLibclang();
    setSetting(QStringLiteral("Text Editor/Grey Out Skipped Code"), QStringLiteral("Yes"));
    KestCodeEdit *editor = open("main.c");
    editor->getSkippedRanges();
    EXPECT_EQ(editor->skippedCodeRanges(), (QList<QPair<int, int>>{{12, 14}}));
    EXPECT_TRUE(editor->isLineGreyed(13));
    EXPECT_FALSE(editor->isLineGreyed(11));
    editor->gotoLine(5, 1);
    editor->breakLine();
    editor->breakLine();
    EXPECT_EQ(editor->skippedCodeRanges(), (QList<QPair<int, int>>{{14, 16}}));
    EXPECT_TRUE(editor->isLineGreyed(16));
    // Switched off: nothing is greyed.
    setSetting(QStringLiteral("Text Editor/Grey Out Skipped Code"), QStringLiteral("No"));
    EXPECT_TRUE(editor->skippedCodeRanges().isEmpty());
    delete editor;
}

TEST_F(KestDiagnosticsTest, TheOwnCheckerReportsAndPlacesTheCaret)
{
    KestCodeEdit *editor = makeEditor();
    editor->setFileName(FilePath(files.filePath("board.xml")), true);
    ASSERT_NE(editor->syntaxChecker(), nullptr);
    QSignalSpy messages(editor, &CodeEdit::message);
    QSignalSpy errors(editor, &CodeEdit::error);
    editor->setText(QStringLiteral("<board>\n  <pin/>\n</board>\n"));
    editor->checkSyntax();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].at(0).toString(), QStringLiteral("No syntax errors detected"));
    editor->setText(QStringLiteral("<board>\n  <pin>\n</board>\n"));
    editor->checkSyntax();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].at(0).toString().startsWith(QLatin1String("Syntax error: "))) << qPrintable(errors[0].at(0).toString());
    EXPECT_EQ(editor->caret().line, 2);
    delete editor;
}

TEST_F(KestDiagnosticsTest, WithoutAnOwnCheckerTheProjectChecks)
{
    KestCodeEdit *editor = open("main.c");
    EXPECT_FALSE(editor->canCheckSyntax());
    host.syntaxCheckable = true;
    EXPECT_TRUE(editor->canCheckSyntax());
    editor->checkSyntax();
    EXPECT_EQ(host.checked, (QStringList{path("main.c")}));
    host.projectFiles.clear();
    EXPECT_FALSE(editor->canCheckSyntax());
    editor->checkSyntax();
    EXPECT_EQ(host.checked.size(), 1);
    delete editor;
}

TEST_F(KestDiagnosticsTest, HoveringShowsLibclangsDescriptionOrNothing)
{
    KestCodeEdit *editor = open("main.c");
    // "area" in "    int a = area(p);".
    const QPoint over(editor->textLeft() + editor->columnX({11, 14}) + 2, editor->lineRect(11).center().y());
    setClangService(nullptr);
    hover(editor, over);
    EXPECT_FALSE(QToolTip::isVisible());
    useLibclang();
    hover(editor, over);
    EXPECT_TRUE(tipShows("area")) << qPrintable(QToolTip::text());
    QToolTip::hideText();
    delete editor;
}

// Tips cost a parse each and are throttled: a hover that comes too soon is answered once the
// interval is over, not dropped; and an edit elsewhere in the file makes the tip of an unchanged
// line be asked again.
TEST_F(KestDiagnosticsTest, ThrottledHoversAreAnsweredLaterAndEditsRefreshTips)
{
    useLibclang();
    setSetting(QStringLiteral("Text Editor/Suggest Completion While Typing"), QStringLiteral("No"));
    KestCodeEdit *editor = open("main.c");
    auto place = [&](int line, int column) {
        return QPoint(editor->textLeft() + editor->columnX({line, column}) + 2, editor->lineRect(line).center().y());
    };
    // "area" in "    int a = area(p);", then at once "v" in "    return scale(v, 2);".
    hover(editor, place(11, 14));
    ASSERT_TRUE(tipShows("area")) << qPrintable(QToolTip::text());
    hover(editor, place(4, 17));
    EXPECT_TRUE(tipShows("int v")) << qPrintable(QToolTip::text());
    EXPECT_FALSE(QToolTip::text().contains(QLatin1String("unsigned")));

    // Answered from memory while nothing changed.
    QToolTip::hideText();
    hover(editor, place(4, 17));
    EXPECT_TRUE(tipShows("int v")) << qPrintable(QToolTip::text());

    // "static int twice(int v)" becomes "static int twice(unsigned int v)", a line above the hover.
    editor->gotoLine(3, QStringLiteral("int v"));
    editor->insertPastedText(QStringLiteral("unsigned "));
    QToolTip::hideText();
    QTest::qWait(450);
    hover(editor, place(4, 17));
    EXPECT_TRUE(tipShows("unsigned int v")) << qPrintable(QToolTip::text());
    QToolTip::hideText();
    delete editor;
}
