// The host's answers that every in-IDE debugger inherits: settings read on every call, the
// last source file kept, the installation's CPU register description read once, and the
// target-property rule of description elements.
#include "DebuggerTestSupport.h"

#include "core/XMLDocument.h"
#include "debugger/KestWindowDebuggerHelperFunctions.h"
#include "testing/FakeDebugger.h"

#include <QDir>
#include <QFile>

namespace {

class HostedDebugger : public FakeDebuggerCore<KestWindowDebuggerHelperFunctions> {
public:
    QMap<QString, QString> target;
    QString targetPropertyValue(const QString &name) override { return target.value(name); }
};

class HostAnswers : public SettingsFixture {
protected:
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(HostAnswers, SettingsAreReadEachTime)
{
    HostedDebugger d;
    EXPECT_TRUE(d.showLabelsInDisassembly());
    EXPECT_FALSE(d.stepUsingHardwareStep());
    EXPECT_EQ(d.maximumBacktraceCalls(), 100);
    set(EnvironmentSettings::DebuggerDisassemblyShowLabels, "No");
    set(EnvironmentSettings::DebuggerDisassemblyShowSource, "No");
    set(EnvironmentSettings::DebuggerStepUsingHardwareStep, "Yes");
    set(EnvironmentSettings::DebuggerMaximumBacktraceCalls, "12");
    EXPECT_FALSE(d.showLabelsInDisassembly());
    EXPECT_FALSE(d.showSourceInDisassembly());
    EXPECT_TRUE(d.stepUsingHardwareStep());
    EXPECT_EQ(d.maximumBacktraceCalls(), 12);
}

TEST_F(HostAnswers, SourceTextOfTheLastFile)
{
    const QString a = home.filePath(QStringLiteral("a.c"));
    writeFile(a, "int x;\r\nint main(void)\r\n{ return 0; }\n");
    HostedDebugger d;
    EXPECT_EQ(d.sourceLineText(FilePath(a), 2), QStringLiteral("int main(void)"));
    writeFile(a, "changed\n");
    EXPECT_EQ(d.sourceLineText(FilePath(a), 1), QStringLiteral("int x;")); // kept
    EXPECT_TRUE(d.sourceLineText(FilePath(a), 9).isEmpty());
    EXPECT_TRUE(d.sourceLineText(FilePath(a), 0).isEmpty());
    EXPECT_TRUE(d.sourceLineText(FilePath(home.filePath(QStringLiteral("none.c"))), 1).isEmpty());
    EXPECT_EQ(d.sourceLineText(FilePath(a), 1), QStringLiteral("changed")); // another file came between
}

TEST_F(HostAnswers, CpuDescriptionFromTheInstallation)
{
    HostedDebugger missing;
    missing.setInstallationDirectory(home.filePath(QStringLiteral("empty")));
    EXPECT_EQ(missing.cpuRegisterDescription(), nullptr);
    EXPECT_TRUE(missing.cpuRegisterGroups().isEmpty());

    writeFile(home.filePath(QStringLiteral("bad/targets/cpu_registers.xml")), "<Root><Group></Root>");
    HostedDebugger invalid;
    invalid.setInstallationDirectory(home.filePath(QStringLiteral("bad")));
    EXPECT_TRUE(invalid.cpuRegisterGroups().isEmpty());

    writeFile(home.filePath(QStringLiteral("inst/targets/cpu_registers.xml")),
              "<Root><RegisterGroup name=\"CPU\"><Register name=\"PC\" start=\"@PC\"/></RegisterGroup>"
              "<RegisterGroup name=\"X\" property=\"Core\" value=\"430X,430Xv2\"/></Root>");
    HostedDebugger d;
    d.setInstallationDirectory(home.filePath(QStringLiteral("inst")));
    EXPECT_EQ(d.cpuRegisterGroups(), QStringList{QStringLiteral("CPU")});
    XMLDocument *document = d.cpuRegisterDescription();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(d.cpuRegisterDescription(), document); // read once

    d.resetSession(0);
    d.target[QStringLiteral("Core")] = QStringLiteral("430Xv2");
    EXPECT_EQ(d.cpuRegisterGroups(), (QStringList{QStringLiteral("CPU"), QStringLiteral("X")}));
    d.resetSession(0);
    d.target[QStringLiteral("Core")] = QStringLiteral("430");
    EXPECT_EQ(d.cpuRegisterGroups(), QStringList{QStringLiteral("CPU")});
}

} // namespace
