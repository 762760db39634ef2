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
    const uint8_t query = regionQuery;
    dataLinkWrite(m_link, &query, 1);
    uint8_t region[8];
    readDLCReply(m_link, region, 8);
    m_regionStart = get32(region);
    m_regionSize = get32(region + 4);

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

void ELFHDataLinkDLC::pokeSection(uint32_t address, uint32_t size, const uint8_t *data)
{
    // In 64 bits: a section near the top of the address space must not wrap into the region.
    if (address < m_regionStart || uint64_t(address) + size > uint64_t(m_regionStart) + m_regionSize)
        throw HException("section won't fit in DLC region");
    std::vector<uint8_t> message;
    message.reserve(9 + size_t(size));
    message.push_back(poke);
    put32(message, address);
    put32(message, size);
    if (data)
        message.insert(message.end(), data, data + size);
    else
        message.resize(message.size() + size, 0);
    dataLinkWrite(m_link, message.data(), int(message.size()));
    uint8_t ok = 0;
    readDLCReply(m_link, &ok, 1);
    if (ok == 0)
        throw HException("HDataLinkDLC::poke failed");
}

uint32_t ELFHDataLinkDLC::callFunction(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    const ElfSymbol *symbol = m_elf->findSymbol(routine);
    if (!symbol)
        throw HException("symbol not found");
    std::vector<uint8_t> message{call};
    for (uint32_t v : {routineAddress(*symbol), a0, a1, a2, a3})
        put32(message, v);
    dataLinkWrite(m_link, message.data(), int(message.size()));
    uint8_t result[4];
    readDLCReply(m_link, result, 4);
    return get32(result);
}

uint32_t ELFHDataLinkDLC::callFunctionWithOutput(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, const std::string &buffer, uint32_t readLength, void *destination, uint32_t offset)
{
    const ElfSymbol *function = m_elf->findSymbol(routine);
    if (!function)
        throw HException("call symbol not found");
    const ElfSymbol *source = m_elf->findSymbol(buffer);
    if (!source)
        throw HException("read symbol not found");
    std::vector<uint8_t> message{bufferedCall, 0};
    for (uint32_t v : {0u, 0u, routineAddress(*function), a0, a1, a2, a3, source->value() + offset, readLength})
        put32(message, v);
    dataLinkWrite(m_link, message.data(), int(message.size()));
    std::vector<uint8_t> reply(size_t(readLength) + 6);
    readDLCReply(m_link, reply.data(), int(reply.size()));
    if (readLength)
        std::memcpy(destination, reply.data() + 6, readLength);
    return get32(reply.data() + 1);
}

void ELFHDataLinkDLC::callFunctionWithInput(const std::string &buffer, uint32_t writeLength, const void *source, uint32_t offset, const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3)
{
    const ElfSymbol *target = m_elf->findSymbol(buffer);
    if (!target)
        throw HException("write symbol not found");
    const ElfSymbol *function = m_elf->findSymbol(routine);
    if (!function)
        throw HException("call symbol not found");
    std::vector<uint8_t> message{bufferedCall, 1};
    for (uint32_t v : {target->value() + offset, writeLength, routineAddress(*function), a0, a1, a2, a3, 0u, 0u})
        put32(message, v);
    const auto *bytes = static_cast<const uint8_t *>(source);
    if (writeLength)
        message.insert(message.end(), bytes, bytes + writeLength);
    dataLinkWrite(m_link, message.data(), int(message.size()));
}
