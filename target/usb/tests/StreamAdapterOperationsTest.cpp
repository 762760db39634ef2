// The stream command protocol against fake adapters: every command's bytes, the replies it
// reads, the loader information and the protocol choice.
#include "FakeUsb.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/StreamAdapterOperations.h"

#include <gtest/gtest.h>

namespace {

// A link that records each write and serves reads from a byte queue.
class FakeStreamLink final : public HDataLink {
public:
    QList<QByteArray> writes;
    QByteArray replies;
    int read(void *buffer, int count) override
    {
        const int n = int(std::min<qsizetype>(count, replies.size()));
        std::memcpy(buffer, replies.constData(), size_t(n));
        replies.remove(0, n);
        reads.append(count);
        return n;
    }
    int write(const void *buffer, int count) override
    {
        writes.append(QByteArray(static_cast<const char *>(buffer), count));
        if (journal)
            journal->append(writes.back());
        return count;
    }
    QList<int> reads;
    // Outlives the link, which disconnect destroys.
    QList<QByteArray> *journal = nullptr;
};

QByteArray loaderReply(int major, int minor, const char *text, int tag = 0xF7)
{
    QByteArray r(77, '\0');
    r[0] = char(tag);
    r[33] = char(major);
    r[37] = char(minor);
    for (int i = 0; text[i]; ++i)
        r[41 + i] = text[i];
    return r;
}

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

std::string streamMessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.message();
    }
    return "(no exception)";
}

struct Connected {
    FakeStreamLink *link;
    std::unique_ptr<StreamAdapterOperations> ops;
    QString version;
};

Connected connectFake(int product, int major, int minor = 0, const char *text = "QL")
{
    Connected c;
    auto link = std::make_unique<FakeStreamLink>();
    link->replies = loaderReply(major, minor, text);
    c.link = link.get();
    c.ops = std::make_unique<StreamAdapterOperations>(product);
    EXPECT_TRUE(c.ops->connectOver(std::move(link), c.version));
    c.link->writes.clear();
    c.link->reads.clear();
    return c;
}

} // namespace

TEST(StreamProtocol, LoaderInformationAndVersionChoice)
{
    auto link = std::make_unique<FakeStreamLink>();
    FakeStreamLink *raw = link.get();
    link->replies = loaderReply(2, 7, "QL");
    StreamAdapterOperations product5(5);
    QString version;
    ASSERT_TRUE(product5.connectOver(std::move(link), version));
    EXPECT_EQ(version, QStringLiteral("2.7 QL"));
    EXPECT_TRUE(product5.isVersion2());
    EXPECT_EQ(raw->writes, (QList<QByteArray>{bytes({0x10}), bytes({0x5A, 0xA5, 0x5A, 0xA5, 0xF6})}));
    EXPECT_EQ(raw->reads, QList<int>{77});

    EXPECT_FALSE(connectFake(5, 1).ops->isVersion2());
    Connected v16 = connectFake(16, 1, 3);
    EXPECT_TRUE(v16.ops->isVersion2());
    EXPECT_EQ(v16.version, QStringLiteral("1.3"));
    // The version belongs to each connection: an open version-1 table stays version 1.
    Connected v1 = connectFake(5, 1);
    Connected other = connectFake(16, 2);
    EXPECT_FALSE(v1.ops->isVersion2());

    auto bad = std::make_unique<FakeStreamLink>();
    bad->replies = loaderReply(2, 0, "", 0xF0);
    StreamAdapterOperations wrongTag(16);
    EXPECT_EQ(streamMessageOf([&] { wrongTag.connectOver(std::move(bad), version); }), "get loader info failed, unexpected tag returned");
    auto shortReply = std::make_unique<FakeStreamLink>();
    shortReply->replies = loaderReply(2, 0, "").left(40);
    StreamAdapterOperations truncated(16);
    EXPECT_EQ(streamMessageOf([&] { truncated.connectOver(std::move(shortReply), version); }), "hardware error: target JTAG adapter data link read timed out");
}

TEST(StreamProtocol, ProductSixteenOverTheUsbLayer)
{
    FakeUsbLayer layer;
    setUsbLayer(&layer);
    QByteArray reply = loaderReply(2, 1, "X");
    layer.device.inTransfers[0x81] = {reply.left(64), reply.mid(64)};
    StreamAdapterOperations ops(16);
    QString version;
    UsbDeviceInfo device;
    device.vendorId = 0x7A5E;
    device.productId = 16;
    EXPECT_TRUE(ops.connect(device, version));
    EXPECT_EQ(version, QStringLiteral("2.1"));
    EXPECT_EQ(layer.device.written[0x02], bytes({0xF8, 0xF8, 0xF9, 0xF9, 0xFA, 0x10, 0x5A, 0xA5, 0x5A, 0xA5, 0xF6}));
    EXPECT_EQ(ops.disconnect(), 1);
    EXPECT_FALSE(layer.device.open);
    layer.missing = true;
    EXPECT_FALSE(ops.connect(device, version));
    EXPECT_EQ(ops.lastError(), QStringLiteral("Cannot initialise LibUSB, check that it has been installed."));
    setUsbLayer(nullptr);
}

TEST(StreamProtocol, ProductFiveOverTheFtdiLink)
{
    FakeUsbLayer layer;
    setUsbLayer(&layer);
    // The chip puts two status bytes before each packet of up to 62 payload bytes.
    const QByteArray reply = loaderReply(1, 4, "QL");
    QByteArray raw;
    for (int at = 0; at < reply.size(); at += 62)
        raw += bytes({0x01, 0x60}) + reply.mid(at, 62);
    layer.device.inTransfers[0x81] = {raw};
    StreamAdapterOperations ops(5);
    QString version;
    UsbDeviceInfo device;
    device.vendorId = 0x7A5E;
    device.productId = 5;
    ASSERT_TRUE(ops.connect(device, version));
    EXPECT_EQ(version, QStringLiteral("1.4 QL"));
    EXPECT_FALSE(ops.isVersion2());
    EXPECT_EQ(streamMessageOf([&] { ops.enableSBWJTAG(); }), "V2 protocol needed to enableSBW");
    // Nothing more arrives: the FTDI link gives a short count after its time-out.
    EXPECT_EQ(streamMessageOf([&] { ops.fuseBlown(); }), "read timed out");
    setUsbLayer(nullptr);
}

TEST(StreamProtocol, CommandBytes)
{
    struct Case {
        const char *name;
        int product;
        int major;
        std::function<int(StreamAdapterOperations &)> call;
        QByteArray sent;
        QByteArray reply;
        int result;
    };
    uint16_t value = 0;
    const QList<Case> cases = {
        {"setTDI", 5, 1, [](auto &o) { o.setTDI(1); return 0; }, bytes({0x14, 1}), {}, 0},
        {"setTMS", 5, 1, [](auto &o) { o.setTMS(0); return 0; }, bytes({0x15, 0}), {}, 0},
        {"setTCK", 5, 1, [](auto &o) { o.setTCK(1); return 0; }, bytes({0x16, 1}), {}, 0},
        {"setTCLK", 5, 1, [](auto &o) { o.setTCLK(1); return 0; }, bytes({0x17, 1}), {}, 0},
        {"setTargetSettings", 5, 1, [](auto &o) { o.setTargetSettings(0x1234); return 0; }, bytes({0x13, 0x34, 0x12}), {}, 0},
        {"getTDO", 5, 1, [](auto &o) { return o.getTDO(); }, bytes({0x19}), bytes({1}), 1},
        {"getTCLK", 5, 1, [](auto &o) { return o.getTCLK(); }, bytes({0x1A}), bytes({0}), 0},
        {"setRST", 5, 1, [](auto &o) { o.setRST(0); return 0; }, bytes({0x1C, 0}), {}, 0},
        {"setTargetPower", 5, 1, [](auto &o) { o.setTargetPower(1); return 0; }, bytes({0x1D, 1}), {}, 0},
        {"strobeTCLK", 5, 1, [](auto &o) { o.strobeTCLK(0x01020304); return 0; }, bytes({0x1E, 4, 3, 2, 1}), {}, 0},
        {"fuseBlown", 5, 1, [](auto &o) { return o.fuseBlown(); }, bytes({0x21}), bytes({0}), 0},
        {"shiftInIR", 5, 1, [](auto &o) { o.shiftInIR(0x83); return 0; }, bytes({0x22, 0x83}), {}, 0},
        {"shiftInOutIR", 5, 1, [](auto &o) { return o.shiftInOutIR(0x83); }, bytes({0x23, 0x83}), bytes({0x89}), 0x89},
        {"shiftInDR8", 5, 1, [](auto &o) { o.shiftInDR8(0x5A); return 0; }, bytes({0x24, 0x5A}), {}, 0},
        {"shiftInOutDR8", 5, 1, [](auto &o) { return o.shiftInOutDR8(0x5A); }, bytes({0x25, 0x5A}), bytes({0xA5}), 0xA5},
        {"shiftInDR16", 5, 1, [](auto &o) { o.shiftInDR16(0xBEEF); return 0; }, bytes({0x26, 0xEF, 0xBE}), {}, 0},
        {"shiftInOutDR16", 5, 1, [](auto &o) { return int(o.shiftInOutDR16(0xBEEF)); }, bytes({0x27, 0xEF, 0xBE}), bytes({0x34, 0x12}), 0x1234},
        {"setInstructionFetch", 5, 1, [](auto &o) { return o.setInstructionFetch(); }, bytes({0x28}), bytes({1}), 1},
        {"pucReset without outputs", 5, 1, [](auto &o) { return o.pucReset(nullptr, nullptr); }, bytes({0x29, 0, 0}), bytes({1, 0, 0, 0, 0}), 1},
        {"pucReset", 5, 1, [&](auto &o) { uint16_t wd = 0; int s = o.pucReset(&value, &wd); return s * 0x10000 + value + wd; }, bytes({0x29, 1, 1}), bytes({1, 0x00, 0x11, 0x80, 0x5A}), 0x10000 + 0x1100 + 0x5A80},
        {"haltCPU", 5, 1, [](auto &o) { return o.haltCPU(); }, bytes({0x2A}), bytes({1}), 1},
        {"releaseCPU", 5, 1, [](auto &o) { return o.releaseCPU(); }, bytes({0x2B}), {}, 1},
        {"enableSBWJTAG V2", 16, 2, [](auto &o) { o.enableSBWJTAG(); return 0; }, bytes({0x3E}), {}, 0},
        {"readEEMRegisters", 5, 1, [](auto &o) { uint32_t v[2]; o.readEEMRegisters(0x80, 2, v); return int(v[1]); }, bytes({0x2F, 0x80, 0, 2, 0}), bytes({1, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}), 0x11223344},
        {"writeEEMRegisters", 5, 1, [](auto &o) { const uint32_t v[1] = {0xFFFFF}; return o.writeEEMRegisters(2, 1, v); }, bytes({0x30, 2, 0, 1, 0, 0xFF, 0xFF, 0x0F, 0}), {}, 0},
        {"bitOpEEMRegister V1", 5, 1, [](auto &o) { return o.bitOpEEMRegister(0x80, 0xFFFE, 1); }, bytes({0x31, 0x80, 0, 0xFE, 0xFF, 1, 0}), {}, 0},
        {"bitOpEEMRegister V2", 16, 2, [](auto &o) { return o.bitOpEEMRegister(0x80, 0xFFFFF, 1); }, bytes({0x46, 0x80, 0, 0xFF, 0xFF, 0x0F, 1, 0, 0}), {}, 0},
        {"readWord V1", 5, 1, [&](auto &o) { int s = o.readWord(0x1234, &value); return s * 0x10000 + value; }, bytes({0x32, 0x34, 0x12}), bytes({1, 0xCD, 0xAB}), 0x1ABCD},
        {"readWord V2", 16, 2, [&](auto &o) { int s = o.readWord(0x12345, &value); return s * 0x10000 + value; }, bytes({0x47, 0x45, 0x23, 0x01}), bytes({0, 0xCD, 0xAB}), 0xABCD},
        {"writeWord V1", 5, 1, [](auto &o) { return o.writeWord(0x200, 0x4343); }, bytes({0x33, 0, 2, 0x43, 0x43}), bytes({1}), 1},
        {"writeWord V2", 16, 2, [](auto &o) { return o.writeWord(0x10200, 0x4343); }, bytes({0x48, 0, 2, 1, 0x43, 0x43}), bytes({1}), 1},
        {"peekBytes V1", 5, 1, [](auto &o) { uint8_t b[3]; o.peekBytes(0x200, 3, b); return int(b[2]); }, bytes({0x34, 0, 2, 3, 0}), bytes({7, 8, 9}), 9},
        {"peekBytes V2", 16, 2, [](auto &o) { uint8_t b[1]; return o.peekBytes(0x10200, 1, b); }, bytes({0x49, 0, 2, 1, 1, 0}), bytes({7}), 1},
        {"pokeBytes V1", 5, 1, [](auto &o) { const uint8_t b[2] = {5, 6}; return o.pokeBytes(0x200, 2, b); }, bytes({0x35, 0, 2, 2, 0, 5, 6}), {}, 1},
        {"pokeBytes V2", 16, 2, [](auto &o) { const uint8_t b[1] = {5}; return o.pokeBytes(0x200, 1, b); }, bytes({0x4A, 0, 2, 0, 1, 0, 5}), {}, 1},
        {"peekWords V2", 16, 2, [](auto &o) { uint16_t w[1]; o.peekWords(0x200, 1, w); return int(w[0]); }, bytes({0x4B, 0, 2, 0, 1, 0}), bytes({0x34, 0x12}), 0x1234},
        {"pokeWords V1", 5, 1, [](auto &o) { const uint16_t w[1] = {0x1234}; return o.pokeWords(0x200, 1, w); }, bytes({0x37, 0, 2, 1, 0, 0x34, 0x12}), {}, 1},
        {"pokeWords V2", 16, 2, [](auto &o) { const uint16_t w[1] = {0x1234}; return o.pokeWords(0x200, 1, w); }, bytes({0x4C, 0, 2, 0, 1, 0, 0x34, 0x12}), {}, 1},
        {"flashErase V1", 5, 1, [](auto &o) { return o.flashErase(0xA506, 0xFC00, 0x11223344); }, bytes({0x38, 6, 0xA5, 0, 0xFC, 0x44, 0x33, 0x22, 0x11}), bytes({1}), 1},
        {"flashErase V2", 16, 2, [](auto &o) { return o.flashErase(0xA506, 0x1FC00, 0); }, bytes({0x4D, 6, 0xA5, 0, 0xFC, 1, 0, 0, 0, 0}), bytes({1}), 1},
        {"flashWrite V1", 5, 1, [](auto &o) { const uint16_t w[1] = {0x4031}; return o.flashWrite(0xF000, 1, w); }, bytes({0x39, 0, 0xF0, 1, 0, 0x31, 0x40}), {}, 1},
        {"flashWrite V2", 16, 2, [](auto &o) { const uint16_t w[1] = {0x4031}; return o.flashWrite(0xF000, 1, w); }, bytes({0x4E, 0, 0xF0, 0, 1, 0, 0x31, 0x40}), {}, 1},
        {"verifyPSAWords V1", 5, 1, [](auto &o) { return int(o.verifyPSAWords(0xF000, 8)); }, bytes({0x3A, 0, 0xF0, 8, 0}), bytes({0x78, 0x56}), 0x5678},
        {"verifyPSAWords V2", 16, 2, [](auto &o) { return int(o.verifyPSAWords(0xF000, 8)); }, bytes({0x4F, 0, 0xF0, 0, 8, 0}), bytes({0x78, 0x56}), 0x5678},
        {"flashBlockModeWrite", 5, 1, [](auto &o) { const uint8_t d[64] = {}; return o.flashBlockModeWrite(0xF000, 1, d); }, bytes({0x3C, 0, 0xF0, 64, 0}) + QByteArray(64, '\0'), {}, 1},
        {"flashBlockModeWrite of nothing", 5, 1, [](auto &o) { return o.flashBlockModeWrite(0xF000, 0, nullptr); }, {}, {}, 1},
        {"flashBlockModeEnd", 5, 1, [](auto &o) { return o.flashBlockModeEnd(); }, bytes({0x3D}), {}, 1},
        {"readPC V2", 16, 2, [](auto &o) { return o.readPC(); }, bytes({0x50}), bytes({0x00, 0xC0, 0x01}), 0x1C000},
        {"readPC V1", 5, 1, [](auto &o) { return o.readPC(); }, {}, {}, -1},
        {"readEEMRegisters over 128", 5, 1, [](auto &o) { std::vector<uint32_t> v(129); return o.readEEMRegisters(0, 129, v.data()); }, {}, {}, 0},
        {"getTargetVoltage", 5, 1, [](auto &o) { return o.getTargetVoltage(); }, {}, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Connected k = connectFake(c.product, c.major);
        k.link->replies = c.reply;
        EXPECT_EQ(c.call(*k.ops), c.result);
        QByteArray sent;
        for (const QByteArray &w : k.link->writes)
            sent += w;
        EXPECT_EQ(sent.toHex(' '), c.sent.toHex(' '));
        EXPECT_TRUE(k.link->replies.isEmpty());
    }
}

TEST(StreamProtocol, RegisterBlocks)
{
    uint32_t regs[16];
    for (int r = 0; r < 16; ++r)
        regs[r] = 0x10100u * uint32_t(r) + 1;
    Connected v2 = connectFake(16, 2);
    v2.ops->writeCPURegisters(0x8001, regs);
    QByteArray expected = bytes({0x2E, 0x01, 0x80, 0x01, 0, 0, 0});
    expected += QByteArray(4 * 14, '\0');
    expected += bytes({0x01, 0x0F, 0x0F, 0});
    EXPECT_EQ(v2.link->writes.value(0).toHex(' '), expected.toHex(' '));

    v2.link->writes.clear();
    const uint16_t wd = 0x5A80;
    v2.ops->exitDebugState(true, &wd, regs);
    QByteArray exit = bytes({0x44, 3, 0x80});
    for (int r = 0; r < 16; ++r)
        exit += bytes({int(regs[r] & 0xFF), int((regs[r] >> 8) & 0xFF), int((regs[r] >> 16) & 0xFF), 0});
    EXPECT_EQ(v2.link->writes.value(0).toHex(' '), exit.toHex(' '));

    QByteArray reply = bytes({1, 0x80, 0x5A});
    for (int r = 0; r < 16; ++r)
        reply += bytes({r, 0, r & 0xF});
    v2.link->replies = reply;
    v2.link->writes.clear();
    uint32_t got[16] = {};
    uint16_t watchdog = 0;
    EXPECT_EQ(v2.ops->enterDebugState(true, &watchdog, got), 1);
    EXPECT_EQ(v2.link->writes.value(0), bytes({0x43, 1, 1}));
    EXPECT_EQ(watchdog, 0x5A80);
    EXPECT_EQ(got[15], 0xF000Fu);

    Connected v1 = connectFake(5, 1);
    QByteArray reply1 = bytes({2, 0, 0x80, 0x5A});
    for (int r = 0; r < 16; ++r)
        reply1 += bytes({r, 0x10});
    v1.link->replies = reply1;
    EXPECT_EQ(v1.ops->enterDebugState(false, nullptr, got), 2);
    EXPECT_EQ(v1.link->writes.value(0), bytes({0x2C, 0, 0}));
    EXPECT_EQ(got[3], 0x1003u);
    EXPECT_EQ(v1.ops->exitDebugState(true, nullptr, regs), -1);

    got[0] = 0xDEAD;
    QByteArray regs1 = bytes({1, 0, 0xFF, 0xFF});
    for (int r = 1; r < 16; ++r)
        regs1 += bytes({r, 0x20});
    v1.link->replies = regs1;
    EXPECT_EQ(v1.ops->readCPURegisters(got), 1);
    EXPECT_EQ(got[0], 0xDEADu);
    EXPECT_EQ(got[1], 0x2001u);
    EXPECT_EQ(got[15], 0x200Fu);

    QByteArray regs2 = bytes({1});
    for (int r = 0; r < 16; ++r)
        regs2 += bytes({r, 0, 1});
    v2.link->replies = regs2;
    EXPECT_EQ(v2.ops->readCPURegisters(got), 1);
    EXPECT_EQ(got[0], 0x10000u);
    EXPECT_EQ(got[15], 0x1000Fu);

    v1.link->writes.clear();
    EXPECT_EQ(v1.ops->flashBlockModeBegin(), 1);
    ASSERT_EQ(v1.link->writes.size(), 2);
    EXPECT_EQ(v1.link->writes[0], bytes({0x2E, 1, 0}) + QByteArray(64, '\0'));
    EXPECT_EQ(v1.link->writes[1], bytes({0x3B}));
}

TEST(StreamProtocol, Chunking)
{
    Connected k = connectFake(16, 2);
    k.link->replies = QByteArray(600, '\x11');
    std::vector<uint16_t> words(300);
    EXPECT_EQ(k.ops->peekWords(0x1C00, 300, words.data()), 1);
    EXPECT_EQ(k.link->reads, (QList<int>{512, 88}));
    EXPECT_EQ(words[299], 0x1111);

    k.link->writes.clear();
    std::vector<uint16_t> image(600, 0x3FFF);
    k.ops->flashWrite(0x8000, 600, image.data());
    ASSERT_EQ(k.link->writes.size(), 4);
    EXPECT_EQ(k.link->writes[0], bytes({0x4E, 0, 0x80, 0, 0x58, 2}));
    EXPECT_EQ(k.link->writes[1].size(), 512);
    EXPECT_EQ(k.link->writes[2].size(), 512);
    EXPECT_EQ(k.link->writes[3].size(), 176);

    // More than 32 registers go in pieces of 32; the second starts 32 registers on.
    k.link->writes.clear();
    k.link->reads.clear();
    k.link->replies = QByteArray(4 * 33, '\0');
    std::vector<uint32_t> values(33);
    EXPECT_EQ(k.ops->readEEMRegisters(0, 33, values.data()), 0);
    EXPECT_EQ(k.link->writes, (QList<QByteArray>{bytes({0x2F, 0, 0, 32, 0}), bytes({0x2F, 32, 0, 1, 0})}));
    EXPECT_EQ(k.link->reads, (QList<int>{128, 4}));
    k.link->writes.clear();
    EXPECT_EQ(k.ops->writeEEMRegisters(0, 33, values.data()), 0);
    ASSERT_EQ(k.link->writes.size(), 2);
    EXPECT_EQ(k.link->writes[0].size(), 5 + 128);
    EXPECT_EQ(k.link->writes[1].left(5), bytes({0x30, 32, 0, 1, 0}));
}

TEST(StreamProtocol, ShortTransfers)
{
    Connected k = connectFake(16, 2);
    QList<QByteArray> journal;
    k.link->journal = &journal;
    EXPECT_EQ(streamMessageOf([&] { k.ops->getTDO(); }), "read timed out");
    EXPECT_EQ(k.ops->disconnect(), 1);
    EXPECT_EQ(journal.back(), bytes({0x11}));
    EXPECT_EQ(streamMessageOf([&] { k.ops->setTDI(1); }), "write timed out");
}
