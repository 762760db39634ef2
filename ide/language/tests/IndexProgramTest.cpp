// The index program at the level of its channel: a test-made block and semaphores, commands
// posted by hand, and the program's exit statuses.
#include "core/Process.h"
#include "core/Semaphore.h"
#include "core/SharedMemory.h"
#include "core/IndexChannel.h"
#include "ide/language/IndexBlock.h"
#include "LanguageFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace IndexField;

namespace {

const char kUsage[] = "usage: index 'libclang.dll' 'shared_memory_name' 'call_semaphore_name' "
                      "'return_semaphore_name' 'parent_pid'";

class CapturingProcess : public Process {
public:
    std::vector<std::string> errors;

protected:
    void handleOutputLine(bool fromStdout, const char *line) override
    {
        if (!fromStdout)
            errors.push_back(line);
    }
};

// A channel of the test's own, named after the test so parallel runs never meet.
struct TestChannel {
    TestChannel()
    {
        const auto *test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string prefix = "/tarvex_index_" + std::to_string(::getpid()) + "_" + test->name();
        names = {prefix + "_shm", prefix + "_call", prefix + "_ret"};
        created = memory.create(names.sharedMemory.c_str(), kIndexChannelSize) &&
                  call.create(names.callSemaphore.c_str(), 0) && ret.create(names.returnSemaphore.c_str(), 0);
    }
    IndexBlock block() const { return IndexBlock(memory.address(), memory.size()); }
    bool send(uint32_t command)
    {
        block().setWord(Command, command);
        call.release();
        return ret.wait(10000);
    }
    std::vector<std::string> arguments(const std::string &library, const std::string &parent) const
    {
        return {indexProgramPath().toStdString(), library, names.sharedMemory, names.callSemaphore,
                names.returnSemaphore, parent};
    }

    IndexChannelNames names;
    SharedMemory memory;
    Semaphore call, ret;
    bool created = false;
};

int exitCodeWithin(Process &process, int milliseconds)
{
    if (process.wait(milliseconds) != Process::WaitEnded)
        return -1000;
    int code = -1;
    process.isRunning(code);
    return code;
}

} // namespace

TEST(IndexProgram, OtherArgumentCountsPrintTheUsage)
{
    for (int count : {0, 4, 6}) {
        std::vector<std::string> args = {indexProgramPath().toStdString()};
        for (int i = 0; i < count; ++i)
            args.push_back("x");
        CapturingProcess process;
        EXPECT_EQ(process.start(args, true, std::string(), true, true), 1) << count;
        EXPECT_EQ(process.errors, std::vector<std::string>{kUsage}) << count;
    }
}

TEST(IndexProgram, AnswersCommandsAndQuitsOnTwentyThree)
{
    TestChannel channel;
    ASSERT_TRUE(channel.created);
    CapturingProcess server;
    ASSERT_EQ(server.start(channel.arguments(libclangPath().toStdString(), std::to_string(::getpid())), false,
                           std::string(), false, true),
              0);
    ASSERT_TRUE(channel.send(IndexCreateIndex));
    EXPECT_EQ(channel.block().word(IndexHandle), 1u);

    auto *base = static_cast<unsigned char *>(channel.memory.address());
    for (uint32_t command : {22u, 99u}) {
        for (size_t i = 4; i < 4096; ++i)
            base[i] = static_cast<unsigned char>(i * 13);
        channel.block().setWord(Command, command);
        const std::vector<unsigned char> before(base, base + 4096);
        channel.call.release();
        ASSERT_TRUE(channel.ret.wait(10000)) << command;
        EXPECT_EQ(std::vector<unsigned char>(base, base + 4096), before) << command;
    }

    channel.block().setWord(IndexHandle, 1);
    EXPECT_TRUE(channel.send(IndexQuit));
    EXPECT_EQ(exitCodeWithin(server, 10000), 0);
    EXPECT_TRUE(server.errors.empty());
}

TEST(IndexProgram, AGarbageParseRequestIsRefusedAtOnce)
{
    // Counts that run over the block's zero bytes (each an empty text) are refused unread, so the
    // server answers as soon as it has looked at them and stays free for the next command.
    TestChannel channel;
    ASSERT_TRUE(channel.created);
    CapturingProcess server;
    ASSERT_EQ(server.start(channel.arguments(libclangPath().toStdString(), std::to_string(::getpid())), false,
                           std::string(), false, true),
              0);
    ASSERT_TRUE(channel.send(IndexCreateIndex));
    for (const auto &[unsaved, arguments] : {std::pair{0u, 0xFFFFFFFFu}, std::pair{0xFFFFFFFFu, 0u},
                                             std::pair{0u, 0x0FFFFFFFu}}) {
        IndexBlock block = channel.block();
        block.setWord(IndexHandle, 1);
        block.setWord(UnitHandle, 9);
        block.setWord(ValueA, unsaved);
        block.setWord(ValueB, 0);
        block.setWord(ValueC, arguments);
        ASSERT_TRUE(channel.send(IndexParse)) << unsaved << ' ' << arguments;
        EXPECT_EQ(channel.block().word(UnitHandle), 0u);
    }
    channel.block().setWord(IndexHandle, 1);
    EXPECT_TRUE(channel.send(IndexQuit));
    EXPECT_EQ(exitCodeWithin(server, 10000), 0);
}

TEST(IndexProgram, EndsWithStatusOneAboutASecondAfterItsParent)
{
    TestChannel channel;
    ASSERT_TRUE(channel.created);
    CapturingProcess parent;
    ASSERT_EQ(parent.start({"/bin/sleep", "60"}, false, std::string(), false, false), 0);
    CapturingProcess server;
    ASSERT_EQ(server.start(channel.arguments(libclangPath().toStdString(), std::to_string(parent.processId())),
                           false, std::string(), false, true),
              0);
    ASSERT_TRUE(channel.send(IndexCreateIndex));
    parent.kill();
    ASSERT_EQ(parent.wait(5000), Process::WaitEnded);
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_EQ(exitCodeWithin(server, 5000), 1);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gone).count();
    EXPECT_LT(elapsed, 1600);
}

TEST(IndexProgram, ExitsWithStatusOneWhenItCannotStart)
{
    TestChannel channel;
    ASSERT_TRUE(channel.created);
    const std::string pid = std::to_string(::getpid());
    std::vector<std::vector<std::string>> cases = {
        channel.arguments("/nonexistent/libclang.so", pid),
        channel.arguments(libclangPath().toStdString(), "not-a-number"),
        channel.arguments(libclangPath().toStdString(), "0"),
    };
    std::vector<std::string> noMemory = channel.arguments(libclangPath().toStdString(), pid);
    noMemory[2] = "/tarvex_index_no_such_block";
    cases.push_back(noMemory);
    std::vector<std::string> noSemaphore = channel.arguments(libclangPath().toStdString(), pid);
    noSemaphore[4] = "/tarvex_index_no_such_semaphore";
    cases.push_back(noSemaphore);
    for (const auto &args : cases) {
        CapturingProcess server;
        EXPECT_EQ(server.start(args, true, std::string(), false, true), 1) << args[1] << ' ' << args[5];
    }
}
