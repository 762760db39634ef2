// One driver for the golden cases in tests/data/golden: each name.c is preprocessed and its
// tokens compared with name.i beside it; name.diag, when present, holds the exact messages.
#include "PpTestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>

namespace {

std::string readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

std::vector<std::string> goldenCases()
{
    std::vector<std::string> names;
    const QDir dir(QStringLiteral(TARVEX_TEST_DATA "/golden"));
    for (const QString &file : dir.entryList({QStringLiteral("*.c")}, QDir::Files, QDir::Name))
        names.push_back(QFileInfo(file).completeBaseName().toStdString());
    return names;
}

class GoldenPreprocessor : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenPreprocessor, MatchesExpectedTokens)
{
    const QString dir = QStringLiteral(TARVEX_TEST_DATA "/golden");
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir);
    const std::string name = GetParam();

    std::ostringstream messages;
    std::string output;
    {
        ToolDiagnostics diagnostics("mccomp", messages);
        Preprocessor pp(diagnostics);
        pp.addUserIncludeDirectory("");
        try {
            pp.openInputFile(name + ".c", true);
        } catch (const ToolExit &) {
        }
        output = pp.output();
    }
    QDir::setCurrent(old);

    const std::string expected = readFile(dir + "/" + QString::fromStdString(name) + ".i");
    EXPECT_EQ(cTokens(body(output)), cTokens(expected)) << body(output);
    const QString diagPath = dir + "/" + QString::fromStdString(name) + ".diag";
    EXPECT_EQ(messages.str(), QFile::exists(diagPath) ? readFile(diagPath) : std::string());
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenPreprocessor, ::testing::ValuesIn(goldenCases()),
                         [](const auto &info) { return info.param; });

} // namespace
