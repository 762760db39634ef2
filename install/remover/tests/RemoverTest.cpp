// The remover's deletions and its parent climbing on real directory trees, and the program
// itself run as the installer starts it.
#include "install/remover/Remover.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class RemoverTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/remover-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }
    std::string file(const std::string &relative)
    {
        const fs::path path = fs::path(m_root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string path(const std::string &relative) const { return (fs::path(m_root) / relative).string(); }

    std::string m_root;
};

// Runs the built remover with the arguments; its exit status, or -1.
// With `asUser`, the child first becomes that user (a root test run needs someone whom
// permissions hold back).
int runRemover(const std::vector<std::string> &arguments, uid_t asUser = 0)
{
    std::vector<char *> argv;
    std::string program = TARVEX_ROOT_DIR "/bin/remover";
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string &argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (asUser != 0 && (setgid(asUser) != 0 || setuid(asUser) != 0))
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(RemoverTree, ClimbsThroughEmptiedParentsBelowTheKeptDirectory)
{
    const std::string keep = path("dest");
    const std::string last = file("dest/bin/sub/deeper/last");
    EXPECT_EQ(removerRemovePath(last.c_str(), keep.c_str(), 1, 0), 1);
    EXPECT_FALSE(fs::exists(path("dest/bin")));
    EXPECT_TRUE(fs::exists(keep)) << "the kept directory itself stays, even empty";
}

TEST_F(RemoverTree, StopsAtTheFirstDirectoryStillHoldingSomething)
{
    const std::string keep = path("dest");
    const std::string first = file("dest/bin/a/first");
    file("dest/bin/other");
    EXPECT_EQ(removerRemovePath(first.c_str(), keep.c_str(), 1, 0), 1);
    EXPECT_FALSE(fs::exists(path("dest/bin/a")));
    EXPECT_TRUE(fs::exists(path("dest/bin/other")));
}

TEST_F(RemoverTree, LeavesParentsAloneWithoutAKeptDirectoryOrOutsideIt)
{
    const std::string lone = file("a/b/lone");
    EXPECT_EQ(removerRemovePath(lone.c_str(), nullptr, 1, 0), 1);
    EXPECT_TRUE(fs::exists(path("a/b")));

    const std::string outside = file("c/d/outside");
    EXPECT_EQ(removerRemovePath(outside.c_str(), path("a").c_str(), 1, 0), 1);
    EXPECT_TRUE(fs::exists(path("c/d")));
    // A sibling whose name only starts like the kept directory is not below it.
    const std::string similar = file("ab/x/similar");
    EXPECT_EQ(removerRemovePath(similar.c_str(), path("a").c_str(), 1, 0), 1);
    EXPECT_TRUE(fs::exists(path("ab/x")));
}

TEST_F(RemoverTree, DirectoriesLinksAndMissingPaths)
{
    fs::create_directories(path("dest/bin/empty"));
    // A trailing '/' names the directory; the climb then meets the same name and stops.
    EXPECT_EQ(removerRemovePath((path("dest/bin/empty") + "/").c_str(), path("dest").c_str(), 1, 0), 1);
    EXPECT_FALSE(fs::exists(path("dest/bin/empty")));
    EXPECT_TRUE(fs::exists(path("dest/bin")));

    fs::create_directories(path("target"));
    file("target/kept");
    fs::create_directory_symlink(path("target"), path("dest/bin/link"));
    EXPECT_EQ(removerRemovePath(path("dest/bin/link").c_str(), nullptr, 1, 0), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("dest/bin/link"))));
    EXPECT_TRUE(fs::exists(path("target/kept")));

    EXPECT_EQ(removerRemovePath(path("never-there").c_str(), nullptr, 3, 1), 0);
}

TEST_F(RemoverTree, ProgramFileCarriesTheRecordAndTheProgramAlwaysEndsWithOne)
{
    std::ifstream in(TARVEX_ROOT_DIR "/bin/remover", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char name[32] = "Drevik UnInstaller";
    const std::size_t at = bytes.find(std::string(name, sizeof name));
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(at + 40, bytes.size());
    const auto le32 = [&](std::size_t offset) {
        const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + offset);
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    EXPECT_EQ(le32(at + 32), 1u);
    EXPECT_EQ(le32(at + 36), 4u);

    EXPECT_EQ(runRemover({}), 1);
    const std::string one = file("dest/bin/one");
    EXPECT_EQ(runRemover({"--keep", path("dest"), "--", one}), 1);
    EXPECT_FALSE(fs::exists(path("dest/bin")));
    EXPECT_TRUE(fs::exists(path("dest")));
}

TEST_F(RemoverTree, TakesAtMostThirtyOnePaths)
{
    std::vector<std::string> arguments{"--"};
    for (int i = 0; i < 33; ++i)
        arguments.push_back(file("many/f" + std::to_string(i)));
    EXPECT_EQ(runRemover(arguments), 1);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(fs::exists(path("many/f" + std::to_string(i))), i >= REMOVER_MAX_PATHS) << i;
}

// The installer's process still holds its directory when the remover starts: the deletion
// fails until it lets go, and the retries outlast that.
TEST_F(RemoverTree, DeletesAHeldDirectoryAfterItsRetries)
{
    fs::create_directories(path("dest/bin/held"));
    const std::string content = file("dest/bin/held/still-open");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        fs::remove(content);
    });
    EXPECT_EQ(runRemover({"--keep", path("dest"), "--", path("dest/bin/held")}), 1);
    release.join();
    EXPECT_FALSE(fs::exists(path("dest/bin")));
    EXPECT_TRUE(fs::exists(path("dest")));
}

TEST_F(RemoverTree, DeletesInADirectoryThatWasUnwritableForAWhile)
{
    const std::string held = file("dest/bin/held-file");
    // Root is not held back by permissions: the remover then runs as "nobody", who owns the tree.
    const uid_t user = geteuid() == 0 ? 65534 : 0;
    if (user != 0) {
        for (const std::string &owned : {m_root, path("dest"), path("dest/bin"), held})
            ASSERT_EQ(chown(owned.c_str(), user, user), 0);
    }
    ASSERT_EQ(chmod(path("dest/bin").c_str(), 0555), 0);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        chmod(path("dest/bin").c_str(), 0755);
    });
    EXPECT_EQ(runRemover({"--keep", path("dest"), "--", held}, user), 1);
    release.join();
    EXPECT_FALSE(fs::exists(path("dest/bin")));
}

} // namespace
