#include "kit/FlowLayout.h"
#include "kit/KitValidators.h"
#include "kit/SpinBox.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWidgetItem>

namespace {

QValidator::State rate(const QValidator &validator, QString text)
{
    int pos = 0;
    return validator.validate(text, pos);
}

// A fixed-size item, as a widget of that size hint would be.
class FixedItem : public QSpacerItem {
public:
    FixedItem(int w, int h) : QSpacerItem(w, h, QSizePolicy::Fixed, QSizePolicy::Fixed) {}
};

}  // namespace

TEST(BaseValidator, RatesTextsInItsRadix)
{
    struct Case {
        int radix;
        const char *text;
        QValidator::State state;
    } cases[] = {
        {10, "", QValidator::Intermediate},    {10, "42", QValidator::Acceptable},
        {10, "150", QValidator::Intermediate}, {10, "-", QValidator::Invalid},
        {10, "12a", QValidator::Invalid},      {10, " 7", QValidator::Acceptable},
        {16, "0x1F", QValidator::Acceptable},  {16, "ff", QValidator::Intermediate},
        {16, "g", QValidator::Invalid},        {2, "1100100", QValidator::Acceptable},
        {2, "102", QValidator::Invalid},       {36, "2s", QValidator::Acceptable},
        {10, "-5", QValidator::Intermediate},
    };
    for (const Case &c : cases) {
        BaseValidator validator(nullptr, QString(), c.radix);
        validator.setRange(0, 100);
        EXPECT_EQ(rate(validator, QString::fromLatin1(c.text)), c.state) << c.radix << " " << c.text;
    }
    EXPECT_EQ(rate(BaseValidator(nullptr, QString(), 10), QString()), QValidator::Intermediate);
}

TEST(BaseValidator, OutOfRangeRadixBecomesSixteen)
{
    for (int radix : {1, 37, 0, -3})
        EXPECT_EQ(BaseValidator(nullptr, QString(), radix).radix(), 16) << radix;
    EXPECT_EQ(BaseValidator(nullptr, QString(), 36).radix(), 36);
}

TEST(FileNameValidator, AllowsLettersDigitsAndFewMarks)
{
    FileNameValidator validator;
    struct Case {
        QString text;
        QValidator::State state;
    } cases[] = {
        {"my file-1.c", QValidator::Acceptable}, {"dir/name.c", QValidator::Invalid},
        {"   ", QValidator::Intermediate},       {"", QValidator::Intermediate},
        {QString::fromUtf8("Größe_2.h"), QValidator::Acceptable}, {"a\\b", QValidator::Invalid},
        {"name:1", QValidator::Invalid},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rate(validator, c.text), c.state) << c.text.toStdString();
}

TEST(ColumnValidator, EmptyIsAcceptable)
{
    ColumnValidator validator(0, 256);
    EXPECT_EQ(rate(validator, ""), QValidator::Acceptable);
    EXPECT_EQ(rate(validator, "16"), QValidator::Acceptable);
    EXPECT_EQ(rate(validator, "300"), QValidator::Intermediate);
    EXPECT_EQ(rate(validator, "x"), QValidator::Invalid);
}

TEST(SpinBox, ShowsAndReadsItsRadix)
{
    kitTestApp();
    for (int radix : {1, 37}) {
        SpinBox box(0, 1000, 1, nullptr, QString(), radix);
        EXPECT_EQ(box.radix(), 16);
        EXPECT_EQ(box.prefix(), "0x");
    }
    SpinBox hex(0, 4096, 1, nullptr, QString(), 16);
    EXPECT_FALSE(hex.findChild<QLineEdit *>()->hasFrame());
    hex.setValue(255);
    EXPECT_EQ(hex.text(), "0xff");
    EXPECT_EQ(hex.cleanText(), "ff");
    hex.show();
    hex.findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(&hex, "0x1F");
    hex.interpretText();
    EXPECT_EQ(hex.value(), 31);

    SpinBox decimal(0, 1000, 1, nullptr, QString(), 10);
    EXPECT_EQ(decimal.prefix(), "");
    decimal.setValue(12);
    EXPECT_EQ(decimal.text(), "12");
    QString typed = "12a";
    int pos = 3;
    EXPECT_EQ(decimal.validate(typed, pos), QValidator::Invalid);
    typed = "2000";
    EXPECT_EQ(decimal.validate(typed, pos), QValidator::Intermediate);

    // A change of radix redraws the value at once.
    decimal.setRadix(2);
    EXPECT_EQ(decimal.text(), "1100");
    decimal.setRadix(16);
    EXPECT_EQ(decimal.text(), "0xc");
}

TEST(FlowLayout, WrapsItemsIntoRows)
{
    kitTestApp();
    FlowLayout layout(6);
    EXPECT_EQ(layout.minimumSize(), QSize(0, 0));
    EXPECT_EQ(layout.sizeHint(), QSize(0, 0));
    EXPECT_EQ(layout.heightForWidth(200), 0);
    for (int i = 0; i < 3; ++i)
        layout.addItem(new FixedItem(50, 20));
    // 50 + 6 + 50 = 106 fits 120; the third item starts row two.
    EXPECT_EQ(layout.heightForWidth(120), 20 + 6 + 20);
    EXPECT_EQ(layout.heightForWidth(500), 20);
    layout.setGeometry(QRect(0, 0, 120, 100));
    EXPECT_EQ(layout.itemAt(0)->geometry(), QRect(0, 0, 50, 20));
    EXPECT_EQ(layout.itemAt(1)->geometry(), QRect(56, 0, 50, 20));
    EXPECT_EQ(layout.itemAt(2)->geometry(), QRect(0, 26, 50, 20));
    EXPECT_EQ(layout.minimumSize(), QSize(50, 20));

    // An item wider than the layout keeps its size at the start of its own row.
    layout.addItem(new FixedItem(300, 10));
    layout.setGeometry(QRect(0, 0, 120, 100));
    EXPECT_EQ(layout.itemAt(3)->geometry(), QRect(0, 52, 300, 10));
}

TEST(FlowLayout, CachesHeightsUntilItsItemsChange)
{
    kitTestApp();
    FlowLayout layout(6);
    layout.addItem(new FixedItem(50, 20));
    layout.addItem(new FixedItem(50, 20));
    EXPECT_EQ(layout.heightForWidth(80), 46);
    EXPECT_EQ(layout.heightForWidth(80), 46);
    EXPECT_EQ(layout.heightQueries(), 1);
    layout.addItem(new FixedItem(50, 30));
    EXPECT_EQ(layout.heightForWidth(80), 20 + 6 + 20 + 6 + 30);
    delete layout.takeAt(2);
    EXPECT_EQ(layout.heightForWidth(80), 46);
    layout.invalidate();
    EXPECT_EQ(layout.heightForWidth(80), 46);
    EXPECT_EQ(layout.heightQueries(), 4);

    FlowLayoutIterator it = layout.iterator();
    EXPECT_EQ(it.current(), layout.itemAt(0));
    QLayoutItem *second = it.next();
    EXPECT_EQ(second, layout.itemAt(1));
    EXPECT_EQ(it.takeCurrent(), second);
    delete second;
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(it.current(), nullptr);
    EXPECT_EQ(it.takeCurrent(), nullptr);
    EXPECT_EQ(layout.heightForWidth(80), 20);
}

TEST(FlowLayout, GivesAParentWidgetTheHeightItsRowsNeed)
{
    kitTestApp();
    QWidget window;
    auto *layout = new FlowLayout(&window, 0, 4);
    for (int i = 0; i < 6; ++i) {
        auto *child = new QWidget;
        child->setFixedSize(40, 10);
        layout->addWidget(child);
    }
    EXPECT_EQ(window.heightForWidth(90), 10 + 4 + 10 + 4 + 10);
}
