// What the installer installs is a tree of configuration items: groups, sets of files, registry
// values, shortcuts and lists of files to delete. Each item knows its level, whether the user
// selected it and whether it is installed, and installs, removes and checks itself; the walks
// here run over the tree and report through its root. The root, InstallConfigurationList, also
// saves the tree's state to the configuration record IConf.xml and reads it back.
#pragma once

#include <QObject>
#include <QString>

class InstallConfigurationList;
class InstallMacros;
class RegistryStore;

// The custom-setup page's view of the visible items: one entry per item under a parent entry.
class InstallConfigurationItemBuilder {
public:
    virtual ~InstallConfigurationItemBuilder();
    virtual void *addItem(void *parent, class InstallConfigurationItem *item) = 0;
};

class InstallConfigurationItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool install READ willInstall WRITE setInstall)
    Q_PROPERTY(InstalledState installed READ installed WRITE setInstalled)
public:
    enum InstalledState { notInstalled = 0, partiallyInstalled = 1, fullyInstalled = 2 };
    Q_ENUM(InstalledState)

    // Every operating system; the running one counts as the "any other system" bits.
    static constexpr quint32 allSystems = 0xffffffffu;
    static constexpr quint32 runningSystemMask = 248;

    // The name and description are expanded with the tree's macros now. With a parent, the
    // item joins its children.
    InstallConfigurationItem(InstallConfigurationItem *parent, const QString &name, const QString &description,
                             int level, bool visible, quint32 osMask);
    ~InstallConfigurationItem() override;

    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    int level() const { return m_level; }
    quint32 osMask() const { return m_osMask; }
    bool appliesToRunningSystem() const { return (m_osMask & runningSystemMask) != 0; }
    const QList<InstallConfigurationItem *> &children() const { return m_children; }
    InstallConfigurationItem *parentItem() const { return m_parentItem; }
    InstalledState installed() const { return m_installed; }
    bool installFlag() const { return m_installFlag; }
    bool uninstallFlag() const { return m_uninstallFlag; }

    bool willInstall() const;
    bool willUninstall() const;
    bool isVisible() const;

    // The root of the tree this item belongs to, and what the root was handed.
    InstallConfigurationList *root() const;
    InstallMacros &macros() const;
    RegistryStore &registry() const;
    QString expand(const QString &text) const;

    void buildTree(InstallConfigurationItemBuilder &builder, void *parent, bool includeSelf);
    int countItems() const;
    int countItems(InstalledState state, bool willInstallValue) const;
    // Every item of the subtree, itself included and in pre-order, whose class is or derives
    // from `className`.
    void findItems(const char *className, QList<InstallConfigurationItem *> &list);
    bool hasLevelChoice() const;

public slots:
    // The walks: true when they ran to the end, false when a child's walk stopped early.
    bool install();
    bool uninstall();
    virtual bool checkInstalled();
    void setInstall(bool on);
    void setInstall(bool on, bool recursive);
    void setInstalled(InstallConfigurationItem::InstalledState state);
    void setInstalled(InstallConfigurationItem::InstalledState state, bool recursive);
    void setUninstall(bool on);
    void checkWillInstall();

signals:
    void totalSteps(int steps);
    void progress(int step);
    void progress(const QString &text);
    void willInstallChanged(int willInstall);

protected:
    // For the root, which has no parent to take the macros from.
    InstallConfigurationItem(InstallMacros &macros, const QString &name, const QString &description, int level,
                             bool visible, quint32 osMask);

    // The kinds' work; each throws InstallException on failure. Nothing here.
    virtual void doInstall();
    virtual void doRemove();
    virtual void checkState();

    // Emits totalSteps with at least 2.
    void setTotalSteps(int steps);
    // Throws InstallUserCancelException once the user confirmed Cancel during a walk.
    static void throwIfCancelled(const InstallConfigurationList *list);

private:
    InstallMacros *m_macros;
    QString m_name;
    QString m_description;
    int m_level;
    bool m_visible;
    quint32 m_osMask;
    InstallConfigurationItem *m_parentItem;
    QList<InstallConfigurationItem *> m_children;
    bool m_installFlag;
    bool m_uninstallFlag = true;
    InstalledState m_installed = notInstalled;
    int m_cachedWillInstall = -1;
};

class InstallConfigurationList : public InstallConfigurationItem {
    Q_OBJECT
public:
    // The tree's macros and the registry store its setting items write to outlive it.
    InstallConfigurationList(InstallMacros &macros, RegistryStore &registry);
    ~InstallConfigurationList() override;

    RegistryStore &registryStore() const { return m_registry; }

    // A Cancel the user confirmed while a walk runs: the walk stops at the next item with
    // InstallUserCancelException, which ends the operation on the failed page.
    void requestCancel(bool on) { m_cancelRequested = on; }
    bool cancelRequested() const { return m_cancelRequested; }

    // The configuration record: UTF-8 XML, document type "Install", root "configuration", one
    // element per item named after its class. Saving replaces the file atomically; false when
    // it cannot be written. Loading reads the tree up to the first element that does not fit
    // it and is false then, or when the file cannot be read or parsed.
    bool saveConfiguration(const QString &path);
    bool loadConfiguration(const QString &path);

signals:
    void starting(InstallConfigurationItem *item);
    void finished(InstallConfigurationItem *item);
    void skipped(int count);

private:
    RegistryStore &m_registry;
    bool m_cancelRequested = false;
};
