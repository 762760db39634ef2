// Entries of (address, length, value) searchable both ways: by an address inside an entry
// and by an exact value. The disassembly cache maps lines to instructions with it.
#pragma once

#include <cstdint>
#include <vector>

class AddressMap {
public:
    struct Entry {
        std::uint32_t address;
        std::uint32_t length;
        std::int64_t value;
    };

    void add(std::uint32_t address, std::uint32_t length, std::int64_t value);
    // Both orders; lookups before sort see only what was sorted earlier.
    void sort();
    // The entry whose range holds the address, null when none does.
    const Entry *findAddress(std::uint32_t address) const;
    const Entry *findValue(std::int64_t value) const;
    std::size_t size() const { return m_byAddress.size(); }
    void clear();

private:
    std::vector<Entry> m_byAddress;
    std::vector<Entry> m_byValue;
};
