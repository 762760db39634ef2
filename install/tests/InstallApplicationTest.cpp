// The installer engine: the command line and the mode it starts in, the medium, the cancel
// questions and the page history.

#include "core/RegistryStore.h"
#include "install/InstallApplication.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallMedia.h"
#include "install/tests/InstallTestSupport.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TestApplication : public InstallApplication {
public:
    using InstallApplication::InstallApplication;
    int cancelState() const override { return state; }
    void start() override
    {
        ++starts;
        if (!startError.isEmpty())
            throw InstallException(startError);
    }
    int state = 0;
    int starts = 0;
    QString startError;
};

struct ApplicationFixture : ::testing::Test {
    QTemporaryDir dir;
    InstallMacros macros;
    RecordingPrompter prompter;
    std::unique_ptr<RegistryStore> registry;

    void SetUp() override
    {
        installTestApp();
        registry = std::make_unique<RegistryStore>(dir.filePath(QStringLiteral("registry.xml")));
        macros.defineDefaults(dir.filePath(QStringLiteral("media/bin/setup")));
        QDir().mkpath(dir.filePath(QStringLiteral("media")));
    }
};

InstallCommandLine line(const QStringList &arguments)
{
    return InstallCommandLine::parse(QStringList{QStringLiteral("/media/setup")} + arguments);
}

} // namespace

TEST(InstallCommandLine, OptionsAndTheirValues)
{
    EXPECT_EQ(line({"--data-offset", "1F00"}).dataOffset, 7936u);
    EXPECT_EQ(line({"--data-offset", "1f00zz"}).dataOffset, 7936u);
    EXPECT_EQ(line({"--data-offset", "zz"}).dataOffset, 0u);
    EXPECT_EQ(line({"--data-offset"}).dataOffset, 0u);
    EXPECT_TRUE(line({"--data-offset"}).error.isEmpty());
    EXPECT_EQ(line({"--data-file", "/x/payload"}).dataFile, QStringLiteral("/x/payload"));
    EXPECT_EQ(line({"--data-file"}).dataFile, QString());
    EXPECT_TRUE(line({"--user-mode-install"}).userModeInstall);
    EXPECT_TRUE(line({"-no-upgrade"}).noUpgrade);
    EXPECT_EQ(line({"-remove", "-Remove"}).error, QStringLiteral("Unknown command line option: '-Remove'"));
    EXPECT_EQ(line({"--data-file", "f", "extra"}).error, QStringLiteral("Unknown command line option: 'extra'"));
}

TEST(InstallCommandLine, TheModeAfterTheCommandLineAndTheRegisteredInstallation)
{
    QTemporaryDir installed;
    const QString present = installed.path();
    const QString gone = installed.filePath(QStringLiteral("deleted"));
    using M = InstallApplication;
    const struct {
        const char *program;
        QStringList arguments;
        QString registered;
        InstallApplication::Mode mode;
    } cases[] = {
        {"/m/setup", {}, {}, M::Typical},
        {"/m/setup", {"-remove", "-modify"}, {}, M::Modify},
        {"/m/setup", {"-repair", "-remove"}, present, M::Remove},
        {"/m/setup", {"-repair"}, {}, M::Repair},
        {"/inst/bin/UNINSTALL", {}, {}, M::Remove},
        {"/inst/bin/uninstall", {"-repair"}, {}, M::Repair},
        {"/m/setup", {}, present, M::Upgrade},
        {"/m/setup", {"-no-upgrade"}, present, M::Typical},
        {"/m/setup", {}, gone, M::Typical},
    };
    for (const auto &c : cases) {
        const InstallCommandLine parsed =
            InstallCommandLine::parse(QStringList{QString::fromLatin1(c.program)} + c.arguments);
        EXPECT_EQ(InstallApplication::initialMode(parsed, c.registered), c.mode)
            << c.program << " " << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ApplicationFixture, InitialisingReadsTheRegistryAndOpensTheMedium)
{
    TestApplication app(macros, prompter, *registry);
    EXPECT_EQ(InstallApplication::current(), &app);
    EXPECT_EQ(app.installerKey(), QStringLiteral("Drevik/Tarvex for MSP430/Installer/3.1"));
    EXPECT_THROW(app.media(), InstallException);
    try {
        app.media();
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("No installation media"));
    }
    registry->setValue(app.installerKey() + QStringLiteral("/DestDir"), dir.path());
    QList<InstallApplication::Mode> changes;
    QObject::connect(&app, &InstallApplication::modeChanged, [&](InstallApplication::Mode m) { changes.append(m); });
    ASSERT_EQ(app.initialise({dir.filePath(QStringLiteral("media/bin/setup")), QStringLiteral("--user-mode-install")},
                             true),
              0);
    EXPECT_EQ(app.mode(), InstallApplication::Upgrade);
    EXPECT_EQ(changes, QList<InstallApplication::Mode>{InstallApplication::Upgrade});
    auto *files = dynamic_cast<FileStoreInstallMedia *>(&app.media());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->root(), dir.filePath(QStringLiteral("media")));
    EXPECT_TRUE(prompter.asked.isEmpty());
    // setMode signals only a change.
    app.setMode(InstallApplication::Upgrade);
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(ApplicationFixture, BadStartsShowTheErrorBoxAndEndWithStatusOne)
{
    const struct {
        QStringList arguments;
        const char *text;
    } cases[] = {
        {{"-bogus"}, "Unknown command line option: '-bogus'"},
        {{"--data-file", "/no/such/payload.kxq"}, nullptr},
    };
    for (const auto &c : cases) {
        prompter.asked.clear();
        TestApplication app(macros, prompter, *registry);
        EXPECT_EQ(app.initialise(QStringList{QStringLiteral("setup")} + c.arguments, false), 1);
        ASSERT_EQ(prompter.asked.size(), 1);
        const AskedQuestion &q = prompter.asked.first();
        EXPECT_EQ(q.heading, QStringLiteral("Installation Error"));
        EXPECT_TRUE(q.text.endsWith(QStringLiteral(".<p>Click OK to terminate installation"))) << q.text.toStdString();
        if (c.text) {
            EXPECT_TRUE(q.text.startsWith(QString::fromLatin1(c.text))) << q.text.toStdString();
        }
        EXPECT_EQ(q.buttons, InstallButton::Ok);
        EXPECT_EQ(q.defaultButton, InstallButton::Ok);
    }
}

TEST_F(ApplicationFixture, AnErrorFromStartIsShownAndEndsTheRun)
{
    TestApplication app(macros, prompter, *registry);
    app.startError = QStringLiteral("Cannot check installation configuration");
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.starts, 1);
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.first().text,
              QStringLiteral("Cannot check installation configuration.<p>Click OK to terminate installation"));
}

TEST_F(ApplicationFixture, TheCancelQuestionFollowsTheModeAndState)
{
    using M = InstallApplication;
    EXPECT_EQ(M::cancelHeading(M::Modify), QStringLiteral("The installation modify is not complete"));
    EXPECT_EQ(M::cancelHeading(M::Repair), QStringLiteral("The installation repair is not complete"));
    EXPECT_EQ(M::cancelHeading(M::Remove), QStringLiteral("The installation removal is not complete"));
    EXPECT_EQ(M::cancelHeading(M::Upgrade), QStringLiteral("The installation is not complete"));
    EXPECT_EQ(M::cancelQuestion(M::Remove, 0),
              QStringLiteral("Setup has not removed $(Product).<p>Are you sure you want to terminate the installation?"
                             "<p>Click Yes to terminate or No to continue."));
    EXPECT_EQ(M::cancelQuestion(M::Typical, 1),
              QStringLiteral("Setup has not installed $(Product).<p>If you terminate the installation now, $(Product) "
                             "may not work properly.<p>Are you sure you want to terminate the installation?"
                             "<p>Click Yes to terminate installation or No to continue."));

    TestApplication app(macros, prompter, *registry);
    app.setMode(M::Repair);
    // State 0 and 1 ask with Yes and No (default Yes); No keeps going, Yes quits; 2 quits at once.
    prompter.answers = {InstallButton::No};
    app.state = 1;
    EXPECT_TRUE(app.guarded([&] { app.onCancelClicked(); }));
    ASSERT_EQ(prompter.asked.size(), 1);
    EXPECT_EQ(prompter.asked.first().heading, QStringLiteral("The installation repair is not complete"));
    EXPECT_TRUE(prompter.asked.first().text.contains(QStringLiteral("may not work properly")));
    EXPECT_EQ(prompter.asked.first().buttons, InstallButton::Yes | InstallButton::No);
    EXPECT_EQ(prompter.asked.first().defaultButton, InstallButton::Yes);
    prompter.answers = {InstallButton::Yes};
    app.state = 0;
    EXPECT_THROW(app.onCancelClicked(), InstallShutdownException);
    app.state = 2;
    prompter.asked.clear();
    EXPECT_FALSE(app.guarded([&] { app.onCancelClicked(); }));
    EXPECT_TRUE(prompter.asked.isEmpty());
}

TEST_F(ApplicationFixture, BackShowsThePageBeforeAndKeepsTheHistoryShort)
{
    TestApplication app(macros, prompter, *registry);
    QObject first;
    QObject second;
    QObject third;
    app.onBackClicked(nullptr);
    EXPECT_TRUE(app.pageHistory().isEmpty());
    app.onAboutToShow(&first);
    app.onBackClicked(&first);
    EXPECT_EQ(app.pageHistory(), QList<QObject *>{&first});
    app.onAboutToShow(&second);
    app.onAboutToShow(&third);
    app.onBackClicked(&third);
    EXPECT_EQ(app.pageHistory(), (QList<QObject *>{&first, &second}));
    app.onBackClicked(&second);
    EXPECT_EQ(app.pageHistory(), QList<QObject *>{&first});
}

namespace {
class ConfigurationRoot : public QObject {
    Q_OBJECT
public:
    int checks = 0;
public slots:
    void checkWillInstall() { ++checks; }
};
} // namespace

TEST_F(ApplicationFixture, EveryModeChangeRecomputesTheComponentTree)
{
    TestApplication app(macros, prompter, *registry);
    ConfigurationRoot root;
    app.setConfigurationList(&root);
    app.setMode(InstallApplication::Full);
    app.setMode(InstallApplication::Full);
    app.setMode(InstallApplication::Custom);
    EXPECT_EQ(root.checks, 2);
}

#include "InstallApplicationTest.moc"
