#include "install/InstallComponentTree.h"

#include "install/InstallDesktopItems.h"

namespace {

constexpr quint32 all = InstallConfigurationItem::allSystems;

struct ArchiveRow {
    const char *name;
    const char *description;
    const char *prefix;
};

// Items 6.1 to 6.8: each directory of the payload, installed under the same name.
constexpr ArchiveRow archiveRows[] = {
    {"Binary Files", "Executable files required to run $(Product)", "bin"},
    {"Help Files", "$(Product) help files", "html"},
    {"Include Files", "$(Product) include files", "include"},
    {"Library Files", "$(Product) library files", "lib"},
    {"LLVM Files", "Install LLVM tools", "llvm"},
    {"Source Files", "$(Product) source files", "src"},
    {"Target Definition Files", "$(Product) target definition files", "targets"},
    {"Tutorial Files", "$(Product) tutorial files", "tutorial"},
};

struct AssociationRow {
    const char *extension;
    const char *type;
};

constexpr AssociationRow associationRows[] = {
    {".kxp", "Tarvex Project File"},
    {".kxq", "Tarvex Package File"},
    {".kxr", "Tarvex Archive File"},
};

} // namespace

InstallStandardInstallerConfigurationList::InstallStandardInstallerConfigurationList(InstallMacros &macros,
                                                                                     RegistryStore &registry)
    : InstallConfigurationList(macros, registry)
{
    const QString installer = QString::fromLatin1(installedInstallerName);
    const QString remover = QString::fromLatin1(removerProgramName);
    // The running installer uses both, so a removal leaves them to the remover. No run-time
    // libraries sit beside the installer here.
    new InstallFilesConfigurationItem(
        {
            {QStringLiteral("$(SrcDir)/bin/setup"), QStringLiteral("$(InstallerDir)/") + installer,
             InstallFileEntryFlag::KeptForRemover},
            {QStringLiteral("$(SrcDir)/bin/") + remover, QStringLiteral("$(InstallerDir)/") + remover,
             InstallFileEntryFlag::KeptForRemover},
        },
        this, QStringLiteral("Installer"), QString(), 0, false, all);

    auto *record = new InstallFileRemovalConfigurationItem(this, QStringLiteral("System File Remover"), QString(), 0, false);
    record->addPath(QStringLiteral("$(InstallerDir)/IConf.xml"));

    m_installerSettings = new InstallSettingKeyConfigurationItem(QStringLiteral("$(ProductRegKey)/Installer/$(Version)"),
                                                                 this, QStringLiteral("Installer Settings"), QString(),
                                                                 0, false);
    for (const char *value : {"DestDir", "SrcDir", "ProgramFolderDir"})
        m_installerSettings->registerValue(QString::fromLatin1(value));

    m_uninstallSettings = new InstallSettingKeyConfigurationItem(
        QStringLiteral("Uninstall/$(Company) $(Product) $(Version)"), this, QStringLiteral("Uninstall Settings"),
        QString(), 0, false);
    for (const char *value : {"DisplayName", "DisplayVersion", "DisplayIcon", "UninstallString", "InstallLocation",
                              "Publisher", "VersionMajor", "VersionMinor", "EstimatedSize"})
        m_uninstallSettings->registerValue(QString::fromLatin1(value));

    new InstallWindowsShortcutConfigurationItem(QStringLiteral("$(ProgramFolderDir)/Uninstall $(Product)"),
                                                QStringLiteral("$(InstallerDir)/") + installer,
                                                QStringLiteral("$(InstallerDir)"), QStringLiteral("-remove"), 1 | 2,
                                                this, QStringLiteral("Uninstall shortcut"), QString(), 0, false, all);
}

ConfigurationList::ConfigurationList(InstallMacros &macros, RegistryStore &registry)
    : InstallStandardInstallerConfigurationList(macros, registry)
{
    auto *product = new InstallConfigurationItem(this, QStringLiteral("$(Product) $(Version)"),
                                                 QStringLiteral("$(Product) $(Version) Installation"), 0, true, all);
    for (const ArchiveRow &row : archiveRows) {
        const QString prefix = QString::fromLatin1(row.prefix);
        auto *archive = new InstallArchiveConfigurationItem(
            prefix, QStringLiteral("$(DestDir)/") + prefix, product, QString::fromLatin1(row.name),
            QString::fromLatin1(row.description), 0, true, all, InstallArchiveFlag::Install | InstallArchiveFlag::Remove);
        if (prefix == QLatin1String("bin"))
            archive->setExcludedFiles({QStringLiteral("setup"), QString::fromLatin1(removerProgramName)});
    }
    new InstallWindowsShortcutConfigurationItem(QStringLiteral("$(ProgramFolderDir)/Kestrum for MSP430 $(Version)"),
                                                QStringLiteral("$(DestDir)/bin/kestrum"),
                                                QStringLiteral("$(DestDir)/bin"), QString(), 1 | 2, product,
                                                QStringLiteral("Kestrum Shortcut"),
                                                QStringLiteral("Install shortcut for Kestrum"), 0, false, all);
    const QString program = QStringLiteral("\"$(DestDir)/bin/kestrum\"");
    for (const AssociationRow &row : associationRows) {
        const QString extension = QString::fromLatin1(row.extension);
        auto *association = new InstallWindowsFileAssociationConfigurationItem(
            1, extension, QString::fromLatin1(row.type), product, extension + QStringLiteral(" File Association"),
            QStringLiteral("Associate files with extension ") + extension + QStringLiteral(" with $(Product)"), 0,
            true, all);
        association->setIcon(QStringLiteral("$(DestDir)/bin/kestrum,1"));
        association->addCommand(program + QStringLiteral(" \"%1\""));
        association->addCommand(program + QStringLiteral(" -disable-launcher \"%1\""));
    }
    auto *contents = new InstallFileRemovalConfigurationItem(product, QStringLiteral("File Remover"), QString(), 0, false);
    contents->addPath(QStringLiteral("$(DestDir)/html/contents.bin"));
}
