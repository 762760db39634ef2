// Fake adapters on a fake USB bus: what the host's links write arrives as adapter commands,
// and the adapter's "firmware" is an operation table over the pins of a software TAP in front
// of a device model, so every family's traffic ends in a device that keeps what it is told.
#pragma once

#include "target/usb/UsbLayer.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JtagOperations;
class ElfFile;

// What the bus hands the host's bytes to and takes its answers from.
class FakeAdapter {
public:
    virtual ~FakeAdapter();
    // Bytes the host wrote; complete commands are answered into the reply queue.
    virtual void receive(const uint8_t *bytes, int count) = 0;
    virtual int reply(uint8_t *buffer, int count) = 0;
    // A vendor control request; negative refuses it.
    virtual int control(int, int, int) { return 0; }

protected:
    // Moves up to count queued reply bytes into buffer; the number moved.
    static int drain(QByteArray &queue, uint8_t *buffer, int count);
};

// An adapter that runs a downloaded program image (products 3 and 4): commands 11 to 15 over
// a download region, routine calls dispatched by the name of the symbol they address.
class FakeImageAdapter final : public FakeAdapter {
public:
    FakeImageAdapter(JtagOperations &firmware, uint32_t regionStart = 0x20000000, uint32_t regionSize = 0x100000);
    ~FakeImageAdapter() override;

    // The image the host will download: the adapter knows its routines by address from it.
    void setImage(const QByteArray &elf);
    void receive(const uint8_t *bytes, int count) override;
    int reply(uint8_t *buffer, int count) override;

    // Routine calls by name, in order, with their first two arguments.
    std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> calls;
    // Bytes read back after each buffered call (0 when no reply was asked for).
    std::vector<uint32_t> readLengths;
    int imageLoads = 0;

private:
    bool handle(const QByteArray &message, int &consumed);
    uint32_t dispatch(const std::string &routine, const uint32_t args[4]);
    uint8_t *at(uint32_t address);

    JtagOperations &m_firmware;
    uint32_t m_start, m_size;
    std::vector<uint8_t> m_memory;
    QByteArray m_input, m_output;
    std::map<uint32_t, std::string> m_routines;
    uint32_t m_buffer = 0;
};

// An adapter of the byte-stream protocol, second version (product 16): its firmware performs
// each command on the firmware table and answers in the protocol's layout.
class FakeStreamAdapter final : public FakeAdapter {
public:
    explicit FakeStreamAdapter(JtagOperations &firmware) : m_firmware(firmware) {}
    void receive(const uint8_t *bytes, int count) override;
    int reply(uint8_t *buffer, int count) override;

    // Command codes in the order they arrived.
    std::vector<int> commands;
    uint16_t majorVersion = 2, minorVersion = 7;

private:
    // Bytes of a complete command at the start of input, 0 while it is incomplete.
    int commandLength(const QByteArray &input) const;
    void perform(const uint8_t *command, int length);

    JtagOperations &m_firmware;
    QByteArray m_input, m_output;
};

// An adapter of the packet protocol (product 1): 64-byte command packets with big-endian
// values, bulk data padded to whole packets after its header, one 64-byte packet per reply.
class FakePacketAdapter final : public FakeAdapter {
public:
    explicit FakePacketAdapter(JtagOperations &firmware) : m_firmware(firmware) {}
    void receive(const uint8_t *bytes, int count) override;
    int reply(uint8_t *buffer, int count) override;

    // Command codes in the order they arrived.
    std::vector<int> commands;
    uint16_t voltage = 330;

private:
    void perform(const uint8_t *packet, const uint8_t *data);

    JtagOperations &m_firmware;
    QByteArray m_input, m_output;
};

// An adapter behind an FTDI serial chip: the chip takes vendor requests (recorded as request,
// value and index) and puts two status bytes before every 64-byte packet it sends, a packet
// of status bytes alone while it has nothing to say.
class FakeFtdiChip final : public FakeAdapter {
public:
    explicit FakeFtdiChip(FakeAdapter &inner) : m_inner(inner) {}
    void receive(const uint8_t *bytes, int count) override { m_inner.receive(bytes, count); }
    int reply(uint8_t *buffer, int count) override;
    int control(int request, int value, int index) override;

    std::vector<std::vector<int>> requests;

private:
    FakeAdapter &m_inner;
};

// A bus of fake adapters by serial number; opening a record gives a connection to its adapter.
class FakeAdapterBus final : public UsbLayer {
public:
    void add(const QString &serial, FakeAdapter *adapter) { m_adapters[serial] = adapter; }
    std::unique_ptr<UsbConnection> open(const UsbDeviceInfo &device) override;

private:
    std::map<QString, FakeAdapter *> m_adapters;
};

// The stand-in adapter image: an ARM ELF file with every routine the remote family calls and a
// "buffer", built with clang-14 and ld.lld into directory; empty when the tools are missing.
QByteArray buildAdapterImage(const QString &directory);
// The same, built once per process in a temporary directory.
QByteArray standInAdapterImage();
