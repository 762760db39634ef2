// A small reader of 32-bit ELF images held in memory: the adapter-side program images, whose
// sections are poked into the adapter and whose routines are called by name.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class ElfFile;

struct ElfSection {
    uint32_t nameOffset = 0, type = 0, flags = 0, address = 0, offset = 0, size = 0, link = 0, info = 0, alignment = 0, entrySize = 0;
    std::string sectionName;
    // Null for SHT_NOBITS and empty sections.
    const uint8_t *data = nullptr;

    static constexpr uint32_t noBits = 8;
    static constexpr uint32_t stringTable = 3;

    const std::string &name() const { return sectionName; }
    static const char *typeName(uint32_t type);
    static std::string flagsText(uint32_t flags);
    virtual ~ElfSection() = default;
    virtual void print(std::ostream &out) const;
};

struct ElfSegment {
    uint32_t type = 0, offset = 0, virtualAddress = 0, physicalAddress = 0, fileSize = 0, memorySize = 0, flags = 0, alignment = 0;
    const uint8_t *data = nullptr;
};

class ElfSymbol {
public:
    virtual ~ElfSymbol() = default;
    std::string name;
    uint32_t rawValue = 0;
    uint32_t size = 0;
    uint8_t info = 0;
    uint8_t other = 0;
    uint16_t sectionIndex = 0;
    int type() const { return info & 0xF; }
    virtual uint32_t value() const { return rawValue; }
};

class ARMElfSymbol final : public ElfSymbol {
public:
    enum Kind { ArmCode = 0, ThumbCode = 1, Data = 2 };
    Kind kind = Data;
    uint32_t address = 0;
    uint32_t value() const override { return address; }
};

class ElfFile {
public:
    ElfFile(bool armSymbols, bool demangle, QString path = {});
    virtual ~ElfFile();
    ElfFile(const ElfFile &) = delete;
    ElfFile &operator=(const ElfFile &) = delete;

    // The address under which a symbol value is used.
    virtual uint32_t mapAddress(uint32_t value) const { return value; }

    // Parses the image (kept by the reader). Raises "truncated ELF file: <path>" when a table or a
    // data block does not lie wholly inside the image, "not a string section" when a name is
    // read from a section that is not a string table.
    void load(QByteArray image);

    // Of two sections with one name, the later one.
    const ElfSection *findSection(const std::string &name) const;
    // Not for mapping symbols ("$...") or local labels (".L...").
    const ElfSymbol *findSymbol(const std::string &name) const;

    bool isBigEndian() const { return m_bigEndian; }
    bool isADS() const { return m_ads; }
    uint32_t entry() const { return m_entry; }
    const std::vector<std::unique_ptr<ElfSection>> &sections() const { return m_sections; }
    const std::vector<ElfSegment> &segments() const { return m_segments; }
    const std::vector<const ElfSymbol *> &sectionSymbols() const { return m_sectionSymbols; }
    const std::vector<const ElfSymbol *> &otherSymbols() const { return m_otherSymbols; }
    const QByteArray &image() const { return m_image; }

private:
    uint16_t u16(uint64_t offset) const;
    uint32_t u32(uint64_t offset) const;
    void need(uint64_t offset, uint64_t size) const;
    std::string stringAt(const ElfSection *section, uint32_t offset) const;

    bool m_armSymbols;
    bool m_demangle;
    QString m_path;
    QByteArray m_image;
    bool m_bigEndian = false;
    bool m_ads = false;
    uint32_t m_entry = 0;
    std::vector<ElfSegment> m_segments;
    std::vector<std::unique_ptr<ElfSection>> m_sections;
    std::map<std::string, const ElfSection *> m_sectionByName;
    std::vector<std::unique_ptr<ElfSymbol>> m_symbols;
    std::vector<const ElfSymbol *> m_byName;
    std::vector<const ElfSymbol *> m_sectionSymbols;
    std::vector<const ElfSymbol *> m_otherSymbols;
};
