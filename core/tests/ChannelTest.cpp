// The shared-memory channel between two processes: semaphore counting, exclusive private
// creation, and real round trips with a second test program at the other end.
#include "core/IndexChannel.h"
#include "core/Process.h"
#include "core/Semaphore.h"
#include "core/SharedMemory.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names unique to this test process and test, so parallel test runs never meet.
std::string uniqueName(const char *what)
{
    const auto *test = testing::UnitTest::GetInstance()->current_test_info();
    return "/tarvex_test_" + std::to_string(::getpid()) + "_" + test->name() + "_" + what;
}

mode_t permissionsOf(const std::string &devShmEntry)
{
    struct stat info;
    if (::stat(("/dev/shm/" + devShmEntry).c_str(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

class SilentProcess : public Process {
public:
    std::vector<std::string> lines;

protected:
    void handleOutputLine(bool, const char *line) override { lines.push_back(line); }
};

} // namespace

TEST(Semaphore, CountsToAtMostOne)
{
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.create(uniqueName("sem").c_str(), 0));
    EXPECT_FALSE(semaphore.wait(0));
    semaphore.release();
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
    semaphore.release();
    semaphore.release();
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(20));
}

TEST(Semaphore, InitialCountIsCappedAtOne)
{
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.create(uniqueName("sem").c_str(), 5));
    EXPECT_TRUE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.wait(0));
}

TEST(Semaphore, IsCreatedExclusivelyForThisUserAndRemovedByItsCreator)
{
    const std::string name = uniqueName("sem");
    {
        Semaphore first, second, opened;
        ASSERT_TRUE(first.create(name.c_str(), 0));
        EXPECT_FALSE(second.create(name.c_str(), 0));
        EXPECT_EQ(permissionsOf("sem." + name.substr(1)), 0600u);
        ASSERT_TRUE(opened.open(name.c_str()));
        opened.release();
        EXPECT_TRUE(first.wait(0));
    }
    Semaphore late;
    EXPECT_FALSE(late.open(name.c_str()));
    Semaphore unopened;
    EXPECT_FALSE(unopened.wait(0));
}

TEST(SharedMemory, IsCreatedExclusivelyForThisUserAndRemovedByItsCreator)
{
    const std::string name = uniqueName("shm");
    {
        SharedMemory first, second, opened, tooLarge;
        ASSERT_TRUE(first.create(name.c_str(), 4096));
        EXPECT_FALSE(second.create(name.c_str(), 4096));
        EXPECT_EQ(second.address(), nullptr);
        EXPECT_EQ(permissionsOf(name.substr(1)), 0600u);
        ASSERT_TRUE(opened.open(name.c_str(), 4096));
        std::strcpy(static_cast<char *>(first.address()), "seen from both");
        EXPECT_STREQ(static_cast<char *>(opened.address()), "seen from both");
        EXPECT_FALSE(tooLarge.open(name.c_str(), 8192));
    }
    SharedMemory late;
    EXPECT_FALSE(late.open(name.c_str(), 4096));
}

TEST(IndexChannel, NamesFollowTheOwnersProcessIdentifier)
{
    const IndexChannelNames names = indexChannelNames(4242);
    EXPECT_EQ(names.sharedMemory, "/index_4242_shared_memory");
    EXPECT_EQ(names.callSemaphore, "/index_4242_call_semaphore");
    EXPECT_EQ(names.returnSemaphore, "/index_4242_ret_semaphore");
}

// A killed IDE leaves its three names behind; a later IDE that gets the same process number
// must still open its channel.
TEST(IndexChannel, AnEarlierProcesssLeftoversGiveWayToTheOwner)
{
    const IndexChannelNames names = indexChannelNames(1000000000L + ::getpid());
    // What the killed process left: the objects, with no one to remove their names.
    const int fd = ::shm_open(names.sharedMemory.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const std::string &name : {names.callSemaphore, names.returnSemaphore}) {
        sem_t *semaphore = ::sem_open(name.c_str(), O_CREAT | O_EXCL, 0600, 0u);
        ASSERT_NE(semaphore, SEM_FAILED);
        ::sem_close(semaphore);
    }
    SharedMemory refused;
    EXPECT_FALSE(refused.create(names.sharedMemory.c_str(), 4096));
    Semaphore refusedCall;
    EXPECT_FALSE(refusedCall.create(names.callSemaphore.c_str(), 0));

    removeStaleIndexChannel(names);
    SharedMemory block;
    Semaphore call, ret;
    EXPECT_TRUE(block.create(names.sharedMemory.c_str(), 4096));
    EXPECT_TRUE(call.create(names.callSemaphore.c_str(), 0));
    EXPECT_TRUE(ret.create(names.returnSemaphore.c_str(), 0));
}

// The owner's side of the protocol, as the IDE runs it: create the three objects under its own
// process identifier, start the server, post calls and poll for answers while the server lives.
TEST(IndexChannel, SecondProcessAnswersCallsThroughTheBlock)
{
    const IndexChannelNames names = indexChannelNames(::getpid());
    removeStaleIndexChannel(names);
    SharedMemory block;
    Semaphore call, ret;
    ASSERT_TRUE(block.create(names.sharedMemory.c_str(), kIndexChannelSize)) << kFailedSharedMemoryMessage;
    ASSERT_TRUE(call.create(names.callSemaphore.c_str(), 0)) << kFailedCallSemaphoreMessage;
    ASSERT_TRUE(ret.create(names.returnSemaphore.c_str(), 0)) << kFailedReturnSemaphoreMessage;

    SilentProcess server;
    ASSERT_EQ(server.start({TARVEX_CHANNEL_PEER, names.sharedMemory, names.callSemaphore,
                            names.returnSemaphore, std::to_string(kIndexChannelSize)},
                           false, "", true, true), 0);

    auto *base = static_cast<unsigned char *>(block.address());
    auto send = [&](int32_t command, const char *text) {
        std::memcpy(base, &command, sizeof command);
        std::strcpy(reinterpret_cast<char *>(base + 16), text);
        call.release();
        int code = 0;
        while (!ret.wait(10))
            if (!server.isRunning(code))
                return false;
        return true;
    };
    int32_t replies = 0;
    ASSERT_TRUE(send(1, "channel"));
    EXPECT_STREQ(reinterpret_cast<char *>(base + 16), "lennahc");
    ASSERT_TRUE(send(1, "second call"));
    EXPECT_STREQ(reinterpret_cast<char *>(base + 16), "llac dnoces");
    std::memcpy(&replies, base + 4, sizeof replies);
    EXPECT_EQ(replies, 2);

    const int32_t quit = 23;
    std::memcpy(base, &quit, sizeof quit);
    call.release();
    EXPECT_EQ(server.wait(10000), Process::WaitEnded);
    int code = -1;
    EXPECT_FALSE(server.isRunning(code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(server.lines.empty());
}
