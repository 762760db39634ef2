// The shortcut and file-association items of the component tree. They hold what they will
// write; the menu entries and MIME associations themselves are not written yet, so installing
// them puts nothing in place and removing them takes nothing away.
#pragma once

#include "install/InstallItemKinds.h"

class InstallWindowsShortcutConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    InstallWindowsShortcutConfigurationItem(const QString &shortcut, const QString &target,
                                            const QString &workingDirectory, const QString &arguments, int settings,
                                            InstallConfigurationItem *parent, const QString &name,
                                            const QString &description, int level, bool visible, quint32 osMask)
        : InstallConfigurationItem(parent, name, description, level, visible, osMask), m_shortcut(shortcut),
          m_target(target), m_workingDirectory(workingDirectory), m_arguments(arguments), m_settings(settings)
    {
    }
    ~InstallWindowsShortcutConfigurationItem() override;

    const QString &shortcut() const { return m_shortcut; }
    const QString &target() const { return m_target; }
    const QString &workingDirectory() const { return m_workingDirectory; }
    const QString &arguments() const { return m_arguments; }
    int settings() const { return m_settings; }

private:
    QString m_shortcut;
    QString m_target;
    QString m_workingDirectory;
    QString m_arguments;
    int m_settings;
};

class InstallWindowsFileAssociationConfigurationItem : public InstallFileAssociationConfigurationItem {
    Q_OBJECT
public:
    using InstallFileAssociationConfigurationItem::InstallFileAssociationConfigurationItem;
    ~InstallWindowsFileAssociationConfigurationItem() override;

    void setIcon(const QString &icon) { m_icon = icon; }
    void addCommand(const QString &command) { m_commands.append(command); }
    const QString &icon() const { return m_icon; }
    const QStringList &commands() const { return m_commands; }

private:
    QString m_icon;
    QStringList m_commands;
};
