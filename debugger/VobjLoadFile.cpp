// Cuts each loadable section of an executable into address-contiguous runs over one buffer,
// keeping EEPROM sections apart from program memory.
#include "VobjLoadFile.h"

#include "VobjProgramCache.h"
#include "objfile/VobjInsn.h"
#include "objfile/VobjModule.h"

#include <cstring>

namespace {

constexpr uint32_t VobjSectionLoad = 0x80000;
const char *const kxxType = "kxx";

} // namespace

VobjLoadFile::VobjLoadFile(VobjProgramCache *cache, VobjModule *module) : m_cache(cache), m_module(module) {}

VobjLoadFile::~VobjLoadFile()
{
    m_sections.program.clear();
    m_sections.eeprom.clear();
    if (m_cache && m_module)
        m_cache->releaseModule(m_module);
}

bool VobjLoadFile::readSections()
{
    m_sections.program.clear();
    m_sections.eeprom.clear();
    uint64_t total = 0;
    // Initialised data is not downloaded: the start-up code copies it from its image, on every
    // reset, so a download that wrote it too would hide a program that cannot start alone.
    auto loaded = [this](VobjSection *section) {
        return (section->flags & VobjSectionLoad) && !m_module->isCopiedFromImage(section);
    };
    for (VobjSection *section : m_module->sections) {
        if (!loaded(section))
            continue;
        for (VobjFragment *fragment : section->fragments)
            for (VobjInsn *item : fragment->items)
                total += static_cast<uint64_t>(std::max(0, item->size()));
    }
    m_buffer.reset(new uint8_t[total ? total : 1]);
    uint8_t *end = m_buffer.get();

    for (VobjSection *section : m_module->sections) {
        if (!loaded(section))
            continue;
        auto &list = section->sectionKind() == VobjSectionKindEeprom ? m_sections.eeprom : m_sections.program;
        const std::string name = vobjNameText(section->name());
        section->computeAddressRange();
        uint32_t expected = section->low >= 0 ? static_cast<uint32_t>(section->low) : 0;
        uint32_t start = expected;
        uint8_t *data = end;
        int32_t length = 0;
        auto finish = [&] {
            if (length > 0)
                list.push_back(std::make_unique<StandardLoadFileSection>(name, start, length, data));
        };
        for (VobjFragment *fragment : section->fragments) {
            for (VobjInsn *item : fragment->items) {
                const int32_t n = item->size();
                if (n <= 0)
                    continue;
                const uint32_t address = static_cast<uint32_t>(item->address);
                if (address != expected) {
                    finish();
                    start = address;
                    data = end;
                    length = 0;
                }
                for (int32_t i = 0; i < n; ++i)
                    *end++ = item->byteAt(i);
                length += n;
                expected = address + static_cast<uint32_t>(n);
            }
        }
        finish();
    }
    return true;
}

VobjLoadFileFactory::VobjLoadFileFactory(VobjProgramCache *cache) : m_cache(cache)
{
    m_formats.insert(m_formats.begin(), LoadFileFormat{kxxType, "*.kxx", "Tarvex Executable"});
}

LoadFileInterface *VobjLoadFileFactory::create(const QString &path, const char *type)
{
    if (type && std::strcmp(type, kxxType) == 0)
        return new VobjLoadFile(m_cache, m_cache->acquireModule(path));
    return LoadFileFactory::create(path, type);
}

const char *VobjLoadFileFactory::typeForFileName(const QString &name) const
{
    if (name.contains(QLatin1String(".kxx")))
        return kxxType;
    return LoadFileFactory::typeForFileName(name);
}
