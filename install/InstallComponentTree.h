// The tree this product installs. InstallStandardInstallerConfigurationList holds what every
// installation has (the installer's own files, its record, its two registry records, the
// uninstall shortcut); ConfigurationList adds the product's components under one group.
#pragma once

#include "install/InstallConfigurationItem.h"

class InstallSettingKeyConfigurationItem;

// The installer program, as the installation keeps it, and the remover beside it.
inline constexpr const char *installedInstallerName = "uninstall";
inline constexpr const char *removerProgramName = "remover";

class InstallStandardInstallerConfigurationList : public InstallConfigurationList {
public:
    InstallStandardInstallerConfigurationList(InstallMacros &macros, RegistryStore &registry);

    // "$(ProductRegKey)/Installer/$(Version)": DestDir, SrcDir, ProgramFolderDir.
    InstallSettingKeyConfigurationItem *installerSettings() const { return m_installerSettings; }
    // "Uninstall/$(Company) $(Product) $(Version)": what a list of installed programs shows.
    InstallSettingKeyConfigurationItem *uninstallSettings() const { return m_uninstallSettings; }

private:
    InstallSettingKeyConfigurationItem *m_installerSettings;
    InstallSettingKeyConfigurationItem *m_uninstallSettings;
};

class ConfigurationList : public InstallStandardInstallerConfigurationList {
public:
    ConfigurationList(InstallMacros &macros, RegistryStore &registry);
};
