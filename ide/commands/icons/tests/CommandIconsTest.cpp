#include "ide/commands/icons/CommandIcons.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "commandicons_tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the pixmap cache outlives every test.
    static QGuiApplication *instance = new QGuiApplication(argc, argv);
    return *instance;
}

class CommandIcons : public ::testing::Test
{
protected:
    void SetUp() override { app(); }
};

bool sameImage(const QPixmap &a, const QPixmap &b)
{
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(CommandIcons, EveryKeyHasAPictureOfItsSize)
{
    const QStringList &keys = commandIconKeys();
    ASSERT_EQ(keys.size(), 230);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 230);
    QSet<QString> largeKeys;
    for (const char *name : {"go", "continue", "break", "stop"})
        for (const char *form : {"-large", "-large-disabled", "-large-active"})
            largeKeys.insert(QLatin1String(name) + QLatin1String(form));
    int large = 0;
    for (const QString &key : keys) {
        const QPixmap &pixmap = commandIcon(key);
        ASSERT_FALSE(pixmap.isNull()) << key.toStdString();
        const bool isLarge = largeKeys.contains(key);
        large += isLarge;
        const int side = key == QLatin1String("help") ? 14 : isLarge ? 32 : 16;
        EXPECT_EQ(pixmap.size(), QSize(side, side)) << key.toStdString();
        EXPECT_TRUE(pixmap.hasAlphaChannel()) << key.toStdString();
    }
    EXPECT_EQ(large, 12);
}

TEST_F(CommandIcons, EachPictureIsDecodedOnceAndShared)
{
    const int before = commandIconDecodeCount();
    const QPixmap &first = commandIcon(QStringLiteral("refresh"));
    const int afterFirst = commandIconDecodeCount();
    EXPECT_LE(afterFirst - before, 1);
    const QPixmap &again = commandIcon(QStringLiteral("refresh"));
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(commandIconDecodeCount(), afterFirst);

    // Two commands that show the same picture get icon sets over the same pixmap data.
    const QIcon a = commandIconSet(QStringLiteral("delete"));
    const QIcon b = commandIconSet(QStringLiteral("delete"));
    EXPECT_EQ(a.pixmap(16, 16).cacheKey(), b.pixmap(16, 16).cacheKey());
    EXPECT_TRUE(sameImage(a.pixmap(16, 16), commandIcon(QStringLiteral("delete"))));

    // A full pass decodes at most one picture per key, however often each is asked for.
    for (int round = 0; round < 3; ++round)
        for (const QString &key : commandIconKeys())
            commandIcon(key);
    EXPECT_LE(commandIconDecodeCount(), 230);
}

TEST_F(CommandIcons, UnknownKeyGivesANullPixmapWithoutDecoding)
{
    const int before = commandIconDecodeCount();
    EXPECT_TRUE(commandIcon(QStringLiteral("no-such-icon")).isNull());
    EXPECT_TRUE(commandIcon(QString()).isNull());
    EXPECT_TRUE(commandIconSet(QStringLiteral("no-such-icon")).isNull());
    EXPECT_EQ(commandIconDecodeCount(), before);
}

TEST_F(CommandIcons, IconSetsDecodeTheirPicturesWhenFirstShown)
{
    // Counting needs a process in which no picture has been decoded yet (CTest runs each test
    // in its own); a run of the whole program meets the pictures already decoded.
    if (commandIconDecodeCount() != 0)
        GTEST_SKIP() << "pictures were decoded by an earlier test of this process";
    const int before = 0;
    const QIcon single = commandIconSet(QStringLiteral("bookmark-7"));
    const QIcon pair = commandIconPair(QStringLiteral("back"), QStringLiteral("back-disabled"));
    const QIcon run = runControlIconSet(QStringLiteral("break"), QStringLiteral("break-large"),
                                        QStringLiteral("break-large-disabled"), QStringLiteral("break-large-active"));
    EXPECT_FALSE(single.isNull());
    EXPECT_FALSE(pair.isNull());
    EXPECT_EQ(commandIconDecodeCount(), before);
    EXPECT_TRUE(sameImage(single.pixmap(16), commandIcon(QStringLiteral("bookmark-7"))));
    EXPECT_EQ(commandIconDecodeCount(), before + 1);
    QImage canvas(16, 16, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    run.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    EXPECT_EQ(commandIconDecodeCount(), before + 5);
    // A copy of a shown icon set shows the same pictures without decoding again.
    const QIcon copy = single;
    EXPECT_EQ(copy.pixmap(16).cacheKey(), single.pixmap(16).cacheKey());
    EXPECT_EQ(commandIconDecodeCount(), before + 5);
}

TEST_F(CommandIcons, BackForwardPairsUseTheirDrawnDisabledPicture)
{
    struct Pair { const char *normal, *disabled; };
    for (const Pair &pair : {Pair{"back", "back-disabled"}, Pair{"forward", "forward-disabled"}}) {
        const QIcon icon = commandIconPair(QLatin1String(pair.normal), QLatin1String(pair.disabled));
        EXPECT_TRUE(sameImage(icon.pixmap(16, QIcon::Normal), commandIcon(QLatin1String(pair.normal))));
        EXPECT_TRUE(sameImage(icon.pixmap(16, QIcon::Disabled), commandIcon(QLatin1String(pair.disabled))));
        EXPECT_FALSE(sameImage(icon.pixmap(16, QIcon::Disabled), icon.pixmap(16, QIcon::Normal)));
    }
}

TEST_F(CommandIcons, RunControlsCarryASmallAndThreeLargePictures)
{
    for (const char *name : {"go", "continue", "break", "stop"}) {
        const QString base = QLatin1String(name);
        const QIcon icon = runControlIconSet(base, base + "-large", base + "-large-disabled", base + "-large-active");
        EXPECT_TRUE(sameImage(icon.pixmap(16, QIcon::Normal), commandIcon(base))) << name;
        EXPECT_TRUE(sameImage(icon.pixmap(32, QIcon::Normal), commandIcon(base + "-large"))) << name;
        EXPECT_TRUE(sameImage(icon.pixmap(32, QIcon::Disabled), commandIcon(base + "-large-disabled"))) << name;
        EXPECT_TRUE(sameImage(icon.pixmap(32, QIcon::Active), commandIcon(base + "-large-active"))) << name;
    }
}

} // namespace
