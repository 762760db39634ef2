#include "install/InstallDesktopItems.h"

#include "core/FileOperations.h"
#include "core/RegistryStore.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace {

const QString entryGroup = QStringLiteral("Desktop Entry");
const QString defaultsGroup = QStringLiteral("Default Applications");
const QString addedGroup = QStringLiteral("Added Associations");

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    if (!makeDirectoryPath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// Escapes of a desktop entry's string values.
QString escapedValue(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// The directories climbed from `directory` while they are empty, stopping below `root`: the
// menu root itself and everything above it stay.
void removeEmptiedDirectories(QString directory, const QString &root)
{
    const QString stop = QDir::cleanPath(root);
    for (directory = QDir::cleanPath(directory); directory.startsWith(stop + QLatin1Char('/'));
         directory = QFileInfo(directory).absolutePath()) {
        QDir dir(directory);
        if (!dir.exists() || !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            break;
        if (!dir.rmdir(directory))
            break;
    }
}

// Runs a desktop database tool; a missing one or a failure changes nothing of the result.
void runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Its notes about search paths are no business of the person installing.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (process.waitForStarted(5000))
        process.waitForFinished(60000);
}

// What update-mime-database makes of the packages: when no package is left, nothing in the
// directory is the user's, and the database goes with the last of them.
void removeGeneratedMimeDatabase(const QString &mimeDirectory)
{
    QDir dir(mimeDirectory);
    if (!dir.exists())
        return;
    const QDir packages(dir.filePath(QStringLiteral("packages")));
    if (packages.exists() && !packages.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return;
    static const char *const generated[] = {"aliases", "generic-icons", "globs", "globs2", "icons", "magic",
                                            "mime.cache", "subclasses", "treemagic", "types", "version",
                                            "XMLnamespaces"};
    for (const char *name : generated)
        QFile::remove(dir.filePath(QString::fromLatin1(name)));
    // The media-type directories hold one generated file per type.
    for (const QString &media : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (media == QLatin1String("packages"))
            continue;
        QDir types(dir.filePath(media));
        bool onlyTypes = true;
        for (const QFileInfo &entry : types.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            onlyTypes = onlyTypes && entry.isFile() && entry.suffix() == QLatin1String("xml");
        if (onlyTypes)
            types.removeRecursively();
    }
    dir.rmdir(packages.path());
    dir.rmdir(mimeDirectory);
}

QString mimeTypeOfExtension(const QString &extension)
{
    if (extension == QLatin1String(".kxp"))
        return QStringLiteral("application/x-tarvex-project");
    if (extension == QLatin1String(".kxq"))
        return QStringLiteral("application/x-tarvex-package");
    if (extension == QLatin1String(".kxr"))
        return QStringLiteral("application/x-tarvex-archive");
    QString bare = extension;
    while (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    return QStringLiteral("application/x-tarvex-") + bare.toLower();
}

QStringList splitList(const QString &value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

QString desktopExecLine(const QStringList &words)
{
    QStringList out;
    for (const QString &word : words) {
        if (word == QLatin1String("%1")) {
            out << QStringLiteral("%f");
            continue;
        }
        // A literal percent sign is doubled; reserved characters need the word quoted, and
        // inside quotes ", `, $ and \ take a backslash.
        QString text = word;
        text.replace(QLatin1Char('%'), QStringLiteral("%%"));
        static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
        bool quote = text.isEmpty();
        for (QChar c : text)
            quote = quote || reserved.contains(c);
        if (!quote) {
            out << text;
            continue;
        }
        QString quoted = QStringLiteral("\"");
        for (QChar c : text) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        out << quoted + QLatin1Char('"');
    }
    // The value itself is a string: its backslashes are escaped once more.
    return escapedValue(out.join(QLatin1Char(' ')));
}

bool DesktopKeyFile::load(const QString &path)
{
    m_lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString group;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        Line line{group, QString(), text};
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            group = trimmed.mid(1, trimmed.size() - 2);
            line.group = group;
        } else if (!trimmed.startsWith(QLatin1Char('#')) && trimmed.contains(QLatin1Char('='))) {
            line.key = trimmed.left(trimmed.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.append(line);
    }
    // The split leaves an empty last line after the final line feed.
    if (!m_lines.isEmpty() && m_lines.last().text.isEmpty() && m_lines.last().key.isEmpty())
        m_lines.removeLast();
    return true;
}

QString DesktopKeyFile::value(const QString &group, const QString &key) const
{
    for (const Line &line : m_lines)
        if (line.group == group && line.key == key)
            return line.text.mid(line.text.indexOf(QLatin1Char('=')) + 1).trimmed();
    return QString();
}

void DesktopKeyFile::setValue(const QString &group, const QString &key, const QString &value)
{
    const QString text = key + QLatin1Char('=') + value;
    qsizetype last = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].group != group)
            continue;
        if (m_lines[i].key == key) {
            m_lines[i].text = text;
            return;
        }
        if (!m_lines[i].text.trimmed().isEmpty())
            last = i;
    }
    if (last < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().text.trimmed().isEmpty())
            m_lines.append({QString(), QString(), QString()});
        m_lines.append({group, QString(), QLatin1Char('[') + group + QLatin1Char(']')});
        last = m_lines.size() - 1;
    }
    m_lines.insert(last + 1, {group, key, text});
}

void DesktopKeyFile::remove(const QString &group, const QString &key)
{
    const qsizetype before = m_lines.size();
    m_lines.removeIf([&](const Line &line) { return line.group == group && line.key == key; });
    if (m_lines.size() == before)
        return;
    // A group the removal emptied goes too, with the blank line that set it apart.
    for (const Line &line : m_lines)
        if (line.group == group && !line.key.isEmpty())
            return;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].group != group || !m_lines[i].key.isEmpty() || !m_lines[i].text.trimmed().startsWith(QLatin1Char('[')))
            continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && m_lines[end].group == group && m_lines[end].text.trimmed().isEmpty())
            ++end;
        qsizetype start = i;
        if (start > 0 && m_lines[start - 1].text.trimmed().isEmpty())
            --start;
        m_lines.remove(start, end - start);
        return;
    }
}

bool DesktopKeyFile::hasEntries() const
{
    for (const Line &line : m_lines)
        if (!line.key.isEmpty())
            return true;
    return false;
}

QByteArray DesktopKeyFile::text() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.text.toUtf8() + '\n';
    return out;
}

// Out of line, so the classes have one home for their tables.
InstallWindowsShortcutConfigurationItem::~InstallWindowsShortcutConfigurationItem() = default;

QString InstallWindowsShortcutConfigurationItem::menuRoot() const
{
    return QDir::cleanPath(expand(QStringLiteral("$(OSAppDir)/applications")));
}

QString InstallWindowsShortcutConfigurationItem::linkPath() const
{
    const QString link = expand(m_shortcut) + QStringLiteral(".desktop");
    if (m_settings == 1 || m_settings == 2 || m_settings == 3)
        return QDir::cleanPath(menuRoot() + QLatin1Char('/') + link);
    return QDir::cleanPath(link);
}

void InstallWindowsShortcutConfigurationItem::doInstall()
{
    emit progress(0);
    const QString link = linkPath();
    QStringList words{expand(m_target)};
    words += QProcess::splitCommand(expand(m_arguments));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapedValue(QFileInfo(link).completeBaseName()) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + escapedValue(name()) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + desktopExecLine(words) + QLatin1Char('\n');
    const QString directory = expand(m_workingDirectory);
    if (!directory.isEmpty())
        text += QStringLiteral("Path=") + escapedValue(directory) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\nCategories=Development;\n");
    if (!writeWhole(link, text.toUtf8()) || !QFileInfo::exists(link))
        throw InstallException(QStringLiteral("Cannot create shortcut to ") + m_shortcut);
    emit progress(1);
}

void InstallWindowsShortcutConfigurationItem::doRemove()
{
    emit progress(0);
    const QString link = linkPath();
    QFile::remove(link);
    removeEmptiedDirectories(QFileInfo(link).absolutePath(), menuRoot());
    emit progress(1);
}

void InstallWindowsShortcutConfigurationItem::checkState()
{
    setInstalled(QFileInfo::exists(linkPath()) ? fullyInstalled : notInstalled, false);
}

InstallWindowsFileAssociationConfigurationItem::InstallWindowsFileAssociationConfigurationItem(
    int kind, const QString &extension, const QString &typeDescription, InstallConfigurationItem *parent,
    const QString &name, const QString &description, int level, bool visible, quint32 osMask)
    : InstallFileAssociationConfigurationItem(kind, extension, typeDescription, parent, name, description, level,
                                              visible, osMask)
{
    m_progId = expand(QStringLiteral("$(Product)") + extension + QStringLiteral(".$(Version)"));
    m_progId.remove(QLatin1Char(' '));
    m_openWithProgId = expand(QStringLiteral("$(Product)") + extension + QStringLiteral(".openwith.$(Version)"));
    m_openWithProgId.remove(QLatin1Char(' '));
}

InstallWindowsFileAssociationConfigurationItem::~InstallWindowsFileAssociationConfigurationItem() = default;

QString InstallWindowsFileAssociationConfigurationItem::mimeType() const
{
    return mimeTypeOfExtension(extension());
}

QString InstallWindowsFileAssociationConfigurationItem::desktopEntryPath(const QString &id) const
{
    return QDir::cleanPath(expand(QStringLiteral("$(OSAppDir)/applications/")) + QLatin1Char('/') + id
                           + QStringLiteral(".desktop"));
}

QString InstallWindowsFileAssociationConfigurationItem::mimePackagePath() const
{
    return QDir::cleanPath(expand(QStringLiteral("$(OSAppDir)/mime/packages")) + QLatin1Char('/') + m_progId
                           + QStringLiteral(".xml"));
}

QString InstallWindowsFileAssociationConfigurationItem::mimeAppsPath() const
{
    return QDir::cleanPath(expand(QStringLiteral("$(OSConfigDir)/mimeapps.list")));
}

QString InstallWindowsFileAssociationConfigurationItem::previousHandlerKey() const
{
    return expand(QStringLiteral("$(ProductRegKey)/OldAssociations/")) + m_progId;
}

void InstallWindowsFileAssociationConfigurationItem::doInstall()
{
    emit progress(0);
    const QString type = mimeType();
    const QString glob = QLatin1Char('*') + extension();
    QString package = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    package += QStringLiteral("  <mime-type type=\"") + type.toHtmlEscaped() + QStringLiteral("\">\n");
    package += QStringLiteral("    <comment>") + typeDescription().toHtmlEscaped() + QStringLiteral("</comment>\n");
    package += QStringLiteral("    <glob pattern=\"") + glob.toHtmlEscaped() + QStringLiteral("\"/>\n");
    package += QStringLiteral("  </mime-type>\n</mime-info>\n");
    if (writeWhole(mimePackagePath(), package.toUtf8()))
        runQuietly(QStringLiteral("update-mime-database"),
                   {QDir::cleanPath(QFileInfo(mimePackagePath()).absolutePath() + QStringLiteral("/.."))});

    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    entry += QStringLiteral("Name=") + escapedValue(expand(QStringLiteral("$(Product) $(Version)"))) + QLatin1Char('\n');
    entry += QStringLiteral("Comment=") + escapedValue(typeDescription()) + QLatin1Char('\n');
    if (!m_commands.isEmpty())
        entry += QStringLiteral("Exec=") + desktopExecLine(QProcess::splitCommand(expand(m_commands.at(0))))
                 + QLatin1Char('\n');
    entry += QStringLiteral("MimeType=") + type + QStringLiteral(";\nNoDisplay=true\nTerminal=false\n");
    if (m_commands.size() > 1) {
        entry += QStringLiteral("Actions=DisableLauncher;\n\n[Desktop Action DisableLauncher]\n"
                                "Name=Open without the launcher\n");
        entry += QStringLiteral("Exec=") + desktopExecLine(QProcess::splitCommand(expand(m_commands.at(1))))
                 + QLatin1Char('\n');
    }
    const QString id = m_progId + QStringLiteral(".desktop");
    if (!writeWhole(desktopEntryPath(m_progId), entry.toUtf8()))
        return;

    DesktopKeyFile apps;
    apps.load(mimeAppsPath());
    const QString previous = apps.value(defaultsGroup, type);
    if (!previous.isEmpty() && previous != id) {
        registry().setValue(previousHandlerKey() + QStringLiteral("/Handler"), previous);
        registry().save();
    }
    apps.setValue(defaultsGroup, type, id);
    QStringList added = splitList(apps.value(addedGroup, type));
    added.removeAll(id);
    added.prepend(id);
    apps.setValue(addedGroup, type, added.join(QLatin1Char(';')) + QLatin1Char(';'));
    writeWhole(mimeAppsPath(), apps.text());
    emit progress(1);
}

void InstallWindowsFileAssociationConfigurationItem::doRemove()
{
    emit progress(0);
    const QString type = mimeType();
    const QString id = m_progId + QStringLiteral(".desktop");
    QFile::remove(desktopEntryPath(m_progId));
    QFile::remove(desktopEntryPath(m_openWithProgId));

    const QString package = mimePackagePath();
    const QString mimeDirectory = QDir::cleanPath(QFileInfo(package).absolutePath() + QStringLiteral("/.."));
    if (QFile::remove(package)) {
        const QDir packages(QFileInfo(package).absolutePath());
        if (packages.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            removeGeneratedMimeDatabase(mimeDirectory);
        else
            runQuietly(QStringLiteral("update-mime-database"), {mimeDirectory});
    }

    const QString previousKey = previousHandlerKey() + QStringLiteral("/Handler");
    const QString previous = registry().value(previousKey);
    DesktopKeyFile apps;
    if (apps.load(mimeAppsPath())) {
        QStringList added = splitList(apps.value(addedGroup, type));
        added.removeAll(id);
        if (added.isEmpty())
            apps.remove(addedGroup, type);
        else
            apps.setValue(addedGroup, type, added.join(QLatin1Char(';')) + QLatin1Char(';'));
        // Another program that took the type since keeps it.
        if (apps.value(defaultsGroup, type) == id) {
            if (previous.isEmpty())
                apps.remove(defaultsGroup, type);
            else
                apps.setValue(defaultsGroup, type, previous);
        }
        if (apps.hasEntries())
            writeWhole(mimeAppsPath(), apps.text());
        else
            QFile::remove(mimeAppsPath());
    }
    if (!registry().value(previousKey).isNull() || !registry().subkeys(previousHandlerKey()).isEmpty()) {
        registry().removeKey(previousHandlerKey());
        registry().save();
    }
    emit progress(1);
}

void InstallWindowsFileAssociationConfigurationItem::checkState()
{
    const bool present = QFileInfo::exists(desktopEntryPath(m_progId)) || QFileInfo::exists(desktopEntryPath(m_openWithProgId));
    setInstalled(present ? fullyInstalled : notInstalled, false);
}
