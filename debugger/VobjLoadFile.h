// A linked executable seen as a load file: the bytes of its loadable sections as contiguous
// runs, and the factory entry that makes ".kxx" files open wherever load files are opened.
#pragma once

#include "objfile/LoadFile.h"

class VobjModule;
class VobjProgramCache;

class VobjLoadFile : public LoadFileInterface {
public:
    // Takes over one module reference of the cache and gives it back when destroyed.
    VobjLoadFile(VobjProgramCache *cache, VobjModule *module);
    ~VobjLoadFile() override;

    bool hasEntryPoint() const override { return false; }
    void setEntryPoint(uint32_t) override {}
    uint32_t entryPoint() const override { return 0; }
    bool hasLoadAddress() const override { return true; }
    void setLoadAddress(uint32_t) override {}
    bool isAddressedFormat() const override { return true; }
    bool hasSymbols() const override { return true; }
    uint32_t symbolLoadAddress() const override { return 0; }
    bool readSections() override;

    VobjModule *module() const { return m_module; }

private:
    VobjProgramCache *m_cache;
    VobjModule *m_module;
    std::unique_ptr<uint8_t[]> m_buffer;
};

class VobjLoadFileFactory : public LoadFileFactory {
public:
    explicit VobjLoadFileFactory(VobjProgramCache *cache);
    LoadFileInterface *create(const QString &path, const char *type) override;
    const char *typeForFileName(const QString &name) const override;

private:
    VobjProgramCache *m_cache;
};
