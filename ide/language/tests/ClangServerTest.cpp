// The client against the real index program: the same answers as in process, and the ways a
// connection ends (a killed server, a refused nested request, destruction).
#include "ide/language/ClangDLL.h"
#include "ide/language/ClangServer.h"
#include "LanguageFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST(ClangServer, EveryOperationAnswersAsInProcess)
{
    std::string inProcess;
    {
        ClangDLL dll(libclangPath());
        inProcess = transcript(dll);
    }
    // The transcript covers what it should: a macro description, a call tip, a skipped range.
    EXPECT_NE(inProcess.find("\"#define N 10 \""), std::string::npos);
    EXPECT_NE(inProcess.find("f() | f(|) | f~(~int first~, ~int second~) | 4"), std::string::npos);
    EXPECT_NE(inProcess.find("skipped 13-15"), std::string::npos);

    EXPECT_NE(inProcess.find("complete \xc3\xa9_extra()"), std::string::npos);
    EXPECT_NE(inProcess.find("at 3:21 n\xc3\xa9"), std::string::npos);

    pid_t pid = 0;
    {
        ClangServer server(libclangPath(), indexProgramPath());
        ASSERT_FALSE(server.isDead());
        pid = server.serverProcessId();
        EXPECT_EQ(transcript(server), inProcess);
        EXPECT_FALSE(server.isDead());
    }
    // Told to quit, the server has ended (and been collected) by the time the client is gone.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST(ClangServer, ARequestFromEventsPumpedDuringACallIsRefusedAlone)
{
    int argc = 1;
    char name[] = "language_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ClangServer server(libclangPath(), indexProgramPath());
    int nested = -1;
    bool busyInside = false;
    QTimer::singleShot(0, [&] {
        busyInside = server.isBusy();
        nested = static_cast<int>(parseFixture(server, "main.c"));
    });
    const uint32_t unit = parseFixture(server, "complete.c");
    EXPECT_TRUE(busyInside);
    EXPECT_EQ(nested, 0);
    EXPECT_NE(unit, 0u);
    EXPECT_FALSE(server.isDead());
    server.disposeTranslationUnit(unit);
}

TEST(ClangServer, AMissingProgramLeavesADeadService)
{
    ClangServer server(libclangPath(), QStringLiteral("/nonexistent/index"));
    EXPECT_TRUE(server.isDead());
    EXPECT_FALSE(server.isBusy());
    EXPECT_EQ(parseFixture(server, "main.c"), 0u);
    EXPECT_EQ(server.cursorAt(1, fixturePath("main.c"), 1, 1), ClangCursor());
}

TEST(ClangServer, AnUnloadableLibraryLeavesADeadService)
{
    ClangServer server(QStringLiteral("/nonexistent/libclang.so"), indexProgramPath());
    EXPECT_TRUE(server.isDead());
}

TEST(ClangServer, ARequestWhileACompletionIsPendingIsRefusedAlone)
{
    ClangServer server(libclangPath(), indexProgramPath());
    const uint32_t unit = parseFixture(server, "complete.c");
    ASSERT_NE(unit, 0u);
    server.startCodeCompletion(unit, fixturePath("complete.c"), 14, 5, nullptr, 0, QStringLiteral("pri"), false, false);
    EXPECT_TRUE(server.isBusy());
    // Nested: refused, and nothing of it reaches the block that holds the pending request.
    EXPECT_EQ(parseFixture(server, "main.c"), 0u);
    EXPECT_EQ(server.cursorSpelling(ClangCursor()), QString());
    EXPECT_FALSE(server.isDead());
    awaitCompletion(server);
    EXPECT_FALSE(server.isBusy());
    ASSERT_TRUE(server.hasCompletions());
    QString typed, insert;
    QStringList chunks;
    int parameter = 0, kind = 0;
    ASSERT_TRUE(server.nextCompletion(typed, insert, chunks, parameter, kind));
    EXPECT_TRUE(typed.startsWith(QLatin1String("pri"), Qt::CaseInsensitive));
    const uint32_t other = parseFixture(server, "main.c");
    EXPECT_NE(other, 0u);
    server.disposeTranslationUnit(other);
    server.disposeTranslationUnit(unit);
}

TEST(ClangServer, KillingTheServerMidParseEndsTheCallAtOnce)
{
    // A file that takes libclang a while: many functions with bodies.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString big = dir.filePath(QStringLiteral("big.c"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 60000; ++i)
            file.write(QStringLiteral("int f%1(int a) { int b = a * %1; return b + f%2(b); }\n")
                           .arg(i)
                           .arg(i > 0 ? i - 1 : 0)
                           .toUtf8());
    }
    ClangServer server(libclangPath(), indexProgramPath());
    ASSERT_FALSE(server.isDead());
    const pid_t pid = server.serverProcessId();
    Clock::time_point killedAt;
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        killedAt = Clock::now();
        ::kill(pid, SIGKILL);
    });
    const Clock::time_point start = Clock::now();
    const uint32_t unit = server.parseTranslationUnit(0, nullptr, 0, {big}, true, false);
    const Clock::time_point returned = Clock::now();
    killer.join();
    EXPECT_EQ(unit, 0u);
    EXPECT_TRUE(server.isDead());
    ASSERT_GE(returned, killedAt) << "the parse finished before the kill; make the file bigger";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(returned - killedAt).count(), 100);
    // Every later operation fails at once.
    const Clock::time_point later = Clock::now();
    EXPECT_EQ(parseFixture(server, "main.c"), 0u);
    server.collectDeclarations(1, false);
    EXPECT_EQ(server.nextDeclaration(), nullptr);
    EXPECT_LT(millisecondsSince(later), 10);
    (void)start;
}

TEST(ClangServer, AServerThatDiesDuringACompletionEndsIt)
{
    ClangServer server(libclangPath(), indexProgramPath());
    const uint32_t unit = parseFixture(server, "complete.c");
    ASSERT_NE(unit, 0u);
    ::kill(server.serverProcessId(), SIGSTOP);  // it cannot answer; then it dies
    server.startCodeCompletion(unit, fixturePath("complete.c"), 14, 5, nullptr, 0, QStringLiteral("pri"), false, false);
    EXPECT_TRUE(server.completionPending());
    ::kill(server.serverProcessId(), SIGKILL);
    const Clock::time_point start = Clock::now();
    while (server.completionPending() && millisecondsSince(start) < 2000) {
    }
    EXPECT_FALSE(server.completionPending());
    EXPECT_TRUE(server.isDead());
    EXPECT_FALSE(server.isBusy());
    EXPECT_FALSE(server.hasCompletions());
}

TEST(ClangServer, AReplyThatDoesNotHoldTogetherEndsTheConnection)
{
    const QString peer = QStringLiteral(TARVEX_MALFORMED_INDEX);
    {
        ClangServer server(libclangPath(), peer);
        ASSERT_FALSE(server.isDead());
        server.collectDeclarations(1, false);
        EXPECT_EQ(server.nextDeclaration(), nullptr);
        EXPECT_TRUE(server.isDead());
    }
    {
        ClangServer server(libclangPath(), peer);
        EXPECT_EQ(server.collectDiagnostics(1), 0);
        EXPECT_TRUE(server.isDead());
    }
    {
        ClangServer server(libclangPath(), peer);
        server.collectSkippedRanges(1, fixturePath("main.c"));
        int first = 0, last = 0;
        EXPECT_FALSE(server.nextSkippedRange(first, last));
        EXPECT_TRUE(server.isDead());
    }
    {
        ClangServer server(libclangPath(), peer);
        EXPECT_EQ(completions(server, 1, "main.c", 1, 1, QString(), true).size(), 0u);
        EXPECT_TRUE(server.isDead());
    }
}

TEST(ClangServer, ARequestTooLargeForTheBlockIsNotSent)
{
    ClangServer server(libclangPath(), indexProgramPath());
    const char contents[] = "int x;";
    // Only the length is too large: nothing is copied before the size is checked.
    const ClangUnsavedFile huge{"/tmp/huge.c", contents, 300ul << 20};
    EXPECT_EQ(server.parseTranslationUnit(0, &huge, 1, {fixturePath("main.c")}, false, false), 0u);
    EXPECT_FALSE(server.isDead());
    const uint32_t unit = parseFixture(server, "main.c");
    EXPECT_NE(unit, 0u);
    server.disposeTranslationUnit(unit);
}

TEST(ClangServer, ForgedAndStaleHandlesGetEmptyAnswersFromAServerThatLivesOn)
{
    ClangServer server(libclangPath(), indexProgramPath());
    const uint32_t unit = parseFixture(server, "main.c");
    ASSERT_NE(unit, 0u);
    const ClangCursor use = server.cursorAt(unit, fixturePath("main.c"), 10, 19);
    EXPECT_EQ(server.cursorSpelling(use), QStringLiteral("add"));
    server.disposeTranslationUnit(unit);

    ClangCursor forged;
    forged.words[0] = ClangKindFunctionDecl;
    forged.words[2] = 0xDEADBEEF;
    forged.words[3] = 0x12345678;
    for (const ClangCursor &c : {use, forged}) {
        EXPECT_EQ(server.cursorSpelling(c), QString());
        EXPECT_EQ(server.cursorUSR(c), QString());
        EXPECT_EQ(server.isNullCursor(c), 1);
        EXPECT_EQ(server.cursorReferenced(c), ClangCursor());
        EXPECT_EQ(server.cursorDescription(unit, c), QString());
        ClangCursor found = c;
        EXPECT_EQ(server.findFunctionDefinition(0x12345678, found), 0);
    }
    server.collectDeclarations(unit, false);
    EXPECT_EQ(server.nextDeclaration(), nullptr);
    EXPECT_EQ(server.collectDiagnostics(0xFFFFFFFF), 0);
    EXPECT_FALSE(server.isDead());
    EXPECT_NE(parseFixture(server, "util.c"), 0u);
}
