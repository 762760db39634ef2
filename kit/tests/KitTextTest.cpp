#include "kit/KitText.h"
#include "KitTestApp.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

TEST(KitText, ElideText)
{
    kitTestApp();
    const QFontMetrics m{QFont()};
    const QString text = QStringLiteral("examples/blink/main.c");
    EXPECT_EQ(elideText(text, m, 0), QString());
    EXPECT_EQ(elideText(text, m, -5), QString());
    EXPECT_EQ(elideText(text, m, m.horizontalAdvance(text)), text);
    const QString cut = elideText(text, m, m.horizontalAdvance(text) / 2);
    EXPECT_TRUE(cut.endsWith(QLatin1String("..."))) << cut.toStdString();
    EXPECT_LE(m.horizontalAdvance(cut), m.horizontalAdvance(text) / 2);
    // Narrower than the dots: cut down to two characters.
    EXPECT_EQ(elideText(text, m, 1).size(), 2);
}

TEST(KitText, InflateRect)
{
    QRect r(10, 10, 20, 20);
    inflateRect(r, -3, -3);
    EXPECT_EQ(r, QRect(13, 13, 14, 14));
    inflateRect(r, 5, 1);
    EXPECT_EQ(r, QRect(8, 12, 24, 16));
}

TEST(KitText, BevelFrameDrawsInnerLinesOnlyAboveFour)
{
    auto draw = [](int w) {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawBevelFrame(painter, 0, 0, w, w, Qt::red, Qt::green, Qt::blue, Qt::black);
        return image;
    };
    const QImage four = draw(4);
    EXPECT_EQ(four.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(four.pixel(3, 3), qRgb(0, 255, 0));
    EXPECT_EQ(four.pixel(1, 1), qRgb(255, 255, 255));
    const QImage six = draw(6);
    EXPECT_EQ(six.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(six.pixel(4, 4), qRgb(0, 0, 0));
    EXPECT_EQ(draw(1).pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(lightLineColor(), QColor(204, 204, 204));
}

TEST(KitText, NumberedMenuText)
{
    const QString item = QStringLiteral("main.c");
    EXPECT_EQ(numberedMenuText(0, item), item);  // no settings: not numbered
    QTemporaryDir dir;
    setRootUserDirectory(dir.path());
    {
        EnvironmentSettings settings;
        settings.defineSettings();
        settings.setSaveEnabled(false);
        settings.writeSetting(QStringLiteral("Environment/Number Menus"), QStringLiteral("Yes"));
        EXPECT_EQ(numberedMenuText(0, item), QStringLiteral("&1 main.c"));
        EXPECT_EQ(numberedMenuText(8, item), QStringLiteral("&9 main.c"));
        EXPECT_EQ(numberedMenuText(9, item), item);
        settings.writeSetting(QStringLiteral("Environment/Number Menus"), QStringLiteral("No"));
        EXPECT_EQ(numberedMenuText(8, item), item);
    }
    setRootUserDirectory(QString());
}

}  // namespace

#include "kit/KitColorScheme.h"

namespace {

TEST(KitColorScheme, EntriesFallBackWithoutAScheme)
{
    struct Fake : KitColorScheme {
        QColor color(const QString &key) const override
        {
            return key == QLatin1String("Office XP/Highlight") ? QColor(1, 2, 3) : QColor();
        }
    } fake;
    EXPECT_EQ(kitColor(QStringLiteral("Office XP/Highlight"), Qt::red), QColor(Qt::red));
    setKitColorScheme(&fake);
    EXPECT_EQ(kitColor(QStringLiteral("Office XP/Highlight"), Qt::red), QColor(1, 2, 3));
    EXPECT_EQ(kitColor(QStringLiteral("Office XP/Other"), Qt::red), QColor(Qt::red));
    setKitColorScheme(nullptr);
}

}  // namespace
