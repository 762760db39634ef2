// The shortcut and file-association items of the component tree, as the freedesktop desktop
// reads them. A shortcut is a desktop entry in a menu folder below the user's applications
// directory; an association is a shared-mime-info type for the extension, a desktop entry that
// opens such files with the IDE (and, as its second action, without the launcher), and the
// default handler of the type in mimeapps.list. The handler that was the default before is kept
// in the registry store and put back at removal when ours is still the default then.
// Association failures are silent: the installation stands without them.
#pragma once

#include "install/InstallItemKinds.h"

class InstallWindowsShortcutConfigurationItem : public InstallConfigurationItem {
    Q_OBJECT
public:
    // `settings`: 1 or 2 puts the entry below the applications directory (the menu root); any
    // other value takes the expanded shortcut as the entry's own path.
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

    // The desktop entry's path: the expanded shortcut + ".desktop", below the menu root.
    QString linkPath() const;
    // "$(OSAppDir)/applications", expanded: removal never climbs to it or above it.
    QString menuRoot() const;

protected:
    void doInstall() override;
    void doRemove() override;
    void checkState() override;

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
    InstallWindowsFileAssociationConfigurationItem(int kind, const QString &extension, const QString &typeDescription,
                                                   InstallConfigurationItem *parent, const QString &name,
                                                   const QString &description, int level, bool visible,
                                                   quint32 osMask);
    ~InstallWindowsFileAssociationConfigurationItem() override;

    void setIcon(const QString &icon) { m_icon = icon; }
    // The first command opens the file; the second is the entry's extra action. "%1" stands for
    // the file.
    void addCommand(const QString &command) { m_commands.append(command); }
    const QString &icon() const { return m_icon; }
    const QStringList &commands() const { return m_commands; }

    // "$(Product)" + extension + ".$(Version)" expanded, without blanks ("TarvexforMSP430.kxp.3.1").
    const QString &progId() const { return m_progId; }
    const QString &openWithProgId() const { return m_openWithProgId; }
    // "application/x-tarvex-project" and its kin.
    QString mimeType() const;
    QString desktopEntryPath(const QString &id) const;
    QString mimePackagePath() const;
    QString mimeAppsPath() const;
    // The registry store's key that keeps the handler that was the default before.
    QString previousHandlerKey() const;

protected:
    void doInstall() override;
    void doRemove() override;
    void checkState() override;

private:
    QString m_icon;
    QStringList m_commands;
    QString m_progId;
    QString m_openWithProgId;
};

// A command written as the installer writes commands (quoted words, "%1" for the file) as a
// desktop entry's Exec value: each word quoted where it needs it, "%1" as the file code %f.
QString desktopExecLine(const QStringList &words);

// mimeapps.list and desktop entries alike: groups of key=value lines, kept in their order with
// the comments and lines not understood.
class DesktopKeyFile {
public:
    bool load(const QString &path);
    QString value(const QString &group, const QString &key) const;
    void setValue(const QString &group, const QString &key, const QString &value);
    void remove(const QString &group, const QString &key);
    bool hasEntries() const;
    QByteArray text() const;

private:
    struct Line {
        QString group;
        QString key;
        QString text;
    };
    QList<Line> m_lines;
};
