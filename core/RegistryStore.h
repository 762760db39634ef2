// The per-user store that stands in for the system registry: the installer records the
// installed products in it, the IDE's launcher reads them and keeps its remembered choices
// there. One settings file in the user's configuration directory, shared by every
// installation; keys are paths whose elements are separated by '/'.
#pragma once

#include "core/Settings.h"

#include <QString>
#include <QStringList>

class RegistryStore {
public:
    // The user's configuration directory ($XDG_CONFIG_HOME), "Drevik", "registry.xml".
    static QString defaultFile();

    // Reads defaultFile(); a missing or damaged file gives an empty store.
    RegistryStore();
    explicit RegistryStore(const QString &file);
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    QString value(const QString &key, const QString &fallback = QString()) const;
    void setValue(const QString &key, const QString &value);
    // Removes the key's own value and every key below it.
    void removeKey(const QString &key);
    // The names of the keys directly below `key`, each once, in the store's order; none for
    // a key that does not exist.
    QStringList subkeys(const QString &key) const;
    // Writes the changes, merged with what another program stored since the file was read;
    // false, with the file as it was, when it cannot be written.
    bool save();

    const QString &file() const { return m_file; }

private:
    QString m_file;
    Settings m_settings;
};
