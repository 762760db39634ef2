// Program images read from disk as address-tagged byte runs, ready to download, erase, verify
// or compare with target memory; and the factory that maps format names and file names to readers.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoadFileSectionInterface {
public:
    virtual ~LoadFileSectionInterface() = default;
    virtual const char *name() const = 0;
    virtual uint32_t address() const = 0;
    virtual int32_t size() const = 0;
    virtual const uint8_t *data(bool preferCopy) const = 0;
    virtual uint8_t *copy() = 0;
    virtual void releaseCopy() = 0;
};

// A section over bytes that belong to someone else (the load file that made it).
class StandardLoadFileSection : public LoadFileSectionInterface {
public:
    StandardLoadFileSection(const std::string &name, uint32_t address, int32_t size, const uint8_t *data)
        : m_name(name), m_address(address), m_size(size), m_data(data)
    {
    }
    const char *name() const override { return m_name.c_str(); }
    uint32_t address() const override { return m_address; }
    int32_t size() const override { return m_size; }
    const uint8_t *data(bool preferCopy) const override;
    uint8_t *copy() override;
    void releaseCopy() override { m_copy.reset(); }

protected:
    std::string m_name;
    uint32_t m_address;
    int32_t m_size;
    const uint8_t *m_data;
    std::unique_ptr<uint8_t[]> m_copy;
};

// A section that owns its bytes and grows as a text reader appends records.
class ExpandingLoadFileSection : public StandardLoadFileSection {
public:
    explicit ExpandingLoadFileSection(uint32_t address) : StandardLoadFileSection(std::string(), address, 0, nullptr) {}
    // Enlarges the block by n bytes and gives the first new byte.
    uint8_t *grow(int32_t n);

private:
    std::vector<uint8_t> m_bytes;
};

// A section of bytes read back from target memory; it owns them.
class UploadLoadFileSection : public StandardLoadFileSection {
public:
    UploadLoadFileSection(const std::string &name, uint32_t address, std::vector<uint8_t> bytes);

private:
    std::vector<uint8_t> m_bytes;
};

class LoadFileSections {
public:
    LoadFileSections() = default;
    LoadFileSections(const LoadFileSections &) = delete;
    LoadFileSections &operator=(const LoadFileSections &) = delete;

    std::vector<std::unique_ptr<LoadFileSectionInterface>> program;
    std::vector<std::unique_ptr<LoadFileSectionInterface>> eeprom;

    void clear() { program.clear(); }
    uint32_t totalSize() const;
    uint32_t eepromSize() const;
    uint32_t firstAddress() const { return program.empty() ? 0 : program.front()->address(); }
    // Appends the inclusive address range of every program section, unmerged.
    void addRanges(std::vector<std::pair<uint32_t, uint32_t>> &ranges) const;
    void sort();
};

class LoadFileInterface {
public:
    LoadFileInterface() = default;
    LoadFileInterface(const LoadFileInterface &) = delete;
    LoadFileInterface &operator=(const LoadFileInterface &) = delete;
    virtual ~LoadFileInterface() = default;

    virtual bool hasEntryPoint() const = 0;
    virtual void setEntryPoint(uint32_t address) = 0;
    virtual uint32_t entryPoint() const = 0;
    virtual bool hasLoadAddress() const = 0;
    virtual void setLoadAddress(uint32_t address) = 0;
    // Merges the program sections into one, gaps filled; throws HException for an image that
    // spans more than maximumImageSpan bytes.
    virtual void makeContiguous(int fill);
    static constexpr uint32_t maximumImageSpan = 16u << 20;
    virtual void sortSections();
    virtual bool isAddressedFormat() const { return false; }
    virtual bool spareQuery() const { return false; }
    virtual bool readSections() = 0;
    // An executable that carries its own debug symbols, and the load address they go with.
    virtual bool hasSymbols() const { return false; }
    virtual uint32_t symbolLoadAddress() const { return 0; }

    // Reads the sections on first use; throws HException when they cannot be read.
    LoadFileSections &sections();
    void releaseCopies();
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    LoadFileSections m_sections;
    bool m_sectionsRead = false;

private:
    bool m_enabled = true;
    std::unique_ptr<uint8_t[]> m_contiguous;
};

class StandardLoadFile : public LoadFileInterface {
public:
    bool hasEntryPoint() const override { return m_hasEntry; }
    void setEntryPoint(uint32_t address) override
    {
        m_entry = address;
        m_hasEntry = true;
    }
    uint32_t entryPoint() const override { return m_entry; }

private:
    uint32_t m_entry = 0;
    bool m_hasEntry = false;
};

class BinaryLoadFile : public StandardLoadFile {
public:
    explicit BinaryLoadFile(const QString &path);
    bool hasLoadAddress() const override { return false; }
    void setLoadAddress(uint32_t address) override;
    bool readSections() override;

private:
    std::vector<uint8_t> m_buffer;
    uint32_t m_loadAddress = 0;
};

// Base of the four text formats: their sections are read whole in the constructor.
class TextLoadFile : public StandardLoadFile {
public:
    bool hasLoadAddress() const override { return true; }
    void setLoadAddress(uint32_t) override {}
    bool isAddressedFormat() const override { return true; }
    bool readSections() override { return true; }

protected:
    // Places count bytes at address: continues the last section when it ends there.
    uint8_t *place(uint32_t address, int32_t count);

private:
    ExpandingLoadFileSection *m_current = nullptr;
};

class HexLoadFile : public TextLoadFile {
public:
    explicit HexLoadFile(const QString &path);
};

class IntelHexLoadFile : public TextLoadFile {
public:
    explicit IntelHexLoadFile(const QString &path);
};

class TIHexLoadFile : public TextLoadFile {
public:
    explicit TIHexLoadFile(const QString &path);
};

class SRecordLoadFile : public TextLoadFile {
public:
    explicit SRecordLoadFile(const QString &path);
};

struct LoadFileFormat {
    const char *type;
    const char *filter;
    const char *displayName;
};

class LoadFileFactory {
public:
    LoadFileFactory();
    virtual ~LoadFileFactory() = default;

    virtual LoadFileInterface *create(const QString &path, const char *type);
    virtual void destroy(LoadFileInterface *loadFile) { delete loadFile; }
    // The type identifier for a file name's suffix, or null.
    virtual const char *typeForFileName(const QString &name) const;

    const std::vector<LoadFileFormat> &formats() const { return m_formats; }

protected:
    std::vector<LoadFileFormat> m_formats;
};

struct LoadFileListEntry {
    LoadFileInterface *loadFile = nullptr;
    QString fileName;
    uint8_t flag = 0;
};

bool loadFileAddressOrder(const LoadFileListEntry &a, const LoadFileListEntry &b);

// Value of one hex digit, -1 for anything else.
int hexDigitValue(char c);
// Two hex digits as a byte, added to the running checksum when one is given; throws
// HException "invalid ASCII encoded byte" on a bad digit.
uint8_t decodeHexByte(const char *text, uint8_t *checksum = nullptr);
