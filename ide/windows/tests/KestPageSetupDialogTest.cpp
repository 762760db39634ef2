// The page setup dialog: its miniature drawn from the paper's points, the margins' dotted
// rectangle only when they fit, the paper chosen in the size list, and OK and Cancel.
#include "ide/windows/KestPageSetupDialog.h"

#include "core/gui/PageGeometry.h"
#include "ToolWindowsTestApp.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Dialog {
    Dialog()
    {
        dialog.previewWidget()->resize(200, 240);
    }
    QApplication &app = toolWindowsTestApp();
    KestPageSetupDialog dialog;
    QPagePreviewWidget &preview = *dialog.previewWidget();
    QComboBox &sizes = *dialog.findChild<QComboBox *>(QStringLiteral("paperSizeCombo"));
};

TEST(KestPageSetupDialog, StartsOnA4PortraitWithFifteenMillimetreMarginsAndOffersEveryPaperButCustom)
{
    Dialog d;
    EXPECT_EQ(d.dialog.objectName(), QStringLiteral("Page Setup Dialog"));
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(d.dialog.pageSize(), 0);
    EXPECT_EQ(d.dialog.orientation(), 0);
    for (int margin : {d.dialog.leftMargin(), d.dialog.rightMargin(), d.dialog.topMargin(), d.dialog.bottomMargin()})
        EXPECT_EQ(margin, 15);
    ASSERT_EQ(d.sizes.count(), 30);
    EXPECT_EQ(d.sizes.itemText(1), QStringLiteral("B5 (JIS)"));
    EXPECT_EQ(d.sizes.itemText(26), QStringLiteral("Envelope DL"));
    EXPECT_EQ(d.sizes.itemText(29), QStringLiteral("Tabloid"));
    auto *sources = d.dialog.findChild<QComboBox *>(QStringLiteral("paperSourceCombo"));
    ASSERT_EQ(sources->count(), 11);
    EXPECT_EQ(sources->itemText(0), QStringLiteral("Lower"));
    EXPECT_EQ(sources->itemText(10), QStringLiteral("Cassette"));
    EXPECT_EQ(paperSizeName(30), QStringLiteral("Custom"));
    EXPECT_EQ(paperSizeName(31), QStringLiteral("Unknown"));
    EXPECT_EQ(paperSizeName(-1), QStringLiteral("Unknown"));
}

TEST(KestPageSetupDialog, TheMiniatureTakesThePaperInPointsAndFitsTheLongerSide)
{
    Dialog d;
    d.dialog.setPageSize(2);
    EXPECT_EQ(d.sizes.currentText(), QStringLiteral("Letter"));
    EXPECT_EQ(d.preview.paperPoints(), QSize(612, 792));
    // Taller than wide: the height is the widget's less 20, the width in proportion.
    QPagePreviewWidget::Miniature page = d.preview.miniature(QSize(200, 240));
    EXPECT_EQ(page.sheet, QRect((200 - 612 * 220 / 792) / 2, 10, 612 * 220 / 792, 220));

    d.dialog.setPageSize(0);
    d.dialog.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(d.dialog.orientation(), 1);
    EXPECT_EQ(d.preview.paperPoints(), QSize(842, 595));
    page = d.preview.miniature(QSize(200, 240));
    EXPECT_GT(page.sheet.width(), page.sheet.height());
    EXPECT_EQ(page.sheet.width(), 180);
    EXPECT_EQ(page.sheet.left(), 10);
    EXPECT_EQ(page.sheet.height(), 595 * 180 / 842);

    // Ledger is stored wider than tall; in landscape it stands upright.
    d.dialog.setPageSize(28);
    EXPECT_EQ(d.preview.paperPoints(), QSize(791, 1225));
}

TEST(KestPageSetupDialog, MarginsThatDoNotFitTheSheetDrawNoDottedRectangle)
{
    Dialog d;
    d.dialog.setPageSize(9);
    // A5, 15 mm: 43 points of 420 across, 43 of 595 down.
    QPagePreviewWidget::Miniature page = d.preview.miniature(QSize(200, 240));
    const int c = page.sheet.width();
    const int dd = page.sheet.height();
    EXPECT_EQ(page.margins, QRect(page.sheet.left() + c * 43 / 420, 10 + dd * 43 / 595, c - 2 * (c * 43 / 420),
                                  dd - 2 * (dd * 43 / 595)));
    for (auto setter : {&KestPageSetupDialog::setLeftMargin, &KestPageSetupDialog::setRightMargin,
                        &KestPageSetupDialog::setTopMargin, &KestPageSetupDialog::setBottomMargin})
        (d.dialog.*setter)(250);
    EXPECT_EQ(d.preview.leftMargin(), 250);
    EXPECT_TRUE(d.preview.miniature(QSize(200, 240)).margins.isNull());

    // On screen: the dotted rectangle's left edge is drawn with fitting margins only.
    auto dotsOnLeftEdge = [&] {
        const QImage image = d.preview.grab().toImage();
        const QRect margins = d.preview.miniature(d.preview.size()).margins;
        const QRect sheet = d.preview.miniature(d.preview.size()).sheet;
        const int x = margins.isNull() ? sheet.left() + sheet.width() / 4 : margins.left();
        int dark = 0;
        for (int y = sheet.top() + sheet.height() / 4; y < sheet.top() + sheet.height() * 3 / 4; ++y)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
        return dark;
    };
    EXPECT_EQ(dotsOnLeftEdge(), 0);
    for (auto setter : {&KestPageSetupDialog::setLeftMargin, &KestPageSetupDialog::setRightMargin,
                        &KestPageSetupDialog::setTopMargin, &KestPageSetupDialog::setBottomMargin})
        (d.dialog.*setter)(20);
    EXPECT_GT(dotsOnLeftEdge(), 5);
}

TEST(KestPageSetupDialog, SpinBoxesKeepMarginsBetweenOneAndTwoHundredFifty)
{
    Dialog d;
    d.dialog.setLeftMargin(0);
    d.dialog.setBottomMargin(2000);
    EXPECT_EQ(d.dialog.leftMargin(), 1);
    EXPECT_EQ(d.dialog.bottomMargin(), 250);
    EXPECT_EQ(d.preview.leftMargin(), 1);
    // Typing a value redraws the miniature with it.
    auto *top = d.dialog.findChild<QSpinBox *>(QStringLiteral("margin-top-spin"));
    top->setValue(40);
    EXPECT_EQ(d.preview.topMargin(), 40);
}

TEST(KestPageSetupDialog, ChoosingEnvelopeDLShowsTheEnvelopeAndOkAnswersIndex26)
{
    Dialog d;
    d.dialog.show();
    // The user picks the paper in the list: the activation, not only a new current entry.
    d.sizes.setFocus();
    d.sizes.setCurrentIndex(25);
    QTest::keyClick(&d.sizes, Qt::Key_Down);
    EXPECT_EQ(d.sizes.currentText(), QStringLiteral("Envelope DL"));
    EXPECT_EQ(d.dialog.pageSize(), 26);
    EXPECT_EQ(d.preview.paperPoints(), QSize(312, 624));
    // Envelopes carry one picture, other papers another.
    const auto picture = [&](int index) { return d.sizes.itemIcon(index).pixmap(16, 16).toImage(); };
    EXPECT_EQ(picture(26), picture(24));
    EXPECT_NE(picture(26), picture(0));
    EXPECT_EQ(picture(0), picture(29));

    QTest::mouseClick(d.dialog.findChild<QRadioButton *>(QStringLiteral("landscapeRadioButton")), Qt::LeftButton);
    EXPECT_EQ(d.preview.orientation(), 1);
    QTimer::singleShot(0, [&] { QTest::mouseClick(d.dialog.button(KestDialog::Ok), Qt::LeftButton); });
    EXPECT_EQ(d.dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(d.dialog.pageSize(), 26);
    EXPECT_EQ(d.dialog.orientation(), 1);
}

TEST(KestPageSetupDialog, CancelAndEscapeReject)
{
    Dialog d;
    QTimer::singleShot(0, [&] { QTest::mouseClick(d.dialog.button(KestDialog::Cancel), Qt::LeftButton); });
    EXPECT_EQ(d.dialog.exec(), QDialog::Rejected);
    QTimer::singleShot(0, [&] { QTest::keyClick(&d.dialog, Qt::Key_Escape); });
    EXPECT_EQ(d.dialog.exec(), QDialog::Rejected);
}

} // namespace
