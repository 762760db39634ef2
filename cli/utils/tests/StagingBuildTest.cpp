// The utilities as a build runs them: projmake stages the files of a Staging project with
// filecopy (bytes, and text with macros for one file) and makes the copies read-only with
// fileperm; a second build finds them up to date, and a rebuild replaces the read-only copies.
#include "UtilityTestSupport.h"

namespace {

const char solutionText[] =
    "<!DOCTYPE Kestrum_Project_File>\n"
    "<solution Name=\"Stage\" target=\"9\" version=\"2\">\n"
    "  <configuration Name=\"Common\" />\n"
    "  <configuration Name=\"Debug\" />\n"
    "  <project Name=\"Kit\">\n"
    "    <configuration Name=\"Common\" project_directory=\"files\" project_type=\"Staging\""
    " stage_set_readonly=\"Yes\" />\n"
    "    <file file_name=\"a.bin\" />\n"
    "    <file file_name=\"sub/b.txt\">\n"
    "      <configuration Name=\"Common\" stage_command=\"filecopy -expandmacros -D WHO=kit"
    " &quot;$(RelInputPath)&quot; &quot;$(StageOutputFilePath)&quot;\" />\n"
    "    </file>\n"
    "  </project>\n"
    "</solution>\n";

using StagingBuildTest = UtilityTest;

TEST_F(StagingBuildTest, ProjmakeStagesFilesWithTheUtilities)
{
    write("stage.kxp", solutionText);
    write("files/a.bin", QByteArray("\x00\x01\xff\r\n", 5));
    write("files/sub/b.txt", "made by $(WHO)\n");
    const QStringList arguments{"-config", "Debug", "-rootuserdir", path("home"), "-kestdir", TARVEX_ROOT_DIR, "stage.kxp"};
    ToolRun r = run("projmake", arguments);
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("files/Kit Debug/a.bin"), QByteArray("\x00\x01\xff\r\n", 5));
    EXPECT_EQ(read("files/Kit Debug/sub/b.txt"), "made by kit\n");
    for (const char *name : {"files/Kit Debug/a.bin", "files/Kit Debug/sub/b.txt"})
        EXPECT_FALSE(QFileInfo(path(QLatin1String(name))).permissions() & QFileDevice::WriteOwner) << name;

    r = run("projmake", arguments);
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_FALSE(r.out.contains(QLatin1String("Copying"))) << describe(r);

    write("files/sub/b.txt", "remade by $(WHO)\n");
    r = run("projmake", QStringList{"-rebuild"} + arguments);
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("files/Kit Debug/sub/b.txt"), "remade by kit\n");
}

} // namespace
