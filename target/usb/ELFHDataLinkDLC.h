// Downloads an adapter-side ARM image into the adapter's download region over its data link and
// calls the image's routines by name, moving data through the image's named buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ElfFile;
class ElfSymbol;
class HDataLink;

// The raw adapter commands; short transfers raise "write timed out" / "read timed out".
struct DownloadRegion {
    uint32_t start = 0;
    uint32_t size = 0;
    bool valid = false; // the size is not 0
};
DownloadRegion queryDownloadRegion(HDataLink &link);
uint8_t writeAdapterMemory(HDataLink &link, uint32_t address, uint32_t length, const uint8_t *bytes);
uint8_t readAdapterMemory(HDataLink &link, uint32_t address, uint32_t length, uint8_t *buffer);
uint32_t callAdapterRoutine(HDataLink &link, uint32_t routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);
// A reply is asked for exactly when one of status, result, readBuffer (with readLength) or
// extra is wanted (not null).
void writeCallRead(HDataLink &link, uint32_t writeAddress, uint32_t writeLength, const uint8_t *writeBytes, uint8_t *status, uint32_t routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t *result, uint32_t readAddress, uint32_t readLength, uint8_t *readBuffer, uint8_t *extra);

class ELFHDataLinkDLC {
public:
    // Adapter commands.
    static constexpr uint8_t regionQuery = 11;
    static constexpr uint8_t poke = 12;
    static constexpr uint8_t peek = 13;
    static constexpr uint8_t call = 14;
    static constexpr uint8_t bufferedCall = 15;
    static constexpr int bufferedCallHeader = 38;

    // Queries the region and pokes ".text", ".rodata", ".data" and a zeroed ".bss" into it. The
    // link stays the caller's. Throws "section won't fit in DLC region", "HDataLinkDLC::poke
    // failed", "read timed out", "write timed out" or the reader's messages.
    ELFHDataLinkDLC(HDataLink &link, uint32_t imageLength, const uint8_t *image);
    virtual ~ELFHDataLinkDLC();

    uint32_t regionStart() const { return m_regionStart; }
    uint32_t regionSize() const { return m_regionSize; }
    const ElfFile &elf() const { return *m_elf; }

    // "symbol not found"
    uint32_t callFunction(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);
    // "call symbol not found", "read symbol not found"
    uint32_t callFunctionWithOutput(const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3, const std::string &buffer, uint32_t readLength, void *destination, uint32_t offset);
    // "write symbol not found", "call symbol not found"; the adapter sends no reply.
    void callFunctionWithInput(const std::string &buffer, uint32_t writeLength, const void *source, uint32_t offset, const std::string &routine, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);

    // Reads length bytes at the symbol plus offset; the adapter's status byte. "symbol not found"
    uint8_t readSymbol(const std::string &name, uint32_t length, void *buffer, uint32_t offset);
    // Writes a section's bytes (zeros when bytes is null) at its address, which must lie wholly
    // inside the region: "section won't fit in DLC region", "HDataLinkDLC::poke failed".
    void pokeSection(uint32_t address, uint32_t size, const uint8_t *bytes);

    // Exactly count bytes or "read timed out".
    static void readDLCReply(HDataLink &link, void *buffer, int count);
    // The address a routine is called at: bit 0 set for Thumb code.
    static uint32_t routineAddress(const ElfSymbol &symbol);

private:
    HDataLink &m_link;
    uint32_t m_regionStart = 0;
    uint32_t m_regionSize = 0;
    std::unique_ptr<ElfFile> m_elf;
};
