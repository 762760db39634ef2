// The in-process binding on the fixture: walks, completion filter and formatter, descriptions,
// handles that outlive their units, the library's load failures and character columns.
#include "ide/language/ClangDLL.h"
#include "LanguageFixture.h"

#include "core/ApplicationPaths.h"
#include "core/HException.h"
#include "ide/language/ClangServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

std::vector<DeclarationRecord> declarations(ClangInterface &clang, uint32_t unit, bool definitionsOnly)
{
    std::vector<DeclarationRecord> result;
    clang.collectDeclarations(unit, definitionsOnly);
    while (const DeclarationRecord *r = clang.nextDeclaration())
        result.push_back(*r);
    return result;
}

std::vector<LocationRecord> locations(ClangInterface &clang)
{
    std::vector<LocationRecord> result;
    while (const LocationRecord *r = clang.nextLocation())
        result.push_back(*r);
    return result;
}

const DeclarationRecord *named(const std::vector<DeclarationRecord> &records, const char *name)
{
    for (const DeclarationRecord &r : records) {
        if (r.displayName == QString::fromUtf8(name))
            return &r;
    }
    return nullptr;
}

class ClangDLLTest : public testing::Test {
protected:
    static void SetUpTestSuite() { clang = new ClangDLL(libclangPath()); }
    static void TearDownTestSuite()
    {
        delete clang;
        clang = nullptr;
    }
    static ClangDLL *clang;
};

ClangDLL *ClangDLLTest::clang = nullptr;

} // namespace

TEST_F(ClangDLLTest, ParseGivesAHandleAndAReparseKeepsIt)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    ASSERT_NE(unit, 0u);
    EXPECT_EQ(clang->parseTranslationUnit(unit, nullptr, 0, {fixturePath("main.c")}, true, false), unit);
    clang->disposeTranslationUnit(unit);
    EXPECT_EQ(clang->liveUnitCount(), 0u);
    EXPECT_EQ(clang->liveCursorCount(), 0u);
}

TEST_F(ClangDLLTest, AFailedReparseDisposesTheUnit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.c"));
    const auto write = [&path] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("int x;\n") == 7;
    };
    ASSERT_TRUE(write());
    const size_t before = clang->liveUnitCount();
    const uint32_t unit = clang->parseTranslationUnit(0, nullptr, 0, {path}, false, false);
    ASSERT_NE(unit, 0u);
    ASSERT_TRUE(QFile::remove(path));
    // The reparse fails, the unit is disposed, and the fresh parse fails too.
    EXPECT_EQ(clang->parseTranslationUnit(unit, nullptr, 0, {path}, false, false), 0u);
    EXPECT_EQ(clang->liveUnitCount(), before);
    EXPECT_EQ(clang->collectDiagnostics(unit), 0);
    clang->disposeTranslationUnit(unit);  // harmless: the handle names nothing any more
    // Given back later, the old handle leads to a fresh parse under a new handle.
    ASSERT_TRUE(write());
    const uint32_t fresh = clang->parseTranslationUnit(unit, nullptr, 0, {path}, false, false);
    EXPECT_NE(fresh, 0u);
    EXPECT_NE(fresh, unit);
    clang->disposeTranslationUnit(fresh);
}

TEST_F(ClangDLLTest, ParseOptionWord)
{
    EXPECT_EQ(clangParseOptions(false, false), 8u);
    EXPECT_EQ(clangParseOptions(true, false), 9u);
    EXPECT_EQ(clangParseOptions(false, true), 72u);
    EXPECT_EQ(clangParseOptions(true, true), 73u);
}

TEST_F(ClangDLLTest, AFailedParseReturnsZero)
{
    EXPECT_EQ(clang->parseTranslationUnit(0, nullptr, 0, {fixturePath("no-such-file.c")}, false, false), 0u);
    EXPECT_EQ(clang->parseTranslationUnit(0, nullptr, -1, {fixturePath("main.c")}, false, false), 0u);
}

TEST_F(ClangDLLTest, DeclarationsInFullAndDefinitionsOnlyMode)
{
    const uint32_t unit = parseFixture(*clang, "util.c");
    const auto all = declarations(*clang, unit, false);
    std::set<int> kinds;
    for (const DeclarationRecord &r : all)
        kinds.insert(r.kind);
    // The header gives a typedef (20), a function declaration (8) and a variable (9); the struct
    // is a struct declaration (2), which is not listed.
    EXPECT_EQ(kinds, (std::set<int>{ClangKindFunctionDecl, ClangKindVarDecl, ClangKindTypedefDecl}));
    const DeclarationRecord *add = named(all, "add(int, int)");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->usr, QStringLiteral("c:@F@add"));
    EXPECT_EQ(shortName(add->fileName), "common.h");
    EXPECT_EQ(add->line, 13);
    EXPECT_EQ(add->column, 5);
    EXPECT_EQ(add->isDefinition, 0);
    EXPECT_NE(named(all, "twice(int)"), nullptr);

    // Definitions only: the function definitions, whose bodies the walk does not enter.
    const auto definitions = declarations(*clang, unit, true);
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].displayName, QStringLiteral("add(int, int)"));
    EXPECT_EQ(definitions[0].isDefinition, 1);
    EXPECT_EQ(shortName(definitions[0].fileName), "util.c");
    EXPECT_EQ(definitions[1].displayName, QStringLiteral("twice(int)"));
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, ReferencesFollowTheMacroRule)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    const ClangCursor use = clang->cursorAt(unit, fixturePath("main.c"), 5, 16);
    EXPECT_EQ(clang->cursorKind(use), ClangKindMacroExpansion);
    const QString usr = clang->cursorUSR(clang->cursorReferenced(use));
    EXPECT_EQ(usr, QStringLiteral("c:common.h@43@macro@N"));
    clang->collectReferences(unit, usr);
    std::vector<std::string> where;
    for (const LocationRecord &l : locations(*clang))
        where.push_back(shortName(l.fileName) + ":" + std::to_string(l.line) + ":" + std::to_string(l.column));
    // The definition itself (501) and both expansions (502).
    EXPECT_EQ(where, (std::vector<std::string>{"common.h:4:9", "main.c:5:16", "main.c:11:26"}));

    clang->collectReferences(unit, QStringLiteral("c:@F@nothing"));
    EXPECT_TRUE(locations(*clang).empty());
    clang->collectReferences(unit, QString());
    EXPECT_TRUE(locations(*clang).empty());
    clang->disposeTranslationUnit(unit);
}

// libclang visits a file's directives before its declarations, so the walk alone would reach
// the inclusion after add's body too.
TEST_F(ClangDLLTest, InclusionsStopAtTheFirstFunctionBody)
{
    const uint32_t unit = parseFixture(*clang, "util.c");
    clang->collectInclusions(unit);
    const auto found = locations(*clang);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 1);
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, SkippedRangesAndDiagnosticSeverities)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    clang->collectSkippedRanges(unit, fixturePath("main.c"));
    int first = 0, last = 0;
    ASSERT_TRUE(clang->nextSkippedRange(first, last));
    EXPECT_EQ(first, 13);
    EXPECT_EQ(last, 15);
    EXPECT_FALSE(clang->nextSkippedRange(first, last));
    EXPECT_FALSE(clang->nextSkippedRange(first, last));

    ASSERT_EQ(clang->collectDiagnostics(unit), 1);
    const DiagnosticRecord *d = clang->nextDiagnostic();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->severity, 3);
    EXPECT_EQ(d->line, 16);
    EXPECT_EQ(d->column, 19);
    EXPECT_EQ(d->message, QStringLiteral("use of undeclared identifier 'missing'"));
    EXPECT_EQ(clang->nextDiagnostic(), nullptr);
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, DescriptionsOfAMacroUseAndAFunctionUse)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    EXPECT_EQ(clang->cursorDescription(unit, clang->cursorAt(unit, fixturePath("main.c"), 5, 16)),
              QStringLiteral("#define N 10 "));
    EXPECT_EQ(clang->cursorDescription(unit, clang->cursorAt(unit, fixturePath("main.c"), 12, 14)),
              QStringLiteral("static int helper ( int v ) "));
    // A definition describes nothing.
    EXPECT_EQ(clang->cursorDescription(unit, clang->cursorAt(unit, fixturePath("main.c"), 3, 12)), QString());
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, CompletionFilterAndCallTip)
{
    const uint32_t unit = parseFixture(*clang, "complete.c");
    ASSERT_NE(unit, 0u);
    const auto pri = completions(*clang, unit, "complete.c", 14, 5, QStringLiteral("PRI"), false);
    ASSERT_FALSE(pri.empty());
    for (const CompletionLine &c : pri)
        EXPECT_TRUE(c.typedText.startsWith(QLatin1String("pri"), Qt::CaseInsensitive)) << c.typedText.toStdString();
    EXPECT_TRUE(std::any_of(pri.begin(), pri.end(), [](const CompletionLine &c) {
        return c.typedText == QLatin1String("printf()") && c.insertText == QLatin1String("printf(|)");
    }));

    // Empty prefix, accept-all off: only results without a typed-text chunk pass (there are none
    // at a statement start, where every result has one).
    EXPECT_TRUE(completions(*clang, unit, "complete.c", 14, 5, QString(), false).empty());
    EXPECT_FALSE(completions(*clang, unit, "complete.c", 14, 5, QString(), true).empty());

    const auto tip = completions(*clang, unit, "complete.c", 8, 10, QString(), true);
    const auto call = std::find_if(tip.begin(), tip.end(), [](const CompletionLine &c) { return !c.chunks.isEmpty(); });
    ASSERT_NE(call, tip.end());
    EXPECT_EQ(call->chunks, (QStringList{"f", "(", "int first", ", ", "int second", ")"}));
    EXPECT_EQ(call->currentParameter, 4);
    EXPECT_EQ(call->insertText, QStringLiteral("f(|)"));
    EXPECT_EQ(call->typedText, QStringLiteral("f()"));
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, ColumnsCountCharactersNotBytes)
{
    const uint32_t unit = parseFixture(*clang, "complete.c");
    // "    const char *s = \"héllo\"; int " is 33 characters but 34 bytes.
    const ClangCursor c = clang->cursorAt(unit, fixturePath("complete.c"), 9, 34);
    EXPECT_EQ(clang->cursorSpelling(c), QString::fromUtf8("après"));
    int line = 0, column = 0;
    clang->cursorLocation(c, line, column);
    EXPECT_EQ(line, 9);
    EXPECT_EQ(column, 34);
    clang->collectReferences(unit, clang->cursorUSR(c));
    const auto found = locations(*clang);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].column, 34);
    clang->disposeTranslationUnit(unit);
}

TEST_F(ClangDLLTest, HandlesOfDisposedUnitsAreRefused)
{
    const uint32_t unit = parseFixture(*clang, "main.c");
    const ClangCursor c = clang->cursorAt(unit, fixturePath("main.c"), 10, 19);
    EXPECT_EQ(clang->cursorSpelling(c), QStringLiteral("add"));
    clang->collectDeclarations(unit, false);
    clang->disposeTranslationUnit(unit);
    clang->disposeTranslationUnit(unit);
    EXPECT_EQ(clang->nextDeclaration(), nullptr);
    EXPECT_EQ(clang->cursorSpelling(c), QString());
    EXPECT_EQ(clang->isNullCursor(c), 1);
    EXPECT_EQ(clang->cursorReferenced(c), ClangCursor());
    EXPECT_EQ(clang->collectDiagnostics(unit), 0);
    EXPECT_EQ(clang->cursorAt(unit, fixturePath("main.c"), 10, 19), ClangCursor());
    EXPECT_EQ(clang->cursorDescription(unit, c), QString());
    ClangCursor forged;
    forged.words[0] = ClangKindFunctionDecl;
    forged.words[2] = 12345;
    EXPECT_EQ(clang->cursorUSR(forged), QString());
    EXPECT_EQ(clang->isNullCursor(ClangCursor()), 1);
    EXPECT_EQ(clang->liveCursorCount(), 0u);
}

TEST_F(ClangDLLTest, NullCursorsGiveEmptyResults)
{
    int line = 5, column = 5;
    EXPECT_EQ(clang->cursorLocation(ClangCursor(), line, column), QString());
    EXPECT_EQ(line, 0);
    EXPECT_EQ(clang->cursorSpelling(ClangCursor()), QString());
    EXPECT_EQ(clang->isCursorDefinition(ClangCursor()), 0);
    EXPECT_EQ(clang->cursorDefinition(ClangCursor()), ClangCursor());
}

TEST(ClangDLLLoad, AnUnloadableLibraryThrowsWithTheLoaderText)
{
    try {
        ClangDLL clang(QStringLiteral("/nonexistent/libclang.so"));
        FAIL() << "constructed";
    } catch (const HException &e) {
        EXPECT_EQ(e.message().rfind("Failed to load libclang.so Can't load DLL (error ", 0), 0u) << e.message();
    }
}

TEST(ClangDLLLoad, AMissingEntryPointIsNamed)
{
    // A library of the suite's own that exports none of libclang's entry points.
    try {
        ClangDLL clang(QStringLiteral(TARVEX_ROOT_DIR "/tests/coretestplugin.so"));
        FAIL() << "constructed";
    } catch (const HException &e) {
        EXPECT_NE(e.message().find("no entry point clang_disposeTranslationUnit"), std::string::npos) << e.message();
    }
}

TEST(ClangOptions, CommandLineWords)
{
    setClangOptions(false, QString());
    applyClangCommandLine({"-noclang", "-noindex"});
    EXPECT_TRUE(clangLibraryPath().isEmpty());
    EXPECT_EQ(createClangInterface(), nullptr);

    applyClangCommandLine({});
    EXPECT_TRUE(clangServerMode());
    EXPECT_EQ(clangLibraryPath(), defaultClangLibraryPath());

    applyClangCommandLine({"-noindex", "-D", "LIBCLANG=/opt/x/libclang.so"});
    EXPECT_FALSE(clangServerMode());
    EXPECT_EQ(clangLibraryPath(), QStringLiteral("/opt/x/libclang.so"));
    EXPECT_EQ(createClangInterface(), nullptr);  // a bad path gives no service

    applyClangCommandLine({"-noindex", "-DLIBCLANG=" + libclangPath()});
    ClangInterface *service = createClangInterface();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(dynamic_cast<ClangDLL *>(service), nullptr);
    delete service;

    // Server mode runs <installation>/bin/index.
    setApplicationPaths(TARVEX_ROOT_DIR "/bin/index", 1);
    applyClangCommandLine({"-D", "LIBCLANG=" + libclangPath()});
    service = createClangInterface();
    ASSERT_NE(service, nullptr);
    EXPECT_NE(dynamic_cast<ClangServer *>(service), nullptr);
    EXPECT_NE(parseFixture(*service, "main.c"), 0u);
    delete service;
    applyClangCommandLine({"-D", "LIBCLANG=/opt/x/libclang.so"});
    EXPECT_EQ(createClangInterface(), nullptr);  // the server could not load it
    setClangOptions(false, QString());
}
