// The styles description's colour attributes, named gradients and ribbon frames, the palette
// entry setter, the label spacing and revealing a disclosure panel.
#include "kit/ColorToolButton.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestLabel.h"
#include "kit/KestToolButton.h"
#include "kit/KitColorScheme.h"
#include "kit/StyleCustomizer.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// "red" is one of the scheme's own colour names, and a gradient is named.
const char *const namedScheme = R"(<kest>
  <colorscheme name="Office 2007">
    <gradient name="sky" value="0=paper/1=#ffffff/t=ink"/>
    <gradient name="echo" value="sky"/>
    <color name="red" value="#010203"/>
    <color name="paper" value="#dfe8f6"/>
    <color name="ink" value="#15428b"/>
    <element name="named-red" foreground="red" text="no-such-colour"/>
    <element name="base-and-background" base="#00ff00" background="#ff0000"/>
    <element name="ribbon-panel" frame="ink"/>
    <element name="plain"/>
  </colorscheme>
</kest>)";

struct NamedSchemeInstalled {
    DomColorScheme scheme;
    NamedSchemeInstalled()
    {
        QDomDocument document;
        document.setContent(QByteArray(namedScheme));
        scheme.read(document);
        setKitColorScheme(&scheme);
    }
    ~NamedSchemeInstalled() { setKitColorScheme(nullptr); }
};

TEST(StyleColorAttributes, ANamedColourWinsAndAnUnknownOneChangesNothing)
{
    kitTestApp();
    NamedSchemeInstalled installed;
    const QDomElement entry = installed.scheme.elementEntry(QStringLiteral("named-red"));
    QPalette palette;
    const QPalette before = palette;
    bool changed = false;
    StyleCustomizer::setColorFromAttribute(palette, entry, QStringLiteral("text"), QPalette::Text, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(palette.color(QPalette::Text), before.color(QPalette::Text));
    StyleCustomizer::setColorFromAttribute(palette, entry, QStringLiteral("base"), QPalette::Base, changed);
    EXPECT_FALSE(changed);
    StyleCustomizer::setColorFromAttribute(palette, entry, QStringLiteral("foreground"), QPalette::WindowText,
                                           changed);
    EXPECT_TRUE(changed);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(palette.color(group, QPalette::WindowText), QColor(1, 2, 3)) << group;

    // An entry with no colour attribute leaves a widget's palette as it was.
    QWidget widget;
    widget.setObjectName(QStringLiteral("plain"));
    const QPalette own = widget.palette();
    StyleCustomizer customizer;
    ASSERT_TRUE(customizer.applyByName(&widget));
    EXPECT_EQ(widget.palette(), own);
}

TEST(StyleColorAttributes, TheBackgroundIsAppliedAgainAfterTheOthers)
{
    kitTestApp();
    NamedSchemeInstalled installed;
    StyleCustomizer customizer;
    // A line edit erases in its base colour: the background wins over the base attribute.
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("base-and-background"));
    ASSERT_TRUE(customizer.applyByName(&edit));
    EXPECT_EQ(edit.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST(StyleColorAttributes, ANamedGradientIsCopiedAndATextIsNeverStoredUnderAName)
{
    NamedSchemeInstalled installed;
    const KestLinearGradient *sky = installed.scheme.gradient(QStringLiteral("sky"));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->stopCount(), 2);
    EXPECT_EQ(sky->stops().value(0.0f), QColor(0xdf, 0xe8, 0xf6));
    EXPECT_EQ(sky->edgeColor(KestLinearGradient::TopEdge), QColor(0x15, 0x42, 0x8b));
    EXPECT_TRUE(installed.scheme.schemeGradient(QStringLiteral("sky")) == *sky);
    // A gradient's own text is read as a text, so naming another gradient gives nothing.
    EXPECT_EQ(installed.scheme.gradient(QStringLiteral("echo"))->stopCount(), 0);
    // Texts stay texts.
    const QString text = QStringLiteral("0=#000000/1=#ffffff/t=red");
    const KestLinearGradient parsed = installed.scheme.schemeGradient(text);
    EXPECT_EQ(parsed.stopCount(), 2);
    EXPECT_EQ(parsed.edgeColor(KestLinearGradient::TopEdge), QColor(1, 2, 3));
    EXPECT_EQ(installed.scheme.gradient(text), nullptr);
    EXPECT_EQ(installed.scheme.gradient(QStringLiteral("nothing")), nullptr);
}

TEST(StyleColorAttributes, AFrameEntryColoursARibbonPanelAndRepaintsIt)
{
    kitTestApp();
    NamedSchemeInstalled installed;
    FluentRibbon ribbon;
    auto *panel = new FluentPanel(QStringLiteral("Build"), &ribbon);
    panel->setObjectName(QStringLiteral("ribbon-panel"));
    ribbon.finish();
    ribbon.resize(300, 90);
    ribbon.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ribbon));
    StyleCustomizer customizer;
    ASSERT_TRUE(customizer.applyByName(panel));
    EXPECT_EQ(panel->frameColor(), QColor(0x15, 0x42, 0x8b));
    const QImage shot = panel->grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), QColor(0x15, 0x42, 0x8b));
}

TEST(KitPalette, AnEntryIsStoredByIndexAndItsNameIsNotUsed)
{
    KitPalette palette;
    EXPECT_EQ(palette.color(16), kitPalette().color(16));
    palette.setPaletteEntry(QColor(1, 2, 3), 16, QStringLiteral("Anything"));
    EXPECT_EQ(palette.color(16), QColor(1, 2, 3));
    EXPECT_EQ(palette.name(16), kitPalette().name(16));
    palette.setPaletteEntry(QColor(9, 9, 9), 40, QString());
    palette.setPaletteEntry(QColor(9, 9, 9), -1, QString());
    EXPECT_FALSE(palette.color(40).isValid());
    EXPECT_EQ(palette.color(0), kitPalette().color(0));
}

TEST(TextIconLabel, TheSpacingGoesBeforeEachPictureThatFollowsAnEarlierPart)
{
    kitTestApp();
    TextIconLabel label;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    label.setPixmap(0, picture);
    label.setText(0, QStringLiteral("one"));
    label.setPixmap(1, picture);
    label.setPixmap(2, picture);
    const int plain = label.sizeHint().width();
    label.setSpacing(3);
    EXPECT_EQ(label.spacing(), 3);
    // Two pictures follow an earlier part; the first one does not.
    EXPECT_EQ(label.sizeHint().width(), plain + 6);
}

TEST(DisclosurePanel, RevealShowsTheBodyThroughItsToggle)
{
    kitTestApp();
    DisclosurePanel panel(QStringLiteral("Options"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy revealed(panel.disclosureWidget(), &DisclosureWidget::revealed);
    EXPECT_FALSE(panel.contentFrame()->isVisible());
    panel.reveal();
    EXPECT_TRUE(panel.contentFrame()->isVisible());
    EXPECT_FALSE(panel.disclosureWidget()->isConcealed());
    EXPECT_EQ(revealed.count(), 1);
    panel.conceal();
    EXPECT_FALSE(panel.contentFrame()->isVisible());
}

} // namespace
