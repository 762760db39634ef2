// Messages are little-endian and go out whole through one link write; a section is checked
// against the region before any of its bytes leave.
#include "target/usb/ELFHDataLinkDLC.h"

#include "core/HDataLink.h"
#include "core/HException.h"
#include "target/usb/ElfFile.h"

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t get32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

DownloadRegion queryDownloadRegion(HDataLink &link)
{
    const uint8_t query = ELFHDataLinkDLC::regionQuery;
    dataLinkWrite(link, &query, 1);
    uint8_t reply[8];
    ELFHDataLinkDLC::readDLCReply(link, reply, 8);
    DownloadRegion region;
    region.start = get32(reply);
    region.size = get32(reply + 4);
    region.valid = region.size != 0;
    return region;
}

uint8_t writeAdapterMemory(HDataLink &link, uint32_t address, uint32_t length, const uint8_t *bytes)
{
    std::vector<uint8_t> message;
    message.reserve(9 + size_t(length));
    message.push_back(ELFHDataLinkDLC::poke);
    put32(message, address);
    put32(message, length);
    if (bytes)
        message.insert(message.end(), bytes, bytes + length);
    else
        message.resize(message.size() + length, 0);
    dataLinkWrite(link, message.data(), int(message.size()));
    uint8_t status = 0;
    ELFHDataLinkDLC::readDLCReply(link, &status, 1);
    return status;
}

uint8_t readAdapterMemory(HDataLink &link, uint32_t address, uint32_t length, uint8_t *buffer)
{
    std::vector<uint8_t> message{ELFHDataLinkDLC::peek};
    put32(message, address);
    put32(message, length);
    dataLinkWrite(link, message.data(), int(message.size()));
    std::vector<uint8_t> reply(size_t(length) + 1);
    ELFHDataLinkDLC::readDLCReply(link, reply.data(), int(reply.size()));
    if (length)
        std::memcpy(buffer, reply.data() + 1, length);
    return reply[0];
}

uint32_t callAdapterRoutine(HDataLink &link, uint32_t routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    std::vector<uint8_t> message{ELFHDataLinkDLC::call};
    for (uint32_t v : {routine, a0, a1, a2, a3})
        put32(message, v);
    dataLinkWrite(link, message.data(), int(message.size()));
    uint8_t result[4];
    ELFHDataLinkDLC::readDLCReply(link, result, 4);
    return get32(result);
}

void writeCallRead(HDataLink &link, uint32_t writeAddress, uint32_t writeLength, const uint8_t *writeBytes, uint8_t *status, uint32_t routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t *result, uint32_t readAddress, uint32_t readLength, uint8_t *readBuffer, uint8_t *extra)
{
    const bool reply = status || result || extra || (readBuffer && readLength);
    std::vector<uint8_t> message{ELFHDataLinkDLC::bufferedCall, uint8_t(reply ? 0 : 1)};
    for (uint32_t v : {writeAddress, writeLength, routine, a0, a1, a2, a3, readAddress, readLength})
        put32(message, v);
    if (writeLength)
        message.insert(message.end(), writeBytes, writeBytes + writeLength);
    dataLinkWrite(link, message.data(), int(message.size()));
    if (!reply)
        return;
    std::vector<uint8_t> answer(size_t(readLength) + 6);
    ELFHDataLinkDLC::readDLCReply(link, answer.data(), int(answer.size()));
    if (status)
        *status = answer[0];
    if (result)
        *result = get32(answer.data() + 1);
    if (extra)
        *extra = answer[5];
    if (readBuffer && readLength)
        std::memcpy(readBuffer, answer.data() + 6, readLength);
}

void ELFHDataLinkDLC::readDLCReply(HDataLink &link, void *buffer, int count)
{
    if (link.read(buffer, count) != count)
        throw HException("read timed out");
}

uint32_t ELFHDataLinkDLC::routineAddress(const ElfSymbol &symbol)
{
    if (const auto *arm = dynamic_cast<const ARMElfSymbol *>(&symbol); arm && arm->kind == ARMElfSymbol::ThumbCode)
        return arm->value() | 1;
    return symbol.value();
}

ELFHDataLinkDLC::ELFHDataLinkDLC(HDataLink &link, uint32_t imageLength, const uint8_t *image) : m_link(link)
{
    const DownloadRegion region = queryDownloadRegion(m_link);
    m_regionStart = region.start;
    m_regionSize = region.size;

    m_elf = std::make_unique<ElfFile>(true, false);
    m_elf->load(QByteArray(reinterpret_cast<const char *>(image), qsizetype(imageLength)));
    for (const char *name : {".text", ".rodata", ".data"}) {
        if (const ElfSection *s = m_elf->findSection(name))
            pokeSection(s->address, s->size, s->data);
    }
    if (const ElfSection *bss = m_elf->findSection(".bss"))
        pokeSection(bss->address, bss->size, nullptr);
}

ELFHDataLinkDLC::~ELFHDataLinkDLC() = default;

void ELFHDataLinkDLC::pokeSection(uint32_t address, uint32_t size, const uint8_t *bytes)
{
    // In 64 bits: a section near the top of the address space must not wrap into the region.
    if (address < m_regionStart || uint64_t(address) + size > uint64_t(m_regionStart) + m_regionSize)
        throw HException("section won't fit in DLC region");
    if (writeAdapterMemory(m_link, address, size, bytes) == 0)
        throw HException("HDataLinkDLC::poke failed");
}

uint8_t ELFHDataLinkDLC::readSymbol(const std::string &name, uint32_t length, void *buffer, uint32_t offset)
{
    const ElfSymbol *symbol = m_elf->findSymbol(name);
    if (!symbol)
        throw HException("symbol not found");
    return readAdapterMemory(m_link, symbol->value() + offset, length, static_cast<uint8_t *>(buffer));
}

uint32_t ELFHDataLinkDLC::callFunction(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    const ElfSymbol *symbol = m_elf->findSymbol(routine);
    if (!symbol)
        throw HException("symbol not found");
    return callAdapterRoutine(m_link, routineAddress(*symbol), a0, a1, a2, a3);
}

uint32_t ELFHDataLinkDLC::callFunctionWithOutput(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, const std::string &buffer, uint32_t readLength, void *destination, uint32_t offset)
{
    const ElfSymbol *function = m_elf->findSymbol(routine);
    if (!function)
        throw HException("call symbol not found");
    const ElfSymbol *source = m_elf->findSymbol(buffer);
    if (!source)
        throw HException("read symbol not found");
    uint32_t result = 0;
    writeCallRead(m_link, 0, 0, nullptr, nullptr, routineAddress(*function), a0, a1, a2, a3, &result, source->value() + offset, readLength, static_cast<uint8_t *>(destination), nullptr);
    return result;
}

void ELFHDataLinkDLC::callFunctionWithInput(const std::string &buffer, uint32_t writeLength, const void *source, uint32_t offset, const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    const ElfSymbol *target = m_elf->findSymbol(buffer);
    if (!target)
        throw HException("write symbol not found");
    const ElfSymbol *function = m_elf->findSymbol(routine);
    if (!function)
        throw HException("call symbol not found");
    writeCallRead(m_link, target->value() + offset, writeLength, static_cast<const uint8_t *>(source), nullptr, routineAddress(*function), a0, a1, a2, a3, nullptr, 0, 0, nullptr, nullptr);
}
