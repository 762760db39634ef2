// The locate dialog: the kind a path asks with, its texts, where the typed text goes, and the
// locate loop of the running setup finding the file through it.

#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"
#include "install/setup/InstallFindFileDialog.h"
#include "install/setup/InstallHelpDialog.h"
#include "install/setup/InstallWidgetPrompter.h"
#include "install/setup/tests/SetupTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct LocateFixture : ::testing::Test {
    InstallMacros macros;
    void SetUp() override
    {
        setupTestApp();
        macros.defineDefaults(QStringLiteral("/media/disk/bin/setup"));
        macros.setPathMacro(QStringLiteral("DestDir"), QStringLiteral("/opt/tarvex"));
    }
};

} // namespace

TEST_F(LocateFixture, TheKindFollowsTheMacrosOfThePath)
{
    const struct {
        const char *path;
        InstallFindFileDialog::Kind kind;
        const char *caption;
        const char *promptStart;
        const char *start;
    } cases[] = {
        {"$(SrcDir)/bin/kestrum", InstallFindFileDialog::InstallationFolder, "Locate Installation Folder",
         "Please locate the 'Tarvex for MSP430 3.1' installation folder\nand then click OK", "/media/disk"},
        {"$(DestDir)/x/$(SrcDir)/y", InstallFindFileDialog::InstallationFolder, "Locate Installation Folder",
         "Please locate the 'Tarvex for MSP430 3.1' installation folder", "/media/disk"},
        {"$(DestDir)/IConf.xml", InstallFindFileDialog::ProductFolder, "Locate Tarvex for MSP430 Folder",
         "Please locate the 'Tarvex for MSP430 3.1' folder\nand then click OK", "/opt/tarvex"},
        {"/elsewhere/./lib/../bin/tool", InstallFindFileDialog::OneFile, "Locate File",
         "<p>Please locate the tool file and then click OK", "/elsewhere/./lib/../bin/tool"},
    };
    for (const auto &c : cases) {
        InstallFindFileDialog dialog(nullptr, QString::fromLatin1(c.path), macros);
        EXPECT_EQ(dialog.kind(), c.kind) << c.path;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("install-get-source-directory-dialog"));
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption)) << c.path;
        EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("prompt"))->text().startsWith(QString::fromLatin1(c.promptStart)))
            << dialog.findChild<QLabel *>(QStringLiteral("prompt"))->text().toStdString();
        EXPECT_EQ(dialog.lineEdit()->text(), QString::fromLatin1(c.start)) << c.path;
        EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("ok"))->isDefault());
    }
    // The missing file is shown cleaned.
    InstallFindFileDialog dialog(nullptr, QStringLiteral("/elsewhere/./lib/../bin/tool"), macros);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("missing"))->text(),
              QStringLiteral("<p>Cannot find the file named:<p>/elsewhere/bin/tool"));
}

TEST_F(LocateFixture, TypingInTheProductFolderSetsDestDirEvenWhenCancelled)
{
    InstallFindFileDialog dialog(nullptr, QStringLiteral("$(DestDir)/IConf.xml"), macros);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.lineEdit()->selectAll();
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("/home/me/tv"));
    EXPECT_EQ(macros.expand(QStringLiteral("$(DestDir)")), QStringLiteral("/home/me/tv"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(macros.expand(QStringLiteral("$(DestDir)/bin")), QStringLiteral("/home/me/tv/bin"));
    EXPECT_EQ(macros.kind(QStringLiteral("DestDir")), InstallMacros::Path);
    // The path itself is handed back unchanged.
    EXPECT_EQ(dialog.path(), QStringLiteral("$(DestDir)/IConf.xml"));
}

TEST_F(LocateFixture, AOneFileDialogHandsBackTheTypedPath)
{
    InstallFindFileDialog dialog(nullptr, QStringLiteral("/gone/tool"), macros);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.lineEdit()->clear();
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("/found/tool"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.path(), QStringLiteral("/found/tool"));
}

TEST(InstallFindFileDialog, TheLocateLoopOfSetupFindsTheFolderTheUserTypes)
{
    setupTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("real/bin"))));
    QFile tool(dir.filePath(QStringLiteral("real/bin/kestrum")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    InstallMacros &macros = InstallMacros::instance();
    const QString before = macros.value(QStringLiteral("SrcDir"));
    macros.setMacro(QStringLiteral("SrcDir"), dir.filePath(QStringLiteral("wrong")));
    InstallWidgetPrompter prompter;
    setInstallPrompter(&prompter);
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InstallFindFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        dialog->lineEdit()->clear();
        QTest::keyClicks(dialog->lineEdit(), dir.filePath(QStringLiteral("real")));
        QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(macros.locateFile(QStringLiteral("$(SrcDir)/bin/kestrum")), tool.fileName());
    // Cancelled: the file is reported missing by name.
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    try {
        macros.locateFile(QStringLiteral("$(SrcDir)/bin/absent"));
        ADD_FAILURE() << "no exception";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot find file 'absent'"));
    }
    setInstallPrompter(nullptr);
    macros.setMacro(QStringLiteral("SrcDir"), before);
}

TEST(InstallHelpDialog, ThePageSaysHowToStepThroughTheInstaller)
{
    setupTestApp();
    InstallHelpDialog page;
    EXPECT_EQ(page.title(), QStringLiteral("Help"));
    EXPECT_TRUE(page.subTitle().isEmpty());
    QStringList shown;
    for (QLabel *label : page.findChildren<QLabel *>())
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>Kitsetup</b>")));
    EXPECT_TRUE(shown.contains(QStringLiteral("The installer will allow you to install, modify, repair or remove Tarvex for MSP430.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("<p>Click Next to step through each installer stage, click Back to move to the "
                                              "previous installer stage and click Cancel to terminate the installation.")));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &t) { return t.contains(QStringLiteral("Drevik Limited")); }));
}
