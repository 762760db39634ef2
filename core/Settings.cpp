// The settings file: written line by line in a fixed form, read back through the DOM, and
// replaced through a temporary of the writer's own and ".bak", so that a crash, a full disk or
// a second writer never loses the old file.
#include "core/Settings.h"

#include "core/FileOperations.h"
#include "core/Formatting.h"
#include "core/OutputTemporary.h"
#include "core/Wildcard.h"
#include "core/XMLDepth.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "&middot;" is an HTML entity that XML does not declare: a file holding it would not
// parse at all, so the writer leaves the middle dot as a character and the reader accepts
// files written with the entity.
const QLatin1String middotEntity("&middot;");

QString escapeForFile(const QString &text)
{
    QString s = htmlEscape(text);
    s.replace(middotEntity, QString(QChar(0xB7)));
    return s;
}

// The DOM reader drops text made only of white space (also when written as character
// references), so such a value, an indentation string say, is written as a CDATA section.
bool onlyWhiteSpace(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return true;
}

QString valueForFile(const QString &value)
{
    if (onlyWhiteSpace(value))
        return QLatin1String("<![CDATA[") + value + QLatin1String("]]>");
    return escapeForFile(value);
}

bool writeWhole(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

} // namespace

Settings::Settings() = default;

Settings::~Settings()
{
    // Saving an unchanged store could only overwrite what another process wrote since.
    if (m_dirty)
        sync();
}

void Settings::open(const FilePath &file)
{
    m_file = file;
    m_damageReport.clear();
    if (!load()) {
        setAsideDamagedFile();
        // Remember the file as it was seen, so that a later sync can tell a file that was
        // missing or damaged from the start from one another process changed since.
        m_stamp = currentStamp();
        m_stampValid = true;
    }
}

void Settings::setAsideDamagedFile()
{
    // Only a file that was read whole and did not parse: one that could not be opened (no
    // file yet, no permission) is no evidence of damage.
    QString message;
    int line = 0;
    SettingsEntries ignored;
    const FileStamp before = currentStamp();
    if (m_file.isEmpty() || readSettingsFile(m_file, ignored, &message, &line) || message.isEmpty())
        return;
    // Another program may have put a new file in place meanwhile: that one is not damaged.
    if (currentStamp() != before) {
        load();
        return;
    }
    // The damaged file is kept for the user to inspect or mend; the next save writes a fresh
    // file of defaults and whatever is set meanwhile.
    const QString copy = m_file.path() + QLatin1String(".damaged");
    removeFile(copy);
    const bool kept = ::rename(QFile::encodeName(m_file.path()).constData(), QFile::encodeName(copy).constData()) == 0;
    m_damageReport = QStringLiteral("%1:%2: %3; ").arg(m_file.path()).arg(line).arg(message)
        + (kept ? QStringLiteral("kept as %1, the defaults are used").arg(copy)
                : QStringLiteral("the defaults are used"));
    qWarning().noquote() << m_damageReport;
}

Settings::FileStamp Settings::currentStamp() const
{
    FileStamp stamp;
    struct stat st;
    if (m_file.isEmpty() || ::stat(QFile::encodeName(m_file.path()).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    return stamp;
}

bool Settings::load()
{
    if (m_file.isEmpty() || !readSettingsFile(m_file, m_entries))
        return false;
    m_stamp = currentStamp();
    m_stampValid = true;
    m_dirty = false;
    return true;
}

bool Settings::save()
{
    if (m_file.isEmpty() || !writeSettingsFile(m_file, m_entries))
        return false;
    // The file now holds exactly these entries. Left marked as changed, they would later
    // overwrite what another process stores under the same keys, although this process
    // has not touched them since.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->state == SettingsEntry::Removed) {
            it = m_entries.erase(it);
        } else {
            it->state = SettingsEntry::Read;
            ++it;
        }
    }
    m_stamp = currentStamp();
    m_stampValid = true;
    m_dirty = false;
    return true;
}

QString Settings::readEntry(const QString &key, const QString &defaultValue) const
{
    auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || it->state == SettingsEntry::Removed)
        return defaultValue;
    return it->value;
}

bool Settings::writeEntry(const QString &key, const QString &value)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end() && it->state != SettingsEntry::Removed && it->value == value)
        return true;
    m_entries.insert(key, SettingsEntry{value, SettingsEntry::Changed});
    m_dirty = true;
    return true;
}

bool Settings::removeEntry(const QString &key)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        it->state = SettingsEntry::Removed;
        m_dirty = true;
    }
    return true;
}

bool Settings::removeEntries(const QString &pattern)
{
    QRegularExpression rx = wildcardRegularExpression(pattern);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (rx.match(it.key()).hasMatch())
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_dirty = true;
    return true;
}

void Settings::clear()
{
    m_entries.clear();
    if (!m_file.isEmpty()) {
        QString backup = m_file.path() + QLatin1String(".bak");
        removeFile(backup);
        ::rename(QFile::encodeName(m_file.path()).constData(), QFile::encodeName(backup).constData());
        if (QFileInfo::exists(m_file.path()))
            removeFile(m_file.path());
    }
    m_dirty = false;
}

bool Settings::sync()
{
    FileStamp now = currentStamp();
    if (m_stampValid && now == m_stamp) {
        if (m_dirty)
            save();
        return false;
    }
    if (!m_dirty) {
        load();
        return true;
    }
    SettingsEntries fresh;
    // A file that is there but cannot be read now must not be replaced by the local
    // changes alone: that would drop every other process's entries. Keep them for the next
    // sync. A file that has gone holds nothing to keep.
    if (now.exists && !readSettingsFile(m_file, fresh))
        return false;
    mergeSettingsChanges(fresh, m_entries);
    m_entries = fresh;
    save();
    return true;
}

bool readSettingsFile(const FilePath &file, SettingsEntries &entries, QString *parseError, int *parseErrorLine)
{
    QFile in(file.path());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    bytes.replace(QByteArray(middotEntity.data(), middotEntity.size()), QByteArray("&#183;"));
    QDomDocument document;
    QString message;
    int line = 0;
    if (!setDomContentChecked(document, bytes, &message, &line)) {
        if (parseError)
            *parseError = message.isEmpty() ? QStringLiteral("not a settings file") : message;
        if (parseErrorLine)
            *parseErrorLine = line;
        return false;
    }
    entries.clear();
    // Walked in document order by hand: the DOM's element lists re-walk the tree for each
    // index, which makes a large file quadratic.
    QDomNode node = document.documentElement();
    while (!node.isNull()) {
        QDomElement element = node.toElement();
        if (!element.isNull() && element.tagName() == QLatin1String("setting")) {
            QString name = element.attribute(QStringLiteral("name"));
            if (!name.isEmpty()) {
                QString value;
                QDomNode first = element.firstChild();
                if (first.isCDATASection()) {
                    value = first.toCDATASection().data();
                } else if (!first.isNull()) {
                    QString serialised;
                    QTextStream stream(&serialised);
                    first.save(stream, 0);
                    value = htmlUnescape(serialised);
                }
                entries.insert(name, SettingsEntry{value, SettingsEntry::Read});
            }
        }
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    return true;
}

bool writeSettingsFile(const FilePath &file, const SettingsEntries &entries)
{
    if (file.isEmpty())
        return false;
    makeDirectoryPath(QFileInfo(file.path()).absolutePath());

    QString text = QStringLiteral("<!DOCTYPE Tarvex_Settings_File>\n<settings>\n");
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        if (it->state == SettingsEntry::Removed)
            continue;
        text += QLatin1String("  <setting name=\"") + escapeForFile(it.key()) + QLatin1String("\">")
            + valueForFile(it->value) + QLatin1String("</setting>\n");
    }
    text += QLatin1String("</settings>\n");

    const std::string target = QFile::encodeName(file.path()).toStdString();
    const std::string backup = target + ".bak";
    // Every writer has a temporary of its own, created exclusively beside the file: two
    // programs saving at once (two IDEs, the IDE and tgtrun) never write into each other's
    // file, and a reader finds the old file until a whole new one is renamed over it.
    removeStaleOutputTemporaries(target);
    removeStaleOutputTemporaries(backup);
    std::string fresh = outputTemporaryPattern(target);
    const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool existed = ::stat(target.c_str(), &st) == 0;
    mode_t mode = existed ? st.st_mode & 07777 : 0;
    if (!existed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = writeWhole(fd, text.toUtf8());
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(fresh.c_str());
        return false;
    }

    // The backup is a hard link to the current file (a copy where links are not possible),
    // made under a name of this writer's and renamed over the old backup: the current file
    // stays where it is throughout, and no two writers share a name.
    if (existed) {
        std::string link = outputTemporaryPattern(backup);
        const int placeholder = ::mkostemp(link.data(), O_CLOEXEC);
        if (placeholder >= 0) {
            ::close(placeholder);
            ::unlink(link.c_str());
            const bool made = ::link(target.c_str(), link.c_str()) == 0
                || QFile::copy(QFile::decodeName(QByteArray::fromStdString(target)),
                               QFile::decodeName(QByteArray::fromStdString(link)));
            if (made)
                ::rename(link.c_str(), backup.c_str());
            // Gone after the rename, except where the backup already was this very file
            // (another writer's backup of the same file): rename leaves both names then.
            ::unlink(link.c_str());
        }
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

bool mergeSettingsChanges(SettingsEntries &target, const SettingsEntries &source)
{
    for (auto it = source.constBegin(); it != source.constEnd(); ++it) {
        if (it->state == SettingsEntry::Changed)
            target.insert(it.key(), SettingsEntry{it->value, SettingsEntry::Read});
        else if (it->state == SettingsEntry::Removed)
            target.remove(it.key());
    }
    return true;
}
