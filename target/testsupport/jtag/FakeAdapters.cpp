// The image adapter keeps its download region as memory; a routine call looks up which of the
// image's routines the called address is and performs it on the firmware table, moving data
// through the image's buffer exactly as the host expects the adapter-side code to.
#include "target/testsupport/jtag/FakeAdapters.h"

#include "target/usb/ELFHDataLinkDLC.h"
#include "target/usb/ElfFile.h"
#include "target/usb/JtagOperations.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstring>

namespace {

uint32_t le(const uint8_t *p, int n = 4)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void put(uint8_t *p, uint32_t v, int n = 4)
{
    for (int i = 0; i < n; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

QByteArray le32(uint32_t v)
{
    QByteArray b(4, '\0');
    put(reinterpret_cast<uint8_t *>(b.data()), v);
    return b;
}

const char *const routineNames[] = {
    "connect", "disconnect", "enableSBWJTAG", "setTST", "setTDI", "setTMS", "setTCK", "setRST", "setTCLK",
    "getTDO", "getTCLK", "fuseBlown", "strobeTCLK", "shiftInIR", "shiftInOutIR", "shiftInOutDR8",
    "shiftInOutDR16", "shiftInOutDR20", "pucReset", "readCPURegisters", "readEEMRegisters",
    "writeEEMRegisters", "bitOpEEMRegister", "flashErase", "flashBlockModeBegin", "flashBlockModeEnd",
    "flashBlockModeWrite", "flashWrite", "peekBytes", "pokeBytes", "peekWords", "pokeWords",
    "verifyPSAWords", "enterDebugState", "exitDebugState", "setTargetSettings",
};

class AdapterConnection final : public UsbConnection {
public:
    explicit AdapterConnection(FakeAdapter &adapter) : m_adapter(adapter) {}
    int bulkWrite(int, const void *data, int count, int) override
    {
        m_adapter.receive(static_cast<const uint8_t *>(data), count);
        return count;
    }
    int bulkRead(int, void *data, int count, int) override
    {
        const int n = m_adapter.reply(static_cast<uint8_t *>(data), count);
        return n > 0 ? n : TimedOut;
    }
    int controlTransfer(int, int request, int value, int index, void *, int, int) override
    {
        return m_adapter.control(request, value, index);
    }
    int reset() override { return 0; }

private:
    FakeAdapter &m_adapter;
};

} // namespace

FakeAdapter::~FakeAdapter() = default;

int FakeAdapter::drain(QByteArray &queue, uint8_t *buffer, int count)
{
    const int n = int(std::min<qsizetype>(count, queue.size()));
    std::memcpy(buffer, queue.constData(), size_t(n));
    queue.remove(0, n);
    return n;
}

FakeImageAdapter::FakeImageAdapter(JtagOperations &firmware, uint32_t regionStart, uint32_t regionSize)
    : m_firmware(firmware), m_start(regionStart), m_size(regionSize), m_memory(regionSize, 0xAA)
{
}

FakeImageAdapter::~FakeImageAdapter() = default;

uint8_t *FakeImageAdapter::at(uint32_t address) { return &m_memory[address - m_start]; }

void FakeImageAdapter::receive(const uint8_t *bytes, int count)
{
    m_input.append(reinterpret_cast<const char *>(bytes), count);
    int consumed = 0;
    while (!m_input.isEmpty() && handle(m_input, consumed))
        m_input.remove(0, consumed);
}

int FakeImageAdapter::reply(uint8_t *buffer, int count) { return drain(m_output, buffer, count); }

void FakeImageAdapter::setImage(const QByteArray &elf)
{
    ElfFile file(true, false);
    file.load(elf);
    m_routines.clear();
    for (const char *name : routineNames)
        if (const ElfSymbol *symbol = file.findSymbol(name))
            m_routines[ELFHDataLinkDLC::routineAddress(*symbol)] = name;
    if (const ElfSymbol *symbol = file.findSymbol("buffer"))
        m_buffer = symbol->value();
}

bool FakeImageAdapter::handle(const QByteArray &m, int &consumed)
{
    const auto *p = reinterpret_cast<const uint8_t *>(m.constData());
    switch (p[0]) {
    case ELFHDataLinkDLC::regionQuery:
        consumed = 1;
        m_output += le32(m_start) + le32(m_size);
        ++imageLoads;
        return true;
    case ELFHDataLinkDLC::poke: {
        if (m.size() < 9)
            return false;
        const uint32_t address = le(p + 1), length = le(p + 5);
        if (m.size() < 9 + qsizetype(length))
            return false;
        std::memcpy(at(address), p + 9, length);
        consumed = 9 + int(length);
        m_output += char(1);
        return true;
    }
    case ELFHDataLinkDLC::peek: {
        if (m.size() < 9)
            return false;
        const uint32_t address = le(p + 1), length = le(p + 5);
        consumed = 9;
        m_output += char(1);
        m_output += QByteArray(reinterpret_cast<const char *>(at(address)), qsizetype(length));
        return true;
    }
    case ELFHDataLinkDLC::call: {
        if (m.size() < 21)
            return false;
        const uint32_t args[4] = {le(p + 5), le(p + 9), le(p + 13), le(p + 17)};
        const auto routine = m_routines.find(le(p + 1));
        const uint32_t result = dispatch(routine == m_routines.end() ? std::string() : routine->second, args);
        consumed = 21;
        m_output += le32(result);
        return true;
    }
    case ELFHDataLinkDLC::bufferedCall: {
        if (m.size() < 38)
            return false;
        const bool noReply = p[1] == 1;
        const uint32_t writeAddress = le(p + 2), writeLength = le(p + 6);
        if (m.size() < 38 + qsizetype(writeLength))
            return false;
        if (writeLength)
            std::memcpy(at(writeAddress), p + 38, writeLength);
        const uint32_t args[4] = {le(p + 14), le(p + 18), le(p + 22), le(p + 26)};
        const auto routine = m_routines.find(le(p + 10));
        const uint32_t result = dispatch(routine == m_routines.end() ? std::string() : routine->second, args);
        const uint32_t readAddress = le(p + 30), readLength = le(p + 34);
        consumed = 38 + int(writeLength);
        readLengths.push_back(noReply ? 0 : readLength);
        if (!noReply)
            m_output += QByteArray(1, '\1') + le32(result) + QByteArray(1, '\0')
                        + QByteArray(reinterpret_cast<const char *>(at(readAddress)), qsizetype(readLength));
        return true;
    }
    default:
        consumed = 1;
        return true;
    }
}

uint32_t FakeImageAdapter::dispatch(const std::string &name, const uint32_t a[4])
{
    calls.push_back({name, {a[0], a[1]}});
    JtagOperations *f = &m_firmware;
    uint8_t *buffer = at(m_buffer);
    if (name == "connect" || name == "disconnect" || name == "enableSBWJTAG")
        return 1;
    if (name == "setTST")
        f->setTST(f, int(a[0]));
    else if (name == "setTDI")
        f->setTDI(f, int(a[0]));
    else if (name == "setTMS")
        f->setTMS(f, int(a[0]));
    else if (name == "setTCK")
        f->setTCK(f, int(a[0]));
    else if (name == "setRST")
        f->setRST(f, int(a[0]));
    else if (name == "setTCLK")
        f->setTCLK(f, int(a[0]));
    else if (name == "getTDO")
        return uint32_t(f->getTDO(f));
    else if (name == "getTCLK")
        return uint32_t(f->getTCLK(f));
    else if (name == "fuseBlown")
        return uint32_t(f->fuseBlown(f));
    else if (name == "strobeTCLK")
        f->strobeTCLK(f, a[0]);
    else if (name == "shiftInIR")
        f->shiftInIR(f, uint8_t(a[0]));
    else if (name == "shiftInOutIR")
        return f->shiftInOutIR(f, uint8_t(a[0]));
    else if (name == "shiftInOutDR8")
        return f->shiftInOutDR8(f, uint8_t(a[0]));
    else if (name == "shiftInOutDR16")
        return f->shiftInOutDR16(f, uint16_t(a[0]));
    else if (name == "shiftInOutDR20")
        return f->shiftInOutDR20(f, a[0]);
    else if (name == "pucReset") {
        uint32_t pc = 0;
        uint16_t watchdog = 0;
        f->pucReset(f, a[0] ? &pc : nullptr, a[1] ? &watchdog : nullptr);
        put(buffer, pc);
        put(buffer + 4, watchdog, 2);
        return 1;
    } else if (name == "readCPURegisters") {
        uint32_t registers[16] = {};
        f->readCPURegisters(f, registers);
        for (int r = 0; r < 16; ++r)
            put(buffer + 4 * r, registers[r]);
        return 1;
    } else if (name == "readEEMRegisters") {
        std::vector<uint32_t> values(a[1]);
        f->readEEMRegisters(f, a[0], int(a[1]), values.data());
        for (uint32_t i = 0; i < a[1]; ++i)
            put(buffer + 4 * i, values[i]);
        return 1;
    } else if (name == "writeEEMRegisters") {
        std::vector<uint32_t> values(a[1]);
        for (uint32_t i = 0; i < a[1]; ++i)
            values[i] = le(buffer + 4 * i);
        f->writeEEMRegisters(f, a[0], int(a[1]), values.data());
        return 0;
    } else if (name == "bitOpEEMRegister") {
        f->bitOpEEMRegister(f, a[0], a[1], a[2]);
    } else if (name == "flashErase") {
        return uint32_t(f->flashErase(f, uint16_t(a[0]), a[1], a[2]));
    } else if (name == "flashBlockModeBegin") {
        f->flashBlockModeBegin(f);
    } else if (name == "flashBlockModeEnd") {
        f->flashBlockModeEnd(f);
    } else if (name == "flashBlockModeWrite" || name == "flashWrite" || name == "pokeWords") {
        const uint32_t words = name == "flashBlockModeWrite" ? a[1] / 2 : a[1];
        std::vector<uint16_t> data(words);
        for (uint32_t i = 0; i < words; ++i)
            data[i] = uint16_t(le(buffer + 2 * i, 2));
        if (name == "flashBlockModeWrite")
            f->flashBlockModeWrite(f, a[0], data.data(), 1);
        else if (name == "flashWrite")
            f->flashWrite(f, a[0], words, data.data());
        else
            f->pokeWords(f, a[0], words, data.data());
        return 1;
    } else if (name == "peekWords") {
        std::vector<uint16_t> data(a[1]);
        f->peekWords(f, a[0], a[1], data.data());
        for (uint32_t i = 0; i < a[1]; ++i)
            put(buffer + 2 * i, data[i], 2);
        return 1;
    } else if (name == "peekBytes") {
        return uint32_t(f->peekBytes(f, a[0], a[1], buffer));
    } else if (name == "pokeBytes") {
        return uint32_t(f->pokeBytes(f, a[0], a[1], buffer));
    } else if (name == "verifyPSAWords") {
        return f->verifyPSAWords(f, a[0], a[1]);
    } else if (name == "enterDebugState") {
        uint32_t registers[16] = {};
        uint16_t watchdog = 0;
        f->enterDebugState(f, registers, int(a[0]), a[1] ? &watchdog : nullptr);
        for (int r = 0; r < 16; ++r)
            put(buffer + 4 * r, registers[r]);
        put(buffer + 64, watchdog, 2);
        return 1;
    } else if (name == "exitDebugState") {
        uint32_t registers[16] = {};
        for (int r = 0; r < 16; ++r)
            registers[r] = le(buffer + 4 * r);
        uint16_t watchdog = uint16_t(le(buffer + 64, 2));
        f->exitDebugState(f, registers, int(a[0]), watchdog ? &watchdog : nullptr);
        return 1;
    } else if (name == "setTargetSettings") {
        f->setTargetSettings(f, a[0]);
    }
    return 0;
}

std::unique_ptr<UsbConnection> FakeAdapterBus::open(const UsbDeviceInfo &device)
{
    const auto found = m_adapters.find(device.serialNumber);
    if (found == m_adapters.end())
        return nullptr;
    return std::make_unique<AdapterConnection>(*found->second);
}

QByteArray buildAdapterImage(const QString &directory)
{
    QByteArray source = "char buffer[1024];\n";
    int n = 0;
    for (const char *name : routineNames) {
        ++n;
        source += QByteArray("__attribute__((noinline, used)) int ") + name + "(int a, int b, int c, int d) { return a * "
                  + QByteArray::number(n) + " + b + c + d + buffer[" + QByteArray::number(n) + "]; }\n";
    }
    const QString c = directory + QStringLiteral("/adapter.c");
    QFile file(c);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(source);
    file.close();
    const QString object = directory + QStringLiteral("/adapter.o");
    const QString image = directory + QStringLiteral("/adapter.elf");
    auto run = [](const QString &program, const QStringList &arguments) {
        QProcess p;
        p.start(program, arguments);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!run(QStringLiteral("clang-14"), {QStringLiteral("--target=armv7a-none-eabi"), QStringLiteral("-mthumb"), QStringLiteral("-O1"),
                                          QStringLiteral("-c"), c, QStringLiteral("-o"), object}))
        return {};
    if (!run(QStringLiteral("ld.lld"), {QStringLiteral("-e"), QStringLiteral("connect"), QStringLiteral("-Ttext=0x20000000"), object,
                                        QStringLiteral("-o"), image}))
        return {};
    QFile built(image);
    return built.open(QIODevice::ReadOnly) ? built.readAll() : QByteArray();
}

// ---- The stream adapter.

void FakeStreamAdapter::receive(const uint8_t *bytes, int count)
{
    m_input.append(reinterpret_cast<const char *>(bytes), count);
    for (;;) {
        const int length = m_input.isEmpty() ? 0 : commandLength(m_input);
        if (length == 0)
            break;
        perform(reinterpret_cast<const uint8_t *>(m_input.constData()), length);
        m_input.remove(0, length);
    }
}

int FakeStreamAdapter::reply(uint8_t *buffer, int count) { return drain(m_output, buffer, count); }

int FakeStreamAdapter::commandLength(const QByteArray &m) const
{
    const auto *p = reinterpret_cast<const uint8_t *>(m.constData());
    const int have = int(m.size());
    auto need = [&](int fixed, int countAt = -1, int unit = 0) -> int {
        if (have < fixed)
            return 0;
        const int total = countAt < 0 ? fixed : fixed + unit * int(le(p + countAt, 2));
        return have < total ? 0 : total;
    };
    switch (p[0]) {
    case 0x5A: // the loader request: a guard word, then its tag
        return need(5);
    case 0x13: case 0x26: return need(3);
    case 0x14: case 0x15: case 0x16: case 0x17: case 0x1C: case 0x1D: case 0x22: case 0x23: case 0x24: case 0x25: return need(2);
    case 0x1E: return need(5);
    case 0x27: return need(3);
    case 0x29: case 0x43: case 0x2C: return need(3);
    // The first version's commands, 16-bit addresses.
    case 0x31: return need(7);
    case 0x32: return need(3);
    case 0x33: case 0x34: case 0x36: case 0x3A: return need(5);
    case 0x35: return need(5, 3, 1);
    case 0x37: case 0x39: return need(5, 3, 2);
    case 0x38: return need(9);
    case 0x2E: return need(3 + 64);
    case 0x2F: return need(5);
    case 0x30: return need(5, 3, 4);
    case 0x3C: return need(5, 3, 1);
    case 0x44: return need(3 + 64);
    case 0x46: return need(9);
    case 0x47: return need(4);
    case 0x48: return need(6);
    case 0x49: case 0x4B: case 0x4F: return need(6);
    case 0x4A: return need(6, 4, 1);
    case 0x4C: case 0x4E: return need(6, 4, 2);
    case 0x4D: return need(10);
    default: return 1; // one-byte commands, the start-up bytes and the zero-length-packet filler
    }
}

void FakeStreamAdapter::perform(const uint8_t *p, int length)
{
    JtagOperations *f = &m_firmware;
    commands.push_back(p[0]);
    QByteArray &out = m_output;
    auto u8 = [&](uint32_t v) { out.append(char(v)); };
    auto u16 = [&](uint32_t v) { u8(v); u8(v >> 8); };
    auto u24 = [&](uint32_t v) { u16(v); u8(v >> 16); };
    auto u32 = [&](uint32_t v) { u16(v); u16(v >> 16); };
    switch (p[0]) {
    case 0x5A: {
        QByteArray info(77, '\0');
        auto *q = reinterpret_cast<uint8_t *>(info.data());
        q[0] = 0xF7;
        put(q + 33, majorVersion, 2);
        put(q + 37, minorVersion, 2);
        std::memcpy(q + 41, "QL", 2);
        out += info;
        break;
    }
    case 0x11: break; // the adapter lets go of the lines
    case 0x13: f->setTargetSettings(f, le(p + 1, 2)); break;
    case 0x14: f->setTDI(f, p[1]); break;
    case 0x15: f->setTMS(f, p[1]); break;
    case 0x16: f->setTCK(f, p[1]); break;
    case 0x17: f->setTCLK(f, p[1]); break;
    case 0x19: u8(uint32_t(f->getTDO(f))); break;
    case 0x1A: u8(uint32_t(f->getTCLK(f))); break;
    case 0x1C: f->setRST(f, p[1]); break;
    case 0x1D: break; // the target is powered elsewhere
    case 0x1E: f->strobeTCLK(f, le(p + 1)); break;
    case 0x21: u8(uint32_t(f->fuseBlown(f))); break;
    case 0x22: f->shiftInIR(f, p[1]); break;
    case 0x23: u8(f->shiftInOutIR(f, p[1])); break;
    case 0x24: f->shiftInDR8(f, p[1]); break;
    case 0x25: u8(f->shiftInOutDR8(f, p[1])); break;
    case 0x26: f->shiftInDR16(f, uint16_t(le(p + 1, 2))); break;
    case 0x27: u16(f->shiftInOutDR16(f, uint16_t(le(p + 1, 2)))); break;
    case 0x28: u8(uint32_t(f->setInstructionFetch(f))); break;
    case 0x29: {
        uint32_t pc = 0;
        uint16_t watchdog = 0;
        const int status = f->pucReset(f, p[1] ? &pc : nullptr, p[2] ? &watchdog : nullptr);
        u8(uint32_t(status));
        u16(pc);
        u16(watchdog);
        break;
    }
    case 0x2A: u8(uint32_t(f->haltCPU(f))); break;
    case 0x2B: f->releaseCPU(f); break;
    case 0x2E: {
        uint32_t registers[16];
        for (int r = 0; r < 16; ++r)
            registers[r] = le(p + 3 + 4 * r, 3);
        f->writeCPURegisters(f, registers, uint16_t(le(p + 1, 2)));
        break;
    }
    case 0x2F: {
        const int n = int(le(p + 3, 2));
        std::vector<uint32_t> values(static_cast<size_t>(n));
        f->readEEMRegisters(f, le(p + 1, 2), n, values.data());
        for (uint32_t v : values)
            u32(v);
        break;
    }
    case 0x30: {
        const int n = int(le(p + 3, 2));
        std::vector<uint32_t> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = le(p + 5 + 4 * i);
        f->writeEEMRegisters(f, le(p + 1, 2), n, values.data());
        break;
    }
    // ---- The first version: 16-bit addresses and values, 16-bit register images.
    case 0x2C: {
        uint32_t registers[16] = {};
        uint16_t watchdog = 0;
        const int status = f->enterDebugState(f, registers, p[1], p[2] ? &watchdog : nullptr);
        u16(uint32_t(status));
        u16(watchdog);
        for (uint32_t r : registers)
            u16(r);
        break;
    }
    case 0x2D: {
        uint32_t registers[16] = {};
        f->readCPURegisters(f, registers);
        u16(1);
        for (uint32_t r : registers)
            u16(r);
        break;
    }
    case 0x31: f->bitOpEEMRegister(f, le(p + 1, 2), le(p + 3, 2), le(p + 5, 2)); break;
    case 0x32: {
        uint16_t value = 0;
        u8(uint32_t(f->readWord(f, le(p + 1, 2), &value)));
        u16(value);
        break;
    }
    case 0x33: u8(uint32_t(f->writeWord(f, le(p + 1, 2), uint16_t(le(p + 3, 2))))); break;
    case 0x34: {
        std::vector<uint8_t> bytes(le(p + 3, 2));
        f->peekBytes(f, le(p + 1, 2), uint32_t(bytes.size()), bytes.data());
        out.append(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        break;
    }
    case 0x35: f->pokeBytes(f, le(p + 1, 2), le(p + 3, 2), p + 5); break;
    case 0x36: {
        std::vector<uint16_t> words(le(p + 3, 2));
        f->peekWords(f, le(p + 1, 2), uint32_t(words.size()), words.data());
        for (uint16_t w : words)
            u16(w);
        break;
    }
    case 0x37:
    case 0x39: {
        std::vector<uint16_t> words(le(p + 3, 2));
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = uint16_t(le(p + 5 + 2 * i, 2));
        if (p[0] == 0x37)
            f->pokeWords(f, le(p + 1, 2), uint32_t(words.size()), words.data());
        else
            f->flashWrite(f, le(p + 1, 2), uint32_t(words.size()), words.data());
        break;
    }
    case 0x38: u8(uint32_t(f->flashErase(f, uint16_t(le(p + 1, 2)), le(p + 3, 2), le(p + 5)))); break;
    case 0x3A: u16(f->verifyPSAWords(f, le(p + 1, 2), le(p + 3, 2))); break;
    case 0x3B: f->flashBlockModeBegin(f); break;
    case 0x3C: {
        const uint32_t bytes = le(p + 3, 2);
        std::vector<uint16_t> words(bytes / 2);
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = uint16_t(le(p + 5 + 2 * i, 2));
        for (uint32_t b = 0; b < bytes / 64; ++b)
            f->flashBlockModeWrite(f, le(p + 1, 2) + 64 * b, words.data() + 32 * b, 1);
        break;
    }
    case 0x3D: f->flashBlockModeEnd(f); break;
    case 0x3E: f->enableSBWJTAG(f); break;
    case 0x43: {
        uint32_t registers[16] = {};
        uint16_t watchdog = 0;
        const int status = f->enterDebugState(f, registers, p[1], p[2] ? &watchdog : nullptr);
        u8(uint32_t(status));
        u16(watchdog);
        for (uint32_t r : registers)
            u24(r);
        break;
    }
    case 0x44: {
        uint32_t registers[16];
        for (int r = 0; r < 16; ++r)
            registers[r] = le(p + 3 + 4 * r, 3);
        uint16_t watchdog = uint16_t(0x5A00 | p[2]);
        f->exitDebugState(f, registers, p[1] & 1, (p[1] & 2) ? &watchdog : nullptr);
        break;
    }
    case 0x45: {
        uint32_t registers[16] = {};
        f->readCPURegisters(f, registers);
        u8(1);
        for (uint32_t r : registers)
            u24(r);
        break;
    }
    case 0x46: f->bitOpEEMRegister(f, le(p + 1, 2), le(p + 3, 3), le(p + 6, 3)); break;
    case 0x47: {
        uint16_t value = 0;
        u8(uint32_t(f->readWord(f, le(p + 1, 3), &value)));
        u16(value);
        break;
    }
    case 0x48: u8(uint32_t(f->writeWord(f, le(p + 1, 3), uint16_t(le(p + 4, 2))))); break;
    case 0x49: {
        std::vector<uint8_t> bytes(le(p + 4, 2));
        f->peekBytes(f, le(p + 1, 3), uint32_t(bytes.size()), bytes.data());
        out.append(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        break;
    }
    case 0x4A: f->pokeBytes(f, le(p + 1, 3), le(p + 4, 2), p + 6); break;
    case 0x4B: {
        std::vector<uint16_t> words(le(p + 4, 2));
        f->peekWords(f, le(p + 1, 3), uint32_t(words.size()), words.data());
        for (uint16_t w : words)
            u16(w);
        break;
    }
    case 0x4C:
    case 0x4E: {
        std::vector<uint16_t> words(le(p + 4, 2));
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = uint16_t(le(p + 6 + 2 * i, 2));
        if (p[0] == 0x4C)
            f->pokeWords(f, le(p + 1, 3), uint32_t(words.size()), words.data());
        else
            f->flashWrite(f, le(p + 1, 3), uint32_t(words.size()), words.data());
        break;
    }
    case 0x4D: u8(uint32_t(f->flashErase(f, uint16_t(le(p + 1, 2)), le(p + 3, 3), le(p + 6)))); break;
    case 0x4F: u16(f->verifyPSAWords(f, le(p + 1, 3), le(p + 4, 2))); break;
    case 0x50: u24(f->readPC(f)); break;
    default:
        break;
    }
    (void)length;
}

QByteArray standInAdapterImage()
{
    static const QByteArray image = [] {
        QTemporaryDir dir;
        return dir.isValid() ? buildAdapterImage(dir.path()) : QByteArray();
    }();
    return image;
}
