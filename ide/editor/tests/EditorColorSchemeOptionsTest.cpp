// The colour-scheme options page: it starts from the stored value, applies a built-in scheme,
// takes changed colours and font toggles into its working copy and stores it on accept.
#include "EditorTestApp.h"

#include "ide/editor/EditorColorSchemeOptions.h"
#include "kit/ColorToolButton.h"
#include "kit/KestLineEdit.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <QToolButton>

namespace {

class SchemePage : public testing::Test {
protected:
    void SetUp() override { editorTestApp(); }

    PropertyClass schemeClass{QStringLiteral("Text Editor/Color Scheme V4"), PropertyClass::StringList,
                              QStringLiteral("(Internal)"), QStringLiteral("(Internal)"), QStringLiteral("(Internal)"),
                              QStringLiteral("(Internal)")};
    SimplePropertyValue value{&schemeClass};
};

TEST_F(SchemePage, EmptySettingShowsTheStandardScheme)
{
    EditorColorSchemeOptions page(nullptr, &value);
    page.initializeWidgets();
    EXPECT_EQ(page.schemeCombo()->objectName(), "color-scheme-combo:flat");
    EXPECT_EQ(page.schemeCombo()->count(), 8);
    EXPECT_EQ(page.schemeCombo()->currentText(), "Tarvex Standard");
    EXPECT_EQ(page.foregroundButton(CodeEditScheme::Selection)->color(), QColor(255, 235, 156));
    EXPECT_EQ(page.backgroundButton(CodeEditScheme::Selection), nullptr);
    EXPECT_TRUE(page.fontToggle(CodeEditScheme::Keyword, 0)->isChecked());
    EXPECT_FALSE(page.fontToggle(CodeEditScheme::Keyword, 1)->isChecked());
    EXPECT_TRUE(page.fontToggle(CodeEditScheme::Comment, 1)->isChecked());
}

TEST_F(SchemePage, ChosenSchemeKeepsItsNameWhenAColourChanges)
{
    EditorColorSchemeOptions page(nullptr, &value);
    page.initializeWidgets();
    page.selectColorScheme(1);
    EXPECT_EQ(page.foregroundButton(CodeEditScheme::Background)->color(), QColor("#1a1a1a"));
    page.foregroundButton(CodeEditScheme::Literal)->setColor(QColor("#123456"));
    page.fontToggle(CodeEditScheme::Literal, 2)->click();
    page.accept();
    const QStringList stored = value.toStringList();
    ASSERT_EQ(stored.size(), 27);
    EXPECT_EQ(stored[0], "Tarvex Dark");
    EXPECT_EQ(stored[2], "4,#123456,Automatic");
    EXPECT_EQ(stored[18], "0,#1a1a1a,Automatic");

    // A second page starts from what was stored.
    EditorColorSchemeOptions again(nullptr, &value);
    again.initializeWidgets();
    EXPECT_EQ(again.schemeCombo()->currentText(), "Tarvex Dark");
    EXPECT_EQ(again.workingScheme().styles[1].foreground, QColor("#123456"));
    EXPECT_TRUE(again.fontToggle(CodeEditScheme::Literal, 2)->isChecked());
}

}  // namespace
