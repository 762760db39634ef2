// Assembling a text in-process and laying its sections out from address 0, so tests can
// compare bytes and diagnostics without an object file in between.
#pragma once

#include "objfile/VobjModule.h"
#include "toolchain/assembler/Assembler.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct AssembledText {
    std::unique_ptr<std::ostringstream> diagnostics = std::make_unique<std::ostringstream>();
    std::unique_ptr<Assembler> as;
    std::map<std::string, std::vector<uint8_t>> sections;

    std::string messages() const { return diagnostics->str(); }
    const std::vector<uint8_t> &code() { return sections["CODE"]; }
};

// Places every item of a section from address 0 (an origin item moves the location), relaxes
// jumps until nothing changes, then encodes and collects the bytes.
inline std::vector<uint8_t> placeAndEncode(VobjSection *section, VobjProcessorMode mode)
{
    for (int round = 0; round < 20; ++round) {
        int32_t address = 0;
        for (VobjFragment *fragment : section->fragments) {
            for (VobjInsn *item : fragment->items) {
                if (auto *origin = vobjCast<VobjOriginInsn>(item))
                    address = origin->origin;
                item->setAddress(address);
                address += item->size();
            }
        }
        bool changed = false;
        for (VobjFragment *fragment : section->fragments) {
            for (size_t i = 0; i < fragment->items.size(); ++i)
                changed = fragment->items[i]->relax(fragment->items, i, mode) || changed;
        }
        if (!changed)
            break;
    }
    std::vector<uint8_t> bytes;
    for (VobjFragment *fragment : section->fragments) {
        for (VobjInsn *item : fragment->items) {
            item->encode();
            const int32_t size = item->size();
            if (size <= 0)
                continue;
            if (bytes.size() < size_t(item->address + size))
                bytes.resize(size_t(item->address + size));
            for (int32_t i = 0; i < size; ++i)
                bytes[size_t(item->address + i)] = item->byteAt(i);
        }
    }
    return bytes;
}

// Included files are searched for in includeDirectory (the -I list).
inline AssembledText assembleText(const std::string &text, bool cpux = false, const std::string &includeDirectory = {})
{
    AssembledText result;
    result.as = std::make_unique<Assembler>(result.diagnostics.get());
    Assembler &as = *result.as;
    as.buildDirectiveTable();
    as.buildMnemonicTable();
    as.cpuxEnabled = cpux;
    as.buildOperatorTable();
    if (!includeDirectory.empty())
        as.reader.userIncludes.addDirectory(includeDirectory);
    as.assembleText(text, "t.s");
    for (VobjSection *section : as.currentModule->sections)
        result.sections[vobjNameText(section->name())] =
            placeAndEncode(section, cpux ? VobjProcessorMode::MSP430X : VobjProcessorMode::MSP430);
    return result;
}

inline std::string hexBytes(const std::vector<uint8_t> &bytes)
{
    std::string out;
    char buffer[4];
    for (uint8_t b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}
