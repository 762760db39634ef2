// The loader's hold on the target: which target interface a name means, the load files of
// the run, and the connect, erase, download, verify and disconnect work on them.
#pragma once

#include "objfile/LoadFile.h"
#include "script/engine/ESClass.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class EnvironmentSettings;
class QDomElement;
class TargetInterface;
class TargetInterfaceFactory;

// The load files of a run, each with the name it was added under; the set owns the files.
class LoadFileSet {
public:
    LoadFileSet() = default;
    LoadFileSet(const LoadFileSet &) = delete;
    LoadFileSet &operator=(const LoadFileSet &) = delete;
    ~LoadFileSet();

    void add(LoadFileInterface *loadFile, const QString &name);
    // The set takes over the files of a project's list.
    void adopt(std::vector<LoadFileListEntry> &entries);
    bool isEmpty() const { return m_entries.empty(); }
    void clear();
    const std::vector<LoadFileListEntry> &entries() const { return m_entries; }
    // By the lowest section address of each file.
    void sortByAddress();
    // Whether any two files have sections that share an address.
    bool overlaps();

private:
    std::vector<LoadFileListEntry> m_entries;
};

class Loader : public ESClass {
public:
    Loader();
    ~Loader() override;

    void setFactory(TargetInterfaceFactory *factory) { m_factory = factory; }
    void setSettings(EnvironmentSettings *settings) { m_settings = settings; }
    // The installation whose "targets/targets.xml" holds the installation's target definitions.
    void setInstallationDirectory(const QString &directory) { m_installationDirectory = directory; }

    // ---- Target selection.
    void selectTarget(const QString &name);
    // Throws "No target selected" before a selection.
    TargetInterface *currentTarget();
    bool hasTarget() const { return m_target != nullptr; }
    // Drops the load files and the target, disconnecting it first.
    void releaseTarget();
    bool createTarget(const QString &className);
    bool applyTargetElement(const QDomElement &element);
    QString targetList();
    // The short name of the current target's class, or its class name when it has none.
    QString currentClassName() const { return m_className; }

    // ---- Load files and target work.
    LoadFileSet &loadFiles() { return m_loadFiles; }
    void setLoaderName(const QString &name) { m_loaderName = name; }
    const QString &loaderName() const { return m_loaderName; }
    void connectTarget();
    void disconnectTarget();
    void downloadAndVerify(bool eraseAll, bool download, bool verify);

private:
    QString setting(const char *key) const;
    // The "objects" element of an XML text; throws with the parser's position on bad XML.
    static QDomElement objectsOf(const QString &text, class QDomDocument &document);
    // A class of the factory that this build can create.
    bool isFactoryClass(const QString &className) const;

    TargetInterfaceFactory *m_factory = nullptr;
    EnvironmentSettings *m_settings = nullptr;
    QString m_installationDirectory;
    std::unique_ptr<TargetInterface> m_target;
    QString m_className;
    LoadFileSet m_loadFiles;
    QString m_loaderName;
};
