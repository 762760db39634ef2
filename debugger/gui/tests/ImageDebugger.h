// A scripted debugger over a program image: code bytes come from the image and instructions
// from the suite's MSP430 disassembler, so the disassembly views show real instruction text.
// Symbols, source lines and source texts are the fake's tables.
#pragma once

#include "DisassemblyTestSupport.h"
#include "debugger/MSP430Disassembler.h"

#include <cstdint>
#include <vector>

class ImageDebugger : public ScriptedDebugger {
public:
    ImageDebugger(unsigned base, std::vector<std::uint8_t> bytes) : base_(base), image_(std::move(bytes)) {}

    unsigned base() const { return base_; }
    unsigned size() const { return unsigned(image_.size()); }

    std::uint8_t byteAt(unsigned address) const
    {
        const std::uint64_t offset = std::uint64_t(address) - base_;
        if (address >= base_ && offset < image_.size())
            return image_[offset];
        // Outside the image every word is a one-word no-op, so the walk meets the image's start.
        return (address & 1) ? 0x43 : 0x03;
    }
    void readCodeBytes(unsigned address, unsigned length, std::uint8_t *buffer) override
    {
        FakeDebugger::readCodeBytes(address, length, buffer);
        for (unsigned i = 0; i < length; ++i)
            buffer[i] = byteAt(address + i);
    }
    QString disassembleInstruction(unsigned address, int &length, bool &hasTarget, unsigned &target) override
    {
        struct Reader : MSP430CodeReader {
            const ImageDebugger *image;
            uint16_t readCodeWord(uint32_t at) override
            {
                return uint16_t(image->byteAt(at) | image->byteAt(at + 1) << 8);
            }
        } reader;
        reader.image = this;
        const MSP430Instruction insn = MSP430Disassembler::disassemble(address, reader);
        length = insn.length;
        hasTarget = insn.isBranch;
        target = insn.target;
        return insn.text;
    }

private:
    unsigned base_;
    std::vector<std::uint8_t> image_;
};
