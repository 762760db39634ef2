// Reads object files through the MSP430 object reader and shares the modules by reference
// count; an entry dies with its last reference.
#include "VobjProgramCache.h"

#include "VobjDebugProgram.h"

#include "core/HException.h"
#include "core/HFileInputByteStream.h"
#include "objfile/VobjMSP430Reader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Paths are compared on their cleaned form and, as the file system does, with letter case.
QString cacheKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

VobjProgramCache::~VobjProgramCache()
{
    for (Entry &e : m_entries)
        VobjModule::releaseData(e.module);
}

VobjProgramCache::Entry *VobjProgramCache::find(const QString &path)
{
    const QString key = cacheKey(path);
    for (Entry &e : m_entries)
        if (e.path == key)
            return &e;
    return nullptr;
}

VobjModule *VobjProgramCache::acquireModule(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw HException("Can't access " + path.toStdString());
    const QDateTime modified = info.lastModified();
    if (Entry *e = find(path); e && e->modified == modified) {
        ++e->moduleReferences;
        return e->module;
    }
    HFileInputByteStream stream(path.toStdString());
    VobjMSP430Reader reader(stream, true);
    VobjModule *module = reader.read();
    if (!module)
        throw HException("bad object file: " + path.toStdString());
    m_entries.push_front(Entry{cacheKey(path), modified, module, 1, nullptr, 0});
    return module;
}

void VobjProgramCache::releaseModule(VobjModule *module)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->module != module)
            continue;
        if (--it->moduleReferences <= 0) {
            VobjModule::releaseData(it->module);
            m_entries.erase(it);
        }
        return;
    }
}

VobjDebugProgram *VobjProgramCache::acquire(const QString &path)
{
    VobjModule *module = acquireModule(path);
    Entry *e = find(path);
    if (!e->program)
        e->program = std::make_shared<VobjDebugProgram>(path, module);
    ++e->programReferences;
    return e->program.get();
}

void VobjProgramCache::release(VobjDebugProgram *program)
{
    for (Entry &e : m_entries) {
        if (e.program.get() != program)
            continue;
        if (--e.programReferences <= 0)
            e.program.reset();
        releaseModule(e.module);
        return;
    }
}
