// One reading of each object file or executable, shared by the debugger, the symbol views and
// the load files; a file is read again only when its modification time changes.
#pragma once

#include <QDateTime>
#include <QString>

#include <list>
#include <memory>

class VobjDebugProgram;
class VobjModule;

class VobjProgramCache {
public:
    struct Entry {
        QString path;
        QDateTime modified;
        VobjModule *module = nullptr;
        int moduleReferences = 1;
        std::shared_ptr<VobjDebugProgram> program; // built on first acquire
        int programReferences = 0;
    };

    VobjProgramCache() = default;
    VobjProgramCache(const VobjProgramCache &) = delete;
    VobjProgramCache &operator=(const VobjProgramCache &) = delete;
    ~VobjProgramCache();

    // Throws HException "Can't access <path>" for a missing file; reader errors propagate and
    // leave the cache as it was.
    VobjModule *acquireModule(const QString &path);
    void releaseModule(VobjModule *module);
    // The debug indexes of the file, built on first use; holds a module reference as well.
    VobjDebugProgram *acquire(const QString &path);
    void release(VobjDebugProgram *program);
    // The newest entry for the path; a stale entry stays alive for its holders but is not found.
    Entry *find(const QString &path);
    size_t entryCount() const { return m_entries.size(); }

private:
    std::list<Entry> m_entries; // newest first
};
