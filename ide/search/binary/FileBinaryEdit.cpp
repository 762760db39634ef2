#include "ide/search/binary/FileBinaryEdit.h"

#include "core/CheckedFile.h"
#include "ide/editor/core/CodeTextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>
#include <unistd.h>

FileBinaryEdit::FileBinaryEdit(const FilePath &path) : m_path(path)
{
    if (path.path().isEmpty())
        return;
    const bool writable = isWritablePath(path.path());
    m_readOnly = m_fixedSize = !writable;
    if (!QFileInfo::exists(path.path()))
        return;
    QFile file(path.path());
    if (!file.open(QIODevice::ReadOnly)) {
        m_readFailed = true;
        return;
    }
    m_data = file.readAll();
    m_readFailed = file.error() != QFileDevice::NoError;
}

bool FileBinaryEdit::isWritablePath(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    if (QFileInfo::exists(path))
        return ::access(local.constData(), W_OK) == 0;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(folder.constData(), W_OK) == 0;
}

bool FileBinaryEdit::read(quint32 address, quint8 &value) const
{
    if (address >= size()) {
        value = 0;
        return false;
    }
    value = quint8(m_data.constData()[address]);
    return true;
}

bool FileBinaryEdit::write(quint32 address, quint8 value)
{
    if (m_readOnly || address >= size())
        return false;
    m_data[qsizetype(address)] = char(value);
    markChanged(address, 1);
    changed();
    return true;
}

bool FileBinaryEdit::insert(quint32 address, quint8 value)
{
    return insertBytes(address, QByteArray(1, char(value)));
}

bool FileBinaryEdit::insertBytes(quint32 address, const QByteArray &bytes)
{
    if (m_fixedSize || bytes.isEmpty())
        return false;
    const quint64 end = quint64(qMax(address, size())) + quint64(bytes.size());
    if (end > quint64(maximumSize))
        return false;
    const quint32 oldSize = size();
    if (address >= oldSize) {
        m_data.resize(qsizetype(address), '\0');
        m_data.append(bytes);
        if (!m_marks.isEmpty())
            m_marks.resize(m_data.size(), '\0');
        markChanged(oldSize, quint32(m_data.size()) - oldSize);
    } else {
        m_data.insert(qsizetype(address), bytes);
        if (!m_marks.isEmpty())
            m_marks.insert(qsizetype(address), QByteArray(bytes.size(), '\0'));
        markChanged(address, quint32(bytes.size()));
    }
    changed();
    return true;
}

bool FileBinaryEdit::remove(quint32 address)
{
    if (address >= size())
        return false;
    // A fixed size zeroes the byte even when read-only: the editor refuses read-only edits itself.
    if (m_fixedSize) {
        m_data[qsizetype(address)] = '\0';
        markChanged(address, 1);
    } else {
        m_data.remove(qsizetype(address), 1);
        if (!m_marks.isEmpty())
            m_marks.remove(qsizetype(address), 1);
    }
    changed();
    return true;
}

bool FileBinaryEdit::resize(quint32 count)
{
    if (m_fixedSize)
        return false;
    const quint32 oldSize = size();
    m_data.resize(qsizetype(count), '\0');
    if (!m_marks.isEmpty())
        m_marks.resize(qsizetype(count), '\0');
    if (count > oldSize)
        markChanged(oldSize, count - oldSize);
    changed();
    return true;
}

bool FileBinaryEdit::toggleReadOnly()
{
    setReadOnly(!m_readOnly);
    return m_readOnly;
}

void FileBinaryEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly)
        m_fixedSize = true;
}

bool FileBinaryEdit::setFixedSize(bool fixed)
{
    m_fixedSize = fixed || m_readOnly;
    return m_fixedSize;
}

void FileBinaryEdit::clearModified()
{
    m_modified = false;
    m_marks.clear();
}

bool FileBinaryEdit::isChanged(quint32 address) const
{
    return address < quint32(m_marks.size()) && m_marks.constData()[address];
}

void FileBinaryEdit::markChanged(quint32 address, quint32 length)
{
    if (m_marks.isEmpty())
        m_marks = QByteArray(m_data.size(), '\0');
    if (quint64(address) + length <= quint64(m_marks.size()))
        std::memset(m_marks.data() + address, 1, length);
}

bool FileBinaryEdit::writeFile(const QString &path)
{
    QString reason;
    int step = -1;
    if (!CodeTextFile::replaceFile(path, m_data, m_backupDepth, &reason, &step, m_failingStep)) {
        // The log's line is the one readers search for; the system's reason follows on its own.
        if (step == CodeTextFile::CreateTemporary)
            qWarning("%s", qPrintable(QStringLiteral("Can't open %1 for writing").arg(path)));
        else
            qWarning("%s", qPrintable(QStringLiteral("Can't write %1").arg(path)));
        if (!reason.isEmpty())
            qWarning("%s", qPrintable(reason));
        return false;
    }
    return true;
}

bool FileBinaryEdit::save()
{
    if (m_readOnly || m_path.path().isEmpty() || !isWritablePath(m_path.path()))
        return false;
    if (!writeFile(m_path.path()))
        return false;
    clearModified();
    return true;
}

bool FileBinaryEdit::saveAs(const FilePath &path)
{
    if (path.path().isEmpty() || !confirmFileWrite(path.path(), QIODevice::WriteOnly))
        return false;
    if (!writeFile(path.path()))
        return false;
    clearModified();
    m_path = path;
    m_readOnly = false;
    return true;
}

void FileBinaryEdit::setData(const QByteArray &bytes)
{
    if (bytes.constData() == m_data.constData() && bytes.size() == m_data.size())
        return;
    m_data = bytes;
    m_marks.clear();
}

quint32 FileBinaryEdit::count(quint8 value) const
{
    return quint32(m_data.count(char(value)));
}

qint64 FileBinaryEdit::find(quint8 value, quint32 from) const
{
    if (from >= size())
        return -1;
    const void *hit = std::memchr(m_data.constData() + from, value, size_t(size() - from));
    return hit ? qint64(static_cast<const char *>(hit) - m_data.constData()) : -1;
}
