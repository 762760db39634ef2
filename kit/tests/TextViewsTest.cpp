#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "kit/HTMLView.h"
#include "kit/KitHost.h"
#include "kit/TextBlock.h"
#include "FakeKitHost.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

struct HtmlIfCase {
    const char *name;
    const char *text;
    const char *expected;  // null: the text stays as it is
};

// Blanked characters are written '_' here and compared as spaces.
const HtmlIfCase htmlIfCases[] = {
    {"kept for this IDE", "a<!-- #htmlif ide=(Kestrum) -->X<!-- #endhtmlif -->b", nullptr},
    {"removed for another IDE", "a<!-- #htmlif ide=(Other) -->X<!-- #endhtmlif -->b",
     "a<!-- _______________________________________ -->b"},
    {"removed on this processor", "#htmlifnot platform=(MSP430)Y#endhtmlif.",
     "_______________________________________."},
    {"kept when the processor is listed", "#htmlif platform=(ARM,MSP430)Y#endhtmlif", nullptr},
    {"kept when another IDE is excluded", "#htmlifnot ide=(Other)Y#endhtmlif", nullptr},
    {"removed when this IDE is excluded", "#htmlifnot (Kestrum)Y#endhtmlif", "_______________________________"},
    {"entries are not trimmed: kept", "#htmlif ide=(Kestrum, Other)Y#endhtmlif", nullptr},
    {"entries are not trimmed: removed", "#htmlif ide=( Kestrum)Y#endhtmlif", "_________________________________"},
    {"a head that is no directive", "#htmlif(Other)Y#endhtmlif", nullptr},
    {"a missing end stops everything", "#htmlif ide=(Other) A #htmlif ide=(Other) B", nullptr},
    {"blocks end at the first end", "#htmlif (Other)A#endhtmlif B #endhtmlif", "__________________________ B #endhtmlif"},
    {"no parenthesis at all", "#htmlif ide= #htmlif", nullptr},
    {"second block after a kept one", "#htmlif (Kestrum)A#endhtmlif#htmlif (Other)B#endhtmlif",
     "#htmlif (Kestrum)A#endhtmlif__________________________"},
};

class ApplyHtmlIf : public testing::TestWithParam<HtmlIfCase> {};

TEST_P(ApplyHtmlIf, BlanksBlocksThatDoNotApplyKeepingTheLength)
{
    const HtmlIfCase &c = GetParam();
    QString text = QString::fromLatin1(c.text);
    const QString expected = c.expected ? QString::fromLatin1(c.expected).replace(QLatin1Char('_'), QLatin1Char(' '))
                                        : text;
    applyHtmlIf(text);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), qsizetype(qstrlen(c.text)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ApplyHtmlIf, testing::ValuesIn(htmlIfCases),
                         [](const testing::TestParamInfo<HtmlIfCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(HTMLView, PagesAreReadWithTheirBlocksAppliedAndTheirDirectoryOnTheSearchPath)
{
    kitTestApp();
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("page.htm")),
              "<html><body><p>Start</p><!-- #htmlif ide=(Kestrum) --><p>Ours</p><!-- #endhtmlif -->"
              "<!-- #htmlif ide=(Other) --><p>Theirs</p><!-- #endhtmlif --><p>End</p></body></html>");
    HTMLView view;
    EXPECT_TRUE(view.currentDirectory().isEmpty());
    view.setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("page.htm"))));
    EXPECT_EQ(view.currentDirectory().path(), QDir(dir.path()).absolutePath());
    const QString shown = view.toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Ours")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Theirs")));
    EXPECT_TRUE(shown.contains(QStringLiteral("End")));
    EXPECT_TRUE(view.searchPaths().contains(QDir(dir.path()).absolutePath()));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Link), QColor(19, 100, 196));

    const QString missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.htm"))).toString();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("QTextBrowser: no mimesource for ") + missing));
    view.setSource(QUrl(missing));
    EXPECT_TRUE(view.toPlainText().trimmed().isEmpty());

    writeFile(dir.filePath(QStringLiteral("bad.htm")), QByteArray("<p>caf\xff\xfe</p>"));
    const QString bad = QUrl::fromLocalFile(dir.filePath(QStringLiteral("bad.htm"))).toString();
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("QTextBrowser: cannot decode ") + bad));
    view.setSource(QUrl(bad));
    EXPECT_TRUE(view.toPlainText().trimmed().isEmpty());

    // A page in another directory moves it; one that is not a local file does not.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    writeFile(dir.filePath(QStringLiteral("sub/next.htm")), "<p>Next</p>");
    view.setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("sub/next.htm"))));
    EXPECT_EQ(view.currentDirectory().path(), QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
    QTest::ignoreMessage(QtWarningMsg, "QTextBrowser: no mimesource for qrc:/nothing.htm");
    view.setSource(QUrl(QStringLiteral("qrc:/nothing.htm")));
    EXPECT_EQ(view.currentDirectory().path(), QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
}

TEST(HTMLView, TheFindCommandRunsTheHostsDialogOnTheViewAndDeletesIt)
{
    kitTestApp();
    FakeKitHost host;
    auto *view = new HTMLView(&host);
    view->setHtml(QStringLiteral("<p>reset vector</p><p>the reset pin</p>"));
    // Without a dialog from the host the command does nothing.
    view->find();

    FindInterface *searched = nullptr;
    QWidget *parentSeen = nullptr;
    QPointer<QDialog> made;
    host.setFindDialogFactory([&](FindInterface *finder, QWidget *parent) -> QDialog * {
        searched = finder;
        parentSeen = parent;
        made = new QDialog(parent);
        // The dialog searches once, as its "Next >" does, and closes.
        QTimer::singleShot(0, made.data(), [&made, finder] {
            FindParameters options;
            SearchRegExp pattern = makeSearchRegExp(QStringLiteral("reset"), options);
            finder->find(pattern, false, options);
            made->accept();
        });
        return made;
    });
    view->find();
    EXPECT_EQ(searched, static_cast<FindInterface *>(view));
    EXPECT_EQ(parentSeen, view);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(view->highlightCount(), 1);
}

TEST(HTMLView, FindWrapsAroundAndFailsAfterOneRoundWithNoHighlightLeft)
{
    kitTestApp();
    HTMLView view;
    view.setHtml(QStringLiteral("<p>reset vector</p><p>timer</p><p>the reset pin</p>"));
    FindParameters options;
    SearchRegExp reset = makeSearchRegExp(QStringLiteral("reset"), options);
    auto caret = [&] { return std::make_pair(view.textCursor().blockNumber(), view.textCursor().positionInBlock()); };

    ASSERT_TRUE(view.find(reset, false, options));
    EXPECT_EQ(caret(), std::make_pair(0, 0));
    EXPECT_EQ(view.highlightCount(), 1);
    ASSERT_EQ(view.extraSelections().size(), 1);
    EXPECT_EQ(view.extraSelections().at(0).cursor.selectedText(), QStringLiteral("reset"));
    EXPECT_EQ(view.extraSelections().at(0).format.background().color(), QColor(0, 0, 128));
    ASSERT_TRUE(view.find(reset, false, options));
    EXPECT_EQ(caret(), std::make_pair(2, 4));
    // From the last match the search wraps to the first paragraph.
    ASSERT_TRUE(view.find(reset, false, options));
    EXPECT_EQ(caret(), std::make_pair(0, 0));
    EXPECT_EQ(view.highlightCount(), 1);
    // Backwards from the first match wraps to the last.
    ASSERT_TRUE(view.find(reset, true, options));
    EXPECT_EQ(caret(), std::make_pair(2, 4));

    SearchRegExp absent = makeSearchRegExp(QStringLiteral("watchdog"), options);
    EXPECT_FALSE(view.find(absent, false, options));
    EXPECT_EQ(view.highlightCount(), 0);
    EXPECT_TRUE(view.extraSelections().isEmpty());
    EXPECT_FALSE(view.find(absent, true, options));

    FindParameters whole;
    whole.flags = FindParameters::WholeWord;
    SearchRegExp timer = makeSearchRegExp(QStringLiteral("time"), whole);
    EXPECT_FALSE(view.find(timer, false, whole));
}

TEST(HTMLView, MouseBackAndForwardButtonsRunTheWindowsCommandsEvenOnALink)
{
    kitTestApp();
    KitHostInstalled installed;
    HTMLView view;
    view.setHtml(QStringLiteral("<p><a href=\"next.htm\">next page</a></p>"));
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicked(&view, &HTMLView::linkClicked);
    const QPoint onLink = view.cursorRect(QTextCursor(view.document()->firstBlock())).center() + QPoint(10, 0);
    auto click = [&](Qt::MouseButton button) {
        QTest::mouseClick(view.viewport(), button, {}, onLink);
    };
    click(Qt::BackButton);
    click(Qt::ForwardButton);
    EXPECT_EQ(installed.host.commands, QStringList({QStringLiteral("back"), QStringLiteral("forward")}));
    EXPECT_EQ(clicked.count(), 0);
    // A double click as the window system reports it: press, release, double click, release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, onLink, view.viewport()->mapToGlobal(onLink), Qt::BackButton,
                          down ? Qt::BackButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }
    EXPECT_EQ(installed.host.commands.size(), 4) << "the press and the double click each go back";
    click(Qt::LeftButton);
    EXPECT_EQ(installed.host.commands.size(), 4);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), QStringLiteral("next.htm"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("next page"))) << "links are reported, not followed";

    QSignalSpy menu(&view, &HTMLView::contextMenuRequested);
    QContextMenuEvent request(QContextMenuEvent::Mouse, onLink, view.viewport()->mapToGlobal(onLink));
    QApplication::sendEvent(view.viewport(), &request);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), view.viewport()->mapToGlobal(onLink));
}

TEST(SimpleTextBrowser, OnlyWebAndMailLinksLeaveAndNothingIsFetched)
{
    kitTestApp();
    KitHostInstalled installed;
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    QImage(9, 9, QImage::Format_RGB32).save(picture);
    SimpleTextBrowser browser;
    browser.setHtml(QStringLiteral("<p><img src=\"%1\"><a href=\"https://www.drevik.example/news\">news</a> "
                                   "<a href=\"file:///usr/bin/xterm\">run</a></p>")
                        .arg(picture));
    browser.resize(400, 200);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    const QVariant image = browser.document()->resource(QTextDocument::ImageResource, QUrl(picture));
    const QImage loaded = image.typeId() == QMetaType::QPixmap ? image.value<QPixmap>().toImage() : image.value<QImage>();
    EXPECT_NE(loaded.size(), QSize(9, 9));

    QSignalSpy refused(&browser, &SimpleTextBrowser::linkRefused);
    emit browser.anchorClicked(QUrl(QStringLiteral("https://www.drevik.example/news")));
    emit browser.anchorClicked(QUrl(QStringLiteral("file:///usr/bin/xterm")));
    emit browser.anchorClicked(QUrl(QStringLiteral("mailto:support@drevik.example")));
    EXPECT_EQ(installed.host.urls, QStringList({QStringLiteral("https://www.drevik.example/news"),
                                                QStringLiteral("mailto:support@drevik.example")}));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("file:///usr/bin/xterm"));
}

TEST(TextBlock, WrapsToTheWidthLeftOfItsIndent)
{
    kitTestApp();
    const QString text = QStringLiteral("The debugger stops at the first line of main after the start-up code has "
                                        "copied the initialised data and cleared the rest of the RAM.");
    TextBlock indented(20, text);
    TextBlock plain(text);
    EXPECT_TRUE(indented.hasHeightForWidth());
    EXPECT_EQ(indented.heightForWidth(200), plain.heightForWidth(180));
    EXPECT_EQ(indented.document()->textWidth(), 180);
    EXPECT_GT(plain.heightForWidth(120), plain.heightForWidth(600));

    // In a layout the block takes the height its width needs.
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *block = new TextBlock(20, text, &holder);
    layout->addWidget(block);
    layout->addStretch(1);
    holder.resize(200, 400);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    EXPECT_EQ(block->height(), block->heightForWidth(200));
}

TEST(QPathListEdit, PathsRoundTripWithoutEmptyLinesAndTheLabelShowsOnlyWhenSet)
{
    kitTestApp();
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    auto *edit = new QPathListEdit(&holder);
    layout->addWidget(edit);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    EXPECT_FALSE(edit->label()->isVisible());
    edit->setPaths({QStringLiteral("$(KestDir)/include"), QString(), QStringLiteral("/opt/msp430/include")});
    EXPECT_EQ(edit->paths(), QStringList({QStringLiteral("$(KestDir)/include"), QStringLiteral("/opt/msp430/include")}));
    edit->setFocus();
    EXPECT_EQ(edit->focusProxy(), edit->editor());
    edit->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(edit->editor(), Qt::Key_Return);
    QTest::keyClick(edit->editor(), Qt::Key_Return);
    QTest::keyClicks(edit->editor(), QStringLiteral("src"));
    EXPECT_EQ(edit->paths().size(), 3);
    EXPECT_EQ(edit->paths().last(), QStringLiteral("src"));
    edit->setLabel(QStringLiteral("&Include paths"));
    EXPECT_TRUE(edit->label()->isVisible());
    EXPECT_EQ(edit->label()->buddy(), edit->editor());
}

}  // namespace
