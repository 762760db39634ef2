// The command-line parser against the cases that programs rely on: option matching, passes,
// indirect files and the exact error lines.
#include "core/ArgParse.h"
#include "core/ToolDiagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records what the parser hands over, in order.
class RecordingParser : public ArgParse {
public:
    explicit RecordingParser(ToolDiagnostics &diagnostics) : ArgParse(&diagnostics)
    {
        addOption("-v", ArgParseOption::Switch, &verbose);
        addOption("-o", ArgParseOption::NextWord, nullptr, &output);
        addOption("-I", ArgParseOption::Joined, &includeSeen, &include);
        addOption("-x", ArgParseOption::Switch, &RecordingParser::record);
        addOption("-R", ArgParseOption::Joined, &RecordingParser::record);
        addOption("-Rc,", ArgParseOption::Joined, &RecordingParser::record);
        addOption("-w", ArgParseOption::Joined, &RecordingParser::record);
        addOption("-we", ArgParseOption::Joined, &RecordingParser::record);
        addOption("-early", ArgParseOption::NextWord, &RecordingParser::record, 0);
        addOption("-l-", ArgParseOption::Switch, &RecordingParser::record);
        addOption("-l", ArgParseOption::Joined, &RecordingParser::record);
    }

    void plainArgument(const char *word) override { events.push_back(std::string("plain ") + word); }
    void record(const char *option, const char *value)
    {
        events.push_back(std::string(option) + (value ? "=" + std::string(value) : std::string()));
    }

    std::vector<std::string> events;
    bool verbose = false;
    bool includeSeen = false;
    const char *output = nullptr;
    const char *include = nullptr;
};

std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items)
        out += (out.empty() ? "" : " | ") + item;
    return out;
}

class ArgParseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/argparse-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string writeFile(const std::string &name, const std::string &text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The parser keeps pointers into argv, as a program may: the words live as long as the test.
    void parse(std::vector<std::string> words, int pass = 1)
    {
        const std::vector<std::string> &kept = argumentWords.emplace_back(std::move(words));
        std::vector<const char *> argv;
        for (const std::string &w : kept)
            argv.push_back(w.c_str());
        parser.parse(static_cast<int>(argv.size()), argv.data(), pass);
    }

    std::list<std::vector<std::string>> argumentWords;
    std::string dir;
    std::ostringstream err;
    ToolDiagnostics diagnostics{"prog", err};
    RecordingParser parser{diagnostics};
};

struct ParseCase {
    const char *name;
    std::vector<std::string> words;
    int pass;
    const char *events;
    const char *errors;
};

void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

class ArgParseCases : public ArgParseTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ArgParseCases, MatchesOptionsAndReportsErrors)
{
    const ParseCase &c = GetParam();
    parse(c.words, c.pass);
    EXPECT_EQ(joined(parser.events), c.events);
    EXPECT_EQ(err.str(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArgParseCases,
    ::testing::Values(
        // Of two joined options where one text begins the other, the longer one wins.
        ParseCase{"LongerJoinedOptionWins", {"-Rc,TEXT", "-Rd,DATA"}, 1, "-Rc,=TEXT | -R=d,DATA", ""},
        ParseCase{"LongerJoinedOptionWinsAgain", {"-wefoo", "-wx"}, 1, "-we=foo | -w=x", ""},
        // An exact word beats every prefix, and a joined option alone has an empty value.
        ParseCase{"ExactJoinedHasEmptyValue", {"-R", "-we", "-l-", "-lm"}, 1, "-R= | -we= | -l- | -l=m", ""},
        ParseCase{"SwitchHasNoValue", {"-x", "file.c"}, 1, "-x | plain file.c", ""},
        // A value option of another pass still eats its value.
        ParseCase{"OtherPassConsumesValue", {"-early", "notplain", "a"}, 1, "plain a", ""},
        ParseCase{"OwnPassCallsHandler", {"-early", "v", "a"}, 0, "-early=v", ""},
        ParseCase{"PlainWordsOnlyInPassOne", {"a", "-x", "b"}, 0, "", ""},
        ParseCase{"MissingValueEndsTheCall", {"a", "-o"}, 1, "plain a",
                  "prog: error: expected argument for option -o\n"},
        ParseCase{"UnknownOption", {"-q", "b"}, 1, "plain b", "prog: error: unrecognised option -q\n"},
        ParseCase{"UnknownOptionInPassZeroToo", {"-q"}, 0, "", "prog: error: unrecognised option -q\n"},
        ParseCase{"MissingIndirectFile", {"@/nonexistent/args.txt", "z"}, 1, "plain z",
                  "prog: error: can't open indirect file /nonexistent/args.txt: No such file or directory\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArgParseTest, FlagAndValueTargetsAreSetTogether)
{
    parse({"-v", "-o", "out.kxo", "-Isrc"});
    EXPECT_TRUE(parser.verbose);
    EXPECT_STREQ(parser.output, "out.kxo");
    EXPECT_TRUE(parser.includeSeen);
    EXPECT_STREQ(parser.include, "src");
    EXPECT_EQ(diagnostics.errorCount(), 0);
}

TEST_F(ArgParseTest, UnknownOptionIsReportedOncePerPass)
{
    parse({"-bogus", "a"}, 0);
    parse({"-bogus", "a"}, 1);
    EXPECT_EQ(diagnostics.errorCount(), 2);
    EXPECT_EQ(err.str(), "prog: error: unrecognised option -bogus\n"
                         "prog: error: unrecognised option -bogus\n");
    EXPECT_EQ(joined(parser.events), "plain a");
}

TEST_F(ArgParseTest, IndirectFileSkipsCommentLinesOnly)
{
    const std::string path = writeFile("args.txt", "#-bogus ignored\n"
                                                   "a#b -x\n"
                                                   "  # not a comment\n");
    parse({"@" + path, "last"});
    EXPECT_EQ(joined(parser.events), "plain a#b | -x | plain # | plain not | plain a | plain comment | plain last");
    EXPECT_EQ(diagnostics.errorCount(), 0);
}

TEST_F(ArgParseTest, MissingValueInIndirectFileStopsOnlyThatLine)
{
    const std::string path = writeFile("args.txt", "a -o\n"
                                                   "b\n");
    parse({"@" + path, "c"});
    EXPECT_EQ(joined(parser.events), "plain a | plain b | plain c");
    EXPECT_EQ(err.str(), "prog: error: expected argument for option -o\n");
}

TEST_F(ArgParseTest, SelfNamingIndirectFileStopsAtTheDepthLimit)
{
    const std::string path = dir + "/self.txt";
    writeFile("self.txt", "@" + path + "\n-x\n");
    parse({"@" + path});
    // Every one of the 100 nested readings still reaches its second line.
    EXPECT_EQ(parser.events.size(), 100u);
    EXPECT_EQ(err.str(), "prog: error: too many indirect files\n");
    EXPECT_EQ(diagnostics.errorCount(), 1);

    // The depth is back to 0: the same file reads just as deep a second time.
    parser.events.clear();
    parse({"@" + path});
    EXPECT_EQ(parser.events.size(), 100u);
}

TEST_F(ArgParseTest, UnterminatedQuoteSkipsTheLineAndCounts)
{
    const std::string path = writeFile("args.txt", "a\n"
                                                   "b \"open\n"
                                                   "c\n");
    parse({"@" + path});
    EXPECT_EQ(joined(parser.events), "plain a | plain c");
    EXPECT_EQ(err.str(), "prog: error: unterminated string in indirect file " + path + "(2)\n");
    EXPECT_EQ(diagnostics.errorCount(), 1);
}

TEST_F(ArgParseTest, DirectoryIsNoIndirectFile)
{
    parse({"@" + dir, "z"});
    EXPECT_EQ(joined(parser.events), "plain z");
    EXPECT_EQ(err.str(), "prog: error: can't open indirect file " + dir + ": Is a directory\n");
}

TEST_F(ArgParseTest, NulByteEndsOnlyItsLine)
{
    parse({"@" + writeFile("nul.txt", std::string("a b\0c d\ne\n", 10))});
    EXPECT_EQ(joined(parser.events), "plain a | plain b | plain e");
}

TEST_F(ArgParseTest, WordsOfIndirectFilesOutliveTheParser)
{
    const char *output = nullptr;
    const std::string path = writeFile("args.txt", "-o kept.kxo\n");
    {
        struct Parser : ArgParse {
            explicit Parser(ToolDiagnostics &d, const char **out) : ArgParse(&d)
            {
                addOption("-o", ArgParseOption::NextWord, nullptr, out);
            }
            void plainArgument(const char *) override {}
        } temporary(diagnostics, &output);
        const std::string word = "@" + path;
        const char *argv[] = {word.c_str()};
        temporary.parse(1, argv, 1);
    }
    ASSERT_NE(output, nullptr);
    EXPECT_STREQ(output, "kept.kxo");
}

TEST_F(ArgParseTest, LongLinesKeepEveryWordWhole)
{
    // More words than any fixed table would hold, on a line far longer than a read buffer.
    std::string line;
    for (int i = 0; i < 2000; ++i)
        line += "word" + std::to_string(i) + "_with_a_fairly_long_tail ";
    line += "\"quoted last\"\r\n";
    parse({"@" + writeFile("long.txt", line)});
    ASSERT_EQ(parser.events.size(), 2001u);
    EXPECT_EQ(parser.events[0], "plain word0_with_a_fairly_long_tail");
    EXPECT_EQ(parser.events[1999], "plain word1999_with_a_fairly_long_tail");
    EXPECT_EQ(parser.events[2000], "plain quoted last");  // the CR of a CRLF line end is no part of it
    EXPECT_EQ(diagnostics.errorCount(), 0);
}

struct SplitCase {
    const char *text;
    std::vector<std::string> words;
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class SplitArguments : public ArgParseTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitArguments, CutsALineIntoWords)
{
    std::vector<const char *> words;
    const int n = parser.splitArguments("f.txt", 1, GetParam().text, words);
    std::vector<std::string> got(words.begin(), words.end());
    EXPECT_EQ(n, static_cast<int>(got.size()));
    EXPECT_EQ(got, GetParam().words);
    EXPECT_EQ(diagnostics.errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitArguments,
    ::testing::Values(SplitCase{" -x \"a b\"c", {"-x", "a b", "c"}},
                      SplitCase{"a b   ", {"a", "b"}},          // trailing blanks: no empty word
                      SplitCase{"a\tb c", {"a\tb", "c"}},       // a tab belongs to the word
                      SplitCase{"x\"y z\"", {"x\"y", "z\""}},   // quotes inside a word are kept
                      SplitCase{"\"\" a", {"", "a"}},           // an empty quoted word is a word
                      SplitCase{"a\nb", {"a"}},                 // the line ends at '\n'
                      SplitCase{"   ", {}}));

TEST_F(ArgParseTest, UnterminatedQuoteInACommandLineGivesNothing)
{
    std::vector<const char *> words;
    EXPECT_EQ(parser.splitArguments(nullptr, 0, "a \"b c", words), 0);
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(err.str(), "prog: error: unterminated string in command line\n");
    EXPECT_EQ(diagnostics.errorCount(), 1);
}

TEST_F(ArgParseTest, EnteringAnOptionAgainReplacesIt)
{
    struct Parser : ArgParse {
        explicit Parser(ToolDiagnostics &d) : ArgParse(&d)
        {
            addOption("-a", ArgParseOption::Switch, &first);
            addOption("-a", ArgParseOption::Switch, &second);
        }
        void plainArgument(const char *) override {}
        bool first = false, second = false;
    } p(diagnostics);
    const char *argv[] = {"-a"};
    p.parse(1, argv, 1);
    EXPECT_FALSE(p.first);
    EXPECT_TRUE(p.second);
}

TEST_F(ArgParseTest, UsesTheProcessWideSinkByDefault)
{
    std::ostringstream inner;
    {
        ToolDiagnostics sink("tool", inner);
        struct Parser : ArgParse {
            void plainArgument(const char *) override {}
        } p;
        const char *argv[] = {"-nope"};
        p.parse(1, argv, 1);
        EXPECT_EQ(sink.errorCount(), 1);
    }
    EXPECT_EQ(inner.str(), "tool: error: unrecognised option -nope\n");
    EXPECT_EQ(ToolDiagnostics::current(), &diagnostics);
}

} // namespace
