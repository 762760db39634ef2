// Target selection of the loader: the user's target definitions before the factory's names,
// the target list, and the messages for unknown names and damaged definitions.
#include "cli/TgtrunLoader.h"
#include "core/HException.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/testsupport/FakeTarget.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Knows one class, "FakeClass" with the short name "sim", and counts what it creates.
class CountingFactory : public TargetInterfaceFactory {
public:
    CountingFactory() : TargetInterfaceFactory(nullptr)
    {
        m_entries.push_back({QStringLiteral("FakeClass"), QStringLiteral("sim"), QStringLiteral("Fake Target")});
        m_entries.push_back({QStringLiteral("OtherClass"), QString(), QStringLiteral("Other Target")});
    }
    TargetInterface *createTarget(const QString &className) override
    {
        if (className != QLatin1String("FakeClass"))
            return nullptr;
        ++created;
        return new FakeTarget(nullptr);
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
    setTargets(QStringLiteral("<objects><FakeClass name=\"My board\"/><Unknown name=\"Gone\"/><FakeClass/></objects>"));
    EXPECT_EQ(loader.targetList(), QStringLiteral("Kestrum Target Interfaces\n-----------------------------\nMy board\n\n"
                                                  "Default Target Interfaces\n-------------------------\nsim\nOtherClass"));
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
    EXPECT_TRUE(unknown.endsWith(QStringLiteral("\nsim\nOtherClass"))) << unknown.toStdString();
    // A class the factory cannot make is passed over like an unknown name.
    EXPECT_FALSE(failure(QStringLiteral("OtherClass")).isEmpty());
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

}  // namespace
