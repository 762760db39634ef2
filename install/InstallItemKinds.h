// The kinds of configuration item the installer's engine knows: the files of the install media
// under one directory, a table of single files, a list of files to delete, a registry key with
// named values, and the base of the file associations. Removal deletes only what an item
// lists, then the directories that leaves empty, never climbing above the destination.
#pragma once

#include "install/InstallConfigurationItem.h"

#include <QStringList>

// Bits of InstallArchiveConfigurationItem's flags.
namespace InstallArchiveFlag {
enum : int { Install = 1, Remove = 2 };
}

class InstallArchiveConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
    Q_PROPERTY(QStringList files READ files WRITE setFiles)
public:
    InstallArchiveConfigurationItem(const QString &sourcePrefix, const QString &destination,
                                    InstallConfigurationItem *parent, const QString &name, const QString &description,
                                    int level, bool visible, quint32 osMask, int flags);

    const QStringList &files() const { return m_files; }
    // Replaces the list (also when the record is loaded) and marks it known.
    void setFiles(const QStringList &files);
    bool filesKnown() const { return m_filesKnown; }
    const QString &sourcePrefix() const { return m_sourcePrefix; }
    const QString &destination() const { return m_destination; }
    // Names below the prefix that this item leaves to another one: the installer's own
    // programs sit in the medium's bin/ and are installed, and kept, by the installer's item.
    void setExcludedFiles(const QStringList &names) { m_excluded = names; }

public slots:
    void extractedFile(quint64 bytes);

protected:
    void doInstall() override;
    void doRemove() override;
    void checkState() override;

private:
    // The listed files below the expanded destination; a name that would lead outside it is
    // left out.
    QStringList listedPaths() const;

    QString m_sourcePrefix;
    QString m_destination;
    int m_flags;
    QStringList m_excluded;
    QStringList m_files;
    bool m_filesKnown = false;
};

// Bits of an InstallFilesConfigurationItem entry.
namespace InstallFileEntryFlag {
// Not copied by the installation.
constexpr int NotCopied = 1;
// Left in place by a removal in Remove mode: the running installer uses it, the remover deletes it.
constexpr int KeptForRemover = 2;
} // namespace InstallFileEntryFlag

struct InstallFileEntry {
    QString source;
    QString destination;
    int flags = 0;
};

class InstallFilesConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    InstallFilesConfigurationItem(const QList<InstallFileEntry> &entries, InstallConfigurationItem *parent,
                                  const QString &name, const QString &description, int level, bool visible,
                                  quint32 osMask);

    const QList<InstallFileEntry> &entries() const { return m_entries; }

protected:
    void doInstall() override;
    void doRemove() override;
    void checkState() override;

private:
    QList<InstallFileEntry> m_entries;
};

class InstallFileRemovalConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    InstallFileRemovalConfigurationItem(InstallConfigurationItem *parent, const QString &name,
                                        const QString &description, int level, bool visible);

    void addPath(const QString &path);
    const QStringList &paths() const { return m_paths; }

protected:
    void doRemove() override;

private:
    QStringList m_paths;
};

class InstallSettingKeyConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    InstallSettingKeyConfigurationItem(const QString &key, InstallConfigurationItem *parent, const QString &name,
                                       const QString &description, int level, bool visible);

    void registerValue(const QString &name);
    const QStringList &registeredValues() const { return m_values; }
    // Each throws InstallException "Unregistered key: NAME" for a name not registered. The
    // writes save the registry store at once; a store that cannot be written is an error.
    QString readString(const QString &name, const QString &defaultValue) const;
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, qint32 value);
    // The value's key in the registry store.
    QString valueKey(const QString &name) const;

protected:
    void doRemove() override;
    void checkState() override;

private:
    void checkRegistered(const QString &name) const;
    void save();

    QString m_key;
    QStringList m_values;
};

class InstallFileAssociationConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    InstallFileAssociationConfigurationItem(int kind, const QString &extension, const QString &typeDescription,
                                            InstallConfigurationItem *parent, const QString &name,
                                            const QString &description, int level, bool visible, quint32 osMask);

    int kind() const { return m_kind; }
    const QString &extension() const { return m_extension; }
    const QString &typeDescription() const { return m_typeDescription; }

private:
    int m_kind;
    QString m_extension;
    QString m_typeDescription;
};

// Deletes each path that exists (asking Retry/Ignore/Cancel when it cannot), then each emptied
// directory from the deepest up, stopping at the first that still holds something and never
// removing a directory that is not $(DestDir) or below it. `plainDelete` deletes without first
// making the file writable. `progress` hears the number of paths done.
void removeInstalledFiles(InstallConfigurationItem &item, const QStringList &paths, bool plainDelete,
                          bool climbFromNearestExisting);
