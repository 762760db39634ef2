// Target selection of the loader: the user's target definitions before the factory's names,
// the target list, and the messages for unknown names and damaged definitions.
#include "cli/tgtrun/TgtrunLoader.h"
#include "core/HException.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/testsupport/FakeLoadFile.h"
#include "target/testsupport/FakeTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the programming work on each load file by name besides the fake's device calls.
class ProgrammingTarget : public FakeTarget {
public:
    ProgrammingTarget() : FakeTarget(nullptr) {}
    void eraseAll() override { calls.push_back("eraseAll"); }
    void eraseLoadFile(LoadFileInterface *, const QString &name, bool, bool) override
    {
        calls.push_back("erase " + name.toStdString());
    }
    void downloadLoadFile(LoadFileInterface *, const QString &name, bool, bool) override
    {
        calls.push_back("download " + name.toStdString());
    }
    void programmingDone() override { calls.push_back("programmingDone"); }
    bool verifyLoadFile(LoadFileInterface *, const QString &name, bool, bool) override
    {
        calls.push_back("verify " + name.toStdString());
        return name != badFile;
    }
    QString badFile;
};

// Knows one class, "FakeClass" with the short name "sim", and counts what it creates; it also
// names "OtherClass", which it cannot create.
class CountingFactory : public TargetInterfaceFactory {
public:
    CountingFactory() : TargetInterfaceFactory(nullptr)
    {
        m_entries.push_back({QStringLiteral("FakeClass"), QStringLiteral("sim"), QStringLiteral("Fake Target")});
        m_entries.push_back({QStringLiteral("OtherClass"), QString(), QStringLiteral("Other Target"), false});
    }
    TargetInterface *createTarget(const QString &className) override
    {
        if (className != QLatin1String("FakeClass"))
            return nullptr;
        ++created;
        return new ProgrammingTarget;
    }
    int created = 0;
};

class LoaderSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<KestrumEnvironmentSettings>();
        settings->setSaveEnabled(false);
        settings->defineSettings();
        loader.setFactory(&factory);
        loader.setSettings(settings.get());
        loader.setInstallationDirectory(home.filePath(QStringLiteral("none")));
    }
    void setTargets(const QString &xml) { settings->storeValue(settings->targets(), xml); }
    QString failure(const QString &name)
    {
        try {
            loader.selectTarget(name);
        } catch (const HException &error) {
            return QString::fromStdString(error.message());
        }
        return QString();
    }

    QTemporaryDir home;
    std::unique_ptr<KestrumEnvironmentSettings> settings;
    CountingFactory factory;
    Loader loader;
};

TEST_F(LoaderSelection, ListsUserTargetsThenTheFactoryTable)
{
    // Only what can be created is offered: neither an unknown class nor a known one that this
    // build lacks.
    setTargets(QStringLiteral("<objects><FakeClass name=\"My board\"/><Unknown name=\"Gone\"/><FakeClass/>"
                              "<OtherClass name=\"Not built\"/></objects>"));
    EXPECT_EQ(loader.targetList(), QStringLiteral("Kestrum Target Interfaces\n-----------------------------\nMy board\n\n"
                                                  "Default Target Interfaces\n-------------------------\nsim"));
}

TEST_F(LoaderSelection, NamesResolveThroughUserTargetsThenClassAndShortNames)
{
    setTargets(QStringLiteral("<objects><FakeClass name=\"sim\"/></objects>"));
    loader.selectTarget(QStringLiteral("sim"));
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(loader.currentClassName(), QStringLiteral("sim"));
    loader.selectTarget(QStringLiteral("FakeClass"));
    EXPECT_EQ(factory.created, 2);
    EXPECT_TRUE(loader.hasTarget());

    const QString unknown = failure(QStringLiteral("nothing"));
    EXPECT_TRUE(unknown.startsWith(QStringLiteral("unknown target \"nothing\"\n\nKestrum Target Interfaces\n")))
        << unknown.toStdString();
    EXPECT_TRUE(unknown.endsWith(QStringLiteral("\n-------------------------\nsim"))) << unknown.toStdString();
    // A class the factory cannot make is passed over like an unknown name.
    EXPECT_FALSE(failure(QStringLiteral("OtherClass")).isEmpty());
}

// Targets of the installation's targets file are offered until the user has initialised them
// into their own definitions; an initialised one is neither listed nor selectable.
TEST_F(LoaderSelection, InitialisedInstallationTargetsAreHidden)
{
    const QString installation = home.filePath(QStringLiteral("installation"));
    ASSERT_TRUE(QDir().mkpath(installation + QStringLiteral("/targets")));
    QFile file(installation + QStringLiteral("/targets/targets.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE Kestrum_Target_Definition_File>\n"
               "<objects><FakeClass name=\"Board A\"/><FakeClass name=\"Board B\"/></objects>\n");
    file.close();
    loader.setInstallationDirectory(installation);
    settings->storeValue(settings->initialisedTargets(), QStringLiteral("Board B"));
    EXPECT_EQ(loader.targetList(), QStringLiteral("Kestrum Target Interfaces\n-----------------------------\nBoard A\n\n"
                                                  "Default Target Interfaces\n-------------------------\nsim"));
    EXPECT_TRUE(failure(QStringLiteral("Board A")).isEmpty());
    EXPECT_TRUE(failure(QStringLiteral("Board B")).startsWith(QStringLiteral("unknown target \"Board B\"")));
}

TEST_F(LoaderSelection, DamagedDefinitionsStopSelectionAndListing)
{
    setTargets(QStringLiteral("<objects><FakeClass name=\"a\"></objects>"));
    const QString message = failure(QStringLiteral("a"));
    EXPECT_TRUE(message.contains(QStringLiteral(" line: 1 column: "))) << message.toStdString();
    EXPECT_THROW(loader.targetList(), HException);
    EXPECT_THROW(loader.currentTarget(), HException);
}

TEST_F(LoaderSelection, TargetWorkNeedsAConnection)
{
    loader.selectTarget(QStringLiteral("sim"));
    EXPECT_THROW(loader.disconnectTarget(), HException);
    EXPECT_THROW(loader.downloadAndVerify(false, true, true), HException);
    loader.connectTarget();
    EXPECT_THROW(loader.connectTarget(), HException);
    loader.setLoaderName(QStringLiteral("boot"));
    try {
        loader.downloadAndVerify(false, true, true);
        FAIL() << "a loader name no target offers";
    } catch (const HException &error) {
        EXPECT_EQ(error.message(), "Supported loaders:");
    }
    loader.disconnectTarget();
}

// Erase, download and verify go file by file in address order, whatever order the files were
// named in, inside one target operation; erase-all replaces the erasing of each file, no
// download erases nothing, and a failed verification stops at that file.
TEST_F(LoaderSelection, ProgrammingGoesFileByFileInAddressOrder)
{
    const struct {
        const char *name;
        bool eraseAll, download, verify;
        const char *badFile;
        std::vector<std::string> calls;
        const char *failure;
    } cases[] = {
        {"each file", false, true, true, "",
         {"operationStarted", "erase low", "erase high", "download low", "download high", "programmingDone",
          "verify low", "verify high", "operationFinished"}, ""},
        {"erase all", true, true, true, "",
         {"operationStarted", "eraseAll", "download low", "download high", "programmingDone", "verify low",
          "verify high", "operationFinished"}, ""},
        {"no download", false, false, true, "", {"operationStarted", "verify low", "verify high", "operationFinished"}, ""},
        {"no verify", false, true, false, "",
         {"operationStarted", "erase low", "erase high", "download low", "download high", "programmingDone",
          "operationFinished"}, ""},
        {"failed verify", false, false, true, "low", {"operationStarted", "verify low", "operationFinished"},
         "Verification of low has failed"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        loader.selectTarget(QStringLiteral("sim"));
        auto *target = static_cast<ProgrammingTarget *>(loader.currentTarget());
        target->badFile = QLatin1String(entry.badFile);
        for (const auto &[name, address] : {std::pair{"high", 0xF000u}, std::pair{"low", 0x1100u}}) {
            auto *file = new FakeLoadFile;
            file->addSection("CODE", address, patternBytes(16));
            ASSERT_TRUE(file->readSections());
            loader.loadFiles().add(file, QLatin1String(name));
        }
        loader.connectTarget();
        target->calls.clear();
        QString failure;
        try {
            loader.downloadAndVerify(entry.eraseAll, entry.download, entry.verify);
        } catch (const HException &error) {
            failure = QString::fromStdString(error.message());
        }
        EXPECT_EQ(target->calls, entry.calls);
        EXPECT_EQ(failure, QLatin1String(entry.failure));
        loader.disconnectTarget();
        loader.loadFiles().clear();
    }

    // Overlapping files are refused before anything is erased.
    loader.selectTarget(QStringLiteral("sim"));
    for (const char *name : {"one", "two"}) {
        auto *file = new FakeLoadFile;
        file->addSection("CODE", 0x1100, patternBytes(16));
        ASSERT_TRUE(file->readSections());
        loader.loadFiles().add(file, QLatin1String(name));
    }
    loader.connectTarget();
    auto *target = static_cast<ProgrammingTarget *>(loader.currentTarget());
    target->calls.clear();
    EXPECT_THROW(loader.downloadAndVerify(false, true, true), HException);
    EXPECT_TRUE(target->calls.empty());
    loader.disconnectTarget();
}

}  // namespace
