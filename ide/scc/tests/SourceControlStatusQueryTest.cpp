// The background status query: the worker asks the active provider under the mutex and posts
// an event of type 9002; the GUI side probes, launches, notes busy and locked states, and
// reports deliveries, slow ones and the provider's message lines in the log.
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/scc/SourceControlStatusQuery.h"
#include "ide/scc/tests/SccTestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class SlowProvider : public SourceCodeControlSystemProviderInterface {
public:
    bool answersAtOnce = false;
    int delayMs = 0;
    std::string message;
    std::atomic<bool> calledOffTheGuiThread{false};

    bool fileStatus(const char *, FileStatusRecord *status) override
    {
        if (!status)
            return answersAtOnce;
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            calledOffTheGuiThread = true;
        QThread::msleep(delayMs);
        m_text = "Not Updated";
        *status = FileStatusRecord{Controlled | Modified, m_text.c_str(), "<unknown>", "HEAD", "<unknown>"};
        // The texts change after the answer, as a provider's cache may: the event must keep copies.
        return true;
    }
    const char *messageText() override { return message.c_str(); }

    void setHelpers(SourceCodeControlSystemProviderInterfaceHelpers *) override {}
    bool repositoryRoot(const char *, RepositoryInfo &) override { return false; }
    bool setSetting(const char *, const char *) override { return false; }
    bool userIdentity(Credentials &) override { return false; }
    bool login(const Credentials &, const RepositoryInfo &) override { return true; }
    bool logout() override { return true; }
    bool supportsLocking() override { return false; }
    bool refreshStatus() override { return true; }
    bool add(const char *) override { return false; }
    bool refreshFileStatus(const char *) override { return true; }
    bool update(const char *) override { return false; }
    bool showRevision(const char *, const char *, const char *) override { return false; }
    bool revert(const char *) override { return false; }
    bool lock(const char *, const char *) override { return false; }
    bool unlock(const char *) override { return false; }
    bool resolved(const char *) override { return false; }
    bool commit(const char *, const char *) override { return false; }
    bool markMerged(const char *, const char *) override { return false; }
    bool remove(const char *) override { return false; }
    const char *browseRoot() override { return ""; }
    bool refreshDirectory(const char *) override { return true; }
    bool list(const char *, bool, int &count) override { return (count = 0), true; }
    const char *nextResult() override { return ""; }
    bool makeDirectory(const char *, const char *) override { return false; }
    const char *commandText() override { return ""; }
    void reset() override {}
    bool finish() override { return true; }

private:
    std::string m_text;
};

struct Applied {
    QString path;
    std::uint32_t flags;
    QString status;
};

class Receiver : public QObject {
public:
    SourceControlStatusQuery *query = nullptr;
    int events = 0;

protected:
    void customEvent(QEvent *event) override
    {
        if (auto *update = dynamic_cast<SourceControlStatusUpdateEvent *>(event)) {
            ++events;
            query->statusResultsReceived(*update, QStringLiteral("/trunk/src"));
        }
    }
};

class StatusQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        sourceControl().setLogFactory([] { return new RecordingSourceControlLog; });
        log = static_cast<RecordingSourceControlLog *>(sourceControl().versionControlLog());
        record.provider = &provider;
        host.setActiveProvider(&record);
        query = std::make_unique<SourceControlStatusQuery>(&receiver, [this](const QString &path,
                                                                             const FileStatusRecord &status) {
            applied.push_back({path, status.flags, QString::fromUtf8(status.providerStatus)});
            return 3;
        });
        receiver.query = query.get();
    }
    void TearDown() override
    {
        query->close();
        host.setActiveProvider(nullptr);
    }
    QStringList texts(RecordingSourceControlLog::Kind kind) const
    {
        QStringList result;
        for (const auto &entry : log->entries())
            if (entry.kind == kind)
                result << entry.text;
        return result;
    }

    SourceCodeControlSystem host;
    SlowProvider provider;
    SourceControlProviderRecord record;
    Receiver receiver;
    std::unique_ptr<SourceControlStatusQuery> query;
    RecordingSourceControlLog *log = nullptr;
    std::vector<Applied> applied;
};

TEST_F(StatusQuery, AWorkerQueryIsDeliveredAsAnEvent)
{
    provider.message = "svn: warning: W155007: not a copy\nsvn: E200009: Could not display info\n\n"
                       "svn: E170000: broken\nplain failure";
    EXPECT_EQ(query->request(QStringLiteral("src/a.c"), QStringLiteral("/trunk/src"), false),
              SourceControlStatusQuery::Launched);
    EXPECT_FALSE(query->idle());
    EXPECT_TRUE(sourceControl().echoCommands());
    query->waitUntilIdle();
    EXPECT_TRUE(query->idle());
    EXPECT_EQ(receiver.events, 1);
    EXPECT_TRUE(provider.calledOffTheGuiThread);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].path, QStringLiteral("src/a.c"));
    EXPECT_EQ(applied[0].flags, Controlled | Modified);
    EXPECT_EQ(applied[0].status, QStringLiteral("Not Updated"));
    EXPECT_EQ(texts(RecordingSourceControlLog::Warning),
              (QStringList{"W155007: not a copy", "E200009: Could not display info"}));
    EXPECT_EQ(texts(RecordingSourceControlLog::Error), (QStringList{"E170000: broken", "plain failure"}));
    EXPECT_TRUE(texts(RecordingSourceControlLog::GroupBegin)
                    .contains(QStringLiteral("Launching background VCS status query in /trunk/src")));
    EXPECT_TRUE(texts(RecordingSourceControlLog::GroupBegin)
                    .contains(QStringLiteral("Received VCS results for /trunk/src")));
    EXPECT_FALSE(log->hasCurrentGroup());
    EXPECT_FALSE(sourceControl().echoCommands());
}

TEST_F(StatusQuery, AnAnswerAvailableAtOnceIsAppliedWithoutTheWorker)
{
    provider.answersAtOnce = true;
    EXPECT_EQ(query->request(QStringLiteral("a.c"), QStringLiteral("/"), false), SourceControlStatusQuery::Applied);
    EXPECT_TRUE(query->idle());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_FALSE(provider.calledOffTheGuiThread);
    EXPECT_EQ(texts(RecordingSourceControlLog::GroupBegin), QStringList{"Probing VCS successful for a.c"});
}

TEST_F(StatusQuery, BusyAndLockedRequestsAreNoted)
{
    EXPECT_EQ(query->request(QStringLiteral("a.c"), QStringLiteral("/"), true), SourceControlStatusQuery::LockHeld);
    provider.delayMs = 300;
    EXPECT_EQ(query->request(QStringLiteral("a.c"), QStringLiteral("/"), false), SourceControlStatusQuery::Launched);
    EXPECT_EQ(query->request(QStringLiteral("b.c"), QStringLiteral("/"), false), SourceControlStatusQuery::Busy);
    query->waitUntilIdle();
    EXPECT_EQ(texts(RecordingSourceControlLog::Message),
              (QStringList{"VCS lock held when refreshing a.c", "VCS thread is busy when refreshing b.c"}));
}

TEST_F(StatusQuery, ASlowQueryIsReported)
{
    query->request(QStringLiteral("a.c"), QStringLiteral("/"), false);
    query->setLaunchTimeForTest(1500);
    query->waitUntilIdle();
    const QStringList warnings = texts(RecordingSourceControlLog::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Threaded VCS query took 15")));
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral(" ms to deliver results")));
}

TEST_F(StatusQuery, ASlowUpdateOfTheProjectIsReported)
{
    SourceControlStatusQuery slow(&receiver, [](const QString &, const FileStatusRecord &) {
        QThread::msleep(550);
        return 1;
    });
    receiver.query = &slow;
    slow.request(QStringLiteral("a.c"), QStringLiteral("/"), false);
    slow.waitUntilIdle();
    receiver.query = query.get();
    const QStringList warnings = texts(RecordingSourceControlLog::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("Project system VCS status took 5")));
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral(" ms to update")));
}

TEST_F(StatusQuery, AnEventAfterTheSolutionClosedIsIgnored)
{
    query->request(QStringLiteral("a.c"), QStringLiteral("/"), false);
    query->close();
    QCoreApplication::sendPostedEvents(nullptr, SourceControlStatusUpdateEvent::EventType);
    EXPECT_EQ(receiver.events, 1);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(query->idle());
}

} // namespace
