// The editors of plain property types, the acceptors of the option pages and the grouped
// target chooser, driven through their real widgets.
#include "ide/windows/PropertyAcceptors.h"
#include "ide/windows/PropertyValueEditors.h"
#include "ide/windows/TargetSelectionWidget.h"

#include "ide/windows/tests/ToolWindowsTestApp.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/TextBlock.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Setting {
    Setting(int type, const QString &text = QString())
        : propertyClass(QStringLiteral("p"), type, QString(), QStringLiteral("Group"), QStringLiteral("Name"),
                        QStringLiteral("What it does.")),
          value(&propertyClass, text)
    {
        toolWindowsTestApp();
    }
    PropertyClass propertyClass;
    SimplePropertyValue value;
};

TEST(PropertyValueEditors, IntegerCoversTheWholeRangeAndShowsTheSuffix)
{
    Setting setting(PropertyClass::Integer, QStringLiteral("12"));
    setting.propertyClass.setSuffix(QStringLiteral("bytes"));
    IntegerEditor editor(&setting.value, nullptr);
    QSpinBox *spin = editor.spinBox();
    EXPECT_EQ(spin->suffix(), QStringLiteral(" bytes"));
    EXPECT_EQ(spin->value(), 12);
    for (int n : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        spin->setValue(n);
        EXPECT_EQ(editor.value(), QString::number(n));
    }
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Property Editor"));
}

TEST(PropertyValueEditors, ListAndScriptEditorsStoreTheirOwnForms)
{
    Setting list(PropertyClass::StringList, QStringLiteral("a;b"));
    StringListPropertyEditor listEditor(&list.value, nullptr);
    listEditor.listEdit()->editor()->setPlainText(QStringLiteral("one;x\ntwo"));
    EXPECT_EQ(listEditor.value(), QStringLiteral("one\\;x;two"));

    Setting script(PropertyClass::JavaScript, QStringLiteral("var a = 1; a++;\nreturn a;"));
    JavaScriptPropertyEditor scriptEditor(&script.value, nullptr);
    // The semicolons of a script are its own, not list separators.
    EXPECT_EQ(scriptEditor.value(), QStringLiteral("var a = 1; a++;\nreturn a;"));
    scriptEditor.listEdit()->editor()->setPlainText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(scriptEditor.value(), QStringLiteral("first\nsecond"));
}

TEST(PropertyValueEditors, EnumerationStartsAtTheValueIndex)
{
    Setting setting(PropertyClass::Enumeration, QStringLiteral("Level 1"));
    setting.propertyClass.setEnumerates({QStringLiteral("None"), QStringLiteral("Level 1"), QStringLiteral("Level 2")});
    EnumerationEditor editor(&setting.value, nullptr);
    EXPECT_EQ(editor.value(), QStringLiteral("Level 1"));
    editor.comboBox()->setCurrentIndex(2);
    EXPECT_EQ(editor.value(), QStringLiteral("Level 2"));
    EXPECT_EQ(editor.comboBox()->focusPolicy(), Qt::NoFocus);
}

TEST(PropertyValueEditors, ExtendedEnumerationDisablesOkOnATitle)
{
    Setting setting(PropertyClass::Enumeration, QStringLiteral("MSP430F149"));
    setting.propertyClass.setEnumerates({QStringLiteral("MSP430F149~~F1xx"), QStringLiteral("MSP430F2274~~F2xx"),
                                         QStringLiteral("MSP430F123~~F1xx")});
    ExtendedEnumerationEditor editor(&setting.value, nullptr);
    EXPECT_EQ(editor.value(), QStringLiteral("MSP430F149"));
    EXPECT_TRUE(editor.button(KestDialog::Ok)->isEnabled());
    editor.chooser()->list()->setCurrentRow(0);
    EXPECT_TRUE(editor.chooser()->isTitle(0));
    EXPECT_FALSE(editor.button(KestDialog::Ok)->isEnabled());
    EXPECT_EQ(editor.value(), QString());
    editor.chooser()->list()->setCurrentRow(1);
    EXPECT_TRUE(editor.button(KestDialog::Ok)->isEnabled());
}

TEST(PropertyValueEditors, PortNameIsWhatTheParenthesesHold)
{
    EXPECT_EQ(COMPortEditor::portName(QStringLiteral("USB serial (/dev/ttyUSB0)")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(COMPortEditor::portName(QStringLiteral("/dev/ttyS3")), QStringLiteral("/dev/ttyS3"));
    Setting setting(PropertyClass::COMPort, QStringLiteral("/dev/ttyACM7"));
    COMPortEditor editor(&setting.value, nullptr);
    EXPECT_EQ(editor.value(), QStringLiteral("/dev/ttyACM7"));
}

TEST(PropertyValueEditors, TypesChooseTheirEditor)
{
    struct Case {
        int type;
        const char *className;
    };
    for (const Case &c : {Case{PropertyClass::Boolean, "EnumerationEditor"}, Case{PropertyClass::Integer, "IntegerEditor"},
                          Case{PropertyClass::IntegerRange, "IntegerEditor"}, Case{PropertyClass::IntegerHex, "StringEditor"},
                          Case{PropertyClass::String, "StringEditor"},
                          Case{PropertyClass::StringList, "StringListPropertyEditor"},
                          Case{PropertyClass::JavaScript, "JavaScriptPropertyEditor"},
                          Case{PropertyClass::Commands, "JavaScriptPropertyEditor"},
                          Case{PropertyClass::COMPort, "COMPortEditor"}}) {
        Setting setting(c.type);
        std::unique_ptr<PropertyEditor> editor(makePropertyValueEditor(&setting.value, nullptr, nullptr));
        ASSERT_NE(editor, nullptr) << c.className;
        EXPECT_STREQ(editor->metaObject()->className(), c.className);
    }
    Setting folder(PropertyClass::DirPathList);
    EXPECT_EQ(makePropertyValueEditor(&folder.value, nullptr, nullptr), nullptr);
}

TEST(PropertyAcceptors, ShowAndStoreTheirValues)
{
    Setting flag(PropertyClass::Boolean, QStringLiteral("Yes"));
    BooleanCheckBoxPropertyAcceptor box(nullptr, &flag.value);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.whatsThis(), QStringLiteral("What it does."));
    box.setChecked(false);
    box.accept();
    EXPECT_FALSE(flag.value.toBool());

    Setting number(PropertyClass::IntegerRange, QStringLiteral("5"));
    number.propertyClass.setSuffix(QStringLiteral("s"));
    IntegerSpinBoxPropertyAcceptor spin(nullptr, &number.value);
    EXPECT_EQ(spin.QSpinBox::value(), 0); // the class's range is 0 to 0 until it is given one
    EXPECT_EQ(spin.suffix(), QStringLiteral(" s"));

    // A ranged class: its range, its special text at the minimum, and the value as a number.
    PropertyClass ranged(QStringLiteral("r"), PropertyClass::IntegerRange, 0, 300, QString(), QStringLiteral("Group"),
                         QStringLiteral("Timeout"), QString(), 0);
    ranged.setSpecialValue(QStringLiteral("Never"));
    SimplePropertyValue timeout(&ranged, QStringLiteral("120"));
    IntegerSpinBoxPropertyAcceptor limits(nullptr, &timeout);
    EXPECT_EQ(limits.minimum(), 0);
    EXPECT_EQ(limits.maximum(), 300);
    EXPECT_EQ(limits.singleStep(), 1);
    EXPECT_EQ(limits.QSpinBox::value(), 120);
    EXPECT_EQ(limits.whatsThis(), QString());
    limits.setValue(0);
    EXPECT_EQ(limits.text(), QStringLiteral("Never"));
    limits.setValue(45);
    limits.accept();
    EXPECT_EQ(timeout.toInt(), 45);

    Setting choice(PropertyClass::String, QStringLiteral("Other"));
    choice.propertyClass.setEnumerates({QStringLiteral("First"), QStringLiteral("Second")});
    StringComboBoxPropertyAcceptor combo(nullptr, &choice.value);
    EXPECT_EQ(combo.currentText(), QStringLiteral("First"));
    combo.accept();
    EXPECT_EQ(choice.value.value(), QStringLiteral("First"));

    // Every item equal to the value becomes current in turn: the last one wins.
    Setting twice(PropertyClass::String, QStringLiteral("Same"));
    twice.propertyClass.setEnumerates({QStringLiteral("Same"), QStringLiteral("Other"), QStringLiteral("Same")});
    StringComboBoxPropertyAcceptor last(nullptr, &twice.value);
    EXPECT_EQ(last.currentIndex(), 2);
    EXPECT_EQ(last.objectName(), QStringLiteral("string-combo-property-acceptor:flat"));

    Setting text(PropertyClass::String, QStringLiteral("abc"));
    StringLineEditPropertyAcceptor edit(nullptr, &text.value);
    EXPECT_EQ(edit.objectName(), QStringLiteral("acceptor:flat"));
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    edit.setText(QStringLiteral("xyz"));
    edit.accept();
    EXPECT_EQ(text.value.value(), QStringLiteral("xyz"));

    Setting list(PropertyClass::StringList, QStringLiteral("a;b"));
    StringListEditPropertyAcceptor lines(nullptr, &list.value);
    EXPECT_EQ(lines.toPlainText(), QStringLiteral("a\nb"));
    lines.setPlainText(QStringLiteral("one\n\n\ntwo\n"));
    lines.accept();
    EXPECT_EQ(list.value.toStringList(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

QStringList shown(const TargetSelectionWidget &widget)
{
    QStringList texts;
    for (int i = 0; i < widget.list()->count(); ++i)
        texts << (widget.isTitle(i) ? QStringLiteral("[") + widget.list()->item(i)->text() + QLatin1Char(']')
                                    : widget.list()->item(i)->text().trimmed());
    return texts;
}

TEST(TargetSelection, GroupsFollowTheUnnamedChoices)
{
    toolWindowsTestApp();
    TargetSelectionWidget widget(true, true, false, {QStringLiteral("b1"), QStringLiteral("a1"), QStringLiteral("free")},
                                 {QStringLiteral("B"), QStringLiteral("A"), QString()});
    widget.filterChoices(QString());
    EXPECT_EQ(shown(widget), (QStringList{QStringLiteral("free"), QStringLiteral("[A]"), QStringLiteral("a1"),
                                          QStringLiteral("[B]"), QStringLiteral("b1")}));
    QTest::keyClicks(widget.lineEdit(), QStringLiteral("A1"));
    EXPECT_EQ(shown(widget), (QStringList{QStringLiteral("[A]"), QStringLiteral("a1")}));
    EXPECT_EQ(widget.currentText(), QStringLiteral("a1"));
    widget.lineEdit()->setText(QStringLiteral("zz"));
    EXPECT_TRUE(widget.list()->isHidden());
    EXPECT_EQ(widget.list()->count(), 0);
    EXPECT_EQ(widget.lineEdit()->badge(), QStringLiteral("No match"));
    widget.lineEdit()->setText(QStringLiteral("b"));
    EXPECT_EQ(widget.lineEdit()->badge(), QString());
}

TEST(TargetSelection, KeysSkipTitlesButTabWraps)
{
    toolWindowsTestApp();
    TargetSelectionWidget widget(true, true, false, {QStringLiteral("x"), QStringLiteral("y")},
                                 {QStringLiteral("G"), QStringLiteral("G")});
    widget.filterChoices(QStringLiteral("nothing"));
    EXPECT_EQ(widget.list()->currentRow(), 1);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Up);
    EXPECT_EQ(widget.list()->currentRow(), 1);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Down);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(widget.list()->currentRow(), 2);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(widget.list()->currentRow(), 0);
    int picked = 0;
    QObject::connect(&widget, &TargetSelectionWidget::selected, [&] { ++picked; });
    QTest::keyClick(widget.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(picked, 0);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Backtab);
    QTest::keyClick(widget.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(widget.current(), QStringLiteral("y"));
}

TEST(TargetSelection, ShowsAtMostTwentyRows)
{
    toolWindowsTestApp();
    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts << QStringLiteral("device%1").arg(i, 2, 10, QLatin1Char('0'));
    TargetSelectionWidget widget(true, true, false, texts, {});
    widget.filterChoices(QStringLiteral("device07"));
    EXPECT_EQ(widget.list()->height(), 20 * widget.list()->sizeHintForRow(0));
    EXPECT_EQ(widget.currentText(), QStringLiteral("device07"));
}

TEST(TargetSelection, PopupPicksOnASingleClickAfterClosing)
{
    toolWindowsTestApp();
    TargetSelectionWidget widget(true, true, true, {QStringLiteral("one"), QStringLiteral("two")}, {});
    widget.show();
    widget.filterChoices(QString());
    bool visibleWhenPicked = true;
    QString picked;
    QObject::connect(&widget, &TargetSelectionWidget::selected, [&](const QString &text) {
        picked = text;
        visibleWhenPicked = widget.isVisible();
    });
    QListWidgetItem *item = widget.list()->item(1);
    QTest::mouseClick(widget.list()->viewport(), Qt::LeftButton, {}, widget.list()->visualItemRect(item).center());
    EXPECT_EQ(picked, QStringLiteral("two"));
    EXPECT_FALSE(visibleWhenPicked);
}

} // namespace
