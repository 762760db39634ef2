// Section checksums: the -H option, the CHECKSUM table the program reads at run time, and
// the sums over the final image bytes that fill it in once every item is encoded.
#include "toolchain/linker/LinkWriter.h"

#include "toolchain/linker/HLinker.h"
#include "toolchain/linker/LinkContext.h"
#include "toolchain/linker/LinkInputs.h"
#include "toolchain/linker/LinkSymbolTable.h"
#include "toolchain/linker/LinkTarget.h"

#include "core/ToolDiagnostics.h"

#include <array>
#include <ostream>
#include <vector>

namespace {

// CRC-16/XMODEM: polynomial 0x1021, most significant bit first, start 0, no final xor.
std::array<uint16_t, 256> makeCrc16Table()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
        table[i] = crc;
    }
    return table;
}

// CRC-32 of IEEE 802.3: reflected polynomial 0xEDB88320, least significant bit first.
std::array<uint32_t, 256> makeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

} // namespace

uint32_t computeChecksum(ChecksumMethod method, const uint8_t *data, size_t length)
{
    switch (method) {
    case ChecksumMethod::Sum: {
        uint32_t sum = 0;
        for (size_t i = 0; i < length; ++i)
            sum += data[i];
        return sum;
    }
    case ChecksumMethod::Xor: {
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i)
            value ^= data[i];
        return value;
    }
    case ChecksumMethod::Crc16: {
        static const std::array<uint16_t, 256> table = makeCrc16Table();
        uint16_t crc = 0;
        for (size_t i = 0; i < length; ++i)
            crc = uint16_t((crc << 8) ^ table[((crc >> 8) ^ data[i]) & 0xFF]);
        return crc;
    }
    case ChecksumMethod::Crc32: {
        static const std::array<uint32_t, 256> table = makeCrc32Table();
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < length; ++i)
            crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
        return crc ^ 0xFFFFFFFFu;
    }
    }
    return 0;
}

void LinkWriter::buildChecksumTable()
{
    m_checksumModule = new VobjModule;
    m_checksumModule->fileName = vobjIntern("CHECKSUM");
    MemoryArena *previous = setCurrentArena(m_checksumModule->arena());
    m_checksumSection = m_checksumModule->newSection(vobjIntern("CHECKSUM"));
    m_checksumSection->flags = (m_checksumSection->flags & VobjSectionKindMask) | VobjSectionKeep;
    m_checksumSection->appendInsn(new VobjAlignInsn(4));
    // References to the section symbols stay undefined here: marking binds them by name.
    const auto reference = [this](const std::string &name) {
        VobjSymbol *symbol = m_checksumModule->findSymbol(vobjIntern(name));
        if (!symbol) {
            symbol = new VobjSymbol(vobjIntern(name));
            symbol->setScope(m_checksumModule);
            m_checksumModule->addSymbol(symbol);
        }
        return new VobjSymbolExpr(symbol);
    };
    for (auto &[name, request] : m_context.options.checksumRequests) {
        m_checksumSection->appendInsn(new VobjDefBytesInsn(reference("___begin_" + name), 4));
        m_checksumSection->appendInsn(new VobjDefBytesInsn(reference("___end_" + name), 4));
        auto *label = new VobjMarker;
        const VobjName publicName = vobjIntern("___checksum_" + name);
        label->setName(publicName);
        auto *symbol = new VobjSymbol(publicName);
        symbol->value = new VobjMarkerExpr(label);
        symbol->setScope(m_checksumModule);
        label->symbol = symbol;
        m_checksumSection->appendInsn(label);
        m_checksumModule->addPublic(symbol);
        m_symbols.publics[publicName] = symbol;
        request.item = new VobjDefBytesInsn(new VobjConstExpr(0), 4);
        m_checksumSection->appendInsn(request.item);
    }
    m_checksumSection->appendInsn(new VobjDefBytesInsn(new VobjConstExpr(0), 4));
    m_checksumSection->appendInsn(new VobjDefBytesInsn(new VobjConstExpr(0), 4));
    setCurrentArena(previous);
    m_inputs.modules.push_back(m_checksumModule);
}

void LinkWriter::computeChecksums()
{
    MemoryArena *previous = setCurrentArena(m_context.outputModule->arena());
    for (auto &[name, request] : m_context.options.checksumRequests) {
        VobjSection *section = m_context.outputModule->findSectionInfo(vobjIntern(name));
        if (!section) {
            m_context.diag().error() << "can't find section " << name << " for checksum calculations" << std::endl;
            continue;
        }
        const uint32_t start = uint32_t(sectionContentStart(section));
        const uint32_t end = uint32_t(sectionContentEnd(section));
        const uint32_t length = end - start;
        // Bytes that no item covers read as erased flash.
        std::vector<uint8_t> buffer(length, 0xFF);
        const int space = m_context.target->memorySpace(section->sectionKind());
        for (VobjSection *other : m_context.outputModule->sections)
            if (m_context.target->memorySpace(other->sectionKind()) == space)
                other->copySectionBytes(buffer.data(), start, length);
        const uint32_t value = computeChecksum(request.method, buffer.data(), buffer.size());
        if (request.item) {
            request.item->operands[0] = new VobjConstExpr(int64_t(value));
            request.item->encode();
        }
    }
    setCurrentArena(previous);
}
