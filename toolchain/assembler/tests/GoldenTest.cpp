// The golden cases: each tests/data/golden/NAME.s is assembled and compared with NAME.bytes
// (section bytes) and NAME.err (the diagnostics, empty when the file is absent). Files that
// the cases include are found in the same directory.
#include "AssemblerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// "SECTION: hex hex ..." lines, '#' comments; bytes of one section may span lines.
std::map<std::string, std::string> expectedSections(const std::string &text)
{
    std::map<std::string, std::string> sections;
    std::istringstream in(text);
    std::string line;
    std::string current = "CODE";
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            current = line.substr(0, colon);
            line = line.substr(colon + 1);
        }
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            std::string &bytes = sections[current];
            if (!bytes.empty())
                bytes += ' ';
            bytes += word;
        }
        sections.try_emplace(current);
    }
    return sections;
}

class GoldenCase : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, MatchesExpectedBytesAndMessages)
{
    const std::filesystem::path base = std::filesystem::path(TARVEX_TEST_DATA) / "golden" / GetParam();
    AssembledText result = assembleText(readFile(base.string() + ".s"), false, base.parent_path().string());
    const std::filesystem::path errors = base.string() + ".err";
    EXPECT_EQ(result.messages(), std::filesystem::exists(errors) ? readFile(errors) : std::string());
    for (const auto &[section, bytes] : expectedSections(readFile(base.string() + ".bytes")))
        EXPECT_EQ(hexBytes(result.sections[section]), bytes) << "section " << section;
}

std::vector<std::string> goldenNames()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(TARVEX_TEST_DATA) / "golden")) {
        if (entry.path().extension() == ".s")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenCase, ::testing::ValuesIn(goldenNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
