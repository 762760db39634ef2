// The packet command protocol against a fake adapter link: packet bytes, staging into one bulk
// write, replies and bulk pieces.
#include "FakeUsb.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/PacketAdapterOperations.h"

#include <gtest/gtest.h>

namespace {

class FakePacketLink final : public HDataLink {
public:
    QList<QByteArray> *writes;
    QByteArray *replies;
    QList<int> *reads;
    int read(void *buffer, int count) override
    {
        reads->append(count);
        const int n = int(std::min<qsizetype>(count, replies->size()));
        std::memcpy(buffer, replies->constData(), size_t(n));
        replies->remove(0, n);
        return n;
    }
    int write(const void *buffer, int count) override
    {
        writes->append(QByteArray(static_cast<const char *>(buffer), count));
        return count;
    }
};

QByteArray packet(std::initializer_list<int> head)
{
    QByteArray p(64, '\0');
    int i = 0;
    for (int v : head)
        p[i++] = char(v);
    return p;
}

struct Adapter {
    QList<QByteArray> writes;
    QByteArray replies;
    QList<int> reads;
    PacketAdapterOperations ops;
    Adapter()
    {
        auto link = std::make_unique<FakePacketLink>();
        link->writes = &writes;
        link->replies = &replies;
        link->reads = &reads;
        ops.connectOver(std::move(link));
    }
};

} // namespace

TEST(PacketProtocol, ConnectAndDisconnect)
{
    Adapter a;
    EXPECT_EQ(a.writes, (QList<QByteArray>{packet({0x09, 0, 0, 2, 0}) + packet({0x2D})}));
    a.writes.clear();
    EXPECT_EQ(a.ops.disconnect(), 1);
    EXPECT_EQ(a.writes, (QList<QByteArray>{packet({0x09, 0, 0, 1, 0}) + packet({0x08}), packet({0x0C}) + packet({0x2E})}));
    EXPECT_EQ(a.ops.disconnect(), 1);

    FakeUsbLayer layer;
    layer.missing = true;
    setUsbLayer(&layer);
    PacketAdapterOperations ops;
    UsbDeviceInfo device;
    device.vendorId = 0x7A5E;
    device.productId = 1;
    EXPECT_FALSE(ops.connect(device));
    EXPECT_EQ(ops.lastError(), QStringLiteral("Cannot initialise LibUSB, check that it has been installed."));
    setUsbLayer(nullptr);
}

TEST(PacketProtocol, PacketsAreStagedIntoOneWrite)
{
    Adapter a;
    a.writes.clear();
    a.ops.setTDI(1);
    a.ops.shiftInIR(0x13);
    EXPECT_TRUE(a.writes.isEmpty());
    a.ops.setIndicator(5);
    ASSERT_EQ(a.writes.size(), 1);
    const QByteArray &w = a.writes[0];
    EXPECT_EQ(w.left(64), packet({0x0D, 0, 0, 0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(w.mid(64, 64), packet({0x1A, 0, 0, 0, 0xC8}));
    EXPECT_EQ(w.mid(128, 64), packet({0x08, 0, 0, 0, 0}));

    a.writes.clear();
    for (int i = 0; i < 100; ++i) {
        a.ops.setTCK(0);
        a.ops.setTCK(1);
    }
    a.ops.setIndicator(1);
    // 200 pin packets and the indicator: two writes of at most 8,191 bytes.
    ASSERT_EQ(a.writes.size(), 2);
    EXPECT_EQ(a.writes[0].size(), 127 * 64);
    EXPECT_EQ(a.writes[1].size(), 74 * 64);
    EXPECT_EQ(a.writes[1].right(64), packet({0x08, 0, 0, 7}));

    const int codes[] = {3, 7, 1, 5, 5, 0, 0};
    for (int state = 0; state < 7; ++state) {
        a.writes.clear();
        a.ops.setIndicator(state);
        EXPECT_EQ(a.writes.value(0), packet({0x08, 0, 0, codes[state]})) << state;
    }
}

TEST(PacketProtocol, Replies)
{
    Adapter a;
    a.writes.clear();
    a.replies = packet({0x12, 0x34, 0, 0, 0x01, 0x2C});
    EXPECT_EQ(a.ops.getTargetVoltage(), 300);
    a.replies = packet({0x00, 0x89});
    EXPECT_EQ(a.ops.shiftInOutIR(0x83), 0x89);
    EXPECT_EQ(a.writes.back(), packet({0x1B, 0, 0, 0, 0xC1}));
    a.replies = packet({0xAB, 0xCD});
    EXPECT_EQ(a.ops.shiftInOutDR16(0x1234), 0xABCD);
    EXPECT_EQ(a.writes.back(), packet({0x1D, 0, 0, 0, 0x12, 0x34}));
    a.replies = packet({0, 0x5A});
    EXPECT_EQ(a.ops.shiftInOutDR8(0x5A), 0x5A);
    a.replies = packet({0, 1});
    EXPECT_EQ(a.ops.haltCPU(), 1);
    QByteArray regs(64, '\0');
    for (int r = 1; r < 16; ++r) {
        regs[2 * r] = char(r);
        regs[2 * r + 1] = char(0x10 + r);
    }
    a.replies = regs;
    uint32_t got[16] = {0xDEAD};
    EXPECT_EQ(a.ops.readCPURegisters(got), 0);
    EXPECT_EQ(got[0], 0xDEADu);
    EXPECT_EQ(got[15], 0x0F1Fu);
    a.replies = packet({0x11, 0x22, 0x33, 0x44});
    uint32_t eem[2];
    EXPECT_EQ(a.ops.readEEMRegisters(0x80, 2, eem), 0);
    EXPECT_EQ(a.writes.back(), packet({0x16, 0, 0, 0x81, 2, 0}));
    EXPECT_EQ(eem[1], 0x3344u);
    uint16_t value = 0;
    a.replies = packet({0x43, 0x43});
    EXPECT_EQ(a.ops.readWord(0x0200, &value), 1);
    EXPECT_EQ(value, 0x4343);
    EXPECT_EQ(a.writes.back(), packet({0x26, 0, 0, 0, 0x02, 0x00}));
}

TEST(PacketProtocol, ShortReplyTimesOut)
{
    Adapter a;
    a.replies = QByteArray(10, '\0');
    try {
        a.ops.fuseBlown();
        FAIL() << "no exception";
    } catch (const HException &e) {
        EXPECT_EQ(e.message(), "read timed out");
    }
}

TEST(PacketProtocol, BulkPieces)
{
    Adapter a;
    a.writes.clear();
    QByteArray data(128, '\0');
    for (int i = 0; i < 128; ++i)
        data[i] = char(i);
    a.replies = data;
    uint8_t bytes[100];
    EXPECT_EQ(a.ops.peekBytes(0x1C00, 100, bytes), 1);
    EXPECT_EQ(a.reads, (QList<int>{64, 64}));
    EXPECT_EQ(a.writes, (QList<QByteArray>{packet({0x22, 0, 64, 0, 0x1C, 0x00}), packet({0x22, 0, 36, 0, 0x1C, 0x40})}));
    EXPECT_EQ(bytes[99], 99 - 64 + 64);

    a.writes.clear();
    const uint16_t words[3] = {0x1234, 0x5678, 0x9ABC};
    a.ops.pokeWords(0x0200, 3, words);
    a.ops.flashWrite(0xF000, 3, words);
    EXPECT_EQ(a.ops.flashWrite(0xF000, 0, nullptr), 1);
    a.ops.setIndicator(0);
    ASSERT_EQ(a.writes.size(), 1);
    const QByteArray &w = a.writes[0];
    EXPECT_EQ(w.size(), 64 * 2 + 64 + 64 * 2 + 64 + 64);
    EXPECT_EQ(w.left(64), packet({0x21, 0, 6, 0x02, 0x00}));
    EXPECT_EQ(w.mid(64, 64), packet({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}));
    EXPECT_EQ(w.mid(128, 64), packet({0x01}));
    EXPECT_EQ(w.mid(192, 64), packet({0x03, 0, 6, 0xF0, 0x00}));
    EXPECT_EQ(w.mid(320, 64), packet({0x02}));
}

TEST(PacketProtocol, BlockModeAndInstructions)
{
    Adapter a;
    a.writes.clear();
    EXPECT_EQ(a.ops.flashBlockModeBegin(), 1);
    std::vector<uint16_t> block(32, 0x3FFF);
    EXPECT_EQ(a.ops.flashBlockModeWrite(0xF000, 1, block.data()), 1);
    EXPECT_EQ(a.ops.flashBlockModeWrite(0xF000, 0, nullptr), 1);
    const uint16_t nop[2] = {0x4303, 0x4303};
    EXPECT_EQ(a.ops.executeInstructions(2, nop), 1);
    EXPECT_EQ(a.ops.executeInstructions(30, nop), 0);
    EXPECT_EQ(a.ops.flashBlockModeEnd(), 1);
    a.ops.setIndicator(2);
    ASSERT_EQ(a.writes.size(), 1);
    const QByteArray &w = a.writes[0];
    EXPECT_EQ(w.left(64), packet({0x19, 0, 0, 0, 0, 1}));
    EXPECT_EQ(w.mid(64, 64), packet({0x05}));
    EXPECT_EQ(w.mid(128, 64), packet({0x07, 0, 64, 0xF0, 0x00}));
    EXPECT_EQ(w.mid(192, 64), QByteArray(64, '\x3F').replace(QByteArray("\x3F\x3F"), QByteArray("\x3F\xFF")));
    EXPECT_EQ(w.mid(256, 64), packet({0x24, 0, 0, 0, 2, 0, 0x43, 0x03, 0x43, 0x03}));
    EXPECT_EQ(w.mid(320, 64), packet({0x06}));
}
