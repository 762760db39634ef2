// Operation codes and names, item status, applicability and counts, paths relative to the
// root, and one operation run over many items with its log, dialog and failure box.
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlOperations.h"
#include "ide/scc/tests/SccTestSupport.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Answers every file operation with the result listed for its path (true by default) and
// records the calls.
class ListedProvider : public SourceCodeControlSystemProviderInterface {
public:
    std::vector<std::string> calls;
    std::vector<std::string> failing;
    bool locking = false;
    bool finishResult = true;

    bool op(const char *name, const char *path, const char *comment = nullptr)
    {
        calls.push_back(std::string(name) + ' ' + path + (comment ? std::string(" [") + comment + ']' : ""));
        return std::find(failing.begin(), failing.end(), path) == failing.end();
    }
    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool repositoryRoot(const char *, RepositoryInfo &) override { return false; }
    bool setSetting(const char *, const char *) override { return false; }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &, const RepositoryInfo &) override { return true; }
    bool logout() override { return true; }
    bool supportsLocking() override { return locking; }
    bool refreshStatus() override { return true; }
    bool fileStatus(const char *, FileStatusRecord *) override { return false; }
    bool add(const char *p) override { return op("add", p); }
    bool refreshFileStatus(const char *) override { return true; }
    bool update(const char *p) override { return op("update", p); }
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *p) override { return op("revert", p); }
    bool lock(const char *p, const char *c) override { return op("lock", p, c); }
    bool unlock(const char *p) override { return op("unlock", p); }
    bool resolved(const char *p) override { return op("resolved", p); }
    bool commit(const char *p, const char *c) override { return op("commit", p, c ? c : "(null)"); }
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *p) override { return op("remove", p); }
    const char *browseRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *, bool, int &count) override { return (count = 0), true; }
    const char *nextResult() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *commandText() override { return "commit b.c"; }
    const char *messageText() override { return "rejected"; }
    void reset() override { calls.emplace_back("reset"); }
    bool finish() override
    {
        calls.emplace_back("finish");
        return finishResult;
    }
};

class ScriptedUi : public SourceControlOperationUi {
public:
    bool accept = true;
    QString comment;
    bool showNextTime = true;
    bool continueAfterFailure = true;
    int dialogs = 0;
    QStringList failures;
    QStringList requeried;

    bool execDialog(int, const std::vector<SourceControlItem *> &, std::vector<bool> &, QString &text,
                    bool &show) override
    {
        ++dialogs;
        text = comment;
        show = showNextTime;
        return accept;
    }
    bool askFailure(const QString &text, const QString &details) override
    {
        failures << text << details;
        return continueAfterFailure;
    }
    void showFailure(const QString &text, const QString &details) override { failures << text << details; }
    void requery(SourceControlItem *item) override { requeried << item->status.relativePath; }
};

SourceControlItem controlledItem(const char *path, int flags, bool visible = true)
{
    SourceControlItem item;
    item.status.kind = ProjectItemInfo::ControlledKind;
    item.status.flags = flags;
    item.status.relativePath = QString::fromLatin1(path);
    item.fullPath = QStringLiteral("/w/") + item.status.relativePath;
    item.visible = visible;
    return item;
}

RecordingSourceControlLog *freshLog()
{
    sourceControl().setLogFactory([] { return new RecordingSourceControlLog; });
    return static_cast<RecordingSourceControlLog *>(sourceControl().versionControlLog());
}

TEST(OperationNames, CodesNamesAndCommands)
{
    EXPECT_EQ(operationName(SccCommit), QStringLiteral("Commit"));
    EXPECT_EQ(operationName(SccGet | SccRecursive | SccImmediate), QStringLiteral("Get"));
    EXPECT_EQ(operationName(9), QString());
    EXPECT_EQ(sourceControlActionName(SccCommit | SccImmediate | SccRecursive),
              QStringLiteral("SourceControlCommitImmediateRecursive"));
    EXPECT_EQ(sourceControlActionName(SccResolved | SccRecursive), QStringLiteral("SourceControlResolvedRecursive"));
    EXPECT_EQ(sourceControlActionName(SccUnlock), QStringLiteral("SourceControlUnlock"));
    EXPECT_TRUE(operationTakesComment(SccLock | SccImmediate));
    EXPECT_FALSE(operationTakesComment(SccUpdate));
    EXPECT_TRUE(operationComparesOnDoubleClick(SccGet));
    EXPECT_FALSE(operationComparesOnDoubleClick(SccLock));
}

TEST(ItemStatus, NamesFromKindAndBits)
{
    struct Case {
        int kind, flags;
        const char *name;
    } cases[] = {
        {0, 0, "Not Controllable"},
        {1, 0, "Unknown at Present"},
        {3, 0, "Not Controlled"},
        {2, Modified | UpdateAvailable | Added, "Modified"},
        {2, UpdateAvailable | Added, "Update Available"},
        {2, Added | Removed, "Added"},
        {2, Removed, "Removed"},
        {2, InConflict | Locked, "Clean"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sourceControlStatusName(c.kind, c.flags), QLatin1String(c.name));

    ProjectItemInfo info;
    FileStatusRecord record{Controlled | Modified, "Not Updated", "<unknown>", "HEAD", "<unknown>"};
    applyFileStatus(info, record);
    EXPECT_EQ(info.kind, 2);
    EXPECT_EQ(info.statusName, QStringLiteral("Modified"));
    EXPECT_EQ(info.remoteRevision, QStringLiteral("HEAD"));
    record.flags = Modified;
    applyFileStatus(info, record);
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.flags, 0);
    info.relativePath = QStringLiteral("a.c");
    clearSourceControlState(info);
    EXPECT_EQ(info.providerStatus, QString());
    EXPECT_EQ(info.statusName, QStringLiteral("Not Controlled"));
    EXPECT_EQ(info.relativePath, QStringLiteral("a.c"));
}

TEST(RelativeToRoot, Table)
{
    struct Case {
        const char *root, *path;
        bool inside;
        const char *relative;
    } cases[] = {
        {"/w/app", "/w/app", true, ""},
        {"/w/app/", "//w//app", true, ""},
        {"/w/app", "/w/app/src/a.c", true, "src/a.c"},
        {"/w/app", "/w/app-suffix/a.c", false, ""},
        {"/w/App", "/W/app/src/A.c", false, ""},
        {"/w/App", "/w/App/src/A.c", true, "src/A.c"},
        {"/w/app", "/w/App/a.c", false, ""},
        {"/w/App", "/w/app", false, ""},
        {"/w/app", "/w/other/a.c", false, ""},
    };
    for (const Case &c : cases) {
        QString relative = QStringLiteral("unchanged");
        EXPECT_EQ(relativeToRoot(QLatin1String(c.root), QLatin1String(c.path), relative), c.inside) << c.path;
        if (c.inside) {
            EXPECT_EQ(relative, QLatin1String(c.relative)) << c.path;
        }
    }
    EXPECT_EQ(normalizeSlashes(QStringLiteral("//a///b//")), QStringLiteral("a/b"));
    EXPECT_EQ(displayPath(QStringLiteral("/trunk"), QStringLiteral("a.c")), QStringLiteral("/trunk/a.c"));
    EXPECT_EQ(displayPath(QString(), QStringLiteral("a.c")), QStringLiteral("a.c"));
}

TEST(Applicability, CountsFollowTheTable)
{
    ListedProvider provider;
    SourceControlItem modified = controlledItem("m.c", Controlled | Modified);
    SourceControlItem conflict = controlledItem("c.c", Controlled | Modified | InConflict);
    SourceControlItem locked = controlledItem("l.c", Controlled | Locked | UpdateAvailable);
    SourceControlItem unversioned;
    unversioned.status.kind = ProjectItemInfo::NotControlled;
    SourceControlItem vanished = unversioned;
    vanished.exists = false;
    const std::vector<const SourceControlItem *> items = {&modified, &conflict, &locked, &unversioned, &vanished};

    auto counts = countApplicableOperations(items, true, &provider);
    const int expected[9] = {1, 1, 2, 0, 0, 1, 1, 1, 3};
    for (int base = 0; base < 9; ++base)
        for (int modifiers : {0, 16, 32, 48})
            EXPECT_EQ(counts[base + modifiers], expected[base]) << base << '+' << modifiers;
    for (int code : {9, 15, 25, 31, 41, 47})
        EXPECT_EQ(counts[code], 0);
    provider.locking = true;
    counts = countApplicableOperations(items, true, &provider);
    EXPECT_EQ(counts[SccLock], 2);
    EXPECT_EQ(counts[SccUnlock | SccImmediate], 1);
    EXPECT_TRUE(isOperationApplicable(SccUnlock, locked, true, &provider));
    counts = countApplicableOperations(items, false, &provider);
    EXPECT_EQ(counts[SccGet], 0);
    EXPECT_FALSE(isOperationApplicable(SccAdd, unversioned, false, &provider));
    EXPECT_TRUE(isOperationApplicable(SccAdd, unversioned, true, &provider));
}

class Run : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        log = freshLog();
    }
    std::vector<SourceControlItem *> pointers(std::vector<SourceControlItem> &items)
    {
        std::vector<SourceControlItem *> result;
        for (auto &item : items)
            result.push_back(&item);
        return result;
    }
    // The log as "kind:text|second" lines.
    QStringList logLines() const
    {
        QStringList lines;
        for (const auto &entry : log->entries())
            lines << QString::number(entry.kind) + QLatin1Char(':') + entry.text
                         + (entry.secondText.isEmpty() ? QString() : QLatin1Char('|') + entry.secondText);
        return lines;
    }

    RecordingSourceControlLog *log = nullptr;
    ListedProvider provider;
    ScriptedUi ui;
};

TEST_F(Run, NothingApplicableLogsNothingToDo)
{
    std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled)};
    EXPECT_FALSE(runSourceControlOperation(SccCommit, pointers(items), nullptr, ui, &provider));
    EXPECT_EQ(ui.dialogs, 0);
    EXPECT_TRUE(provider.calls.empty());
    EXPECT_EQ(logLines(), (QStringList{"0:Add items for Commit", "1:", "0:Commit complete", "1:Nothing to do"}));
    EXPECT_EQ(log->entries()[0].flags, SccLogCollectGroup);
    EXPECT_EQ(log->entries()[2].flags, SccLogCompleteGroup);
}

TEST_F(Run, ACancelledDialogRunsNothing)
{
    std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled | Modified)};
    ui.accept = false;
    EXPECT_FALSE(runSourceControlOperation(SccCommit, pointers(items), nullptr, ui, &provider));
    EXPECT_TRUE(provider.calls.empty());
    EXPECT_EQ(logLines().last(), QStringLiteral("2:Commit cancelled"));
    EXPECT_EQ(log->entries().back().flags, SccLogFailedItem);
}

TEST_F(Run, CheckedRowsRunWithTheTrimmedComment)
{
    std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled | Modified),
                                            controlledItem("b.c", Controlled | Added, false),
                                            controlledItem("c.c", Controlled)};
    ui.comment = QStringLiteral("  fix it \n");
    EXPECT_TRUE(runSourceControlOperation(SccCommit, pointers(items), nullptr, ui, &provider));
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"reset", "commit a.c [fix it]", "finish"}));
    EXPECT_EQ(ui.requeried, QStringList{QStringLiteral("a.c")});
    EXPECT_TRUE(logLines().contains(QStringLiteral("0:Performing Commit")));
    EXPECT_EQ(logLines().mid(logLines().size() - 2), (QStringList{"0:Commit complete", "1:"}));
}

TEST_F(Run, ImmediateRunsWithoutDialogAndWithoutComment)
{
    std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled | Modified)};
    EXPECT_TRUE(runSourceControlOperation(SccCommit | SccImmediate, pointers(items), nullptr, ui, &provider));
    EXPECT_EQ(ui.dialogs, 0);
    EXPECT_EQ(provider.calls[1], "commit a.c [(null)]");
}

TEST_F(Run, CancelInTheFailureBoxStopsButStillRequeriesCheckedRows)
{
    std::vector<SourceControlItem> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(controlledItem(("f" + std::to_string(i) + ".c").c_str(), Controlled | Modified));
    provider.failing = {"f2.c"};
    ui.continueAfterFailure = false;
    EXPECT_FALSE(runSourceControlOperation(SccCommit, pointers(items), nullptr, ui, &provider));
    EXPECT_EQ(provider.calls.size(), 5u);  // reset, f0, f1, f2, finish
    ASSERT_EQ(ui.failures.size(), 2);
    EXPECT_EQ(ui.failures[0], QStringLiteral("Commit failed on /w/f2.c"));
    EXPECT_EQ(ui.failures[1], QStringLiteral("Command:\n\ncommit b.c\n\nReturned:\n\nrejected"));
    EXPECT_EQ(logLines().last(), QStringLiteral("2:Commit cancelled"));
    EXPECT_EQ(ui.requeried.size(), 10);
}

TEST_F(Run, AFailedFinishIsReportedAsPostMultiFailure)
{
    std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled | Modified)};
    provider.finishResult = false;
    EXPECT_FALSE(runSourceControlOperation(SccRevert, pointers(items), nullptr, ui, &provider));
    EXPECT_EQ(logLines().mid(logLines().size() - 2),
              (QStringList{"0:Revert post-multi failed", "1:commit b.c returned rejected"}));
    EXPECT_FALSE(sourceControl().echoCommands());
}

TEST_F(Run, FailureReport)
{
    reportSourceControlFailure(ui, &provider);
    EXPECT_EQ(ui.failures,
              (QStringList{"Source control operation failed", "Command:\n\ncommit b.c\n\nError:\n\nrejected"}));
}

} // namespace

namespace {

TEST(Recursive, EachPathOnceInPathOrder)
{
    std::vector<SourceControlItem> items = {controlledItem("src/b.c", Controlled), controlledItem("a.c", Controlled),
                                            controlledItem("src/b.c", Controlled | Modified),
                                            controlledItem("src/a.c", Controlled)};
    SourceControlItem outside;  // not controllable: never run
    outside.status.relativePath = QStringLiteral("0.c");
    std::vector<SourceControlItem *> pointers = {&items[0], &items[1], &items[2], &items[3], &outside};
    const auto ordered = recursiveOperationItems(pointers);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], &items[1]);
    EXPECT_EQ(ordered[1], &items[3]);
    EXPECT_EQ(ordered[2], &items[0]);
}

TEST_F(Run, TheConfirmationSettingSkipsTheDialogAndUntickingSetsIt)
{
    QTemporaryDir user;
    qputenv("TARVEX_ROOT_USER_DIR", user.path().toUtf8());
    setRootUserDirectory(QString());
    {
        EnvironmentSettings settings;
        settings.setSaveEnabled(false);
        EnvironmentPropertyValue *setting = sourceControl().immediateSetting(SccCommit | SccRecursive);
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->propertyClass()->name(), QStringLiteral("Environment/Source Code Control/Immediate Commit"));
        std::vector<SourceControlItem> items = {controlledItem("a.c", Controlled | Modified)};
        ui.showNextTime = false;
        EXPECT_TRUE(runSourceControlOperation(SccCommit, pointers(items), setting, ui, &provider));
        EXPECT_EQ(ui.dialogs, 1);
        EXPECT_EQ(setting->value(), QStringLiteral("Yes"));
        EXPECT_TRUE(runSourceControlOperation(SccCommit, pointers(items), setting, ui, &provider));
        EXPECT_EQ(ui.dialogs, 1);
    }
    qunsetenv("TARVEX_ROOT_USER_DIR");
    setRootUserDirectory(QString());
}

} // namespace
