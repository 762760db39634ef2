// The comparison view, dialog and document on real widgets: the rows of each kind of
// difference with their fillers, numbers and character marks, the summary, stepping with its
// notes and messages, escape characters shown as text, totals against GNU diff, files read as
// text (CR LF equal to LF), an unreadable file, Return in the fields, swapping, and the dialog.
#include "ide/search/gui/diff/DiffDialog.h"
#include "ide/search/gui/diff/DiffDisplayWidget.h"
#include "ide/search/gui/diff/DiffDocument.h"

#include "ide/search/gui/tests/SearchGuiTestApp.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QLayout>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The rows of a pane as shown: control sequences dropped, the line joined by the last
// append left out.
QStringList rows(TextLogWidget *view)
{
    QStringList out;
    for (int line = 0; line + 1 < view->lineCount(); ++line)
        out << TextLogWidget::stripControlSequences(view->lineText(line));
    return out;
}

QStringList split(const char *text) { return QString::fromUtf8(text).split(QLatin1Char(','), Qt::SkipEmptyParts); }

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(DiffDisplayWidget, RowsOfEachKindOfDifference)
{
    SearchSettings settings;
    struct Case {
        const char *left;
        const char *right;
        QStringList leftRows;
        QStringList rightRows;
        std::vector<std::pair<int, int>> differences;
        const char *summary;
        const char *message;
    };
    const Case cases[] = {
        {"a,b,c", "a,x,c", {"   1 a", "   2 b", "   3 c"}, {"   1 a", "   2 x", "   3 c"}, {{1, 2}},
         "Files have 1 difference", "Lines changed"},
        {"a,b", "a,b,c", {"   1 a", "   2 b", ""}, {"   1 a", "   2 b", "   3 c"}, {{2, 3}},
         "Files have 1 difference", "Lines inserted"},
        {"a,b,c", "b,c", {"   1 a", "   2 b", "   3 c"}, {"", "   1 b", "   2 c"}, {{0, 1}},
         "Files have 1 difference", "Lines deleted"},
        {"a,b,c,d", "a,d", {"   1 a", "   2 b", "   3 c", "   4 d"}, {"   1 a", "", "", "   2 d"}, {{1, 3}},
         "Files have 1 difference", "Lines deleted"},
        {"a,p1,p2,z", "a,q1,q2,q3,z", {"   1 a", "   2 p1", "   3 p2", "", "   4 z"},
         {"   1 a", "   2 q1", "   3 q2", "   4 q3", "   5 z"}, {{1, 4}}, "Files have 1 difference", "Lines changed"},
        {"x,a,b", "a,b,y", {"   1 x", "   2 a", "   3 b", ""}, {"", "   1 a", "   2 b", "   3 y"},
         {{0, 1}, {3, 4}}, "Files have 2 differences", "Lines deleted"},
        {"a,b", "a,b", {"   1 a", "   2 b"}, {"   1 a", "   2 b"}, {}, "Files are identical", nullptr},
        {"", "", {}, {}, {}, "Files are identical", nullptr},
    };
    for (const Case &c : cases) {
        DiffDisplayWidget view;
        view.resize(600, 300);
        view.show();
        QSignalSpy notes(&view, &DiffDisplayWidget::note);
        QSignalSpy messages(&view, &DiffDisplayWidget::message);
        view.compare(split(c.left), split(c.right));
        const std::string label = std::string(c.left) + " / " + c.right;
        EXPECT_EQ(rows(view.leftView()), c.leftRows) << label;
        EXPECT_EQ(rows(view.rightView()), c.rightRows) << label;
        EXPECT_EQ(view.differences(), c.differences) << label;
        EXPECT_EQ(view.summaryLabel()->text(), c.summary) << label;
        QCoreApplication::processEvents();
        if (c.message) {
            ASSERT_EQ(messages.size(), 1) << label;
            EXPECT_EQ(messages.at(0).at(0).toString(), c.message) << label;
            const auto [first, end] = c.differences.front();
            EXPECT_EQ(view.leftView()->selectionAnchor(), (TextPosition{first, 0})) << label;
            EXPECT_EQ(view.rightView()->selectionEnd(), (TextPosition{end, 0})) << label;
            EXPECT_TRUE(notes.isEmpty()) << label;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << label;
            ASSERT_EQ(notes.size(), 1) << label;
            EXPECT_EQ(notes.at(0).at(0).toString(), "Files are identical") << label;
        }
    }
}

TEST(DiffDisplayWidget, MarksTheChangedCharactersOfAPair)
{
    SearchSettings settings;
    DiffDisplayWidget view;
    view.compare({"a", "abcd", "z"}, {"a", "abXd", "z"});
    EXPECT_EQ(view.leftView()->lineText(1), "   2 \033[30mab\033[31mc\033[30md\033[30m");
    EXPECT_EQ(view.rightView()->lineText(1), "   2 \033[30mab\033[31m\033[45mX\033[30m\033[47md\033[30m");
    // An inserted and a deleted character keep the characters around them.
    view.compare({"abc"}, {"abxc"});
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.leftView()->lineText(0)), "   1 abc");
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.rightView()->lineText(0)), "   1 abxc");
    view.compare({"abxc"}, {"abc"});
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.leftView()->lineText(0)), "   1 abxc");
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.rightView()->lineText(0)), "   1 abc");
}

TEST(DiffDisplayWidget, NumbersEscapesAndWideLineNumbers)
{
    EXPECT_EQ(DiffDisplayWidget::diffLine(7, 30, "x"), "   7 \033[30mx\033[30m\n");
    EXPECT_EQ(DiffDisplayWidget::diffLine(999, 32, "x"), " 999 \033[32mx\033[30m\n");
    EXPECT_EQ(DiffDisplayWidget::diffLine(1000, 34, "x"), " 1000 \033[34mx\033[30m\n");
    EXPECT_EQ(DiffDisplayWidget::diffLine(10000, 31, "x"), " 10000 \033[31mx\033[30m\n");
    // A compared text cannot colour what follows it.
    const QString hostile = QStringLiteral("a\033[44mb");
    EXPECT_EQ(DiffDisplayWidget::diffLine(1, 30, hostile), QStringLiteral("   1 \033[30ma\u241B[44mb\033[30m\n"));
    SearchSettings settings;
    DiffDisplayWidget view;
    view.compare({hostile, "same"}, {"other\033[41m", "same"});
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.leftView()->lineText(0)), QStringLiteral("   1 a\u241B[44mb"));
    EXPECT_EQ(TextLogWidget::stripControlSequences(view.rightView()->lineText(0)),
              QStringLiteral("   1 other\u241B[41m"));
    EXPECT_EQ(view.leftView()->lineStartAttribute(1), view.leftView()->lineStartAttribute(0));
}

TEST(DiffDisplayWidget, StepsBetweenDifferencesWithNotesAtTheEnds)
{
    SearchSettings settings;
    DiffDisplayWidget view;
    view.resize(600, 300);
    view.show();
    QSignalSpy notes(&view, &DiffDisplayWidget::note);
    QSignalSpy messages(&view, &DiffDisplayWidget::message);
    view.nextDifference();
    view.prevDifference();
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0).at(0).toString(), "No more differences");
    EXPECT_EQ(notes.at(1).at(0).toString(), "No previous differences");
    notes.clear();
    view.compare(split("x,a,b,c,d"), split("a,b,C,d,e"));
    ASSERT_EQ(view.differences().size(), 3u);
    QCoreApplication::processEvents();
    messages.clear();
    view.nextDifference();
    view.nextDifference();
    view.nextDifference();
    EXPECT_EQ(view.currentDifference(), 2);
    view.prevDifference();
    view.prevDifference();
    view.prevDifference();
    EXPECT_EQ(view.currentDifference(), 0);
    QStringList texts;
    for (const QList<QVariant> &m : messages)
        texts << m.at(0).toString();
    EXPECT_EQ(texts, (QStringList{"Lines changed", "Lines inserted", "Lines changed", "Lines deleted"}));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.at(0).at(0).toString(), "No more differences");
    EXPECT_EQ(notes.at(1).at(0).toString(), "No previous differences");

    // Scrolling one pane scrolls the other.
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QString::number(i);
    view.compare(many, many);
    view.leftView()->verticalScrollBar()->setValue(120);
    EXPECT_EQ(view.rightView()->topLine(), view.leftView()->topLine());
    EXPECT_GT(view.rightView()->topLine(), 0);
    view.viewAboveAndBelow();
    view.layout()->activate();
    EXPECT_GT(view.rightView()->geometry().top(), view.leftView()->geometry().bottom());
    view.viewSideBySide();
    view.layout()->activate();
    EXPECT_GT(view.rightView()->geometry().left(), view.leftView()->geometry().right());
}

TEST(DiffDisplayWidget, TotalsAgreeWithGnuDiff)
{
    SearchSettings settings;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<QPair<const char *, const char *>> pairs = {
        {"a\nb\nc\n", "a\nx\nc\n"},
        {"a\nb\nc\nd\ne\nf\n", "b\nc\nx\ne\nf\ng\n"},
        {"", "one\ntwo\n"},
        {"one\ntwo\n", ""},
        {"int main()\n{\n  return 0;\n}\n", "int main(void)\n{\n  puts(\"hi\");\n  return 0;\n}\n"},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\nthree\n4\n5\n6\nseven\neight\n9\n10\n"},
        {"same\n", "same\n"},
        {"a\nb\n", "a\nb"},
        {"x\ny\nz\n", "z\ny\nx\n"},
    };
    int index = 0;
    for (const auto &[left, right] : pairs) {
        const QString leftPath = dir.filePath(QStringLiteral("l%1").arg(index));
        const QString rightPath = dir.filePath(QStringLiteral("r%1").arg(index));
        ++index;
        ASSERT_TRUE(writeFile(leftPath, left));
        ASSERT_TRUE(writeFile(rightPath, right));
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("--"), leftPath, rightPath});
        ASSERT_TRUE(diff.waitForFinished(30000));
        int hunks = 0;
        const QStringList out = QString::fromUtf8(diff.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : out)
            if (!line.isEmpty() && line.at(0).isDigit())
                ++hunks;
        DiffDocument document;
        document.setLeftFileName(leftPath);
        document.setRightFileName(rightPath);
        document.recompare();
        EXPECT_EQ(int(document.view()->differences().size()), hunks) << left << " / " << right;
    }
}

TEST(DiffDocument, ReadsFilesAsTextAndKeepsTheViewOnAnUnreadableFile)
{
    SearchSettings settings;
    QTemporaryDir dir;
    const QString crlf = dir.filePath("crlf.txt");
    const QString lf = dir.filePath("lf.txt");
    const QString other = dir.filePath("other.txt");
    ASSERT_TRUE(writeFile(crlf, "one\r\ntwo\r\nthree\r\n"));
    ASSERT_TRUE(writeFile(lf, "one\ntwo\nthree\n"));
    ASSERT_TRUE(writeFile(other, "one\nTWO\nthree\n"));
    DiffDocument document;
    QSignalSpy notes(&document, &DiffDocument::note);
    document.setLeftFileName(crlf);
    document.setRightFileName(lf);
    EXPECT_TRUE(document.view()->leftLines().isEmpty()) << "setting a name does not compare";
    document.refresh();
    EXPECT_EQ(document.view()->leftLines(), (QStringList{"one", "two", "three", ""}));
    EXPECT_EQ(document.view()->summaryLabel()->text(), "Files are identical");
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.at(0).at(0).toString(), "Files are identical");

    document.setRightFileName(other);
    document.recompare();
    EXPECT_EQ(document.view()->summaryLabel()->text(), "Files have 1 difference");
    const QStringList shown = rows(document.view()->rightView());
    for (const QString &missing : {dir.filePath("missing.txt"), QString()}) {
        document.setRightFileName(missing);
        document.recompare();
        EXPECT_EQ(rows(document.view()->rightView()), shown);
        EXPECT_EQ(document.view()->summaryLabel()->text(), "Files have 1 difference");
    }
    // Without a final newline the text differs by one empty line at the end.
    const QString unterminated = dir.filePath("unterminated.txt");
    ASSERT_TRUE(writeFile(unterminated, "one\ntwo\nthree"));
    document.setLeftFileName(unterminated);
    document.setRightFileName(lf);
    document.recompare();
    ASSERT_EQ(document.view()->differences().size(), 1u);
    EXPECT_EQ(document.view()->differenceColours().front(), QColor(0, 128, 0));
}

TEST(DiffDocument, ReturnMovesBetweenTheFieldsAndSwappingTurnsTheSides)
{
    SearchSettings settings;
    QTemporaryDir dir;
    const QString longer = dir.filePath("longer.txt");
    const QString shorter = dir.filePath("shorter.txt");
    ASSERT_TRUE(writeFile(longer, "a\nb\nc\n"));
    ASSERT_TRUE(writeFile(shorter, "a\nc\n"));
    DiffDocument document;
    document.resize(700, 400);
    document.show();
    document.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&document));
    EXPECT_EQ(document.leftFileField()->lineEdit()->placeholderText(), "First file");
    EXPECT_EQ(document.rightFileField()->lineEdit()->placeholderText(), "Second file");
    document.setFocus();
    KestLineEdit *leftEdit = document.leftFileField()->lineEdit();
    KestLineEdit *rightEdit = document.rightFileField()->lineEdit();
    EXPECT_TRUE(leftEdit->hasFocus());
    document.setLeftFileName(longer);
    QTest::keyClick(leftEdit, Qt::Key_Return);
    EXPECT_TRUE(rightEdit->hasFocus());
    EXPECT_TRUE(document.view()->leftLines().isEmpty()) << "nothing is compared while a field is empty";
    document.setRightFileName(shorter);
    QTest::keyClick(rightEdit, Qt::Key_Return);
    EXPECT_TRUE(leftEdit->hasFocus());
    ASSERT_EQ(document.view()->differenceColours().size(), 1u);
    EXPECT_EQ(document.view()->differenceColours().front(), QColor(0, 0, 255));
    // Typed with the completion list open, Return picks the file and moves on too.
    document.setLeftFileName(QString());
    document.setRightFileName(QString());
    document.leftFileField()->setFocus();
    QTest::keyClicks(leftEdit, longer);
    EXPECT_TRUE(document.leftFileField()->completionList()->isVisible());
    QTest::keyClick(leftEdit, Qt::Key_Return);
    EXPECT_TRUE(rightEdit->hasFocus());
    EXPECT_EQ(document.leftFileField()->path(), longer);
    QTest::keyClicks(rightEdit, shorter);
    QTest::keyClick(rightEdit, Qt::Key_Return);
    EXPECT_TRUE(leftEdit->hasFocus());
    EXPECT_EQ(document.rightFileField()->path(), shorter);
    document.swapFiles();
    EXPECT_EQ(document.leftFileField()->path(), shorter);
    EXPECT_EQ(document.rightFileField()->path(), longer);
    ASSERT_EQ(document.view()->differenceColours().size(), 1u);
    EXPECT_EQ(document.view()->differenceColours().front(), QColor(0, 128, 0));
}

TEST(DiffDialog, ShowsTheTitlesAndStepsWithItsButtons)
{
    SearchSettings settings;
    auto *dialog = new DiffDialog(nullptr, "main.c (in editor)", "main.c (on disk)", split("a,b,c,d,e"),
                                  split("a,B,c,d,E"), "Comparing editor copy of main.c and disk copy");
    EXPECT_EQ(dialog->windowTitle(), "File Difference");
    EXPECT_EQ(dialog->size(), QSize(450, 300));
    EXPECT_EQ(dialog->minimumSize(), QSize(300, 200));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->leftTitleLabel()->text(), "main.c (in editor)");
    EXPECT_EQ(dialog->rightTitleLabel()->text(), "main.c (on disk)");
    EXPECT_EQ(dialog->view()->leftLines(), split("a,b,c,d,e"));
    EXPECT_EQ(dialog->view()->summaryLabel()->text(), "Files have 2 differences");
    QPushButton *prev = dialog->button(KestDialog::Prev);
    QPushButton *next = dialog->button(KestDialog::Next);
    ASSERT_TRUE(prev && next && dialog->button(KestDialog::Ok));
    EXPECT_EQ(prev->text(), "< &Prev");
    EXPECT_EQ(next->text(), "&Next >");
    EXPECT_TRUE(dialog->button(KestDialog::Ok)->isDefault());
    dialog->show();
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog->view()->currentDifference(), 1);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(dialog->view()->currentDifference(), 1);
    EXPECT_TRUE(dialog->isVisible()) << "stepping does not close the dialog";
    QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(dialog->view()->currentDifference(), 0);
    QTest::mouseClick(dialog->button(KestDialog::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    delete dialog;
}

TEST(DiffDisplayWidget, ContextMenuOffersTheStepsOnlyWithDifferences)
{
    SearchSettings settings;
    DiffDisplayWidget view;
    view.resize(600, 300);
    view.show();
    auto entries = [&] {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    if (!action->isSeparator())
                        texts << action->text();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), view.leftView()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(view.leftView(), &event);
        return texts;
    };
    view.compare(split("a,b"), split("a,b"));
    EXPECT_FALSE(entries().contains("&Locate Difference"));
    view.compare(split("a,b,c"), split("a,x,c"));
    QStringList one = entries();
    EXPECT_TRUE(one.contains("&Locate Difference"));
    EXPECT_FALSE(one.contains("&Next Difference"));
    view.compare(split("a,b,c,d"), split("x,b,c,y"));
    QStringList two = entries();
    ASSERT_GE(two.size(), 3);
    EXPECT_EQ(two.mid(two.size() - 3), (QStringList{"&Next Difference", "P&revious Difference", "&Locate Difference"}));
    EXPECT_FALSE(two.contains("&Keep Change"));
}
