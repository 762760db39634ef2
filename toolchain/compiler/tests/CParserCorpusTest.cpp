// Runs the front end, preprocessor included, over the C programs in tests/data/corpus: each
// program marks the diagnostics it must give with expect comments, and nothing else may come.
#include "ParserTestSupport.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/preprocessor/ToolExit.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

const char *const corpusDirectory = TARVEX_TEST_DATA "/corpus";

struct CorpusFile {
    std::string directory;  // "valid" or "invalid"
    std::string name;
};

std::ostream &operator<<(std::ostream &os, const CorpusFile &f)
{
    return os << f.directory << "/" << f.name;
}

std::vector<CorpusFile> corpusFiles()
{
    std::vector<CorpusFile> files;
    for (const char *directory : {"valid", "invalid"}) {
        const QDir dir(QString::fromUtf8(corpusDirectory) + "/" + directory);
        for (const QString &file : dir.entryList({QStringLiteral("*.c")}, QDir::Files, QDir::Name))
            files.push_back({directory, file.toStdString()});
    }
    return files;
}

std::string baseName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "file:line:E2050" for each "expect E2050" in a comment of the file (and its header).
void expectedIn(const std::string &path, std::vector<std::string> &out)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::regex marker("expect((?: +[EWN][0-9]{4})+)");
    const std::regex code("[EWN][0-9]{4}");
    std::istringstream in(file.readAll().toStdString());
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (!std::regex_search(text, m, marker))
            continue;
        const std::string codes = m[1].str();
        for (auto it = std::sregex_iterator(codes.begin(), codes.end(), code);
             it != std::sregex_iterator(); ++it)
            out.push_back(baseName(path) + ":" + std::to_string(line) + ":" + it->str());
    }
}

std::vector<std::string> reportedIn(const std::string &messages)
{
    std::vector<std::string> out;
    const std::regex line(R"(^(.*)\(([0-9]+)\): (?:error|warning|note) ([EWN][0-9]{4}): )");
    std::istringstream in(messages);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            out.push_back(baseName(m[1].str()) + ":" + m[2].str() + ":" + m[3].str());
        else
            out.push_back("unplaced: " + text);
    }
    return out;
}

class Corpus : public ParserTest, public ::testing::WithParamInterface<CorpusFile> {
};

TEST_P(Corpus, GivesExactlyTheMarkedDiagnostics)
{
    const CorpusFile &c = GetParam();
    const std::string directory = std::string(corpusDirectory) + "/" + c.directory;
    const std::string path = directory + "/" + c.name;
    std::string text;
    std::vector<std::string> files;
    {
        Preprocessor preprocessor(diagnostics());
        preprocessor.addUserIncludeDirectory(directory);
        try {
            preprocessor.openInputFile(path, true);
        } catch (const ToolExit &) {
            ADD_FAILURE() << "preprocessing stopped";
        }
        text = preprocessor.output();
        files = preprocessor.dependencies();
    }
    parse(text);
    std::vector<std::string> expected;
    for (const std::string &file : files)  // the source and every header it read
        expectedIn(file, expected);
    std::vector<std::string> reported = reportedIn(messages());
    std::sort(expected.begin(), expected.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, expected) << messages();
    const bool anyError = std::any_of(expected.begin(), expected.end(), [](const std::string &e) {
        return e.find(":E") != std::string::npos;
    });
    // Valid programs give warnings at most; invalid ones must be refused.
    EXPECT_EQ(anyError, c.directory == "invalid");
    if (!anyError) {
        EXPECT_FALSE(parser().functions().empty());
    }
}

// The suite's own C programs (those the end-to-end tests compile and run) are valid C of
// this dialect: the front end must accept each without an error.
class SuitePrograms : public ParserTest, public ::testing::WithParamInterface<std::string> {
};

std::vector<std::string> suitePrograms()
{
    std::vector<std::string> files;
    const QString path = QStringLiteral(TARVEX_TEST_DATA "/programs");
    for (const QString &file : QDir(path).entryList({QStringLiteral("*.c")}, QDir::Files, QDir::Name))
        files.push_back(file.toStdString());
    return files;
}

TEST_P(SuitePrograms, ParseWithoutErrors)
{
    const std::string data = TARVEX_TEST_DATA "/programs";
    std::string text;
    {
        Preprocessor preprocessor(diagnostics());
        preprocessor.addUserIncludeDirectory(data);
        // The run-time's headers (stdarg.h), as the compiler of an installation finds them.
        preprocessor.addSystemIncludeDirectory(TARVEX_ROOT_DIR "/include");
        try {
            preprocessor.openInputFile(data + "/" + GetParam(), true);
        } catch (const ToolExit &) {
            ADD_FAILURE() << "preprocessing stopped";
        }
        text = preprocessor.output();
    }
    parse(text);
    EXPECT_EQ(errorCount(), 0) << messages();
    EXPECT_FALSE(parser().functions().empty());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, SuitePrograms, ::testing::ValuesIn(suitePrograms()),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(),
                                             [](char c) { return c == '.' || c == '/' || c == '-'; }, '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Programs, Corpus, ::testing::ValuesIn(corpusFiles()),
                         [](const auto &info) {
                             std::string name = info.param.directory + "_" + info.param.name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

} // namespace
