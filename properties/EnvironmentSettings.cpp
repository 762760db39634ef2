// Where the settings files are, how values are read, stored and registered, and how a
// settings file shared with another running instance is saved without losing its changes.
#include "properties/EnvironmentSettings.h"

#include "core/ProductIdentity.h"
#include "core/Settings.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/FindOptions.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValueList.h"

#include <QStandardPaths>
#include <QTimer>

#include <cstdlib>

namespace {

EnvironmentSettings *currentSettings = nullptr;

struct RootDirectory {
    QString given;    // -rootuserdir
    QString computed; // from the environment or the default, once
    bool known = false;
};

RootDirectory &rootDirectory()
{
    static RootDirectory directory;
    return directory;
}

QString defaultRootUserDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.config");
    return base + QLatin1Char('/') + companyName();
}

} // namespace

QString rootUserDirectory()
{
    RootDirectory &root = rootDirectory();
    if (!root.given.isEmpty())
        return root.given;
    if (!root.known) {
        const char *variable = std::getenv("TARVEX_ROOT_USER_DIR");
        root.computed = variable && *variable ? QString::fromLocal8Bit(variable) : defaultRootUserDirectory();
        root.known = true;
    }
    return root.computed;
}

void setRootUserDirectory(const QString &path)
{
    RootDirectory &root = rootDirectory();
    root.given = path;
    if (path.isEmpty()) {
        root.computed.clear();
        root.known = false;
    }
}

QString userSettingsDirectory()
{
    return rootUserDirectory() + QLatin1Char('/') + productFamilyTitle() + QLatin1String("/v")
        + QString::number(majorVersion());
}

EnvironmentSettings *environmentSettings()
{
    return currentSettings;
}

QString environmentSettingText(int id, const char *fallback)
{
    if (currentSettings) {
        if (EnvironmentPropertyValue *value = currentSettings->setting(id))
            return value->value();
    }
    return QString::fromUtf8(fallback);
}

bool environmentSettingFlag(int id, bool fallback)
{
    return environmentSettingText(id, fallback ? "Yes" : "No") == QLatin1String("Yes");
}

PropertyValue *environmentSetting(const QString &key)
{
    return currentSettings ? currentSettings->findSetting(key) : nullptr;
}

EnvironmentPropertyValue *environmentSetting(int id)
{
    return currentSettings ? currentSettings->setting(id) : nullptr;
}

bool environmentSettingOn(const QString &key, bool fallback)
{
    PropertyValue *value = environmentSetting(key);
    return value ? value->toBool() : fallback;
}

bool environmentSettingOn(int id, bool fallback)
{
    EnvironmentPropertyValue *value = environmentSetting(id);
    return value ? value->toBool() : fallback;
}

int environmentSettingInt(const QString &key)
{
    PropertyValue *value = environmentSetting(key);
    return value ? value->toInt() : 0;
}

QString environmentSettingValue(const QString &key)
{
    PropertyValue *value = environmentSetting(key);
    return value ? value->value() : QString();
}

EnvironmentSettings::EnvironmentSettings(QObject *parent)
    : QObject(parent), m_rootStore(std::make_unique<Settings>()), m_versionStore(std::make_unique<Settings>()),
      m_settings(SettingCount, nullptr)
{
    currentSettings = this;
    m_rootStore->open(FilePath(rootUserDirectory() + QLatin1String("/settings.xml")));
    m_versionStore->open(FilePath(userSettingsDirectory() + QLatin1String("/settings.xml")));
    m_saveTimer = new QTimer(this);
    m_saveTimer->setObjectName(QStringLiteral("environment-settings-save-timer"));
    m_saveTimer->setSingleShot(false);
    connect(m_saveTimer, &QTimer::timeout, this, &EnvironmentSettings::saveSettings);
    m_saveTimer->start(60000);
}

EnvironmentSettings::~EnvironmentSettings()
{
    // A store saves its unsaved changes when it is destroyed; with saving switched off the
    // files must stay as they are, so the stores are cut loose from them first.
    if (!m_saveEnabled) {
        m_rootStore->open(FilePath());
        m_versionStore->open(FilePath());
    }
    // The values are children of this object; they go before the classes they point to.
    const auto values = findChildren<EnvironmentPropertyValue *>(Qt::FindDirectChildrenOnly);
    m_keys.clear();
    m_pages.clear();
    for (EnvironmentPropertyValue *value : values)
        delete value;
    if (currentSettings == this)
        currentSettings = nullptr;
}

PropertyClass *EnvironmentSettings::adoptClass(PropertyClass *propertyClass)
{
    m_classes.emplace_back(propertyClass);
    return propertyClass;
}

void EnvironmentSettings::addSetting(const QString &page, PropertyValue *value)
{
    if (!value)
        return;
    auto &list = m_pages[page];
    if (!list)
        list = std::make_unique<PropertyValueList>(false);
    if (!list->contains(value))
        list->append(value);
    m_keys[value->propertyClass()->name()] = value;
}

void EnvironmentSettings::forgetSetting(PropertyValue *value)
{
    for (auto &page : m_pages)
        page.second->removeAll(value);
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it->second == value)
            it = m_keys.erase(it);
        else
            ++it;
    }
    for (auto &setting : m_settings) {
        if (setting == value)
            setting = nullptr;
    }
}

PropertyValue *EnvironmentSettings::findSetting(const QString &key) const
{
    auto it = m_keys.find(key);
    return it == m_keys.end() ? nullptr : it->second;
}

EnvironmentPropertyValue *EnvironmentSettings::setting(int id) const
{
    return id >= 0 && id < int(m_settings.size()) ? m_settings[std::size_t(id)] : nullptr;
}

void EnvironmentSettings::setSetting(int id, EnvironmentPropertyValue *value)
{
    if (id >= 0 && id < int(m_settings.size()))
        m_settings[std::size_t(id)] = value;
}

Settings *EnvironmentSettings::store(int index) const
{
    switch (index) {
    case RootStore:
        return m_rootStore.get();
    case VersionStore:
        return m_versionStore.get();
    default:
        return nullptr;
    }
}

namespace {

// Keys once written under another spelling: a settings file of an earlier version still holds
// the value under the old one until the setting is next stored.
const struct {
    const char *key;
    const char *formerKey;
} renamedKeys[] = {
    {"Text Editor/Formatting/AlignConsecutiveAssignments", "Text Editor/Formatting/AlignConsecutiveAssignments "},
};

QString formerKey(const QString &key)
{
    for (const auto &renamed : renamedKeys)
        if (key == QLatin1String(renamed.key))
            return QString::fromLatin1(renamed.formerKey);
    return QString();
}

bool holdsEntry(const Settings &settings, const QString &key)
{
    auto it = settings.entries().constFind(key);
    return it != settings.entries().constEnd() && it->state != SettingsEntry::Removed;
}

} // namespace

QString EnvironmentSettings::readValue(const EnvironmentPropertyValue *value) const
{
    const PropertyClass *propertyClass = value->propertyClass();
    Settings *settings = store(value->storeIndex());
    if (!settings)
        return propertyClass->defaultText();
    const QString former = formerKey(propertyClass->name());
    if (!former.isEmpty() && !holdsEntry(*settings, propertyClass->name()) && holdsEntry(*settings, former))
        return settings->readEntry(former);
    return settings->readEntry(propertyClass->name(), propertyClass->defaultText());
}

void EnvironmentSettings::storeValue(EnvironmentPropertyValue *value, const QString &text)
{
    const PropertyClass *propertyClass = value->propertyClass();
    if (Settings *settings = store(value->storeIndex())) {
        const QString former = formerKey(propertyClass->name());
        if (!former.isEmpty())
            settings->removeEntry(former);
        if (text != propertyClass->defaultText())
            settings->writeEntry(propertyClass->name(), text);
        else
            settings->removeEntry(propertyClass->name());
    }
    emit settingChanged(propertyClass->name());
}

EnvironmentPropertyValue *EnvironmentSettings::catalogueSetting(const QString &key) const
{
    auto *value = dynamic_cast<EnvironmentPropertyValue *>(findSetting(key));
    // Internal settings, and settings whose string-table page is missing, are not
    // registered; the catalogue still knows them.
    for (std::size_t id = 0; !value && id < m_settings.size(); ++id) {
        if (m_settings[id] && m_settings[id]->propertyClass()->name() == key)
            value = m_settings[id];
    }
    return value;
}

void EnvironmentSettings::writeSetting(const QString &key, const QString &text)
{
    int index = VersionStore;
    EnvironmentPropertyValue *value = catalogueSetting(key);
    // The catalogue knows which file an unregistered setting belongs to.
    if (value) {
        if (store(value->storeIndex()))
            index = value->storeIndex();
        value->invalidate();
    }
    store(index)->writeEntry(key, text);
    emit settingChanged(key);
}

void EnvironmentSettings::removeStoredValue(EnvironmentPropertyValue *value)
{
    if (Settings *settings = store(value->storeIndex())) {
        settings->removeEntry(value->propertyClass()->name());
        const QString former = formerKey(value->propertyClass()->name());
        if (!former.isEmpty())
            settings->removeEntry(former);
    }
}

void EnvironmentSettings::removeSettings(const QString &pattern)
{
    m_versionStore->removeEntries(pattern);
    m_rootStore->removeEntries(pattern);
    invalidateValues();
}

void EnvironmentSettings::resetAll()
{
    m_versionStore->clear();
    m_rootStore->clear();
    invalidateValues();
}

void EnvironmentSettings::invalidateValues()
{
    for (const auto &entry : m_keys) {
        if (auto *value = dynamic_cast<EnvironmentPropertyValue *>(entry.second))
            value->invalidate();
    }
}

void EnvironmentSettings::setSaveEnabled(bool enabled)
{
    m_saveEnabled = enabled;
}

bool EnvironmentSettings::saveSettings()
{
    if (!m_saveEnabled)
        return true;
    if (m_versionStore->sync())
        invalidateValues();
    m_rootStore->sync();
    return true;
}

QStringList EnvironmentSettings::pageNames() const
{
    QStringList names;
    for (const auto &page : m_pages)
        names.append(page.first);
    return names;
}

const PropertyValueList *EnvironmentSettings::page(const QString &name) const
{
    auto it = m_pages.find(name);
    return it == m_pages.end() ? nullptr : it->second.get();
}

void EnvironmentSettings::forEachSetting(const std::function<void(PropertyValue *value)> &visit) const
{
    for (const auto &entry : m_keys)
        visit(entry.second);
}

void EnvironmentSettings::fillFindOptions(FindOptions &options, const char *findHistory,
                                          const char *replaceHistory, const char *matchCase,
                                          const char *wholeWord, const char *regExp) const
{
    auto list = [this](const char *key, bool keepEmpty) {
        const PropertyValue *value = findSetting(QLatin1String(key));
        return value ? value->toStringList(keepEmpty) : QStringList();
    };
    auto flag = [this, &options](const char *key, quint32 bit) {
        const PropertyValue *value = findSetting(QLatin1String(key));
        if (value && value->toBool())
            options.flags |= bit;
        else
            options.flags &= ~bit;
    };
    const QStringList finds = list(findHistory, false);
    options.findText = finds.isEmpty() ? QString() : finds.first();
    // Empty entries are kept, so an empty replacement can be the latest one.
    const QStringList replaces = list(replaceHistory, true);
    options.replaceText = replaces.isEmpty() ? QString() : replaces.first();
    flag(matchCase, FindParameters::MatchCase);
    flag(wholeWord, FindParameters::WholeWord);
    flag(regExp, FindParameters::Regexp);
}

void EnvironmentSettings::currentFindOptions(FindOptions &options) const
{
    options = FindOptions();
    fillFindOptions(options, "Text Editor/Find/History", "Text Editor/Replace/History", "Text Editor/Find/Match Case",
                    "Text Editor/Find/Match Whole Word", "Text Editor/Find/Use RegExp");
}

void EnvironmentSettings::currentFindInFilesOptions(FindOptions &options) const
{
    options = FindOptions();
    fillFindOptions(options, "Find In Files/Find History", "Find In Files/Replace History", "Find In Files/Match Case",
                    "Find In Files/Match Whole Word", "Find In Files/Use RegExp");
    const PropertyValue *dependencies = findSetting(QStringLiteral("Find In Files/Search Dependencies"));
    if (dependencies && dependencies->toBool())
        options.flags |= FindParameters::Dependencies;
}
