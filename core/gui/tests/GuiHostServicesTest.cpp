// GUI host services under the offscreen platform: the wheel step decision and the embedded
// images that are decoded once and then shared.
#include "core/gui/GuiHostServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPixmap>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "coregui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(GuiHostServices, WheelScrollLinesFromSystemValue)
{
    struct Case {
        long long value;
        int lines;
        bool page;
    };
    const Case cases[] = {{0xFFFFFFFFLL, 3, true}, {-1, 3, false}, {5, 5, false}, {0, 0, false}, {1, 1, false}};
    for (const Case &c : cases) {
        bool page = !c.page;
        EXPECT_EQ(wheelScrollLinesFrom(c.value, page), c.lines) << c.value;
        EXPECT_EQ(page, c.page) << c.value;
    }
    application();
    bool page = true;
    EXPECT_GE(wheelScrollLines(page), 0);
    EXPECT_FALSE(page);
}

TEST(GuiHostServices, EmbeddedPngIsDecodedOnce)
{
    application();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    QPixmap *cache = nullptr;
    QPixmap *first = loadEmbeddedPng(&cache, reinterpret_cast<const unsigned char *>(png.constData()),
                                     std::size_t(png.size()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache, first);
    EXPECT_EQ(first->size(), QSize(3, 2));
    // Later calls do not decode again, whatever bytes they pass.
    EXPECT_EQ(loadEmbeddedPng(&cache, nullptr, 0), first);
    EXPECT_EQ(loadEmbeddedPng(nullptr, nullptr, 0), nullptr);
    delete cache;
}

TEST(GuiHostServices, BeepDoesNotFailOffscreen)
{
    application();
    beep();
}

} // namespace
