#include "install/InstallConfigurationItem.h"

#include "install/InstallApplication.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"

InstallConfigurationItemBuilder::~InstallConfigurationItemBuilder() = default;

InstallConfigurationItem::InstallConfigurationItem(InstallConfigurationItem *parent, const QString &name,
                                                   const QString &description, int level, bool visible,
                                                   quint32 osMask)
    : QObject(parent), m_macros(parent ? &parent->macros() : &InstallMacros::instance()),
      m_name(m_macros->expand(name)), m_description(m_macros->expand(description)), m_level(level),
      m_visible(visible), m_osMask(osMask), m_parentItem(parent), m_installFlag(level < 2)
{
    if (parent)
        parent->m_children.append(this);
}

InstallConfigurationItem::InstallConfigurationItem(InstallMacros &macros, const QString &name,
                                                   const QString &description, int level, bool visible,
                                                   quint32 osMask)
    : QObject(nullptr), m_macros(&macros), m_name(macros.expand(name)), m_description(macros.expand(description)),
      m_level(level), m_visible(visible), m_osMask(osMask), m_parentItem(nullptr), m_installFlag(level < 2)
{
}

InstallConfigurationItem::~InstallConfigurationItem()
{
    // The children go with the object tree; a child deleted alone leaves its parent's list.
    if (m_parentItem)
        m_parentItem->m_children.removeOne(this);
    for (InstallConfigurationItem *child : m_children)
        child->m_parentItem = nullptr;
}

InstallConfigurationList *InstallConfigurationItem::root() const
{
    const InstallConfigurationItem *item = this;
    while (item->m_parentItem)
        item = item->m_parentItem;
    return qobject_cast<InstallConfigurationList *>(const_cast<InstallConfigurationItem *>(item));
}

InstallMacros &InstallConfigurationItem::macros() const
{
    return *m_macros;
}

RegistryStore &InstallConfigurationItem::registry() const
{
    InstallConfigurationList *list = root();
    if (!list)
        throw InstallException(QStringLiteral("No registry for ") + m_name);
    return list->registryStore();
}

QString InstallConfigurationItem::expand(const QString &text) const
{
    return m_macros->expand(text);
}

bool InstallConfigurationItem::willInstall() const
{
    if (!appliesToRunningSystem() || (m_parentItem && !m_parentItem->willInstall()))
        return false;
    if (m_level >= 3)
        return m_installFlag;
    const InstallApplication *application = InstallApplication::current();
    if (!application)
        return false;
    switch (application->mode()) {
    case InstallApplication::Minimal:
        return m_level <= 0;
    case InstallApplication::Typical:
        return m_level <= 1;
    case InstallApplication::Full:
        return m_level <= 2;
    case InstallApplication::Custom:
    case InstallApplication::Modify:
    case InstallApplication::Repair:
    case InstallApplication::Upgrade:
        return m_installFlag;
    case InstallApplication::Remove:
        return false;
    }
    return false;
}

bool InstallConfigurationItem::willUninstall() const
{
    if (!m_uninstallFlag)
        return false;
    const InstallApplication *application = InstallApplication::current();
    if (application
        && (application->mode() == InstallApplication::Repair || application->mode() == InstallApplication::Upgrade))
        return true;
    return !willInstall();
}

bool InstallConfigurationItem::isVisible() const
{
    return appliesToRunningSystem() && m_visible;
}

void InstallConfigurationItem::setInstall(bool on)
{
    setInstall(on, false);
}

void InstallConfigurationItem::setInstall(bool on, bool recursive)
{
    if (on != m_installFlag) {
        m_installFlag = on;
        // Selecting a group selects its required parts.
        if (on) {
            for (InstallConfigurationItem *child : m_children) {
                if (child->m_level == 0 || child->m_level == 1)
                    child->setInstall(true, false);
            }
        }
        checkWillInstall();
    }
    if (recursive) {
        for (InstallConfigurationItem *child : m_children)
            child->setInstall(on, true);
    }
}

void InstallConfigurationItem::setInstalled(InstallConfigurationItem::InstalledState state)
{
    setInstalled(state, false);
}

void InstallConfigurationItem::setInstalled(InstallConfigurationItem::InstalledState state, bool recursive)
{
    m_installed = state;
    if (recursive) {
        for (InstallConfigurationItem *child : m_children)
            child->setInstalled(state, true);
    }
}

void InstallConfigurationItem::setUninstall(bool on)
{
    m_uninstallFlag = on;
}

void InstallConfigurationItem::checkWillInstall()
{
    const int now = willInstall() ? 1 : 0;
    if (now == m_cachedWillInstall)
        return;
    m_cachedWillInstall = now;
    emit willInstallChanged(now);
    for (InstallConfigurationItem *child : m_children)
        child->checkWillInstall();
}

void InstallConfigurationItem::throwIfCancelled(const InstallConfigurationList *list)
{
    if (list && list->cancelRequested())
        throw InstallUserCancelException();
}

bool InstallConfigurationItem::install()
{
    InstallConfigurationList *list = root();
    throwIfCancelled(list);
    if (willInstall() && m_installed != fullyInstalled) {
        if (list)
            emit list->starting(this);
        // The start lets window events run: a confirmed Cancel arrives there.
        throwIfCancelled(list);
        try {
            doInstall();
            setInstalled(fullyInstalled);
        } catch (const InstallException &failure) {
            const int answer = askUser(
                m_name + QStringLiteral(" Installation Failed"),
                QStringLiteral("<p>The installation of the ") + m_name + QStringLiteral(" component has failed.</p><p>")
                    + failure.message()
                    + QStringLiteral(".</p><p>Do you want to terminate the installation? Click Yes to terminate "
                                     "installation or No to continue.</p>"),
                InstallButton::Yes | InstallButton::No, InstallButton::Yes);
            if (answer == InstallButton::Yes)
                throw InstallUserCancelException();
        }
        if (list)
            emit list->finished(this);
    }
    for (InstallConfigurationItem *child : m_children) {
        if (!child->install())
            return false;
    }
    return true;
}

bool InstallConfigurationItem::uninstall()
{
    for (auto child = m_children.crbegin(); child != m_children.crend(); ++child) {
        if (!(*child)->uninstall())
            return false;
    }
    if (m_installed == notInstalled || !willUninstall())
        return true;
    InstallConfigurationList *list = root();
    if (list)
        emit list->starting(this);
    throwIfCancelled(list);
    try {
        doRemove();
        setInstalled(notInstalled);
    } catch (const InstallException &failure) {
        const InstallApplication *application = InstallApplication::current();
        if (!application || application->mode() != InstallApplication::Repair) {
            const int answer = askUser(
                m_name + QStringLiteral(" Removal Failed"),
                QStringLiteral("The removal of the ") + m_name + QStringLiteral(" component has failed.<p>")
                    + failure.message()
                    + QStringLiteral(".<p>Do you want to terminate the installation? Click Yes to terminate "
                                     "installation or No to continue."),
                InstallButton::Yes | InstallButton::No, InstallButton::Yes);
            if (answer == InstallButton::Yes)
                throw InstallUserCancelException();
        }
    }
    if (list)
        emit list->finished(this);
    return true;
}

bool InstallConfigurationItem::checkInstalled()
{
    InstallConfigurationList *list = root();
    for (auto child = m_children.crbegin(); child != m_children.crend(); ++child) {
        if (list)
            emit list->starting(this);
        const bool ran = (*child)->checkInstalled();
        if (list)
            emit list->finished(this);
        if (!ran) {
            if (list)
                emit list->skipped(countItems() - 1);
            return false;
        }
    }
    checkState();
    // What is on the system counts as selected.
    if (m_installed != notInstalled && !m_installFlag)
        setInstall(true, false);
    return true;
}

void InstallConfigurationItem::buildTree(InstallConfigurationItemBuilder &builder, void *parent, bool includeSelf)
{
    if (!isVisible())
        return;
    if (includeSelf)
        parent = builder.addItem(parent, this);
    for (InstallConfigurationItem *child : m_children)
        child->buildTree(builder, parent, true);
}

int InstallConfigurationItem::countItems() const
{
    int count = 1;
    for (const InstallConfigurationItem *child : m_children)
        count += child->countItems();
    return count;
}

int InstallConfigurationItem::countItems(InstalledState state, bool willInstallValue) const
{
    int count = m_installed == state && willInstall() == willInstallValue ? 1 : 0;
    for (const InstallConfigurationItem *child : m_children)
        count += child->countItems(state, willInstallValue);
    return count;
}

void InstallConfigurationItem::findItems(const char *className, QList<InstallConfigurationItem *> &list)
{
    if (inherits(className))
        list.append(this);
    for (InstallConfigurationItem *child : m_children)
        child->findItems(className, list);
}

bool InstallConfigurationItem::hasLevelChoice() const
{
    if (m_level == 1 || m_level == 2)
        return true;
    for (const InstallConfigurationItem *child : m_children) {
        if (child->hasLevelChoice())
            return true;
    }
    return false;
}

void InstallConfigurationItem::doInstall() {}

void InstallConfigurationItem::doRemove() {}

void InstallConfigurationItem::checkState() {}

void InstallConfigurationItem::setTotalSteps(int steps)
{
    emit totalSteps(qMax(steps, 2));
}

InstallConfigurationList::InstallConfigurationList(InstallMacros &macros, RegistryStore &registry)
    : InstallConfigurationItem(macros, QStringLiteral("Install Configuration List"), QString(), 0, true, allSystems),
      m_registry(registry)
{
}

InstallConfigurationList::~InstallConfigurationList() = default;
