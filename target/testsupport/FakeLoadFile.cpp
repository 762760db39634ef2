// The in-memory load file: sections are made on first read, as a file reader would.
#include "target/testsupport/FakeLoadFile.h"

#include <memory>

bool FakeLoadFile::readSections()
{
    if (failRead)
        return false;
    m_storage.reserve(m_pending.size());
    for (Pending &pending : m_pending) {
        const uint8_t *data = nullptr;
        if (pending.hasBytes) {
            m_storage.push_back(std::move(pending.bytes));
            data = m_storage.back().data();
        }
        auto section = std::make_unique<StandardLoadFileSection>(pending.name, pending.address, pending.size, data);
        (pending.eeprom ? m_sections.eeprom : m_sections.program).push_back(std::move(section));
    }
    m_pending.clear();
    return true;
}

void FakeLoadFile::addSection(const std::string &name, uint32_t address, std::vector<uint8_t> bytes, bool eeprom)
{
    const int32_t size = int32_t(bytes.size());
    m_pending.push_back({name, address, size, true, eeprom, std::move(bytes)});
}

void FakeLoadFile::addEmptySection(const std::string &name, uint32_t address, int32_t size, bool eeprom)
{
    m_pending.push_back({name, address, size, false, eeprom, {}});
}

std::vector<uint8_t> patternBytes(std::size_t count, uint8_t offset)
{
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i + offset);
    return bytes;
}
