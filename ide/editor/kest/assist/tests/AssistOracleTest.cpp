// The editor's completion and navigation answers against c-index-test-14 on the same files and
// arguments, with libclang in process and through the index program.
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/SkippedRanges.h"
#include "ide/editor/kest/assist/SourceNavigation.h"
#include "ide/editor/kest/assist/SuggestionSet.h"
#include "ide/language/ClangDLL.h"
#include "ide/language/ClangServer.h"
#include "ide/language/tests/CIndexTestOutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <unistd.h>

namespace {

const char kCIndexTest[] = "/usr/lib/llvm-14/bin/c-index-test";

QCoreApplication &oracleApp()
{
    static int argc = 1;
    static char name[] = "kestassist_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

QString dataFile(const char *name)
{
    return QStringLiteral(TARVEX_TEST_DATA "/") + QLatin1String(name);
}

QString lineOf(const char *name, int line)
{
    QFile file(dataFile(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return line >= 1 && line <= lines.size() ? lines[line - 1] : QString();
}

std::vector<std::string> cIndexTest(const std::string &option, const char *file)
{
    return stdoutLines({kCIndexTest, option, file}, TARVEX_TEST_DATA);
}

class AssistOracle : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (::access(kCIndexTest, X_OK) != 0)
            GTEST_SKIP() << "c-index-test of llvm-14 missing (clang-tools-14)";
        oracleApp();
        if (GetParam())
            clang = std::make_unique<ClangServer>(QStringLiteral(TARVEX_LIBCLANG_PATH),
                                                  QStringLiteral(TARVEX_ROOT_DIR "/bin/index"));
        else
            clang = std::make_unique<ClangDLL>(QStringLiteral(TARVEX_LIBCLANG_PATH));
        saved = clangService();
        setClangService(clang.get());
    }
    void TearDown() override
    {
        if (clang) {
            CompletionRequest::disposeUnit(clang.get());
            setClangService(saved);
        }
    }

    // What the editor collates for a caret at 1-based line and 0-based column, through the
    // request and its polling; the column libclang was asked at comes back in `askedColumn`.
    SuggestionSet complete(const char *file, int line, int caretColumn, int &askedColumn)
    {
        SuggestionSet set;
        const CompletionContext context = completionContextAt(lineOf(file, line), caretColumn);
        EXPECT_TRUE(context.wantsRequest());
        set.prefix = context.prefix;
        set.memberContext = context.memberContext;
        askedColumn = context.requestColumn + 1;
        CompletionRequest request;
        QSignalSpy answered(&request, &CompletionRequest::answered);
        EXPECT_TRUE(request.start(*clang, {dataFile(file)}, nullptr, 0, dataFile(file), line, askedColumn,
                                  context.prefix, context.memberContext, false));
        EXPECT_TRUE(answered.wait(60000));
        collateClangSuggestions(*clang, set, false);
        CompletionRequest::disposeUnit(clang.get());
        return set;
    }

    std::unique_ptr<ClangInterface> clang;
    ClangInterface *saved = nullptr;
};

std::string at(const char *file, int line, int column)
{
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column);
}

} // namespace

TEST_P(AssistOracle, MembersAfterAnArrowAgree)
{
    // "    counter += p->width;": the caret just after "->".
    int column = 0;
    const SuggestionSet set = complete("main.c", 16, 18, column);
    std::set<std::pair<std::string, std::string>> expected;
    for (const std::string &line : cIndexTest("-code-completion-at=" + at("main.c", 16, column), "main.c")) {
        PrintedCompletion c;
        if (parsePrinted(line, c))
            expected.insert({c.typedText, c.insertText});
    }
    ASSERT_EQ(expected.size(), 3u);
    std::set<std::pair<std::string, std::string>> got;
    for (const CollatedSuggestion &item : set.items) {
        got.insert({item.text.toStdString(), item.insertion.toStdString()});
        EXPECT_EQ(item.prefixLength, 0);
    }
    EXPECT_EQ(got, expected);
}

TEST_P(AssistOracle, PrefixCompletionAgrees)
{
    // "    int v = sc;": the caret after "sc".
    int column = 0;
    const SuggestionSet set = complete("typing.c", 5, 14, column);
    // Asked just after the "=", before the blank.
    EXPECT_EQ(column, 12);
    std::set<std::pair<std::string, std::string>> expected;
    for (const std::string &line : cIndexTest("-code-completion-at=" + at("typing.c", 5, column), "typing.c")) {
        PrintedCompletion c;
        if (parsePrinted(line, c) && c.priority < 70 && !c.unavailable &&
            QString::fromStdString(c.typedChunk).startsWith(QLatin1String("sc"), Qt::CaseInsensitive))
            expected.insert({c.typedText, c.insertText});
    }
    ASSERT_FALSE(expected.empty());
    std::set<std::pair<std::string, std::string>> got;
    for (const CollatedSuggestion &item : set.items)
        got.insert({item.text.toStdString(), item.insertion.toStdString()});
    EXPECT_EQ(got, expected);
}

TEST_P(AssistOracle, SignaturesOfTheCallAgree)
{
    // "    v = scale(n, );": the caret after ", ".
    int column = 0;
    const SuggestionSet set = complete("typing.c", 6, 17, column);
    EXPECT_TRUE(set.items.isEmpty());
    QList<SignatureCandidate> expected;
    for (const std::string &line : cIndexTest("-code-completion-at=" + at("typing.c", 6, column), "typing.c")) {
        PrintedCompletion c;
        if (parsePrinted(line, c) && c.kind == "OverloadCandidate")
            expected.append({c.pieces, c.currentParameter});
    }
    ASSERT_EQ(expected.size(), 1);
    EXPECT_EQ(set.signatures, expected);
    EXPECT_EQ(set.signatures[0].pieces[set.signatures[0].currentParameter], QStringLiteral("int factor"));
}

TEST_P(AssistOracle, DeclarationsAgreeWithCursorAt)
{
    const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {dataFile("main.c")}, true, false);
    ASSERT_NE(unit, 0u);
    static const QRegularExpression shape(QStringLiteral("^\\d+:\\d+ [^=]+=(\\w+):(\\d+):(\\d+)"));
    for (auto [line, column] : {std::pair{12, 13}, std::pair{5, 12}, std::pair{16, 5}, std::pair{16, 19}}) {
        const auto printed = cIndexTest("-cursor-at=" + at("main.c", line, column), "main.c");
        ASSERT_FALSE(printed.empty());
        const auto match = shape.match(QString::fromStdString(printed[0]));
        ASSERT_TRUE(match.hasMatch()) << printed[0];
        const NavigationTarget target =
            findNavigationTarget(*clang, unit, dataFile("main.c"), line, column, false, NavigationProject());
        ASSERT_EQ(target.kind, NavigationTarget::Location) << printed[0];
        EXPECT_EQ(target.location.fileName, dataFile("shapes.h"));
        EXPECT_EQ(target.location.line, match.captured(2).toInt()) << printed[0];
        EXPECT_EQ(target.location.column, match.captured(3).toInt()) << printed[0];
    }
    clang->disposeTranslationUnit(unit);
}

TEST_P(AssistOracle, DefinitionFromAHeaderLeadsToTheSourceOfTheSameBaseName)
{
    const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {dataFile("main.c")}, true, false);
    ASSERT_NE(unit, 0u);
    NavigationProject project;
    project.indexableFiles = {dataFile("main.c"), dataFile("typing.c"), dataFile("shapes.c")};
    QStringList parsed;
    project.argumentsOf = [&parsed](const QString &file) {
        parsed << file;
        return QStringList{file};
    };
    for (auto [line, column, name] : {std::tuple{12, 13, "area"}, std::tuple{5, 12, "scale"}}) {
        const NavigationTarget target =
            findNavigationTarget(*clang, unit, dataFile("main.c"), line, column, true, project);
        ASSERT_EQ(target.kind, NavigationTarget::Location) << name;
        EXPECT_EQ(target.location.fileName, dataFile("shapes.c"));
        // libclang's own tool calls that place the definition.
        const auto printed =
            cIndexTest("-cursor-at=" + at("shapes.c", target.location.line, target.location.column), "shapes.c");
        ASSERT_FALSE(printed.empty());
        EXPECT_NE(printed[0].find(std::string("FunctionDecl=") + name), std::string::npos) << printed[0];
        EXPECT_NE(printed[0].find("(Definition)"), std::string::npos) << printed[0];
    }
    // Only the file of the header's base name was parsed.
    EXPECT_EQ(parsed, (QStringList{dataFile("shapes.c"), dataFile("shapes.c")}));
    // A definition in the file itself is found without looking further.
    parsed.clear();
    const NavigationTarget own = findNavigationTarget(*clang, unit, dataFile("main.c"), 3, 12, true, project);
    EXPECT_EQ(own.kind, NavigationTarget::Nothing);
    EXPECT_TRUE(parsed.isEmpty());
    clang->disposeTranslationUnit(unit);
}

TEST_P(AssistOracle, SkippedCodeAndFunctionsOfTheFile)
{
    const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {dataFile("main.c")}, true, false);
    ASSERT_NE(unit, 0u);
    SkippedRanges ranges;
    ranges.collect(*clang, unit, dataFile("main.c"));
    EXPECT_EQ(ranges.ranges(), (QList<SkippedRanges::Range>{{12, 14}}));
    const QList<int> lines = functionDefinitionLines(*clang, unit, dataFile("main.c"));
    EXPECT_EQ(lines, (QList<int>{2, 7}));
    for (int line : lines) {
        const auto printed = cIndexTest("-cursor-at=" + at("main.c", line + 1, 12), "main.c");
        ASSERT_FALSE(printed.empty());
        EXPECT_NE(printed[0].find("(Definition)"), std::string::npos) << printed[0];
    }
    // Another spelling of the name is another file.
    EXPECT_TRUE(functionDefinitionLines(*clang, unit, dataFile("Main.c")).isEmpty());
    clang->disposeTranslationUnit(unit);
}

INSTANTIATE_TEST_SUITE_P(Assist, AssistOracle, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("ThroughIndex") : std::string("InProcess");
                         });
