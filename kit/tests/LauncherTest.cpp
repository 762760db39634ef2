// The installation chooser and the launcher, driven through the real dialog: fixture
// registries written as the installer writes them, fake installations whose IDE records the
// arguments it was started with.
#include "core/Installations.h"
#include "core/ProductIdentity.h"
#include "core/RegistryStore.h"
#include "kit/InstallationLauncher.h"
#include "kit/KestChooserDialog.h"
#include "KitSettings.h"
#include "KitTestApp.h"
#include "testing/FakeInstallations.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString msp430 = QStringLiteral("Tarvex for MSP430");

QList<KestChooserRadioButton *> radioButtons(const QDialog &dialog)
{
    return dialog.findChildren<KestChooserRadioButton *>();
}

QStringList launcherButtonTexts(const QDialog &dialog)
{
    QStringList texts;
    for (KestChooserRadioButton *button : radioButtons(dialog))
        texts.append(button->text() + (button->isChecked() ? QStringLiteral(" *") : QString()));
    return texts;
}

QString remembered(int target, const char *entry)
{
    return RegistryStore().value(KestChooserDialog::rememberedKey(target, QString::fromLatin1(entry)));
}

// Runs `answer` on the chooser once the launcher shows it; `seen` receives its buttons.
void answerChooser(std::function<void(KestChooserDialog &)> answer, QStringList *seen)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, seen] {
        auto *dialog = qobject_cast<KestChooserDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (seen)
            *seen = launcherButtonTexts(*dialog);
        answer(*dialog);
    });
    timer->start();
}

// On the indicator: the middle of a wide radio button may lie beyond its text.
void clickRadio(QDialog &dialog, int index)
{
    KestChooserRadioButton *button = radioButtons(dialog).at(index);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

void clickButton(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

QString writeSolution(const FakeInstallations &fake, const QString &name, const QByteArray &target)
{
    const QString path = fake.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("<?xml version=\"1.0\"?>\n<Kestrum_Project_File target=\"" + target + "\"/>\n");
    return path;
}

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        a = std::make_unique<Installation>("Product A", PackageVersion::parse("3.1"), "/opt/a/bin/kestrum");
        b = std::make_unique<Installation>("Product B", PackageVersion::parse("3.2"), "/opt/b/bin/kestrum");
        b2 = std::make_unique<Installation>("Product B", PackageVersion::parse("3.2"), "/opt/b2/bin/kestrum");
    }

    FakeInstallations fake;
    std::unique_ptr<Installation> a, b, b2;
};

TEST_F(ChooserTest, ChoiceIsRememberedPerTarget)
{
    {
        KestChooserDialog dialog({a.get(), b.get()}, 9);
        EXPECT_EQ(dialog.objectName(), "kestrum-chooser-dialog");
        EXPECT_EQ(dialog.windowTitle(), "Kestrum Launcher");
        EXPECT_EQ(launcherButtonTexts(dialog), QStringList({"Product A 3.1 *", "Product B 3.2"}));
        EXPECT_EQ(dialog.selected(), a.get());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        clickRadio(dialog, 1);
        EXPECT_EQ(dialog.selected(), b.get());
        clickButton(dialog, "kestrum-chooser-ok");
        EXPECT_EQ(dialog.result(), 1);
    }
    EXPECT_EQ(remembered(9, "Product"), "Product B");
    EXPECT_EQ(remembered(9, "Version"), "3.2");
    EXPECT_EQ(RegistryStore().subkeys("Drevik/Kestrum Launcher/Last Selected"), QStringList({"9"}));

    KestChooserDialog again({a.get(), b.get()}, 9);
    EXPECT_EQ(launcherButtonTexts(again), QStringList({"Product A 3.1", "Product B 3.2 *"}));
    EXPECT_EQ(again.selected(), b.get());
    KestChooserDialog otherTarget({a.get(), b.get()}, 2);
    EXPECT_EQ(otherTarget.selected(), a.get());
}

TEST_F(ChooserTest, RememberedChoiceMatchesOnlyLaterInstallations)
{
    RegistryStore registry;
    registry.setValue(KestChooserDialog::rememberedKey(4, "Product"), "Product B");
    registry.setValue(KestChooserDialog::rememberedKey(4, "Version"), "3.2");
    registry.save();

    KestChooserDialog firstOnly({b.get(), a.get()}, 4);
    EXPECT_EQ(firstOnly.selected(), b.get());  // by fallback
    KestChooserDialog lastMatchWins({a.get(), b.get(), b2.get()}, 4);
    EXPECT_EQ(lastMatchWins.selected(), b2.get());
    EXPECT_EQ(launcherButtonTexts(lastMatchWins), QStringList({"Product A 3.1", "Product B 3.2", "Product B 3.2 *"}));
    KestChooserDialog gone({a.get()}, 4);
    EXPECT_EQ(gone.selected(), a.get());
}

TEST_F(ChooserTest, CancelWritesNothingAndOkWithoutInstallationsSelectsNone)
{
    KestChooserDialog dialog({a.get(), b.get()}, 9);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    clickRadio(dialog, 1);
    clickButton(dialog, "kestrum-chooser-cancel");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(QFile::exists(RegistryStore::defaultFile()));

    KestChooserDialog empty({}, 9);
    empty.show();
    clickButton(empty, "kestrum-chooser-ok");
    EXPECT_EQ(empty.result(), 1);
    EXPECT_EQ(empty.selected(), nullptr);
    EXPECT_FALSE(QFile::exists(RegistryStore::defaultFile()));
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { kitTestApp(); }
    FakeInstallations fake;
};

TEST_F(LauncherTest, OnlyThisInstallationStartsWithoutQuestion)
{
    const QString solution = writeSolution(fake, "app.kxp", "9");
    EXPECT_EQ(launchInstallationChooser(solution), 0);  // nothing registered: this program alone

    const QString root = fake.makeRoot("this");
    fake.record(msp430, versionText(), root);
    EXPECT_EQ(launchInstallationChooser(solution), 0);
    EXPECT_FALSE(FakeInstallations::wasStarted(root));
}

TEST_F(LauncherTest, SolutionOfAnotherProductGoesToItsInstallation)
{
    const QString avr = fake.makeRoot("avr");
    fake.record("Tarvex for AVR", "3.5", avr);
    fake.record(msp430, "3.0", fake.makeRoot("msp30"));
    // Named by its last extension, so the dots before it do not matter.
    const QString solution = writeSolution(fake, "my.app.kxp", "2");
    EXPECT_NE(launchInstallationChooser(fake.path() + "/./my.app.kxp"), 0);
    EXPECT_EQ(FakeInstallations::startedWith(avr), QStringList({solution, "-disable-launcher"}));
}

TEST_F(LauncherTest, DisableLauncherOnlyForVersionsThatKnowIt)
{
    const struct {
        const char *version;
        bool passed;
    } cases[] = {{"2.1", false}, {"2.1.5", true}, {"3.0", true}, {"2.0.7", false}};
    int target = 1;
    for (const auto &c : cases) {
        const QString product = productNamesForTarget(target).at(0);
        const QString root = fake.makeRoot(QStringLiteral("root%1").arg(target));
        fake.record(product, c.version, root);
        const QString solution = writeSolution(fake, QStringLiteral("s%1.kxp").arg(target), QByteArray::number(target));
        EXPECT_EQ(launchInstallationChooser(solution), 1) << c.version;
        QStringList expected{solution};
        if (c.passed)
            expected.append("-disable-launcher");
        EXPECT_EQ(FakeInstallations::startedWith(root), expected) << c.version;
        ++target;
    }
}

TEST_F(LauncherTest, CancelEndsWithoutStartingAnything)
{
    const QString older = fake.makeRoot("older"), newer = fake.makeRoot("newer");
    fake.record(msp430, "2.5", older);
    fake.record(msp430, "3.0", newer);
    const QString solution = writeSolution(fake, "app.kxp", "9");
    QStringList seen;
    answerChooser([](KestChooserDialog &dialog) { clickButton(dialog, "kestrum-chooser-cancel"); }, &seen);
    EXPECT_NE(launchInstallationChooser(solution), 0);
    const QString running = msp430 + QStringLiteral(" 3.1.2.2020020304.41266");
    EXPECT_EQ(seen, QStringList({running + " *", "Tarvex for MSP430 3.0", "Tarvex for MSP430 2.5"}));
    EXPECT_FALSE(FakeInstallations::wasStarted(older));
    EXPECT_FALSE(FakeInstallations::wasStarted(newer));
    EXPECT_TRUE(remembered(9, "Product").isEmpty());
}

TEST_F(LauncherTest, ChosenInstallationGetsTheFileAndTheChoiceIsRemembered)
{
    const QString older = fake.makeRoot("older"), newer = fake.makeRoot("newer");
    fake.record(msp430, "2.5", older);
    fake.record(msp430, "3.0", newer);
    const QString document = fake.path() + "/notes.txt";
    QFile(document).open(QIODevice::WriteOnly);
    answerChooser([](KestChooserDialog &dialog) {
        clickRadio(dialog, 2);
        clickButton(dialog, "kestrum-chooser-ok");
    }, nullptr);
    EXPECT_EQ(launchInstallationChooser(document), 1);
    EXPECT_EQ(FakeInstallations::startedWith(older), QStringList({document, "-disable-launcher"}));
    EXPECT_FALSE(FakeInstallations::wasStarted(newer));
    // Not a solution: every product counts, and the choice is kept under target 0.
    EXPECT_EQ(remembered(0, "Product"), msp430);
    EXPECT_EQ(remembered(0, "Version"), "2.5");
}

TEST_F(LauncherTest, ChoosingTheUnregisteredRunningProgramDoesNotStartItAgain)
{
    const QString other = fake.makeRoot("other");
    fake.record(msp430, "3.0", other);
    answerChooser([](KestChooserDialog &dialog) { clickButton(dialog, "kestrum-chooser-ok"); }, nullptr);
    EXPECT_EQ(launchInstallationChooser(writeSolution(fake, "app.kxp", "9")), 0);
    EXPECT_FALSE(FakeInstallations::wasStarted(other));
}

TEST_F(LauncherTest, LatestOnlySettingOffersOneVersionPerProduct)
{
    KitSettings settings;
    settings.settings->writeSetting("Environment/Launcher Use Latest Installations Only", "Yes");
    const QString older = fake.makeRoot("older"), newer = fake.makeRoot("newer");
    fake.record("Tarvex for AVR", "3.0", older);
    fake.record("Tarvex for AVR", "3.2", newer);
    const QString solution = writeSolution(fake, "app.kxp", "2");
    EXPECT_EQ(launchInstallationChooser(solution), 1);  // no question: one installation left
    EXPECT_EQ(FakeInstallations::startedWith(newer), QStringList({solution, "-disable-launcher"}));
    EXPECT_FALSE(FakeInstallations::wasStarted(older));
}

TEST_F(LauncherTest, InstallationThatCannotStartLeavesTheFileHere)
{
    const QString root = fake.makeRoot("broken");
    QFile(root + "/bin/kestrum").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    fake.record("Tarvex for AVR", "3.5", root);
    EXPECT_EQ(launchInstallationChooser(writeSolution(fake, "app.kxp", "2")), 0);
}

} // namespace
