// Every table and data block is checked whole against the image length in 64 bits, so an
// image with a bad offset or size is refused instead of read past its end.
#include "target/usb/ElfFile.h"

#include "core/HException.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char *ElfSection::typeName(uint32_t type)
{
    switch (type) {
    case 0: return "SHT_NULL";
    case 1: return "SHT_PROGBITS";
    case 2: return "SHT_SYMTAB";
    case 3: return "SHT_STRTAB";
    case 4: return "SHT_RELA";
    case 5: return "SHT_HASH";
    case 6: return "SHT_DYNAMIC";
    case 7: return "SHT_NOTE";
    case 8: return "SHT_NOBITS";
    case 9: return "SHT_REL";
    case 10: return "SHT_SHLIB";
    case 11: return "SHT_DYNSYM";
    case 14: return "SHT_INIT_ARRAY";
    case 15: return "SHT_FINI_ARRAY";
    case 16: return "SHT_PREINIT_ARRAY";
    case 17: return "SHT_GROUP";
    case 18: return "SHT_SYMTAB_SHNDX";
    case 0x70000000: return "SHT_LOPROC";
    case 0x70000001: return "SHT_ARM_EXIDX";
    case 0x70000002: return "SHT_ARM_PREEMPTMAP";
    case 0x70000003: return "SHT_ARM_ATTRIBUTES";
    case 0x70000004: return "SHT_ARM_DEBUGOVERLAY";
    case 0x70000005: return "SHT_ARM_OVERLAYSECTION";
    case 0x7fffffff: return "SHT_HIPROC";
    case 0x80000000: return "SHT_LOUSER";
    case 0xffffffff: return "SHT_HIUSER";
    default: return "UNKNOWN section type";
    }
}

std::string ElfSection::flagsText(uint32_t flags)
{
    std::string text;
    auto add = [&](const char *name) {
        if (!text.empty())
            text += '+';
        text += name;
    };
    if (flags & 1)
        add("SHF_WRITE");
    if (flags & 2)
        add("SHF_ALLOC");
    if (flags & 4)
        add("SHF_EXECINSTR");
    return text;
}

void ElfSection::print(std::ostream &out) const
{
    char line[128];
    out << "\nsection header\n";
    std::snprintf(line, sizeof line, "sh_name     : 0x%X %s\n", nameOffset, sectionName.c_str());
    out << line;
    std::snprintf(line, sizeof line, "sh_type     : 0x%X %s\n", type, typeName(type));
    out << line;
    std::snprintf(line, sizeof line, "sh_flags    : 0x%X %s\n", flags, flagsText(flags).c_str());
    out << line;
    const std::pair<const char *, uint32_t> rest[] = {{"sh_addr     : 0x%X\n", address}, {"sh_offset   : 0x%X\n", offset}, {"sh_size     : 0x%X\n", size}, {"sh_link     : 0x%X\n", link}, {"sh_info     : 0x%X\n", info}, {"sh_addralign: 0x%X\n", alignment}, {"sh_entsize  : 0x%X\n", entrySize}};
    for (const auto &[format, value] : rest) {
        std::snprintf(line, sizeof line, format, value);
        out << line;
    }
}

ElfFile::ElfFile(bool armSymbols, bool demangle, QString path) : m_armSymbols(armSymbols), m_demangle(demangle), m_path(std::move(path)) {}

ElfFile::~ElfFile() = default;

void ElfFile::need(uint64_t offset, uint64_t size) const
{
    if (offset + size > uint64_t(m_image.size()))
        throw HException("truncated ELF file: " + m_path.toStdString());
}

uint16_t ElfFile::u16(uint64_t offset) const
{
    need(offset, 2);
    const auto *p = reinterpret_cast<const uint8_t *>(m_image.constData()) + offset;
    return m_bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

uint32_t ElfFile::u32(uint64_t offset) const
{
    return m_bigEndian ? uint32_t(u16(offset)) << 16 | u16(offset + 2) : uint32_t(u16(offset + 2)) << 16 | u16(offset);
}

std::string ElfFile::stringAt(const ElfSection *section, uint32_t offset) const
{
    if (!section || section->type != ElfSection::stringTable)
        throw HException("not a string section");
    if (offset >= section->size || !section->data)
        return {};
    const char *start = reinterpret_cast<const char *>(section->data) + offset;
    return std::string(start, strnlen(start, section->size - offset));
}

void ElfFile::load(QByteArray image)
{
    m_image = std::move(image);
    const auto *base = reinterpret_cast<const uint8_t *>(m_image.constData());
    need(0, 52);
    m_bigEndian = base[5] != 1;
    m_entry = u32(24);
    const uint32_t programHeaders = u32(28);
    const uint32_t sectionHeaders = u32(32);
    const uint16_t programCount = u16(44);
    const uint16_t sectionCount = u16(48);
    const uint16_t namesIndex = u16(50);

    need(programHeaders, uint64_t(programCount) * 32);
    for (uint16_t i = 0; i < programCount; ++i) {
        const uint64_t at = programHeaders + uint64_t(i) * 32;
        ElfSegment s{u32(at), u32(at + 4), u32(at + 8), u32(at + 12), u32(at + 16), u32(at + 20), u32(at + 24), u32(at + 28), nullptr};
        if (s.fileSize != 0) {
            need(s.offset, s.fileSize);
            s.data = base + s.offset;
        }
        m_segments.push_back(s);
    }

    need(sectionHeaders, uint64_t(sectionCount) * 40);
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const uint64_t at = sectionHeaders + uint64_t(i) * 40;
        auto s = std::make_unique<ElfSection>();
        s->nameOffset = u32(at);
        s->type = u32(at + 4);
        s->flags = u32(at + 8);
        s->address = u32(at + 12);
        s->offset = u32(at + 16);
        s->size = u32(at + 20);
        s->link = u32(at + 24);
        s->info = u32(at + 28);
        s->alignment = u32(at + 32);
        s->entrySize = u32(at + 36);
        if (s->type != ElfSection::noBits && s->size != 0) {
            need(s->offset, s->size);
            s->data = base + s->offset;
        }
        m_sections.push_back(std::move(s));
    }

    if (namesIndex < m_sections.size()) {
        const ElfSection *names = m_sections[namesIndex].get();
        for (auto &s : m_sections) {
            s->sectionName = stringAt(names, s->nameOffset);
            m_sectionByName[s->sectionName] = s.get();
        }
    }

    const ElfSection *strings = findSection(".strtab");
    if (const ElfSection *comment = findSection(".comment")) {
        static const char ads[] = "ARM Linker, ADS1.2";
        m_ads = comment->data && comment->size >= sizeof ads - 1 && std::memcmp(comment->data, ads, sizeof ads - 1) == 0;
    }

    if (const ElfSection *table = findSection(".symtab")) {
        const uint32_t count = table->data ? table->size / 16 : 0;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t at = uint64_t(table->offset) + uint64_t(i) * 16;
            std::unique_ptr<ElfSymbol> symbol;
            if (m_armSymbols)
                symbol = std::make_unique<ARMElfSymbol>();
            else
                symbol = std::make_unique<ElfSymbol>();
            const uint32_t nameOffset = u32(at);
            symbol->rawValue = u32(at + 4);
            symbol->size = u32(at + 8);
            symbol->info = base[at + 12];
            symbol->other = base[at + 13];
            symbol->sectionIndex = u16(at + 14);
            symbol->name = nameOffset ? stringAt(strings, nameOffset) : std::string();
            if (m_demangle && (symbol->name.rfind("_Z", 0) == 0 || symbol->name.rfind("__Z", 0) == 0)) {
                // The one demangler at hand speaks the GNU version 3 scheme, also for ADS images.
                int status = 0;
                char *plain = abi::__cxa_demangle(symbol->name.c_str() + (symbol->name[1] == '_' ? 1 : 0), nullptr, nullptr, &status);
                if (status == 0 && plain)
                    symbol->name = plain;
                std::free(plain);
            }
            if (auto *arm = dynamic_cast<ARMElfSymbol *>(symbol.get())) {
                const int type = symbol->type();
                uint32_t address = symbol->rawValue;
                if (type == 2 && (address & 1)) {
                    arm->kind = ARMElfSymbol::ThumbCode;
                    address &= ~1u;
                } else if (type == 2) {
                    arm->kind = ARMElfSymbol::ArmCode;
                } else if (type == 13 || type == 15) {
                    arm->kind = ARMElfSymbol::ThumbCode;
                } else {
                    arm->kind = ARMElfSymbol::Data;
                }
                arm->address = mapAddress(address);
            }
            const std::string &name = symbol->name;
            if (name.empty() || name[0] == '$' || name.rfind(".L", 0) == 0) {
                m_otherSymbols.push_back(symbol.get());
            } else {
                m_byName.push_back(symbol.get());
                if (symbol->sectionIndex < m_sections.size())
                    m_sectionSymbols.push_back(symbol.get());
            }
            m_symbols.push_back(std::move(symbol));
        }
    }
    std::stable_sort(m_byName.begin(), m_byName.end(), [](const ElfSymbol *a, const ElfSymbol *b) { return a->name < b->name; });
    std::stable_sort(m_sectionSymbols.begin(), m_sectionSymbols.end(), [](const ElfSymbol *a, const ElfSymbol *b) { return int32_t(a->value()) < int32_t(b->value()); });
}

const ElfSection *ElfFile::findSection(const std::string &name) const
{
    const auto it = m_sectionByName.find(name);
    return it == m_sectionByName.end() ? nullptr : it->second;
}

const ElfSymbol *ElfFile::findSymbol(const std::string &name) const
{
    const auto it = std::lower_bound(m_byName.begin(), m_byName.end(), name, [](const ElfSymbol *s, const std::string &n) { return s->name < n; });
    return it != m_byName.end() && (*it)->name == name ? *it : nullptr;
}
