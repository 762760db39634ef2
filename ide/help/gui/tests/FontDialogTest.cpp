// The font dialog over the machine's font database, and the IDE's default monospace font
// checked against fontconfig's own choice.
#include "ide/help/gui/FontDialog.h"

#include "ide/help/gui/tests/HelpGuiTestApp.h"

#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(FontDialog, FixedPitchListsOnlyFixedPitchFamilies)
{
    helpGuiTestApp();
    FontDialog dialog(nullptr, QString(), true, true);
    ASSERT_FALSE(dialog.families().isEmpty());
    for (const QString &family : dialog.families())
        EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    FontDialog all;
    EXPECT_GT(all.families().size(), dialog.families().size());
}

TEST(FontDialog, ASizeThatIsNoNumberKeepsThePreviousSize)
{
    helpGuiTestApp();
    FontDialog dialog;
    QFont font(dialog.families().first(), 14);
    dialog.setFont(font);
    const QString before = dialog.currentSize();
    EXPECT_FALSE(before.isEmpty());
    dialog.sizeEdit()->setText(QStringLiteral("big"));
    EXPECT_EQ(dialog.currentSize(), before);
    dialog.sizeEdit()->setText(QStringLiteral("17"));
    EXPECT_EQ(dialog.font().pointSize(), 17);
    EXPECT_EQ(dialog.sample()->font().pointSize(), 17);
}

TEST(FontDialog, CancelGivesTheInitialFontBack)
{
    helpGuiTestApp();
    const QFont initial(QStringLiteral("DejaVu Sans"), 11);
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    bool accepted = true;
    const QFont chosen = FontDialog::getFont(&accepted, initial, false, nullptr, QString());
    EXPECT_FALSE(accepted);
    EXPECT_EQ(chosen, initial);
}

TEST(FontDialog, DefaultFixedFontIsWhatFontconfigPicks)
{
    helpGuiTestApp();
    const QFont font = defaultFixedFont(10);
    EXPECT_EQ(font.pointSize(), 10);
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), font.family()});
    if (!match.waitForFinished(5000) || match.exitCode() != 0)
        GTEST_SKIP() << "fc-match is not available";
    EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(match.readAllStandardOutput()));
}

} // namespace
