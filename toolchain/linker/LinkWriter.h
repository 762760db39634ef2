// The end of a link: the attributes of the output module, the CHECKSUM table and its sums,
// encoding, the linkage map, and the executable or image file.
#pragma once

#include "toolchain/linker/LinkOptions.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class CodeBuffer;
class LinkContext;
class LinkInputs;
class LinkSymbolTable;
class LiveMarking;
class SectionLayout;
class VobjModule;
class VobjSection;
class VobjSymbol;

// The checksum of a buffer by one of the -H methods.
uint32_t computeChecksum(ChecksumMethod method, const uint8_t *data, size_t length);

class LinkWriter {
public:
    LinkWriter(LinkContext &context, LinkInputs &inputs, LinkSymbolTable &symbols, LiveMarking &marking,
               SectionLayout &layout)
        : m_context(context), m_inputs(inputs), m_symbols(symbols), m_marking(marking), m_layout(layout)
    {
    }

    void transferAttributes();
    // The last placement, encoding, checksums and the map. Called with the items as the
    // link's last address resolution left them: a placement that came to rest stands.
    void writeLinkOutput();
    void printMapSymbols(std::ostream &out, const std::vector<VobjSymbol *> &symbols);
    void writeExecutable(const std::string &path);
    void writeImage(CodeBuffer &buffer);

    // The CHECKSUM section: per -H section its range, a public label and the word that
    // receives the sum; it joins the link as a module of its own.
    void buildChecksumTable();
    // Sums the final bytes of each -H section into its table word.
    void computeChecksums();

private:
    LinkContext &m_context;
    LinkInputs &m_inputs;
    LinkSymbolTable &m_symbols;
    LiveMarking &m_marking;
    SectionLayout &m_layout;
    VobjModule *m_checksumModule = nullptr;
    VobjSection *m_checksumSection = nullptr;
    // The executable's string pool, summed while the items were encoded.
    std::optional<size_t> m_poolSize;
};
