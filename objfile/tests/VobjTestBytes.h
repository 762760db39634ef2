// Hand-made object files for the tests: a small builder that writes numbers, strings and
// codes the way the toolchain's writers do, so each fixture reads like the format.
#pragma once

#include "objfile/VobjCodes.h"
#include "objfile/VobjReader.h"

#include <cstdint>
#include <string_view>
#include <vector>

class VobjTestBytes {
public:
    // A number: 0 to 7 as itself, otherwise LITX with the significant bytes.
    VobjTestBytes &num(int64_t value)
    {
        const auto v = uint64_t(value);
        if (v <= 7) {
            body.push_back(uint8_t(v));
            return *this;
        }
        int n = 0;
        while (n < 8 && (v >> (8 * n)) != 0)
            ++n;
        body.push_back(VobjLitX);
        body.push_back(uint8_t(n));
        for (int i = n - 1; i >= 0; --i)
            body.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    VobjTestBytes &code(int c)
    {
        body.push_back(uint8_t(c));
        return *this;
    }
    template <class... Codes>
    VobjTestBytes &codes(Codes... c)
    {
        (code(c), ...);
        return *this;
    }
    // A string operand: offset, length, MKSTRING, text appended to the pool.
    VobjTestBytes &str(std::string_view text)
    {
        num(int64_t(pool.size())).num(int64_t(text.size())).code(VobjMkString);
        pool.insert(pool.end(), text.begin(), text.end());
        return *this;
    }
    // The module scope record of a file with no parent: NULL NULL NULL SCOPE_MODULE DUP,
    // alias n, DROP.
    VobjTestBytes &moduleScope(int alias = 0)
    {
        return codes(VobjNull, VobjNull, VobjNull, VobjScopeModuleCode, VobjDup).num(alias).codes(VobjMkAlias, VobjDrop);
    }
    // MKSECTION name, alias n, ALIAS n, SECTION.
    VobjTestBytes &section(std::string_view name, int alias)
    {
        return str(name).code(VobjMkSection).num(alias).code(VobjMkAlias).num(alias).codes(VobjAlias, VobjSelectSection);
    }

    // The whole file: pool length, STRINGPOOL, pool, body.
    std::vector<uint8_t> file() const
    {
        VobjTestBytes head;
        head.num(int64_t(pool.size())).code(VobjStringPool);
        std::vector<uint8_t> bytes = head.body;
        bytes.insert(bytes.end(), pool.begin(), pool.end());
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }

    std::vector<uint8_t> pool;
    std::vector<uint8_t> body;
};

// Reads bytes with the base reader; keepLoci as the debugger does.
inline VobjModule *vobjReadBytes(const std::vector<uint8_t> &bytes, bool keepLoci = true, bool headerOnly = false)
{
    VobjReader reader(bytes.data(), bytes.data() + bytes.size(), keepLoci);
    return headerOnly ? reader.readHeader() : reader.read();
}

// Gives each test its own current arena and puts the previous one back afterwards.
class VobjArenaScope {
public:
    VobjArenaScope() : m_previous(setCurrentArena(&m_arena)) {}
    ~VobjArenaScope() { setCurrentArena(m_previous); }

private:
    MemoryArena m_arena;
    MemoryArena *m_previous;
};
