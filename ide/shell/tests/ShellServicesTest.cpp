// The small services of start-up and the shell: pruning old editor backups, the cached target
// script, the package directory after the options dialog (also when it cannot be used), the
// installed-products list's last step, and the combo-box command's settings.

#include "core/HException.h"
#include "core/Installations.h"
#include "core/ProductIdentity.h"
#include "core/TextFileCache.h"
#include "ide/commands/KestComboAction.h"
#include "ide/editor/CodeEditRecovery.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/KestWindowPackageHost.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestLineEdit.h"
#include "kit/WidgetStrip.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

bool writeServiceFile(const QString &path, const QByteArray &bytes, const char *age = nullptr)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !age || QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QLatin1String(age), path}) == 0;
}

// Records the messages the package system shows.
class RecordingPackageHost : public PackageSystemHost {
public:
    void showMessage(const QString &caption, const QString &heading, const QString &text) override
    {
        messages << caption + u'|' + heading + u'|' + text;
    }
    QStringList messages;
};

using ServicesFixture = MainWindowTest<TestKestWindow>;

} // namespace

TEST_F(ServicesFixture, PruningBackupsKeepsTheDaysSetAndStaysInsideTheBackups)
{
    const QString backups = autoRecoveryDirectory();
    ASSERT_TRUE(writeServiceFile(backups + QStringLiteral("/old/a.c"), "a", "8 days ago"));
    ASSERT_TRUE(writeServiceFile(backups + QStringLiteral("/mixed/b.c"), "b", "8 days ago"));
    ASSERT_TRUE(writeServiceFile(backups + QStringLiteral("/mixed/c.c"), "c", "1 day ago"));
    PropertyValue *keep = env->settings->findSetting(QStringLiteral("Text Editor/Auto Recovery Keep Time"));
    ASSERT_NE(keep, nullptr);

    keep->setValue(0);
    EXPECT_EQ(pruneBackups(), 0);
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/old/a.c")));

    keep->setValue(7);
    EXPECT_EQ(pruneBackups(), 2);
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/old")));
    EXPECT_FALSE(QFileInfo::exists(backups + QStringLiteral("/mixed/b.c")));
    EXPECT_TRUE(QFileInfo::exists(backups + QStringLiteral("/mixed/c.c")));
    // Nothing above the backups directory is touched, even when it is empty.
    EXPECT_TRUE(QFileInfo(userSettingsDirectory()).isDir());
    EXPECT_TRUE(QFileInfo(rootUserDirectory()).isDir());
}

TEST(TextFileCache, ReadsOnceWhileFileAndKeyAreUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target.js"));
    try {
        TextFileCache missing;
        missing.text(path, QStringLiteral("k"));
        ADD_FAILURE() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), ("Cannot open " + path).toStdString());
    }

    ASSERT_TRUE(writeServiceFile(path, "first", "2020-01-01 12:00:00"));
    TextFileCache cache;
    EXPECT_EQ(cache.text(path, QStringLiteral("k")), QStringLiteral("first"));
    cache.remember(path, QFileInfo(path).lastModified(), QStringLiteral("k"));
    // Same time stamp, so the remembered text is what comes back.
    ASSERT_TRUE(writeServiceFile(path, "second", "2020-01-01 12:00:00"));
    EXPECT_EQ(cache.text(path, QStringLiteral("k")), QStringLiteral("first"));
    EXPECT_EQ(cache.text(path, QStringLiteral("other key")), QStringLiteral("second"));
    ASSERT_TRUE(writeServiceFile(path, "third"));
    EXPECT_EQ(cache.text(path, QStringLiteral("k")), QStringLiteral("third"));
}

// Choosing a formatting style loads its options from the installation's styles file into the
// formatting settings.
TEST_F(ServicesFixture, AChosenFormattingStyleSetsTheFormattingSettings)
{
    QTemporaryDir dir;
    MacroSystem macros;
    setMacroSystem(&macros);
    macros.addSystemMacro(QStringLiteral("KestDir"), dir.path(), QString());
    ASSERT_TRUE(writeServiceFile(dir.filePath(QStringLiteral("bin/styles.xml")),
                                 "<styles><style name=\"LLVM\"/><style name=\"Wide\" IndentWidth=\"6\"/></styles>\n"));
    TestKestWindow &w = make();
    PropertyValue *style = env->settings->findSetting(QStringLiteral("Text Editor/FormattingStyle"));
    PropertyValue *indent = env->settings->findSetting(QStringLiteral("Text Editor/Formatting/IndentWidth"));
    ASSERT_NE(style, nullptr);
    ASSERT_NE(indent, nullptr);
    const QString standard = indent->value();
    style->setValue(QStringLiteral("Wide"));
    w.settingChanged(QStringLiteral("Text Editor/FormattingStyle"));
    EXPECT_EQ(indent->value(), QStringLiteral("6"));
    style->setValue(QStringLiteral("LLVM"));
    w.settingChanged(QStringLiteral("Text Editor/FormattingStyle"));
    EXPECT_EQ(indent->value(), standard);
    setMacroSystem(nullptr);
}

TEST_F(ServicesFixture, TheOptionsDialogsPackageDirectoryReachesThePackageSystem)
{
    QTemporaryDir dir;
    MacroSystem macros;
    setMacroSystem(&macros);
    RecordingPackageHost host;
    PackageSystem packages(nullptr, &host);
    TestKestWindow &w = make();
    w.setPackageSystem(&packages);
    PropertyValue *destination = env->settings->findSetting(QStringLiteral("Environment/Package/Destination Directory"));
    ASSERT_NE(destination, nullptr);

    const QString good = dir.filePath(QStringLiteral("packages"));
    destination->setValue(good);
    w.clearPendingSettings();
    w.applyPendingSettings();
    EXPECT_NE(packages.packagesDirectory(), good) << "no change was pending";
    w.settingChanged(QStringLiteral("Environment/Package/Destination Directory"));
    QSignalSpy refreshed(&packages, &PackageSystem::packageListChanged);
    w.applyPendingSettings();
    EXPECT_EQ(packages.packagesDirectory(), good);
    EXPECT_TRUE(QFileInfo(good + QStringLiteral("/targets")).isDir());
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(host.messages, QStringList());

    // A directory below a plain file cannot be made: the failure is shown, the list refreshed.
    ASSERT_TRUE(writeServiceFile(dir.filePath(QStringLiteral("plain")), "x"));
    destination->setValue(dir.filePath(QStringLiteral("plain/packages")));
    w.applyPendingSettings();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages.first().startsWith(productTitle() + QStringLiteral("|Package installation failure|cannot create ")))
        << host.messages.first().toStdString();
    EXPECT_EQ(refreshed.count(), 2);
    w.setPackageSystem(nullptr);
    setMacroSystem(nullptr);
}

// Over the main window the registry's reports and questions are the IDE's boxes: the failure of
// a package directory that cannot be made is a box, not a line on standard error.
TEST_F(ServicesFixture, TheWindowShowsWhatThePackageSystemReportsAndAsks)
{
    QTemporaryDir dir;
    MacroSystem macros;
    setMacroSystem(&macros);
    PackageSystem packages;
    TestKestWindow &w = make();
    w.setPackageSystem(&packages);
    KestWindowPackageHost host(&w, &packages);
    ASSERT_EQ(&packages.host(), &host);

    ASSERT_TRUE(writeServiceFile(dir.filePath(QStringLiteral("plain")), "x"));
    {
        BoxAnswerer boxes({QStringLiteral("OK")});
        packages.setPackagesDirectory(dir.filePath(QStringLiteral("plain/packages")));
        EXPECT_EQ(boxes.answered, 1);
        EXPECT_TRUE(boxes.seen.startsWith(productTitle() + QStringLiteral("|Package installation failure|")))
            << boxes.seen.toStdString();
    }
    struct Question {
        const char *answer;
        bool expected;
    };
    for (const Question &q : {Question{"OK", true}, Question{"Cancel", false}}) {
        BoxAnswerer boxes({QLatin1String(q.answer)});
        EXPECT_EQ(host.askOkCancel(QStringLiteral("Package Manager"), QStringLiteral("Installing incompatible package"),
                                   QStringLiteral("Install anyway?")),
                  q.expected)
            << q.answer;
        EXPECT_TRUE(boxes.seen.contains(QStringLiteral("|Installing incompatible package|"))) << boxes.seen.toStdString();
    }
    {
        BoxAnswerer boxes({QStringLiteral("Yes to All")});
        EXPECT_EQ(host.askCheck(QStringLiteral("Install Package"), QStringLiteral("Overwrite?"),
                                AnswerYes | AnswerYesToAll | AnswerNo | AnswerNoToAll | AnswerCancel, AnswerYes),
                  AnswerYesToAll);
    }
    EXPECT_FALSE(host.hasSolution());
    EXPECT_EQ(host.solutionPath(), QString());
    w.setPackageSystem(nullptr);
    setMacroSystem(nullptr);
}

TEST(InstalledProducts, CompletingTheListDropsDuplicatesOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("kestrum"));
    ASSERT_TRUE(writeServiceFile(program, "#!/bin/sh\n"));
    for (bool removeDuplicates : {false, true}) {
        KestInstallations list;
        list.addInstallation(QStringLiteral("Other Product"), QStringLiteral("2.0"), program);
        list.addInstallation(QStringLiteral("Other Product"), QStringLiteral("1.0"), program);
        // A filter naming another product never adds the running program.
        list.complete(removeDuplicates, false, productNumber() + 1);
        EXPECT_EQ(int(list.size()), removeDuplicates ? 1 : 2);
        EXPECT_EQ(list.at(0)->version().toString(), QStringLiteral("2.0"));
        // Already found by the scan: nothing is added.
        const std::size_t before = list.size();
        list.complete(removeDuplicates, true, 0);
        EXPECT_EQ(list.size(), before);
        // Filter 0 always adds it, under the full release number, at its sorted place.
        list.complete(removeDuplicates, false, 0);
        const Installation *self = nullptr;
        for (const auto &entry : list.installations())
            if (entry->isRunningProgram())
                self = entry.get();
        ASSERT_NE(self, nullptr);
        EXPECT_EQ(self->productName(), productFamilyTitle());
        EXPECT_EQ(self->version().toString(true, true, true), QStringLiteral("3.1.2.2020020304.41266"));
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_LE(list.at(i - 1)->productName(), list.at(i)->productName());
    }
}

TEST(KestComboActionSettings, StretchWidthAndVisibilityReachEveryBox)
{
    ShellApp app;
    QWidget owner;
    KestComboAction combo(&owner, QStringLiteral("ActiveDebugProject"));
    combo.setStretch(0);
    combo.setComboWidth(130);
    WidgetStrip strip;
    ASSERT_TRUE(combo.addTo(&strip));
    ASSERT_EQ(combo.combos().size(), 2);
    KestComboBox *box = combo.combos().at(1);
    EXPECT_EQ(box->minimumWidth(), 130);
    EXPECT_EQ(strip.row()->stretch(strip.row()->indexOf(box)), 0);
    EXPECT_FALSE(strip.stretched());
    KestComboAction wide(&owner, QStringLiteral("Wide"));
    ASSERT_TRUE(wide.addTo(&strip));
    EXPECT_EQ(strip.row()->stretch(strip.row()->indexOf(wide.combos().at(1))), 100);
    EXPECT_EQ(wide.combos().at(1)->minimumWidth(), 220);
    strip.show();
    EXPECT_TRUE(box->isVisible());
    combo.setVisible(false);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(combo.isVisible());
    combo.setVisible(true);
    EXPECT_TRUE(box->isVisible());
    // The template box the others copy is never shown.
    EXPECT_FALSE(combo.master()->isVisible());
}
