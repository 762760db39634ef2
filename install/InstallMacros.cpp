#include "install/InstallMacros.h"

#include "core/ApplicationPaths.h"
#include "core/FileOperations.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "install/InstallException.h"
#include "install/InstallPrompts.h"
#include "install/InstallSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString lastComponent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isWritableFile(const QFileInfo &info)
{
    return info.isSymLink() || ((info.permissions() & QFileDevice::WriteOwner) && info.isWritable());
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

} // namespace

InstallMacros &InstallMacros::instance()
{
    // Never destroyed: items and media use it until the process is replaced or ends.
    static InstallMacros *macros = new InstallMacros;
    return *macros;
}

void InstallMacros::defineDefaults(const QString &programPath)
{
    setMacro(QStringLiteral("Company"), companyName());
    setMacro(QStringLiteral("Product"), productFamilyTitle());
    setMacro(QStringLiteral("Version"), versionPrefix() + minorVersionText());
    // The installer runs from bin/ of the tree it installs (a build tree is one), so the
    // medium is the directory above it.
    setPathMacro(QStringLiteral("SrcDir"), QStringLiteral("$(SrcInstallerDir)/.."));
    setPathMacro(QStringLiteral("DestDir"), QStringLiteral("$(OSAppDir)/$(Company)/$(Product) $(Version)"));
    setPathMacro(QStringLiteral("ProgramFolderDir"), QStringLiteral("$(Company)/$(Product) $(Version)"));
    setPathMacro(QStringLiteral("InstallerDir"), QStringLiteral("$(DestDir)/bin"));
    // The registry store keys products by the organisation, as the installations launcher reads them.
    setPathMacro(QStringLiteral("ProductRegKey"), QStringLiteral("Drevik/$(Product)"));
    setPathMacro(QStringLiteral("SrcInstallerDir"), QFileInfo(programPath).absolutePath());
    setPathMacro(QStringLiteral("CurrentDir"), QDir::currentPath());
    setPathMacro(QStringLiteral("OSRootDir"), QStringLiteral("/"));
    setPathMacro(QStringLiteral("OSDir"), QStringLiteral("/"));
    setPathMacro(QStringLiteral("OSArch"), osArchitecture());
    // Programs go to the user's data directory; no rights beyond the user's are needed.
    setPathMacro(QStringLiteral("OSAppDir"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // Where the desktop's default handlers are chosen (mimeapps.list).
    setPathMacro(QStringLiteral("OSConfigDir"), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    setPathMacro(QStringLiteral("HomeDir"), QDir::homePath());
    setPathMacro(QStringLiteral("TmpDir"), tempDirectory());
}

void InstallMacros::setMacro(const QString &name, const QString &value)
{
    m_entries[name].value = value;
}

void InstallMacros::setPathMacro(const QString &name, const QString &value)
{
    Entry &entry = m_entries[name];
    entry.value = value;
    entry.kind = Path;
}

QString InstallMacros::value(const QString &name)
{
    return delivered(m_entries[name]);
}

InstallMacros::Kind InstallMacros::kind(const QString &name) const
{
    const auto found = m_entries.constFind(name);
    return found == m_entries.cend() ? Plain : found->kind;
}

QString InstallMacros::delivered(const Entry &entry) const
{
    return entry.kind == Path ? cleanNativePath(entry.value) : entry.value;
}

QString InstallMacros::expand(const QString &text) const
{
    QStringList active;
    return expandInto(text, 0, active);
}

// One scan of the text, each reference replaced by its macro's value expanded in turn. The
// result is the fixed point of repeated passes, but a path macro is cleaned after its own
// references are expanded, so ".." in a value never eats a macro reference. `active` holds the
// macros being expanded: meeting one again means it refers to itself.
QString InstallMacros::expandInto(const QString &text, int depth, QStringList &active) const
{
    if (!text.contains(QLatin1String("$(")))
        return text;
    if (depth > maximumDepth)
        throw InstallException(QStringLiteral("Macros nest too deeply in '") + text + QLatin1Char('\''));
    QString result;
    result.reserve(text.size() * 2);
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1String("$("), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open + 2);
        if (close < 0) {
            result += QStringView(text).mid(from);
            break;
        }
        result += QStringView(text).mid(from, open - from);
        const QString name = text.mid(open + 2, close - open - 2);
        const auto found = m_entries.constFind(name);
        if (found == m_entries.cend()) {
            // Not ours: kept as written, and scanning goes on after its "$(".
            result += QLatin1String("$(");
            from = open + 2;
            continue;
        }
        if (active.contains(name))
            throw InstallException(QStringLiteral("Macro $(") + name + QStringLiteral(") refers to itself"));
        active.append(name);
        QString expanded = expandInto(found->value, depth + 1, active);
        active.removeLast();
        if (found->kind == Path)
            expanded = cleanNativePath(expanded);
        result += expanded;
        if (result.size() > maximumLength)
            throw InstallException(QStringLiteral("Macro expansion of '") + text.left(200)
                                   + QStringLiteral("' is too long"));
        from = close + 1;
    }
    // A replacement may complete a reference with the text around it ("$(" + "Name)").
    if (result != text && result.contains(QLatin1String("$(")) && depth < maximumDepth) {
        QString again = expandInto(result, depth + 1, active);
        return again;
    }
    return result;
}

QString InstallMacros::registryKey(const QString &key)
{
    QString normalised = key;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!normalised.startsWith(QLatin1Char('/')))
        normalised.prepend(QLatin1Char('/'));
    return normalised;
}

QString InstallMacros::locateFile(const QString &path)
{
    QString wanted = path;
    for (;;) {
        const QString expanded = expand(wanted);
        if (QFileInfo::exists(expanded))
            return expanded;
        InstallPrompter *prompter = installPrompter();
        if (!prompter || !prompter->locate(wanted))
            throw InstallException(QStringLiteral("Cannot find file '") + lastComponent(expand(wanted))
                                   + QLatin1Char('\''));
    }
}

void InstallMacros::resetAnswers()
{
    m_overwriteAnswer = 0;
    m_readOnlyAnswer = 0;
}

bool InstallMacros::mayOverwrite(const QDateTime &sourceTime, qint64 sourceSize, const QString &destination)
{
    const QFileInfo info(destination);
    if (!info.exists() && !info.isSymLink())
        return true;
    const QString name = info.fileName();
    const QString path = info.absoluteFilePath();
    // Times compare in whole seconds: archive entries keep no more.
    const qint64 destinationTime = info.lastModified().toSecsSinceEpoch();
    const qint64 sourceSeconds = sourceTime.toSecsSinceEpoch();
    if (m_overwriteAnswer == 2)
        return false;
    if (destinationTime == sourceSeconds && info.size() == sourceSize)
        return false;
    if (m_overwriteAnswer != 1) {
        QString heading;
        QString text;
        int defaultButton = InstallButton::No;
        if (destinationTime == sourceSeconds) {
            heading = name + QStringLiteral(" already exists");
            text = QStringLiteral("Do you want to overwrite ") + quoted(path) + QLatin1Char('?');
        } else if (sourceSeconds > destinationTime) {
            heading = QStringLiteral("Older version of ") + name + QStringLiteral(" already exists");
            text = QStringLiteral("Do you want to overwrite ") + quoted(path) + QStringLiteral(" with newer file?");
            defaultButton = InstallButton::Yes;
        } else {
            heading = QStringLiteral("Newer version of ") + name + QStringLiteral(" already exists");
            text = QStringLiteral("Do you want to overwrite ") + quoted(path) + QStringLiteral(" with older file?");
        }
        switch (askUserAll(heading, text, defaultButton)) {
        case InstallButton::Cancel:
            throw InstallUserCancelException();
        case InstallButton::YesToAll:
            m_overwriteAnswer = 1;
            break;
        case InstallButton::NoToAll:
            m_overwriteAnswer = 2;
            return false;
        case InstallButton::Yes:
            break;
        default:
            return false;
        }
    }
    // Read-only is the owner's write bit, as the file's attribute: it holds for root too.
    if (isWritableFile(info))
        return true;
    if (m_readOnlyAnswer == 2)
        return false;
    if (m_readOnlyAnswer == 0) {
        switch (askUserAll(name + QStringLiteral(" is a read only file"),
                           QStringLiteral("Do you want to overwrite read only file ") + quoted(path) + QLatin1Char('?'),
                           InstallButton::No)) {
        case InstallButton::YesToAll:
            m_readOnlyAnswer = 1;
            break;
        case InstallButton::No:
            return false;
        case InstallButton::NoToAll:
            m_readOnlyAnswer = 2;
            return false;
        case InstallButton::Cancel:
            throw InstallUserCancelException();
        default:
            break;
        }
    }
    for (;;) {
        setFileWritable(path, true);
        if (isWritableFile(QFileInfo(path)))
            return true;
        // Nobody to ask again: skip the file rather than try for ever.
        if (!installPrompter())
            return false;
        const int answer = askUser(QStringLiteral("Cannot make ") + name + QStringLiteral(" writable"),
                                   QStringLiteral("Do you want to skip over installation of ") + path + QLatin1Char('?'),
                                   InstallButton::Yes | InstallButton::No | InstallButton::Cancel, InstallButton::Yes);
        if (answer == InstallButton::Yes)
            return false;
        if (answer == InstallButton::Cancel)
            throw InstallUserCancelException();
    }
}
