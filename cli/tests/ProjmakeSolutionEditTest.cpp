// projmake after the solution file is edited by hand, as the README's route has it: each edit
// that changes what a step would run rebuilds that step, an untouched solution builds nothing,
// and the rebuilt program runs on the device the solution now names.
#include "cli/tests/CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ProjmakeSolutionEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"helloc.kxp", "main.c", "vectors.s", "memory.xml"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/") + QLatin1String(name),
                                    dir.filePath(QLatin1String(name))))
                << name;
        QFile::setPermissions(dir.filePath(QStringLiteral("helloc.kxp")), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The steps a Debug build ran, by their headings ("Compiling 'main.c'", ...), sorted.
    QStringList build()
    {
        const ToolRun run = runInstalledTool("projmake", dir.path(),
                                             {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-threadnum"),
                                              QStringLiteral("1"), QStringLiteral("helloc.kxp")});
        EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
        QStringList steps;
        for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts))
            if (line.contains(QStringLiteral(" from project ")))
                steps.append(line.trimmed().section(QStringLiteral(" from project "), 0, 0));
        steps.sort();
        return steps;
    }

    // Replaces one text of the project's Common configuration in the solution file.
    void edit(const QString &from, const QString &to)
    {
        QFile file(dir.filePath(QStringLiteral("helloc.kxp")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        text.replace(from, to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // The Debug build of the solution run on the simulator, serving its debug I/O.
    ToolRun serve()
    {
        return runInstalledTool("tgtrun", dir.path(),
                                {QStringLiteral("-quiet"), QStringLiteral("-target"), QStringLiteral("sim"),
                                 QStringLiteral("-solution"), QStringLiteral("helloc.kxp"), QStringLiteral("-project"),
                                 QStringLiteral("HelloC"), QStringLiteral("-config"), QStringLiteral("Debug"),
                                 QStringLiteral("-serve")});
    }

    QTemporaryDir dir;
};

const QString projectLine = QStringLiteral("project_type=\"Executable\"");
const QStringList compileAndLink = {QStringLiteral("Compiling 'main.c'"), QStringLiteral("Linking 'HelloC.kxx'")};
const QStringList everyStep = {QStringLiteral("Assembling 'vectors.s'"), QStringLiteral("Compiling 'main.c'"),
                               QStringLiteral("Linking 'HelloC.kxx'")};

TEST_F(ProjmakeSolutionEdit, EachEditRebuildsWhatItChanges)
{
    EXPECT_EQ(build(), everyStep);
    EXPECT_EQ(build(), QStringList()) << "an untouched solution builds nothing";

    // The defines reach the compiler and the assembler.
    edit(projectLine, projectLine + QStringLiteral(" c_preprocessor_definitions=\"GREETING=2\""));
    EXPECT_EQ(build(), everyStep);
    EXPECT_EQ(build(), QStringList());

    // The size of double is the compiler's, and the run-time variant the link takes.
    edit(projectLine, projectLine + QStringLiteral(" double_is_float=\"No\""));
    EXPECT_EQ(build(), compileAndLink);
    EXPECT_EQ(build(), QStringList());

    // Another device: another memory map, so another link; the code is the same.
    edit(QStringLiteral("linker_memory_map_file=\"$(ProjectDir)/memory.xml\""),
         QStringLiteral("linker_memory_map_file=\"$(KestDir)/targets/msp430/MSP430F1611.xml\""));
    edit(QStringLiteral("msp430_identify_string=\"MSP430F149\""), QStringLiteral("msp430_identify_string=\"MSP430F1611\""));
    EXPECT_EQ(build(), QStringList{QStringLiteral("Linking 'HelloC.kxx'")});
    EXPECT_EQ(build(), QStringList());

    // The program built now is the F1611's: it runs there and ends with main's status.
    const ToolRun run = serve();
    EXPECT_EQ(run.status, 3) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Hello from C on the MSP430 simulator\n1 squared is 1\n")))
        << run.out.toStdString();
}

// The project's multiplier setting reaches the compiler: either hardware multiplier puts the
// products in line (the run-time variant tells them apart), no multiplier calls the routine;
// the programs built run and print the same squares.
TEST_F(ProjmakeSolutionEdit, TheMultiplierSettingReachesTheCompileLine)
{
    const struct {
        const char *value;
        bool inLine;
    } settings[] = {{"No Multiplier", false}, {"16-Bit Multiplier", true}, {"32-Bit Multiplier", true}};
    QString previous;
    for (const auto &setting : settings) {
        SCOPED_TRACE(setting.value);
        const QString property = QStringLiteral(" build_use_hardware_multiplier=\"%1\"").arg(QLatin1String(setting.value));
        if (previous.isEmpty())
            edit(projectLine, projectLine + property);
        else
            edit(previous, property);
        previous = property;
        const ToolRun built = runInstalledTool("projmake", dir.path(),
                                               {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-echo"), QStringLiteral("-rebuild"),
                                                QStringLiteral("-threadnum"), QStringLiteral("1"), QStringLiteral("helloc.kxp")});
        ASSERT_EQ(built.status, 0) << built.out.toStdString() << built.err.toStdString();
        QString compileLine;
        for (const QString &line : built.out.split(u'\n'))
            if (line.contains(QStringLiteral("mccomp")) && line.contains(QStringLiteral("main.c")))
                compileLine = line;
        ASSERT_FALSE(compileLine.isEmpty()) << built.out.toStdString();
        EXPECT_EQ(compileLine.split(u' ').contains(QStringLiteral("-mmpy")), setting.inLine) << compileLine.toStdString();

        const ToolRun listed = runInstalledTool("mclist", dir.path(), {dir.filePath(QStringLiteral("HelloC Debug/main.kxo"))});
        ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
        EXPECT_EQ(listed.out.contains(QStringLiteral("___MPY_Address")), setting.inLine) << listed.out.toStdString();
        EXPECT_EQ(listed.out.contains(QStringLiteral("CALL    #___int16_mul")), !setting.inLine) << listed.out.toStdString();
        if (QLatin1String(setting.value) == QLatin1String("32-Bit Multiplier"))
            continue;  // the solution's device has the 16-bit block
        const ToolRun run = serve();
        EXPECT_EQ(run.status, 3) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("2 squared is 4\n3 squared is 9\n"))) << run.out.toStdString();
    }
}

// A failed compile leaves no record that a later build could take for a good one, and a clean
// removes the records with the outputs.
TEST_F(ProjmakeSolutionEdit, FailedAndCleanedStepsKeepNoRecord)
{
    ASSERT_EQ(build().size(), 3);
    const QString record = dir.filePath(QStringLiteral("HelloC Debug/.main.kxo.cmd"));
    ASSERT_TRUE(QFileInfo::exists(record));
    edit(projectLine, projectLine + QStringLiteral(" c_additional_options=\"-no-such-option\""));
    const ToolRun failed = runInstalledTool("projmake", dir.path(),
                                            {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("helloc.kxp")});
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("HelloC Debug/main.kxo"))));
    edit(QStringLiteral(" c_additional_options=\"-no-such-option\""), QString());
    EXPECT_EQ(build(), compileAndLink);

    const ToolRun clean = runInstalledTool("projmake", dir.path(),
                                           {QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("-clean"),
                                            QStringLiteral("helloc.kxp")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("HelloC Debug/.HelloC.kxx.cmd"))));
}

// A device the installation does not know fails the build, every time it is asked for, with the
// property and the solution file named; a device written in lower case is the same device; a
// misspelt property is pointed out rather than silently ignored.
TEST_F(ProjmakeSolutionEdit, TheSolutionsDeviceIsChecked)
{
    const QStringList arguments{QStringLiteral("-config"), QStringLiteral("Debug"), QStringLiteral("helloc.kxp")};
    edit(QStringLiteral("MSP430F149"), QStringLiteral("MSP430F194"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const ToolRun unknown = runInstalledTool("projmake", dir.path(), arguments);
        EXPECT_EQ(unknown.status, 1);
        EXPECT_TRUE(unknown.out.contains(dir.filePath(QStringLiteral("helloc.kxp"))
                                         + QStringLiteral(": error: msp430_identify_string \"MSP430F194\" names no known "
                                                          "device (the devices are MSP430F149, ")))
            << unknown.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("HelloC Debug/HelloC.kxx"))));
    }

    edit(QStringLiteral("MSP430F194"), QStringLiteral("msp430f149"));
    EXPECT_EQ(build(), QStringList{QStringLiteral("Linking 'HelloC.kxx'")});

    edit(QStringLiteral("msp430_identify_string"), QStringLiteral("msp430_identfy_string"));
    const ToolRun misspelt = runInstalledTool("projmake", dir.path(), arguments);
    EXPECT_EQ(misspelt.status, 0);
    EXPECT_TRUE(misspelt.out.contains(QStringLiteral(": warning: unknown property 'msp430_identfy_string' in configuration "
                                                     "'Common' of 'HelloC' (did you mean 'msp430_identify_string'?)")))
        << misspelt.out.toStdString();
}

} // namespace
