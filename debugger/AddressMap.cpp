// Binary searches over the two sorted copies of the entries.
#include "debugger/AddressMap.h"

#include <algorithm>

void AddressMap::add(std::uint32_t address, std::uint32_t length, std::int64_t value)
{
    m_byAddress.push_back({address, length, value});
    m_byValue.push_back({address, length, value});
}

void AddressMap::sort()
{
    std::stable_sort(m_byAddress.begin(), m_byAddress.end(),
                     [](const Entry &a, const Entry &b) { return a.address < b.address; });
    std::stable_sort(m_byValue.begin(), m_byValue.end(),
                     [](const Entry &a, const Entry &b) { return a.value < b.value; });
}

const AddressMap::Entry *AddressMap::findAddress(std::uint32_t address) const
{
    auto it = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), address,
                               [](std::uint32_t a, const Entry &e) { return a < e.address; });
    if (it == m_byAddress.begin())
        return nullptr;
    --it;
    // 64-bit: an instruction at the top of the address space must not wrap.
    if (std::uint64_t(address) < std::uint64_t(it->address) + std::max<std::uint32_t>(it->length, 1))
        return &*it;
    return nullptr;
}

const AddressMap::Entry *AddressMap::findValue(std::int64_t value) const
{
    auto it = std::lower_bound(m_byValue.begin(), m_byValue.end(), value,
                               [](const Entry &e, std::int64_t v) { return e.value < v; });
    return it != m_byValue.end() && it->value == value ? &*it : nullptr;
}

void AddressMap::clear()
{
    m_byAddress.clear();
    m_byValue.clear();
}
