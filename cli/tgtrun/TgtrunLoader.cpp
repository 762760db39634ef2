// Target names resolve through the user's targets, then the installation's, then the factory;
// the download path checks everything it can before the first byte is erased.
#include "cli/tgtrun/TgtrunLoader.h"

#include "core/HException.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValueList.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetDefinitions.h"
#include "target/TargetInterface.h"

#include <QDomDocument>
#include <algorithm>
#include <cstring>

void failRun(const QString &message)
{
    throw HException(message.toStdString());
}

// ---- LoadFileSet

LoadFileSet::~LoadFileSet()
{
    clear();
}

void LoadFileSet::clear()
{
    for (LoadFileListEntry &entry : m_entries)
        delete entry.loadFile;
    m_entries.clear();
}

void LoadFileSet::add(LoadFileInterface *loadFile, const QString &name)
{
    m_entries.push_back({loadFile, name, 0});
}

void LoadFileSet::adopt(std::vector<LoadFileListEntry> &entries)
{
    for (LoadFileListEntry &entry : entries)
        m_entries.push_back(entry);
    entries.clear();
}

void LoadFileSet::sortByAddress()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), loadFileAddressOrder);
}

bool LoadFileSet::overlaps()
{
    if (m_entries.size() < 2)
        return false;
    struct Range {
        uint32_t first, last;
        size_t file;
    };
    std::vector<Range> ranges;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        std::vector<std::pair<uint32_t, uint32_t>> own;
        m_entries[i].loadFile->sections().addRanges(own);
        for (const auto &[first, last] : own)
            ranges.push_back({first, last, i});
    }
    for (size_t i = 0; i < ranges.size(); ++i)
        for (size_t j = i + 1; j < ranges.size(); ++j)
            if (ranges[i].file != ranges[j].file && ranges[i].first <= ranges[j].last
                && ranges[j].first <= ranges[i].last)
                return true;
    return false;
}

// ---- Loader

Loader::Loader() : ESClass(QStringLiteral("Debug")) {}

Loader::~Loader()
{
    releaseTarget();
}

void Loader::releaseTarget()
{
    m_loadFiles.clear();
    if (m_target && m_target->isConnected()) {
        try {
            m_target->disconnect();
        } catch (...) {
        }
    }
    m_target.reset();
}

QString Loader::setting(const char *key) const
{
    if (!m_settings)
        return QString();
    // The target settings are internal ones, which the key index does not list.
    EnvironmentPropertyValue *value = nullptr;
    if (auto *targetSettings = dynamic_cast<KestrumEnvironmentSettings *>(m_settings))
        value = std::strcmp(key, "Target/Targets") == 0 ? targetSettings->targets() : targetSettings->initialisedTargets();
    if (!value)
        value = dynamic_cast<EnvironmentPropertyValue *>(m_settings->findSetting(QLatin1String(key)));
    return value ? m_settings->readValue(value) : QString();
}

QDomElement Loader::objectsOf(const QString &text, QDomDocument &document)
{
    parseTargetList(document, text);
    return targetDefinitionObjects(document);
}

// The installation's default set, or an empty document when it is missing or not a target
// definition file: the loader only offers what it finds there.
QDomDocument Loader::installationTargets() const
{
    QDomDocument document;
    try {
        loadDomDocument(document, defaultTargetsFile(m_installationDirectory), targetDefinitionDocumentType());
    } catch (const HException &) {
        return QDomDocument();
    }
    return document;
}

QStringList Loader::initialisedTargets() const
{
    return initialisedTargetNames(setting("Target/Initialised Targets"));
}

bool Loader::isFactoryClass(const QString &className) const
{
    if (!m_factory)
        return false;
    for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
        if (entry.className == className && entry.available)
            return true;
    return false;
}

TargetInterface *Loader::currentTarget()
{
    if (!m_target)
        failRun(QStringLiteral("No target selected"));
    return m_target.get();
}

void Loader::adoptTarget(std::unique_ptr<TargetInterface> target, const QString &className)
{
    m_target = std::move(target);
    m_className = className;
    for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
        if (entry.className == className && !entry.shortName.isEmpty())
            m_className = entry.shortName;
}

bool Loader::createTarget(const QString &className)
{
    if (!m_factory)
        return false;
    std::unique_ptr<TargetInterface> target(m_factory->createTarget(className));
    if (!target)
        return false;
    adoptTarget(std::move(target), className);
    return true;
}

bool Loader::applyTargetElement(const QDomElement &element)
{
    if (!m_factory)
        return false;
    std::unique_ptr<TargetInterface> target = createDefinedTarget(*m_factory, element);
    if (!target)
        return false;
    adoptTarget(std::move(target), element.tagName());
    return true;
}

void Loader::selectTarget(const QString &name)
{
    if (m_target) {
        if (m_target->isConnected())
            m_target->disconnect();
        m_target.reset();
    }
    const QString userTargets = setting("Target/Targets");
    if (!userTargets.isEmpty()) {
        QDomDocument document;
        const QDomElement objects = objectsOf(userTargets, document);
        for (QDomElement child = objects.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            if (child.attribute(QStringLiteral("name")) == name && applyTargetElement(child))
                return;
    }
    const QStringList initialised = initialisedTargets();
    const QDomDocument installed = installationTargets();
    const QDomElement defaults = targetDefinitionObjects(installed);
    for (QDomElement child = defaults.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = targetDefinitionKey(child);
        QString childName = child.attribute(QStringLiteral("name"));
        if (childName.isEmpty() && m_factory)
            for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
                if (entry.className == key)
                    childName = entry.displayName;
        if (childName.isEmpty())
            childName = key;
        if (childName != name || initialised.contains(key))
            continue;
        if (applyTargetElement(child))
            return;
    }
    if (createTarget(name))
        return;
    if (m_factory)
        for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
            if (entry.shortName == name && createTarget(entry.className))
                return;
    failRun(QStringLiteral("unknown target \"") + name + QStringLiteral("\"\n\n") + targetList());
}

QString Loader::targetList()
{
    QStringList lines = {QStringLiteral("Kestrum Target Interfaces"), QStringLiteral("-----------------------------")};
    const QString userTargets = setting("Target/Targets");
    if (!userTargets.isEmpty()) {
        QDomDocument document;
        const QDomElement objects = objectsOf(userTargets, document);
        for (QDomElement child = objects.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.attribute(QStringLiteral("name"));
            if (!name.isEmpty() && isFactoryClass(child.tagName()))
                lines.append(name);
        }
    }
    const QStringList initialised = initialisedTargets();
    const QDomDocument installed = installationTargets();
    const QDomElement defaults = targetDefinitionObjects(installed);
    for (QDomElement child = defaults.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = targetDefinitionKey(child);
        QString name = child.attribute(QStringLiteral("name"));
        if (name.isEmpty() && m_factory)
            for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
                if (entry.className == key)
                    name = entry.displayName;
        // Only what this build can create is worth offering.
        if (!initialised.contains(key) && isFactoryClass(child.tagName()))
            lines.append(name.isEmpty() ? key : name);
    }
    lines << QString() << QStringLiteral("Default Target Interfaces") << QStringLiteral("-------------------------");
    if (m_factory)
        for (const TargetInterfaceFactory::Entry &entry : m_factory->entries())
            if (entry.available)
                lines.append(entry.shortName.isEmpty() ? entry.className : entry.shortName);
    return lines.join(u'\n');
}

void Loader::connectTarget()
{
    TargetInterface *target = currentTarget();
    if (target->isConnected())
        failRun(QStringLiteral("Target already connected"));
    target->connect(target->connection(), true);
}

void Loader::disconnectTarget()
{
    TargetInterface *target = currentTarget();
    if (!target->isConnected())
        failRun(QStringLiteral("Target is not connected"));
    target->disconnect();
}

void Loader::downloadAndVerify(bool eraseAll, bool download, bool verify)
{
    TargetInterface *target = currentTarget();
    if (!target->isConnected())
        failRun(QStringLiteral("Target is not connected"));
    m_loadFiles.sortByAddress();
    if (m_loadFiles.overlaps())
        failRun(QStringLiteral("cannot download multiple load files because they overlap"));
    if (!m_loaderName.isEmpty()) {
        // No target of this build offers a separate programming loader.
        failRun(QStringLiteral("Supported loaders:"));
    }
    target->beginOperation();
    try {
        if (download) {
            if (eraseAll || target->eraseAllBeforeDownload()) {
                target->eraseAll();
            } else {
                for (const LoadFileListEntry &entry : m_loadFiles.entries())
                    target->eraseLoadFile(entry.loadFile, entry.fileName, false, true);
            }
            for (const LoadFileListEntry &entry : m_loadFiles.entries())
                target->downloadLoadFile(entry.loadFile, entry.fileName, false, true);
            target->programmingDone();
        }
        if (verify)
            for (const LoadFileListEntry &entry : m_loadFiles.entries())
                if (!target->verifyLoadFile(entry.loadFile, entry.fileName, false, false))
                    failRun(QStringLiteral("Verification of ") + entry.fileName + QStringLiteral(" has failed"));
    } catch (...) {
        target->endOperation();
        throw;
    }
    target->endOperation();
}
