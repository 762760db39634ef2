// The persistent key/value store behind every saved option: a small XML file that two
// running programs may share, so saving merges with what the other one wrote in between.
#pragma once

#include "core/FilePath.h"

#include <QMap>
#include <QString>

#include <cstdint>

struct SettingsEntry {
    enum State { Read = 0, Changed = 1, Removed = 2 };
    QString value;
    int state = Read;
};

// Ordered by QString's code-unit order, which is also the order entries are written in.
using SettingsEntries = QMap<QString, SettingsEntry>;

class Settings {
public:
    Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;
    // Saves local changes, merged with the file's, when there are any.
    virtual ~Settings();

    void open(const FilePath &file);
    bool load();
    bool save();

    QString readEntry(const QString &key, const QString &defaultValue = QString()) const;
    bool writeEntry(const QString &key, const QString &value);
    bool removeEntry(const QString &key);
    // Wildcard over whole keys: '*' any run (also across '/'), '?' one character, [set].
    bool removeEntries(const QString &pattern);
    void clear();
    // True when the entries were reloaded or merged from a file changed on disk.
    bool sync();

    bool isDirty() const { return m_dirty; }
    const FilePath &file() const { return m_file; }
    const SettingsEntries &entries() const { return m_entries; }
    // Set by open when the file did not parse and was set aside: the file, line and reason,
    // and where the damaged file is kept. Empty otherwise.
    const QString &damageReport() const { return m_damageReport; }

private:
    // Enough of the file's identity to notice that another process replaced it.
    struct FileStamp {
        bool exists = false;
        std::int64_t seconds = 0;
        long nanoseconds = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp currentStamp() const;
    void setAsideDamagedFile();

    SettingsEntries m_entries;
    FilePath m_file;
    FileStamp m_stamp;
    bool m_stampValid = false;
    bool m_dirty = false;
    QString m_damageReport;
};

// False when the file cannot be read or does not parse; in the latter case parseError (when
// given) says why and parseErrorLine where.
bool readSettingsFile(const FilePath &file, SettingsEntries &entries, QString *parseError = nullptr,
                      int *parseErrorLine = nullptr);
// Writes a temporary of this writer's own beside `file`, keeps the previous file as `file`.bak
// and renames the new one into place; false, with the old file untouched, when any step fails.
bool writeSettingsFile(const FilePath &file, const SettingsEntries &entries);
// Applies the changed and removed entries of `source` to `target`.
bool mergeSettingsChanges(SettingsEntries &target, const SettingsEntries &source);
