// The colour scheme, the customizer that applies it, and the "Office 2007" and Mac looks.
#include "kit/ApplicationStyle.h"
#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"
#include "kit/KestMacStyle.h"
#include "kit/KestOffice2007Style.h"
#include "kit/KitColorScheme.h"
#include "kit/Office2007Looks.h"
#include "kit/StyleCustomizer.h"
#include "kit/WidgetStrip.h"
#include "KitTestApp.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

const char *const fixtureScheme = R"(<kest>
  <colorscheme name="Other"><color name="paper" value="#ff0000"/><class name="QWidget" background="paper"/></colorscheme>
  <colorscheme name="Office 2007">
    <color name="paper" value="#dfe8f6"/>
    <color name="ink" value="#15428b"/>
    <class name="QLabel" foreground="ink"/>
    <class name="QLabel" foreground="#ff0000"/>
    <class name="QListView" base="#fafafa" text="ink"/>
    <class name="QFrame" background="paper" fontbold="1"/>
    <element name="status-label" foreground="#008000"/>
    <element name="bad-colour" foreground="no-such-colour" base="#102030"/>
    <element name="framed" frame="ink"/>
    <element name="opaque-half" opacity="0.5"/>
    <element name="opaque-over" opacity="1.5"/>
    <element name="opaque-text" opacity="half"/>
    <element name="font-odd" fontbold="yes" fontitalic="1" fontsize="-4"/>
    <element name="font-big" fontbold="1" fontsize="17" fontfamily="Sans"/>
    <element name="banner" gradient="0=#ffffff/1=#808080/b=#404040"/>
    <element name="tool-skinned" active="0=#00ff00/1=#00ff00" pressed="0=#0000ff/1=#0000ff" on="0=#ff00ff"/>
  </colorscheme>
</kest>)";

// Installs the fixture scheme for one test.
struct SchemeInstalled {
    DomColorScheme scheme;
    SchemeInstalled()
    {
        QDomDocument document;
        document.setContent(QByteArray(fixtureScheme));
        scheme.read(document);
        setKitColorScheme(&scheme);
    }
    ~SchemeInstalled() { setKitColorScheme(nullptr); }
};

QRgb rgb(const QColor &c)
{
    return c.rgb();
}

TEST(KitColorScheme, GradientTextGivesStopsAndOnlyTheEdgesNamed)
{
    SchemeInstalled installed;
    const KestLinearGradient g = installed.scheme.schemeGradient(QStringLiteral("0=#ffffff/1=#808080/b=#404040"));
    EXPECT_EQ(g.fillId(), 0);
    ASSERT_EQ(g.stopCount(), 2);
    EXPECT_EQ(g.stops().value(0.0f), QColor(255, 255, 255));
    EXPECT_EQ(g.stops().value(1.0f), QColor(128, 128, 128));
    EXPECT_EQ(g.edgeColor(KestLinearGradient::BottomEdge), QColor(64, 64, 64));
    EXPECT_FALSE(g.edgeColor(KestLinearGradient::TopEdge).isValid());
    EXPECT_FALSE(g.edgeColor(KestLinearGradient::LeftEdge).isValid());
    EXPECT_FALSE(g.edgeColor(KestLinearGradient::RightEdge).isValid());
    EXPECT_FALSE(g.textColor().isValid());

    // Scheme colour names, "a" for every edge, and items that fit nothing.
    const KestLinearGradient h =
        installed.scheme.schemeGradient(QStringLiteral("0.5=paper/a=ink/x=#000000/0.7=nonsense/stray//1=ink"));
    EXPECT_EQ(h.stopCount(), 2);
    EXPECT_EQ(h.stops().value(0.5f), QColor(0xdf, 0xe8, 0xf6));
    for (int edge : {KestLinearGradient::TopEdge, KestLinearGradient::BottomEdge, KestLinearGradient::LeftEdge,
                     KestLinearGradient::RightEdge})
        EXPECT_EQ(h.edgeColor(edge), QColor(0x15, 0x42, 0x8b));

    // Edge keys count by their first letter.
    const KestLinearGradient named = installed.scheme.schemeGradient(QStringLiteral("0=#000000/1=#ffffff/top=red/left=ink"));
    EXPECT_EQ(named.stopCount(), 2);
    EXPECT_EQ(named.edgeColor(KestLinearGradient::TopEdge), QColor(Qt::red));
    EXPECT_EQ(named.edgeColor(KestLinearGradient::LeftEdge), QColor(0x15, 0x42, 0x8b));
    EXPECT_FALSE(named.edgeColor(KestLinearGradient::BottomEdge).isValid());
}

TEST(KitColorScheme, OnlyTheOffice2007SchemeIsReadAndItsFirstEntryOfANameCounts)
{
    SchemeInstalled installed;
    const DomColorScheme &scheme = installed.scheme;
    EXPECT_EQ(scheme.color(QStringLiteral("paper")), QColor(0xdf, 0xe8, 0xf6));
    EXPECT_FALSE(scheme.color(QStringLiteral("#123456")).isValid());
    EXPECT_EQ(scheme.schemeColor(QStringLiteral("#123456")), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(scheme.schemeColor(QStringLiteral("red")), QColor(Qt::red));
    EXPECT_FALSE(scheme.schemeColor(QStringLiteral("no-such-colour")).isValid());
    EXPECT_EQ(scheme.classEntry(QStringLiteral("QLabel")).attribute(QStringLiteral("foreground")),
              QStringLiteral("ink"));
    EXPECT_TRUE(scheme.classEntry(QStringLiteral("QWidget")).isNull());
    EXPECT_TRUE(scheme.elementEntry(QStringLiteral("nobody")).isNull());
}

TEST(StyleCustomizer, AnElementEntryWinsOverAClassEntry)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    QLabel named;
    named.setObjectName(QStringLiteral("status-label"));
    EXPECT_TRUE(customizer.applyByName(&named) || customizer.applyByClass(&named));
    EXPECT_EQ(named.palette().color(QPalette::WindowText), QColor(0, 128, 0));

    QLabel plain;
    plain.setObjectName(QStringLiteral("other-label"));
    EXPECT_FALSE(customizer.applyByName(&plain));
    EXPECT_TRUE(customizer.applyByClass(&plain));
    EXPECT_EQ(plain.palette().color(QPalette::WindowText), QColor(0x15, 0x42, 0x8b));
}

TEST(StyleCustomizer, ClassesAreTriedMostDerivedFirstAndTreeViewsTakeTheListViewEntry)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    // A tree widget (what the kit's list view is built on) is the description's "QListView",
    // found before the "QFrame" entry of a superclass.
    QTreeWidget tree;
    EXPECT_TRUE(customizer.applyByClass(&tree));
    EXPECT_EQ(tree.palette().color(QPalette::Base), QColor(0xfa, 0xfa, 0xfa));
    EXPECT_NE(tree.font().weight(), QFont::Bold);
    // A frame takes its own class's entry; a bare widget has none.
    QFrame frame;
    EXPECT_TRUE(customizer.applyByClass(&frame));
    EXPECT_EQ(frame.font().weight(), QFont::Bold);
    EXPECT_TRUE(frame.autoFillBackground());
    QWidget bare;
    EXPECT_FALSE(customizer.applyByClass(&bare));
    EXPECT_FALSE(customizer.applyByName(&bare));
    // No scheme installed: nothing applies.
    setKitColorScheme(nullptr);
    QLabel label;
    EXPECT_FALSE(customizer.applyByClass(&label));
}

TEST(StyleCustomizer, UnknownColoursBadOpacityAndOddFontValuesChangeNothing)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    QLabel bad;
    bad.setObjectName(QStringLiteral("bad-colour"));
    const QColor before = bad.palette().color(QPalette::WindowText);
    ASSERT_TRUE(customizer.applyByName(&bad));
    EXPECT_EQ(bad.palette().color(QPalette::WindowText), before);
    EXPECT_EQ(bad.palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));

    const struct {
        const char *name;
        double opacity;
    } opacities[] = {{"opaque-half", 0.5}, {"opaque-over", 1.0}, {"opaque-text", 1.0}};
    for (const auto &c : opacities) {
        QWidget w;
        w.setObjectName(QLatin1String(c.name));
        ASSERT_TRUE(customizer.applyByName(&w)) << c.name;
        EXPECT_NEAR(w.windowOpacity(), c.opacity, 0.01) << c.name;
    }

    QLabel odd;
    odd.setObjectName(QStringLiteral("font-odd"));
    const int size = odd.font().pointSize();
    ASSERT_TRUE(customizer.applyByName(&odd));
    EXPECT_EQ(odd.font().weight(), QFont::Normal);  // "yes" is not a number: 0
    EXPECT_TRUE(odd.font().italic());
    EXPECT_EQ(odd.font().pointSize(), size);  // a size below 1 point is skipped
    QLabel big;
    big.setObjectName(QStringLiteral("font-big"));
    ASSERT_TRUE(customizer.applyByName(&big));
    EXPECT_EQ(big.font().pointSize(), 17);
    EXPECT_EQ(big.font().weight(), QFont::Bold);
    EXPECT_EQ(big.font().family(), QStringLiteral("Sans"));
}

TEST(StyleCustomizer, TheBackgroundGradientIsRepaintedOnlyWhenTheHeightChanges)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    QWidget banner;
    banner.setObjectName(QStringLiteral("banner"));
    banner.resize(100, 40);
    ASSERT_TRUE(customizer.applyByName(&banner));
    ASSERT_NE(customizer.backgroundGradient(&banner), nullptr);
    banner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banner));
    auto texture = [&] { return banner.palette().brush(QPalette::Window).texture(); };
    ASSERT_EQ(texture().height(), 40);
    EXPECT_EQ(texture().width(), 1);
    const qint64 first = texture().cacheKey();
    // The one-pixel column: white at the top, the bottom edge colour in the last row.
    EXPECT_EQ(texture().toImage().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(texture().toImage().pixel(0, 39), qRgb(64, 64, 64));
    banner.resize(300, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(texture().cacheKey(), first);
    banner.resize(300, 70);
    QCoreApplication::processEvents();
    EXPECT_EQ(texture().height(), 70);
    EXPECT_NE(texture().cacheKey(), first);
    // The widget shows it across its whole width.
    const QImage shot = banner.grab().toImage();
    EXPECT_EQ(shot.pixel(250, 69), qRgb(64, 64, 64));
}

TEST(StyleCustomizer, EntriesOfADestroyedWidgetAreForgotten)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    auto button = std::make_unique<QToolButton>();
    button->setObjectName(QStringLiteral("tool-skinned"));
    ASSERT_TRUE(customizer.applyByName(button.get()));
    const QWidget *key = button.get();
    EXPECT_NE(customizer.activeGradient(key), nullptr);
    EXPECT_NE(customizer.pressedGradient(key), nullptr);
    EXPECT_NE(customizer.onGradient(key), nullptr);
    button.reset();
    EXPECT_EQ(customizer.activeGradient(key), nullptr);
    EXPECT_EQ(customizer.pressedGradient(key), nullptr);
}

// A parent with a plain known background and one child under a look; the shot is the parent.
struct Stage {
    QWidget parent;
    explicit Stage(QWidget *child, QStyle *style, QSize size = QSize(40, 24))
    {
        parent.resize(200, 60);
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, background());
        parent.setPalette(p);
        child->setParent(&parent);
        child->setStyle(style);
        child->setGeometry(QRect(QPoint(10, 10), size));
        child->ensurePolished();
    }
    static QColor background() { return QColor(10, 200, 30); }
    QImage shot(QWidget *child, bool hovered)
    {
        child->setAttribute(Qt::WA_UnderMouse, hovered);
        return parent.grab().toImage();
    }
};

TEST(KestOffice2007Style, ToolButtonFacesByNameAndState)
{
    kitTestApp();
    KestOffice2007Style style;
    const QRgb outline = qRgb(255, 189, 105);
    {
        // ":flat" becomes auto-raise: blue panel at rest, the flat hot fill under the mouse.
        auto *flat = new QToolButton;
        flat->setObjectName(QStringLiteral("bookmark:flat"));
        Stage stage(flat, &style);
        EXPECT_TRUE(flat->autoRaise());
        const QImage rest = stage.shot(flat, false);
        EXPECT_EQ(rest.pixel(30, 22), qRgb(169, 199, 240));
        EXPECT_EQ(rest.pixel(10, 22), qRgb(127, 157, 185));
        const QImage over = stage.shot(flat, true);
        EXPECT_EQ(over.pixel(30, 22), qRgb(255, 231, 162));
        EXPECT_EQ(over.pixel(10, 22), outline);
        EXPECT_EQ(over.pixel(49, 33), outline);
    }
    {
        auto *plain = new QToolButton;
        plain->setObjectName(QStringLiteral("bookmark-no-border"));
        plain->setAutoRaise(true);
        Stage stage(plain, &style);
        EXPECT_EQ(stage.shot(plain, false).pixel(30, 22), rgb(Stage::background()));
        const QImage over = stage.shot(plain, true);
        EXPECT_EQ(over.pixel(10, 10), qRgb(255, 247, 214));  // the hot gradient's first row, no outline
        EXPECT_NE(over.pixel(10, 22), outline);
    }
    {
        auto *bare = new QToolButton;
        bare->setObjectName(QStringLiteral("close-no-background"));
        bare->setCheckable(true);
        Stage stage(bare, &style);
        for (bool checked : {false, true}) {
            bare->setChecked(checked);
            for (bool hovered : {false, true}) {
                const QImage shot = stage.shot(bare, hovered);
                EXPECT_EQ(shot.pixel(10, 10), rgb(Stage::background())) << checked << hovered;
                EXPECT_EQ(shot.pixel(30, 22), rgb(Stage::background())) << checked << hovered;
            }
        }
    }
    {
        // Not auto-raise and not under the mouse, yet hot.
        auto *stop = new QToolButton;
        stop->setObjectName(QStringLiteral("stop-button"));
        Stage stage(stop, &style);
        const QImage rest = stage.shot(stop, false);
        EXPECT_EQ(rest.pixel(10, 22), outline);
        QImage hot(40, 24, QImage::Format_RGB32);
        {
            QPainter painter(&hot);
            Office2007Looks::hot(painter, hot.rect(), true);
        }
        EXPECT_EQ(rest.pixel(30, 11), hot.pixel(20, 1));
        // Any other button at rest shows the framed blue panel.
        auto *other = new QToolButton;
        other->setObjectName(QStringLiteral("go-button"));
        Stage second(other, &style);
        EXPECT_EQ(second.shot(other, false).pixel(11, 10), qRgb(164, 191, 229));
    }
    {
        // On: the checked face; on under the mouse: the customizer's pressed gradient when it has one.
        SchemeInstalled installed;
        auto *skinned = new QToolButton;
        skinned->setObjectName(QStringLiteral("tool-skinned"));
        skinned->setCheckable(true);
        skinned->setAutoRaise(true);
        Stage stage(skinned, &style);
        ASSERT_NE(style.customizer()->pressedGradient(skinned), nullptr);
        EXPECT_EQ(stage.shot(skinned, true).pixel(30, 22), qRgb(0, 255, 0));  // active gradient
        skinned->setChecked(true);
        EXPECT_EQ(stage.shot(skinned, false).pixel(10, 22), qRgb(251, 140, 60));
        EXPECT_EQ(stage.shot(skinned, true).pixel(30, 22), qRgb(0, 0, 255));
    }
}

TEST(KestOffice2007Style, AnAutoRaiseButtonAtRestShowsItsParentsGradient)
{
    kitTestApp();
    KestOffice2007Style style;
    auto *button = new QToolButton;
    button->setAutoRaise(true);
    button->setText(QStringLiteral("Make"));
    Stage stage(button, &style);
    KestLinearGradient bar;
    bar.addStop(0.0f, QColor(250, 250, 250));
    bar.addStop(1.0f, QColor(100, 140, 200));
    QPalette p = stage.parent.palette();
    p.setBrush(QPalette::Window, QBrush(bar.gradientPixmap(1, 60)));
    stage.parent.setPalette(p);
    const QImage rest = stage.shot(button, false);
    for (int y : {11, 20, 32})
        EXPECT_EQ(rest.pixel(11, y), rest.pixel(100, y)) << y;
    EXPECT_NE(rest.pixel(11, 11), rest.pixel(11, 32));
}

TEST(KestOffice2007Style, AGradientComboSwitchesFillsUnderTheMouse)
{
    kitTestApp();
    KestOffice2007Style style;
    auto *combo = new KestComboBox(nullptr, QStringLiteral("configuration:gradient"));
    Stage stage(combo, &style, QSize(120, 24));
    const int row = 6;
    EXPECT_EQ(stage.shot(combo, false).pixel(40, 10 + row), rgb(KestLinearGradient(3870).colorAt(row, 24)));
    EXPECT_EQ(stage.shot(combo, true).pixel(40, 10 + row), rgb(KestLinearGradient(3879).colorAt(row, 24)));
    EXPECT_EQ(stage.shot(combo, false).pixel(40, 10 + row), rgb(KestLinearGradient(3870).colorAt(row, 24)));
    EXPECT_NE(KestLinearGradient(3870).colorAt(row, 24), KestLinearGradient(3879).colorAt(row, 24));
}

TEST(KestOffice2007Style, PushButtonFaces)
{
    kitTestApp();
    KestOffice2007Style style;
    auto *button = new QPushButton(QStringLiteral("OK"));
    Stage stage(button, &style, QSize(80, 24));
    const QImage enabled = stage.shot(button, false);
    EXPECT_EQ(enabled.pixel(12, 10), qRgb(112, 112, 112));  // the outer line, corners cut
    EXPECT_EQ(enabled.pixel(11, 11), qRgb(147, 147, 147));
    button->setEnabled(false);
    const QImage disabled = stage.shot(button, false);
    EXPECT_EQ(disabled.pixel(11, 10), qRgb(164, 191, 229));  // the blue panel's top line
    EXPECT_EQ(disabled.pixel(11, 33), qRgb(159, 187, 223));
    EXPECT_EQ(disabled.pixel(11, 11), qRgb(182, 203, 228));
}

TEST(KestOffice2007Style, MenuChecksLookTheSameHighlightedOrNot)
{
    kitTestApp();
    KestOffice2007Style style;
    auto draw = [&](bool active) {
        QImage image(24, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawMenuCheck(&painter, QRect(0, 0, 22, 22), active, false);
        return image;
    };
    EXPECT_EQ(draw(true), draw(false));
    EXPECT_EQ(draw(false).pixel(10, 10), qRgb(255, 227, 149));
    EXPECT_EQ(draw(false).pixel(1, 1), qRgb(242, 149, 54));
}

TEST(KestMacStyle, CheckedStripButtonsGetTheGreyGradientAboveTheStripsBottomRow)
{
    QImage image(30, 20, QImage::Format_RGB32);
    auto face = [&](QStyle::State state, bool down) {
        image.fill(qRgb(1, 2, 3));
        QPainter painter(&image);
        KestMacStyle::drawStripButtonFace(painter, image.rect(), state, down);
    };
    face(QStyle::State_On, false);
    EXPECT_EQ(image.pixel(5, 0), qRgb(165, 165, 165));
    EXPECT_EQ(image.pixel(5, 18), qRgb(150, 150, 150));
    EXPECT_EQ(image.pixel(5, 19), qRgb(1, 2, 3));
    face(QStyle::State_On | QStyle::State_MouseOver, false);
    EXPECT_EQ(image.pixel(5, 0), qRgb(165, 165, 165));
    face(QStyle::State_MouseOver | QStyle::State_Raised, false);
    EXPECT_EQ(image.pixel(5, 5), qRgb(1, 2, 3));
    face(QStyle::State_Sunken, true);
    EXPECT_EQ(image.pixel(5, 0), rgb(KestLinearGradient(50).colorAt(0, 20)));
    EXPECT_EQ(image.pixel(5, 19), rgb(KestLinearGradient(50).colorAt(19, 20)));
}

TEST(KestMacStyle, TheSchemeRecoloursOnlyWidgetsWithoutAPaletteOfTheirOwn)
{
    kitTestApp();
    SchemeInstalled installed;
    KestMacStyle style;
    QLabel owned;
    QPalette mine = owned.palette();
    mine.setColor(QPalette::WindowText, QColor(1, 2, 3));
    owned.setPalette(mine);
    owned.setStyle(&style);
    owned.ensurePolished();
    EXPECT_EQ(owned.palette().color(QPalette::WindowText), QColor(1, 2, 3));

    QWidget parent;
    auto *label = new QLabel(&parent);
    label->setAutoFillBackground(true);
    label->setStyle(&style);
    label->ensurePolished();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x15, 0x42, 0x8b));
    EXPECT_FALSE(label->autoFillBackground());  // the parent's gradient shows through
    // Leaving the look gives the label its inherited palette back.
    label->setStyle(QApplication::style());
    EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(0x15, 0x42, 0x8b));
}

TEST(ApplicationStyle, TheSkinSettingChoosesTheLook)
{
    kitTestApp();
    auto kind = [](KestStyle *style) {
        std::unique_ptr<KestStyle> owned(style);
        return dynamic_cast<KestMacStyle *>(style) ? 2 : dynamic_cast<KestOffice2007Style *>(style) ? 1 : 0;
    };
    EXPECT_EQ(kind(createApplicationStyle(0)), 0);
    EXPECT_EQ(kind(createApplicationStyle(1)), 1);
    EXPECT_EQ(kind(createApplicationStyle(2)), 2);
    EXPECT_EQ(kind(createApplicationStyle(7)), 1);

    EXPECT_EQ(applicationSkin(), 1);  // no settings
    QTemporaryDir dir;
    setRootUserDirectory(dir.path());
    {
        EnvironmentSettings settings;
        settings.defineSettings();
        settings.setSaveEnabled(false);
        const struct {
            const char *stored;
            int skin;
        } cases[] = {{"Office XP", 0}, {"Office 2007", 1}, {"2", 2}, {"0", 0}, {"plaid", 1}};
        for (const auto &c : cases) {
            settings.writeSetting(QStringLiteral("Environment/General/Skin"), QLatin1String(c.stored));
            EXPECT_EQ(applicationSkin(), c.skin) << c.stored;
        }
    }
    setRootUserDirectory(QString());
}

TEST(KestMacStyle, ACheckedToolButtonOnAWidgetStripIsGreyAboveTheStripsBottomRow)
{
    kitTestApp();
    KestMacStyle style;
    WidgetStrip strip;
    strip.resize(200, 60);
    auto *button = new QToolButton(&strip);
    button->setCheckable(true);
    button->setChecked(true);
    button->setStyle(&style);
    button->setGeometry(20, 10, 40, 24);
    button->ensurePolished();
    const QImage shot = strip.grab().toImage();
    EXPECT_EQ(shot.pixel(30, 10), qRgb(165, 165, 165));
    EXPECT_EQ(shot.pixel(30, 32), qRgb(150, 150, 150));
    EXPECT_EQ(shot.pixel(30, 33), shot.pixel(100, 33));  // the strip's own background
}

TEST(StyleCustomizer, AFrameEntryColoursAKitFrame)
{
    kitTestApp();
    SchemeInstalled installed;
    StyleCustomizer customizer;
    KestFrame frame(nullptr, QStringLiteral("framed"));
    ASSERT_TRUE(customizer.applyByName(&frame));
    EXPECT_EQ(frame.frameColor(), QColor(0x15, 0x42, 0x8b));
}

}  // namespace
