// The editor's completion, diagnostic and navigation rules on their own, over a scripted service.
#include "ide/editor/kest/assist/CompletionContext.h"
#include "ide/editor/kest/assist/CompletionRequest.h"
#include "ide/editor/kest/assist/DiagnosticText.h"
#include "ide/editor/kest/assist/PopupPlacement.h"
#include "ide/editor/kest/assist/SkippedRanges.h"
#include "ide/editor/kest/assist/SourceNavigation.h"
#include "ide/editor/kest/assist/SuggestionSet.h"
#include "ScriptedClang.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QCoreApplication &assistApp()
{
    static int argc = 1;
    static char name[] = "kestassist_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct ContextCase {
    const char *line;
    int column;
    const char *prefix;
    bool member, trigger, request;
    int requestColumn;
};

class CompletionContextCases : public testing::TestWithParam<ContextCase> {};

} // namespace

TEST_P(CompletionContextCases, FollowsTheTextBeforeTheCaret)
{
    const ContextCase &c = GetParam();
    const CompletionContext context = completionContextAt(QString::fromUtf8(c.line), c.column);
    EXPECT_EQ(context.prefix, QString::fromUtf8(c.prefix)) << c.line;
    EXPECT_EQ(context.memberContext, c.member) << c.line;
    EXPECT_EQ(context.trigger, c.trigger) << c.line;
    EXPECT_EQ(context.wantsRequest(), c.request) << c.line;
    EXPECT_EQ(context.requestColumn, c.requestColumn) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Assist, CompletionContextCases,
    testing::Values(
        // "->" after an identifier: member context, empty prefix, a request.
        ContextCase{"    p->", 7, "", true, true, true, 7}, ContextCase{"    p->wi", 9, "wi", true, true, true, 7},
        ContextCase{"  box.", 6, "", true, true, true, 6}, ContextCase{"std::", 5, "", true, true, true, 5},
        ContextCase{"#inc", 4, "inc", true, true, true, 1}, ContextCase{"p -> x", 6, "x", true, true, true, 4},
        // A digit after a blank: no request.
        ContextCase{"    x = 1", 9, "1", false, true, false, 7},
        ContextCase{"    x = 12", 10, "12", false, true, false, 7},
        ContextCase{"f(", 2, "", false, true, true, 2}, ContextCase{"f(a, ", 5, "", false, true, true, 4},
        ContextCase{"    sc", 6, "sc", false, true, true, 0}, ContextCase{"    ", 4, "", false, false, false, 0},
        ContextCase{"a + ", 4, "", false, false, false, 3}, ContextCase{"", 0, "", false, false, false, 0},
        // A caret past the end counts as the end.
        ContextCase{"ab", 9, "ab", false, true, true, 0}));

TEST(Assist, CollationKeepsOneItemPerTextAndEverySignature)
{
    ScriptedClang clang;
    clang.results = {{"scale()", "scale(|, |)", {"scale", "(", "int value", ", ", "int factor", ")"}, 2, 8},
                     {"scale()", "scale(|)", {"scale", "(", "int value", ")"}, 2, 8},
                     {"scope", "scope", {}, -1, 9},
                     {"SCOPE_MAX", "SCOPE_MAX", {}, -1, 501}};
    SuggestionSet set;
    set.prefix = QStringLiteral("sc");
    collateClangSuggestions(clang, set, false);
    ASSERT_EQ(set.items.size(), 3);
    EXPECT_EQ(set.items[0].text, QStringLiteral("scale()"));
    EXPECT_EQ(set.items[0].insertion, QStringLiteral("scale(|, |)"));
    EXPECT_EQ(set.items[0].prefixLength, 2);
    EXPECT_EQ(set.items[0].icon, SuggestionIcon::Function);
    EXPECT_EQ(set.items[1].icon, SuggestionIcon::Variable);
    EXPECT_EQ(set.items[2].icon, SuggestionIcon::Macro);
    ASSERT_EQ(set.signatures.size(), 2);
    EXPECT_EQ(set.signatures[1].pieces.size(), 4);
    sortSuggestions(set);
    // Code units: capitals first.
    EXPECT_EQ(set.items[0].label, QStringLiteral("SCOPE_MAX"));
}

TEST(Assist, CollationWithSpaceBeforeParensAndWithoutPrefix)
{
    ScriptedClang clang;
    clang.results = {{"area()", "area(|)", {}, -1, 8}};
    SuggestionSet set;
    set.prefix = QStringLiteral("ar");
    collateClangSuggestions(clang, set, true);
    ASSERT_EQ(set.items.size(), 1);
    EXPECT_EQ(set.items[0].text, QStringLiteral("area ()"));
    EXPECT_EQ(set.items[0].insertion, QStringLiteral("area (|)"));
    // No prefix and no member operator: signatures only.
    SuggestionSet bare;
    clang.results = {{"area()", "area(|)", {"area", "(", "s", ")"}, 2, 8}};
    collateClangSuggestions(clang, bare, false);
    EXPECT_TRUE(bare.items.isEmpty());
    EXPECT_EQ(bare.signatures.size(), 1);
    SuggestionSet member;
    member.memberContext = true;
    collateClangSuggestions(clang, member, false);
    EXPECT_EQ(member.items.size(), 1);
    // Inside a call after "->": the call's candidate is a signature, the members are items.
    clang.results = {{"scale()", "scale(||)", {"scale", "(", "int value", ", ", "int factor", ")"}, 2, 700},
                     {"width", "width", {}, -1, 6}};
    SuggestionSet inCall;
    inCall.memberContext = true;
    collateClangSuggestions(clang, inCall, false);
    ASSERT_EQ(inCall.items.size(), 1);
    EXPECT_EQ(inCall.items[0].text, QStringLiteral("width"));
    EXPECT_EQ(inCall.signatures.size(), 1);
}

TEST(Assist, IconsFollowTheCursorKind)
{
    const std::pair<int, SuggestionIcon> cases[] = {
        {6, SuggestionIcon::Variable},  {9, SuggestionIcon::Variable},    {7, SuggestionIcon::Enumerator},
        {8, SuggestionIcon::Function},  {21, SuggestionIcon::Function},   {20, SuggestionIcon::Type},
        {72, SuggestionIcon::Template}, {501, SuggestionIcon::Macro},     {2, SuggestionIcon::Generic}};
    for (auto [kind, icon] : cases)
        EXPECT_EQ(suggestionIconForCursorKind(kind), icon) << kind;
}

TEST(Assist, TemplatesNeedTheMinimumLengthAndNoLetterOrHashBefore)
{
    const QList<CodeTemplate> templates = {{"for", "for loop", "for (|;;)\n{\n}\n"},
                                           {"#if", "#if block", "#if |\n#endif\n"}};
    struct Case {
        const char *before;
        int minimum;
        QStringList labels;
    } cases[] = {
        {"fo", 2, {"for loop"}},
        {"  fo", 2, {"for loop"}},
        {"#fo", 2, {}},
        {"xfo", 2, {}},
        {"f", 2, {}},
        {"FO", 2, {"for loop"}},
        {"x = #i", 2, {"#if block"}},
        {"x#i", 2, {"#if block"}},
        {"for", 3, {"for loop"}},
    };
    for (const Case &c : cases) {
        SuggestionSet set;
        addTemplateSuggestions(set, QString::fromUtf8(c.before), templates, c.minimum);
        QStringList labels;
        for (const CollatedSuggestion &item : set.items)
            labels << item.label;
        EXPECT_EQ(labels, c.labels) << c.before;
    }
    SuggestionSet whole;
    whole.prefix = QStringLiteral("or");
    addTemplateSuggestions(whole, QStringLiteral("  for"), templates, 2);
    ASSERT_EQ(whole.items.size(), 1);
    EXPECT_EQ(whole.items[0].prefixLength, 3);
    EXPECT_EQ(whole.items[0].insertion, QStringLiteral("for (|;;)\n{\n}\n"));
    EXPECT_EQ(whole.items[0].icon, SuggestionIcon::Template);
    // The whole template text typed makes it the prefix.
    EXPECT_EQ(whole.prefix, QStringLiteral("for"));
}

TEST(Assist, DiagnosticTextsSplitOffTheirOption)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"unused variable 'x' [-Wunused-variable]", "unused variable 'x'", "-Wunused-variable"},
        {"array index 3] is past the end", "array index 3] is past the end", ""},
        {"value]", "value]", ""},
        {"[x]", "[x]", ""},
        {"a [b] c [-Wx]", "a [b] c", "-Wx"},
        {"plain", "plain", ""},
    };
    for (auto [text, shown, option] : cases) {
        const DiagnosticText split = splitDiagnosticText(QString::fromUtf8(text));
        EXPECT_EQ(split.shown, QString::fromUtf8(shown)) << text;
        EXPECT_EQ(split.option, QString::fromUtf8(option)) << text;
    }
    EXPECT_EQ(diagnosticLineFlag(Bookmark::Warning), 4u);
    EXPECT_EQ(diagnosticLineFlag(Bookmark::Error), 2u);
    EXPECT_EQ(diagnosticLineFlag(Bookmark::Fatal), 2u);
    EXPECT_EQ(diagnosticLineFlag(Bookmark::Note), 0u);
}

TEST(Assist, SkippedRangesFollowLineChanges)
{
    SkippedRanges ranges;
    ranges.append(10, 20);
    ranges.append(30, 40);
    ranges.linesChanged(15, 2);
    EXPECT_EQ(ranges.ranges(), (QList<SkippedRanges::Range>{{10, 22}, {32, 42}}));
    EXPECT_TRUE(ranges.contains(22));
    EXPECT_FALSE(ranges.contains(23));
    ranges.linesChanged(5, -3);
    EXPECT_EQ(ranges.ranges(), (QList<SkippedRanges::Range>{{7, 19}, {29, 39}}));
    // A range that shrinks to one line is dropped.
    ranges.linesChanged(8, -12);
    EXPECT_EQ(ranges.ranges(), (QList<SkippedRanges::Range>{{17, 27}}));
    ScriptedClang clang;
    clang.skipped = {{3, 5}, {9, 9}};
    ranges.collect(clang, 1, QStringLiteral("/p/a.c"));
    EXPECT_EQ(ranges.ranges(), (QList<SkippedRanges::Range>{{2, 4}, {8, 8}}));
}

TEST(Assist, IncludeLinesAndTheirSearchBase)
{
    bool isInclude = false;
    EXPECT_EQ(includeSpecification(QStringLiteral("   #include <stdio.h>  "), &isInclude), QStringLiteral("<stdio.h>"));
    EXPECT_TRUE(isInclude);
    EXPECT_EQ(includeSpecification(QStringLiteral("#include \"a.h\" // \"b\"")), QStringLiteral("\"a.h\""));
    EXPECT_EQ(includeSpecification(QStringLiteral("#include<x/y.h>")), QStringLiteral("<x/y.h>"));
    EXPECT_TRUE(includeSpecification(QStringLiteral("#include MACRO"), &isInclude).isEmpty());
    EXPECT_TRUE(isInclude);
    EXPECT_TRUE(includeSpecification(QStringLiteral("int x; #include <a.h>"), &isInclude).isEmpty());
    EXPECT_FALSE(isInclude);
    EXPECT_EQ(includeFileName(QStringLiteral("<sys/io.h>")), QStringLiteral("sys/io.h"));
    EXPECT_EQ(includeBaseDirectory(QStringLiteral("<a.h>"), QStringLiteral("/src/p/main.c")), QString());
    EXPECT_EQ(includeBaseDirectory(QStringLiteral("\"a.h\""), QStringLiteral("/src/p/main.c")),
              QStringLiteral("/src/p"));
}

TEST(Assist, FunctionLinesOfTheOwnFileOnly)
{
    ScriptedClang clang;
    clang.definitions = {{"u1", "f", "/p/a.c", 12, 1, 1, 8}, {"u2", "g", "/p/A.c", 3, 1, 1, 8},
                         {"u3", "h", "/p/a.c", 4, 1, 1, 8},  {"u4", "v", "/p/a.c", 7, 1, 1, 9},
                         {"u5", "k", "/p/a.h", 1, 1, 1, 8}};
    const QList<int> lines = functionDefinitionLines(clang, 1, QStringLiteral("/p/a.c"));
    EXPECT_EQ(lines, (QList<int>{3, 11}));
    EXPECT_EQ(adjacentFunctionLine(lines, 0, true), 3);
    EXPECT_EQ(adjacentFunctionLine(lines, 3, true), 11);
    EXPECT_EQ(adjacentFunctionLine(lines, 11, true), -1);
    EXPECT_EQ(adjacentFunctionLine(lines, 11, false), 3);
    EXPECT_EQ(adjacentFunctionLine(lines, 3, false), -1);
}

namespace {

// A request over the scripted service, installed as the process's service for the test.
class AssistRequest : public testing::Test {
protected:
    AssistRequest() : saved(clangService())
    {
        assistApp();
        setClangService(&clang);
    }
    ~AssistRequest() override { setClangService(saved); }

    bool start(int line, int column, const QString &prefix, bool member, bool macros)
    {
        return request.start(clang, {QStringLiteral("/p/a.c")}, nullptr, 0, QStringLiteral("/p/a.c"), line, column,
                             prefix, member, macros);
    }

    ScriptedClang clang;
    ClangInterface *saved;
    CompletionRequest request;
    QSignalSpy answered{&request, &CompletionRequest::answered};
};

} // namespace

TEST_F(AssistRequest, PollsFromATimerUntilTheServiceAnswers)
{
    clang.pendingPolls = 3;
    ASSERT_TRUE(start(4, 9, QStringLiteral("sc"), false, true));
    EXPECT_EQ(request.timer().interval(), CompletionRequest::PollInterval);
    EXPECT_GT(request.timer().interval(), 0);
    EXPECT_TRUE(request.isRunning());
    EXPECT_EQ(clang.lastLine, 4);
    EXPECT_EQ(clang.lastColumn, 9);
    EXPECT_EQ(clang.lastPrefix, QStringLiteral("sc"));
    EXPECT_TRUE(clang.lastMacros);
    const uint32_t first = CompletionRequest::unit(&clang);
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(answered.wait(10000));
    EXPECT_FALSE(request.isRunning());
    EXPECT_EQ(clang.pendingAsked, 4);
    // A second request reparses the unit of the first.
    ASSERT_TRUE(start(4, 10, QStringLiteral("sca"), false, false));
    EXPECT_EQ(clang.lastReparsed, first);
    EXPECT_TRUE(answered.wait(10000));
    CompletionRequest::disposeUnit(&clang);
    EXPECT_EQ(clang.disposed, (QList<uint32_t>{first}));
    EXPECT_EQ(CompletionRequest::unit(&clang), 0u);
    // No arguments (a file outside the projects) or a failed parse start nothing.
    EXPECT_FALSE(request.start(clang, {}, nullptr, 0, QStringLiteral("/p/a.c"), 1, 1, QString(), false, false));
    clang.failParse = true;
    EXPECT_FALSE(start(1, 1, QString(), false, false));
    EXPECT_FALSE(request.isRunning());
}

TEST_F(AssistRequest, EachServiceKeepsTheUnitOfItsOwnRequest)
{
    ASSERT_TRUE(start(1, 1, QString(), false, false));
    EXPECT_TRUE(answered.wait(10000));
    const uint32_t first = CompletionRequest::unit(&clang);
    ASSERT_NE(first, 0u);
    ScriptedClang other;
    other.nextUnit = 50;
    setClangService(&other);
    ASSERT_TRUE(request.start(other, {QStringLiteral("/p/a.c")}, nullptr, 0, QStringLiteral("/p/a.c"), 1, 1,
                              QString(), false, false));
    // A fresh parse: the first service's unit means nothing to this one.
    EXPECT_EQ(other.lastReparsed, 0u);
    EXPECT_TRUE(answered.wait(10000));
    EXPECT_EQ(CompletionRequest::unit(&other), 50u);
    EXPECT_EQ(CompletionRequest::unit(&clang), first);
    CompletionRequest::disposeUnit(&other);
    EXPECT_EQ(other.disposed, (QList<uint32_t>{50}));
    EXPECT_TRUE(clang.disposed.isEmpty());
    EXPECT_EQ(CompletionRequest::unit(nullptr), 0u);
    setClangService(&clang);
    CompletionRequest::disposeUnit(&clang);
    EXPECT_EQ(clang.disposed, (QList<uint32_t>{first}));
}

TEST_F(AssistRequest, EndsWhenTheServiceGoes)
{
    clang.pendingPolls = 1000000;
    ASSERT_TRUE(start(1, 1, QString(), true, false));
    setClangService(nullptr);
    EXPECT_TRUE(answered.wait(10000));
    EXPECT_FALSE(request.isRunning());
    CompletionRequest::disposeUnit(nullptr);
}

TEST(Assist, PopupOpensAboveTheLineNearTheScreenBottom)
{
    const QRect screen(0, 0, 1000, 800);
    // Room below: under the caret line.
    EXPECT_EQ(placeSuggestionPopup(screen, {100, 300}, 280, {200, 150}), QRect(100, 300, 200, 150));
    // Near the bottom: its bottom meets the caret line's top.
    EXPECT_EQ(placeSuggestionPopup(screen, {100, 700}, 680, {200, 150}), QRect(100, 530, 200, 150));
    // Past the right edge: moved left so it ends there.
    EXPECT_EQ(placeSuggestionPopup(screen, {900, 300}, 280, {200, 150}), QRect(800, 300, 200, 150));
    // Wider than the screen: never left of it.
    EXPECT_EQ(placeSuggestionPopup(screen, {900, 300}, 280, {1200, 150}).left(), 0);
    // No room above either: stays below.
    EXPECT_EQ(placeSuggestionPopup(QRect(0, 0, 1000, 300), {10, 200}, 180, {100, 250}).top(), 200);
}

TEST(Assist, PreselectionPrefersTheEarliestCaseSensitiveMatch)
{
    QList<CollatedSuggestion> items;
    for (const char *label : {"my_Count", "Countdown", "recount", "count_all"})
        items.append({QString::fromUtf8(label), QString::fromUtf8(label), QString(), 0, 0, SuggestionIcon::Generic});
    EXPECT_EQ(preselectedSuggestion(items, QStringLiteral("count")), 3);
    EXPECT_EQ(preselectedSuggestion(items, QStringLiteral("Count")), 1);
    EXPECT_EQ(preselectedSuggestion(items, QStringLiteral("COUNT")), 1);
    EXPECT_EQ(preselectedSuggestion(items, QStringLiteral("zz")), -1);
    EXPECT_EQ(preselectedSuggestion(items, QString()), -1);
}
