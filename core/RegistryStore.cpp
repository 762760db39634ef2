// The registry stand-in over the settings file format.
#include "core/RegistryStore.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString normalisedKey(const QString &key)
{
    QString k = key;
    while (k.endsWith(QLatin1Char('/')))
        k.chop(1);
    return k;
}

} // namespace

QString RegistryStore::defaultFile()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1String("/Drevik/registry.xml");
}

RegistryStore::RegistryStore() : RegistryStore(defaultFile()) {}

RegistryStore::RegistryStore(const QString &file) : m_file(file)
{
    m_settings.open(FilePath(file));
}

QString RegistryStore::value(const QString &key, const QString &fallback) const
{
    return m_settings.readEntry(normalisedKey(key), fallback);
}

void RegistryStore::setValue(const QString &key, const QString &value)
{
    m_settings.writeEntry(normalisedKey(key), value);
}

void RegistryStore::removeKey(const QString &key)
{
    const QString k = normalisedKey(key);
    if (k.isEmpty())
        return;
    m_settings.removeEntry(k);
    const QString prefix = k + QLatin1Char('/');
    QStringList below;
    for (auto it = m_settings.entries().constBegin(); it != m_settings.entries().constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            below.append(it.key());
    }
    for (const QString &entry : below)
        m_settings.removeEntry(entry);
}

QStringList RegistryStore::subkeys(const QString &key) const
{
    const QString k = normalisedKey(key);
    const QString prefix = k.isEmpty() ? QString() : k + QLatin1Char('/');
    QStringList names;
    for (auto it = m_settings.entries().constBegin(); it != m_settings.entries().constEnd(); ++it) {
        if (it->state == SettingsEntry::Removed || !it.key().startsWith(prefix))
            continue;
        const QString rest = it.key().mid(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        // A value stored directly under the key is not a subkey.
        if (slash <= 0)
            continue;
        const QString name = rest.left(slash);
        if (names.isEmpty() || names.last() != name) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

bool RegistryStore::save()
{
    if (!m_settings.isDirty())
        return true;
    m_settings.sync();
    return !m_settings.isDirty();
}
