// The service against libclang's own tools: its Python binding (walked by oracle/cindex_dump.py
// with the same rules) and c-index-test-14 (cursor queries and completion). Both the in-process
// binding and the index server must agree with them.
#include "ide/language/ClangDLL.h"
#include "ide/language/ClangServer.h"
#include "CIndexTestOutput.h"
#include "LanguageFixture.h"


#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unistd.h>

namespace {

const char kPython[] = "/usr/bin/python3";
const char kIndexTest[] = "/usr/bin/c-index-test-14";

std::string where(const QString &file, int line, int column)
{
    return file.toStdString() + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// What cindex_dump.py prints, through the service.
std::vector<std::string> serviceDump(ClangInterface &clang, const char *name)
{
    std::vector<std::string> out;
    const QString path = fixturePath(name);
    const uint32_t unit = parseFixture(clang, name);
    clang.collectDiagnostics(unit);
    while (const DiagnosticRecord *d = clang.nextDiagnostic())
        out.push_back("diagnostic " + where(d->fileName, d->line, d->column) + " [" + std::to_string(d->severity) +
                      "] " + d->message.toStdString());
    std::set<std::string> own;
    clang.collectDeclarations(unit, false);
    while (const DeclarationRecord *r = clang.nextDeclaration()) {
        out.push_back("declaration " + std::to_string(r->kind) + " " + r->displayName.toStdString() + " " +
                      r->usr.toStdString() + " " + where(r->fileName, r->line, r->column) +
                      " def=" + std::to_string(r->isDefinition));
        if (!r->usr.isEmpty() && r->fileName.startsWith(QStringLiteral(TARVEX_TEST_DATA "/")))
            own.insert(r->usr.toStdString());
    }
    clang.collectDeclarations(unit, true);
    while (const DeclarationRecord *r = clang.nextDeclaration())
        out.push_back("definition " + r->displayName.toStdString() + " " + where(r->fileName, r->line, r->column));
    for (const std::string &usr : own) {
        std::string line = "references " + usr;
        clang.collectReferences(unit, QString::fromStdString(usr));
        while (const LocationRecord *l = clang.nextLocation())
            line += " " + where(l->fileName, l->line, l->column);
        out.push_back(line);
    }
    clang.collectInclusions(unit);
    while (const LocationRecord *l = clang.nextLocation())
        out.push_back("inclusion " + where(l->fileName, l->line, l->column));
    clang.collectSkippedRanges(unit, path);
    int first = 0, last = 0;
    while (clang.nextSkippedRange(first, last))
        out.push_back("skipped " + std::to_string(first) + "-" + std::to_string(last));
    clang.disposeTranslationUnit(unit);
    return out;
}

bool haveTool(const char *path)
{
    return ::access(path, X_OK) == 0;
}

class Oracle : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!haveTool(kPython) || !haveTool(kIndexTest))
            GTEST_SKIP() << "python3-clang-14 or clang-tools-14 missing";
        if (GetParam())
            clang = std::make_unique<ClangServer>(libclangPath(), indexProgramPath());
        else
            clang = std::make_unique<ClangDLL>(libclangPath());
    }
    std::unique_ptr<ClangInterface> clang;
};

} // namespace

TEST_P(Oracle, WalksAgreeWithThePythonBinding)
{
    for (const char *name : {"main.c", "util.c", "complete.c"}) {
        const auto expected = stdoutLines({kPython, TARVEX_SOURCE_DIR "/ide/language/tests/oracle/cindex_dump.py",
                                   libclangPath().toStdString(), fixturePath(name).toStdString()});
        ASSERT_FALSE(expected.empty()) << name;
        const auto got = serviceDump(*clang, name);
        const auto mismatch = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
        EXPECT_TRUE(mismatch.first == got.end() && mismatch.second == expected.end())
            << name << ": line " << (mismatch.first - got.begin()) << " of " << got.size() << "/" << expected.size()
            << "\n  service: " << (mismatch.first == got.end() ? "(end)" : *mismatch.first)
            << "\n  python:  " << (mismatch.second == expected.end() ? "(end)" : *mismatch.second);
    }
}

TEST_P(Oracle, CursorQueriesAgreeWithCIndexTest)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    for (auto [line, column] : {std::pair{5, 16}, std::pair{10, 19}, std::pair{12, 14}, std::pair{12, 5}}) {
        const std::string at = "-cursor-at=main.c:" + std::to_string(line) + ":" + std::to_string(column);
        const auto printed = stdoutLines({kIndexTest, at, "main.c"}, TARVEX_TEST_DATA);
        ASSERT_FALSE(printed.empty());
        // "5:16 macro expansion=N:4:9 Extent=..."
        static const QRegularExpression shape(QStringLiteral("^\\d+:\\d+ [^=]+=(\\w+):(\\d+):(\\d+)"));
        const auto match = shape.match(QString::fromStdString(printed[0]));
        ASSERT_TRUE(match.hasMatch()) << printed[0];
        const ClangCursor referenced =
            clang->cursorReferenced(clang->cursorAt(unit, fixturePath("main.c"), line, column));
        EXPECT_EQ(clang->cursorSpelling(referenced), match.captured(1));
        int refLine = 0, refColumn = 0;
        clang->cursorLocation(referenced, refLine, refColumn);
        EXPECT_EQ(refLine, match.captured(2).toInt()) << printed[0];
        EXPECT_EQ(refColumn, match.captured(3).toInt()) << printed[0];
    }
    clang->disposeTranslationUnit(unit);
}

TEST_P(Oracle, CompletionAgreesWithCIndexTest)
{
    const uint32_t unit = parseFixture(*clang, "complete.c");
    const auto printed =
        stdoutLines({kIndexTest, "-code-completion-at=complete.c:14:5", "complete.c"}, TARVEX_TEST_DATA);
    std::multiset<std::pair<std::string, std::string>> expected;
    for (const std::string &line : printed) {
        PrintedCompletion c;
        if (!parsePrinted(line, c) || c.priority >= 70 || c.unavailable)
            continue;
        if (QString::fromStdString(c.typedChunk).startsWith(QLatin1String("pri"), Qt::CaseInsensitive))
            expected.insert({c.typedText, c.insertText});
    }
    ASSERT_FALSE(expected.empty());
    std::multiset<std::pair<std::string, std::string>> got;
    for (const CompletionLine &c : completions(*clang, unit, "complete.c", 14, 5, QStringLiteral("pri"), false))
        got.insert({c.typedText.toStdString(), c.insertText.toStdString()});
    EXPECT_EQ(got, expected);
    clang->disposeTranslationUnit(unit);
}

INSTANTIATE_TEST_SUITE_P(Language, Oracle, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("ThroughIndex") : std::string("InProcess");
                         });
