// The about box: its version text and the default OK button.

#include "core/Banner.h"
#include "core/ProductIdentity.h"
#include "ide/shell/AboutDialog.h"
#include "ShellTestSupport.h"

#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

TEST(AboutDialog, ShowsReleasePlatformAndNotices)
{
    ShellApp app;
    const QString text = AboutDialog::versionInfoText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<font color=\"#808080\">") + productFamilyTitle() +
                                QStringLiteral("<br/>Release ") + QString::fromStdString(releaseText())));
    // The release `kestrum -version` prints, not the fixed text of the update checks.
    EXPECT_FALSE(text.contains(QString::fromLatin1(aboutVersionText())));
    EXPECT_TRUE(text.contains(QStringLiteral("<br/>") + AboutDialog::platformText() + QStringLiteral("<br/>")));
    EXPECT_TRUE(AboutDialog::platformText().contains(QSysInfo::currentCpuArchitecture()));
    EXPECT_FALSE(text.contains(QStringLiteral("Windows")));
    for (const QString &line : noticeLines())
        EXPECT_TRUE(text.contains(QChar(0x00A9) + QLatin1Char(' ') + line));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</font>")));
}

TEST(AboutDialog, ReturnClosesThroughTheDefaultButton)
{
    ShellApp app;
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutDialog"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("help-dialog-ok-button"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    auto *info = dialog.findChild<QTextBrowser *>(QStringLiteral("help-dialog-version-info"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->toPlainText().contains(QStringLiteral("Release")));
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}
