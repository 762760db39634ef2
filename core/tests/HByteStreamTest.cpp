// Growth and reading of byte streams, and whole-file streams with their error texts.
#include "core/HByteStream.h"
#include "core/HException.h"
#include "core/HFileInputByteStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

TEST(HByteStream, The1025thByteGrowsTo2048AndKeepsTheReadOffset)
{
    HByteStream stream;
    EXPECT_EQ(stream.capacity(), 1024u);
    for (int i = 0; i < 1024; ++i)
        stream.putByte(static_cast<uint8_t>(i));
    EXPECT_EQ(stream.capacity(), 1024u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(stream.getByte(), i);

    stream.putByte(0xAB);
    EXPECT_EQ(stream.capacity(), 2048u);
    EXPECT_EQ(stream.size(), 1025u);
    EXPECT_EQ(stream.readPosition() - stream.start(), 10);
    EXPECT_EQ(stream.getByte(), 10);
    EXPECT_EQ(stream.start()[1023], 0xFF);
    EXPECT_EQ(stream.start()[1024], 0xAB);
}

TEST(HByteStream, LargeStreamsGrowGeometrically)
{
    HByteStream stream;
    for (int i = 0; i < 2049; ++i)
        stream.putByte(1);
    EXPECT_EQ(stream.capacity(), 4096u);  // doubled, not 2048 + 1024

    // A run that does not fit takes the larger of doubling and step + run.
    HByteStream runs;
    std::string big(10000, 'x');
    runs.putBytes(big.data(), big.size());
    EXPECT_EQ(runs.capacity(), 1024u + 1024u + 10000u);
    runs.putBytes(big.data(), big.size());
    EXPECT_EQ(runs.capacity(), 2u * (1024u + 1024u + 10000u));
    EXPECT_EQ(runs.size(), 20000u);
    EXPECT_EQ(runs.start()[19999], 'x');
}

TEST(HByteStream, GrowStepIsTheLeastGrowth)
{
    HByteStream stream(50000);
    for (int i = 0; i < 1025; ++i)
        stream.putByte(2);
    EXPECT_EQ(stream.capacity(), 1024u + 50000u);
}

TEST(HByteStream, ReadsWhatWasAppendedThenReportsTheEnd)
{
    HByteStream stream;
    stream.putBytes("hello", 5);
    char buffer[8] = {};
    EXPECT_EQ(stream.getBytes(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "hel");
    EXPECT_EQ(stream.bytesAvailable(), 2u);
    EXPECT_EQ(stream.getBytes(buffer, 8), 2u);
    EXPECT_EQ(stream.getByte(), -1);
    EXPECT_EQ(stream.getBytes(buffer, 8), 0u);
}

class HFileInputByteStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/bytestream-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(HFileInputByteStreamTest, HoldsTheWholeFile)
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>(i * 7);
    bytes[100] = '\0';
    std::ofstream(dir + "/a.kxo", std::ios::binary) << bytes;

    HFileInputByteStream stream(dir + "/a.kxo");
    ASSERT_EQ(stream.size(), bytes.size());
    EXPECT_EQ(stream.readPosition(), stream.start());
    EXPECT_EQ(stream.capacity(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(stream.start()), stream.size()), bytes);
}

TEST_F(HFileInputByteStreamTest, EmptyFileHasNoBytes)
{
    std::ofstream(dir + "/empty.kxo").close();
    HFileInputByteStream stream(dir + "/empty.kxo");
    EXPECT_EQ(stream.size(), 0u);
    EXPECT_EQ(stream.getByte(), -1);
    stream.putByte(9);  // still a working stream
    EXPECT_EQ(stream.getByte(), 9);
}

TEST_F(HFileInputByteStreamTest, MissingFileOrDirectoryCannotBeOpened)
{
    for (const std::string &path : {dir + "/missing.kxo", dir}) {
        try {
            HFileInputByteStream stream(path);
            ADD_FAILURE() << "no exception for " << path;
        } catch (const HException &e) {
            EXPECT_EQ(e.message(), "can't open file " + path);
        }
    }
}

namespace {

// What reading the file gave: its bytes, or the message it failed with.
std::string streamResult(const std::string &path)
{
    try {
        HFileInputByteStream stream(path);
        return "bytes:" + std::string(reinterpret_cast<const char *>(stream.start()), stream.size());
    } catch (const HException &e) {
        return "error:" + e.message();
    }
}

std::string readerResult(HFileReader &reader, const std::string &path)
{
    try {
        const HFileReader::Bytes bytes = reader.read(path);
        return "bytes:" + std::string(reinterpret_cast<const char *>(bytes.begin), size_t(bytes.end - bytes.begin));
    } catch (const HException &e) {
        return "error:" + e.message();
    }
}

std::string pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 131 + i / 977);
    return bytes;
}

} // namespace

// One reader takes file after file, small and large around the size its buffer starts with,
// and each read holds what the whole-file stream holds, or fails with its message.
TEST_F(HFileInputByteStreamTest, ReaderOfManyFilesReadsWhatTheStreamReads)
{
    const std::vector<size_t> sizes = {1009, 0, 65535, 65536, 65537, 200000, 3, 65536, 131072, 70000, 10};
    std::vector<std::string> paths;
    for (size_t i = 0; i < sizes.size(); ++i) {
        paths.push_back(dir + "/f" + std::to_string(i) + ".kxo");
        std::ofstream(paths.back(), std::ios::binary) << pattern(sizes[i]);
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], "abc", 3), 3);
    const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[0]);
    // Failures between the reads leave the reader fit for the next file.
    for (const std::string &path : {dir + "/missing.kxo", dir, std::string("/dev/null"), pipePath})
        paths.insert(paths.begin() + 3, path);

    HFileReader reader;
    for (const std::string &path : paths) {
        const std::string expected = streamResult(path);
        EXPECT_EQ(readerResult(reader, path), expected) << path;
    }
    EXPECT_EQ(streamResult(pipePath), "error:can't read file " + pipePath);
    EXPECT_EQ(streamResult(dir), "error:can't open file " + dir);
    EXPECT_EQ(streamResult(paths.back()), "bytes:" + pattern(10));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}
