// The floating-point display directive editor: the directive text read into the two combos and
// written back, and its row among the editors chosen by class.
#include "project/explorer/FloatingPointFormatEditor.h"

#include "kit/KestLineEdit.h"
#include "kit/tests/KitTestApp.h"
#include "project/explorer/PropertyEditor.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct DirectiveCase {
    const char *text;
    int format;
    QString precision;
    const char *written;
};

// Loads as the combos show it, and what comes back unchanged.
const DirectiveCase directiveCases[] = {
    {"%.3f", 1, QStringLiteral("3"), "%.3f"},
    {"%e", 2, QStringLiteral("9"), "%.9e"},
    {"%g", 0, QStringLiteral("9"), "%.9g"},
    {"%.0g", 0, QStringLiteral("1"), "%.1g"},
    {"%.12e", 2, QStringLiteral("12"), "%.12e"},
    {"%.2fe", 1, QStringLiteral("9"), "%.9f"},
    {"%.4ef", 1, QStringLiteral("9"), "%.9f"},
    {"%.x3g", 0, QStringLiteral("9"), "%.9g"},
    {"", 0, QStringLiteral("9"), "%.9g"},
};

TEST(FloatingPointFormatEditor, LoadsTheDirectiveAndWritesItBack)
{
    kitTestApp();
    FloatingPointFormatEditor editor(nullptr);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Floating Point Format"));
    EXPECT_EQ(editor.formatCombo()->count(), 3);
    EXPECT_EQ(editor.precisionCombo()->count(), 12);
    for (const DirectiveCase &c : directiveCases) {
        editor.load(QString::fromLatin1(c.text));
        EXPECT_EQ(editor.formatCombo()->currentIndex(), c.format) << c.text;
        EXPECT_EQ(editor.precisionCombo()->currentText(), c.precision) << c.text;
        EXPECT_EQ(editor.value(), QString::fromLatin1(c.written)) << c.text;
    }
    editor.formatCombo()->setCurrentIndex(2);
    editor.precisionCombo()->setCurrentIndex(4);
    EXPECT_EQ(editor.value(), QStringLiteral("%.5e"));
}

TEST(FloatingPointFormatEditor, IsTheEditorOfItsSettingWithoutASolution)
{
    kitTestApp();
    PropertyClass setting(QString::fromLatin1(FloatingPointFormatEditor::settingKey()), PropertyClass::Custom,
                          QStringLiteral("Debugging"), QStringLiteral("Display Options"),
                          QStringLiteral("Display Floating Point Number In"), QString());
    std::unique_ptr<PropertyEditor> editor(createPropertyEditor(nullptr, &setting, nullptr));
    auto *format = dynamic_cast<FloatingPointFormatEditor *>(editor.get());
    ASSERT_NE(format, nullptr);
    SimplePropertyValue value(&setting, QStringLiteral("%.3f"));
    format->setPropertyValue(&value);
    EXPECT_EQ(format->value(), QStringLiteral("%.3f"));
    EXPECT_TRUE(isDialogOnlyProperty(&setting, nullptr));
}

} // namespace
