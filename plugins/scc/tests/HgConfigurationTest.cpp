// Which hooks and extensions hg's configuration names, with hg's rules for where it looks and
// what it includes, in a folder of configuration files made for each case.
#include "plugins/scc/hg/HgConfiguration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Words = std::vector<std::string>;

class HgConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hgconfig-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        values.clear();
        values["HOME"] = folder + "/home";
        ::mkdir((folder + "/home").c_str(), 0700);
        ::mkdir((folder + "/wc").c_str(), 0700);
        ::mkdir((folder + "/wc/.hg").c_str(), 0700);
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    void write(const std::string &relative, const std::string &content)
    {
        const std::string path = folder + '/' + relative;
        for (std::size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            ::mkdir(path.substr(0, slash).c_str(), 0700);
        std::ofstream(path) << content;
    }
    HgConfiguredNames names() { return hgConfiguredNames(folder + "/wc", environment); }

    static const char *environment(const char *name)
    {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    }

    std::string folder;
    static std::map<std::string, std::string> values;
};

std::map<std::string, std::string> HgConfiguration::values;

TEST_F(HgConfiguration, HooksFromEveryFileExtensionsFromTheWorkingCopysOwn)
{
    values["INC"] = folder + "/elsewhere";
    write("wc/.hg/hgrc", "[hooks]\nrepo-hook = touch x\n  continued = not a key\n# c = no\n"
                         "[extensions]\nrepo-ext = /x.py\n%include ../../inc/one.rc\n%include $INC/two.rc\n"
                         "%include ${INC}/missing.rc\n%unset repo-hook\n");
    write("inc/one.rc", "[hooks]\npre-status.included = touch y\n[extensions]\nincluded-ext = /y.py\n"
                        "%include one.rc\n");
    write("elsewhere/two.rc", "[hooks]\npre-root:run-with-plain = touch z\n");
    write("home/.hgrc", "[ui]\nusername = U\n[hooks]\nuser-hook = touch u\n[extensions]\nuser-ext =\n"
                        "%include ~/more.rc\n");
    write("home/more.rc", "[hooks]\nuser-included = touch v\n");
    write("home/.config/hg/hgrc", "[hooks]\nxdg-hook = touch w\n");
    write("wc/.hg/hgrc-not-shared", "[hooks]\nnot-shared = touch n\n");
    const HgConfiguredNames found = names();
    EXPECT_EQ(found.hooks, (Words{"user-hook", "user-included", "xdg-hook", "repo-hook", "pre-status.included",
                                  "pre-root:run-with-plain", "not-shared"}));
    // The user's own extensions are the user's choice; the working copy's are anyone's.
    EXPECT_EQ(found.extensions, (Words{"repo-ext", "included-ext"}));
}

TEST_F(HgConfiguration, HgrcPathReplacesTheUsersFilesAndSharesReadTheirSource)
{
    write("home/.hgrc", "[hooks]\nuser-hook = touch u\n");
    write("set/b.rc", "[hooks]\nb-hook = x\n");
    write("set/a.rc", "[hooks]\na-hook = x\n");
    write("set/skipped.txt", "[hooks]\nnot-rc = x\n");
    write("single", "[hooks]\nsingle-hook = x\n");
    values["HGRCPATH"] = folder + "/set::" + folder + "/single";
    write("source/.hg/hgrc", "[hooks]\nsource-hook = x\n[extensions]\nsource-ext = /s.py\n");
    write("wc/.hg/sharedpath", folder + "/source/.hg");
    const HgConfiguredNames found = names();
    EXPECT_EQ(found.hooks, (Words{"a-hook", "b-hook", "single-hook", "source-hook"}));
    EXPECT_EQ(found.extensions, (Words{"source-ext"}));
    values["HGRCPATH"] = "";
    EXPECT_EQ(names().hooks, (Words{"source-hook"}));
}

} // namespace
