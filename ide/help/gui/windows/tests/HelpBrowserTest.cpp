// The help viewer on real pages: text sizes, word highlighting and its wrap, the page header's
// trail with its links, hovering and clicks, and printing a page in pages.
#include "ide/help/gui/windows/HelpBrowser.h"

#include "kit/HTMLView.h"
#include "ide/help/gui/windows/tests/HelpTestApp.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(HelpView, TextSizesAndWordHighlighting)
{
    helpTestApp();
    HelpView view(nullptr, nullptr);
    view.setHelpTextSize(4);
    EXPECT_EQ(view.browser()->font().pointSize(), 12);
    view.setHelpTextSize(0);
    EXPECT_EQ(view.browser()->font().pointSize(), 6);

    view.browser()->setHtml("<p>Build the blinker. build again</p><p>BUILD it; rebuild is another word.</p>");
    view.findWords({"nowhere"}, false);
    EXPECT_EQ(view.highlightCount(), 0);
    view.findWords({"build"}, true);
    EXPECT_EQ(view.highlightCount(), 1);
    view.findWords({"build"}, false);
    EXPECT_EQ(view.highlightCount(), 3);
    EXPECT_EQ(view.currentHighlight(), 1);
    view.findNextWord();
    view.findNextWord();
    EXPECT_EQ(view.currentHighlight(), 3);
    view.findNextWord();
    EXPECT_EQ(view.currentHighlight(), 1);
}

TEST(HelpHeader, TrailLinksHoverAndClicks)
{
    helpTestApp();
    HelpHeader header(nullptr);
    header.resize(500, header.height());
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    QSignalSpy clicked(&header, &HelpHeader::linkClicked);
    QSignalSpy highlighted(&header, &HelpHeader::linkHighlighted);
    // One pair: the page's own heading as the one link.
    header.setTrail({"Page", "/h/page.htm"});
    EXPECT_EQ(header.trail(), QStringList({"Page", "/h/page.htm", "Page", "/h/page.htm"}));
    EXPECT_EQ(header.linkRects().size(), 1u);
    header.setTrail({"Guide", "/h/guide.htm", "Heading", "", "Deep", "/h/deep.htm"});
    ASSERT_EQ(header.linkRects().size(), 2u);
    EXPECT_EQ(header.linkRects()[0].left(), 10);
    EXPECT_EQ(header.trailText(), QStringLiteral("Guide > Heading > Deep"));
    // A heading without a page reacts to nothing.
    QTest::mouseMove(&header, header.linkRects()[1].center());
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.linkRects()[1].center());
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseMove(&header, header.linkRects()[0].center());
    EXPECT_EQ(header.hoveredLink(), 0);
    QTest::mouseClick(&header, Qt::LeftButton, {}, header.linkRects()[0].center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("/h/guide.htm"));
    QTest::mouseMove(&header, QPoint(480, 40));
    EXPECT_EQ(highlighted.last()[0].toString(), QString());
    EXPECT_EQ(header.hoveredLink(), -1);
}

TEST(HelpView, TheHeaderShowsForContentsPagesAndPagesPrint)
{
    helpTestApp();
    QTemporaryDir dir;
    QFile page(dir.filePath("page.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    QByteArray body = "<html><head><title>A page</title></head><body>";
    for (int i = 0; i < 120; ++i)
        body += "<p>Line " + QByteArray::number(i) + " of the page.</p>";
    page.write(body + "</body></html>");
    page.close();
    HelpView view(nullptr, nullptr);
    view.trailForPage = [&](const QString &source, QStringList &trail) {
        if (!source.endsWith("page.htm"))
            return false;
        trail = {"Guide", "/g.htm", "A page", source};
        return true;
    };
    view.show();
    view.browser()->setSource(QUrl::fromLocalFile(dir.filePath("page.htm")));
    EXPECT_EQ(view.browser()->documentTitle().toStdString(), "A page") << view.sourceText().toStdString();
    EXPECT_TRUE(view.header()->isVisible());
    EXPECT_EQ(view.header()->title(), QStringLiteral("A page"));
    view.browser()->setHtml("<p>no title</p>");
    view.browser()->setSource(QUrl::fromLocalFile(dir.filePath("page.htm")));
    view.browser()->setSource(QUrl());
    EXPECT_FALSE(view.header()->isVisible());

    view.browser()->setSource(QUrl::fromLocalFile(dir.filePath("page.htm")));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PrintOptions options;
    options.painter = &painter;
    options.deviceRect = QRect(0, 0, 400, 300);
    view.begin(options);
    const int pages = view.pageCount();
    EXPECT_GT(pages, 2);
    view.printPage(pages - 1);
    painter.end();
    // Something of the last page is drawn.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);
}

// F1 on a window names a page by its installed path; an installation without the page, or
// without its html directory, says so rather than leaving the browser blank.
TEST(HelpBrowser, APageThatIsNotInstalledSaysSoAndAnInstalledOneShows)
{
    helpTestApp();
    QTemporaryDir dir;
    QFile page(dir.filePath("ide_debug_terminal_window.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Debug Terminal</title></head><body><p>The console.</p></body></html>");
    page.close();
    HelpBrowser browser(QPixmap(), nullptr, nullptr);
    auto *view = static_cast<HTMLView *>(browser.browserWidget());

    browser.setSource(dir.filePath("ide_debug_terminal_window.htm#keys"), QString());
    EXPECT_TRUE(view->toPlainText().contains("The console.")) << view->toPlainText().toStdString();

    for (const QString &missing : {dir.filePath("ide_breakpoint_window.htm"), dir.filePath("html/ide_calcpad_window.htm#keys"),
                                   QUrl::fromLocalFile(dir.filePath("gone.htm")).toString()}) {
        browser.setSource(missing, QString());
        const QString text = view->toPlainText();
        EXPECT_TRUE(text.startsWith("No help page is installed at ")) << missing.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(text.contains('#')) << text.toStdString();
    }
}

} // namespace
