// A load file made in memory: sections with or without bytes, in the order a test adds them,
// optionally failing to read, so the programming engines can be driven without files.
#pragma once

#include "objfile/LoadFile.h"

#include <string>
#include <vector>

class FakeLoadFile : public StandardLoadFile {
public:
    bool hasLoadAddress() const override { return true; }
    void setLoadAddress(uint32_t) override {}
    bool readSections() override;

    // A section with bytes; with noBytes the section has a size but no data (filled with 0).
    void addSection(const std::string &name, uint32_t address, std::vector<uint8_t> bytes, bool eeprom = false);
    void addEmptySection(const std::string &name, uint32_t address, int32_t size, bool eeprom = false);

    bool failRead = false;

private:
    struct Pending {
        std::string name;
        uint32_t address;
        int32_t size;
        bool hasBytes;
        bool eeprom;
        std::vector<uint8_t> bytes;
    };
    std::vector<Pending> m_pending;
    std::vector<std::vector<uint8_t>> m_storage;
};

// The bytes 0, 1, 2, ... (modulo 256) with an offset, for images of any size.
std::vector<uint8_t> patternBytes(std::size_t count, uint8_t offset = 0);
