// Replace-or-write-in-place output, so that naming a device as output never replaces the device.
#include "core/SaveFile.h"

#include <QFileInfo>

OutputSaveFile::OutputSaveFile(const QString &path) : m_save(path), m_plain(path)
{
    const QFileInfo info(path);
    m_direct = info.exists() && !info.isFile() && !info.isDir();
}

bool OutputSaveFile::open(QIODevice::OpenMode mode)
{
    return device().open(mode);
}

bool OutputSaveFile::commit()
{
    if (!m_direct)
        return m_save.commit();
    const bool ok = m_plain.flush() && m_plain.error() == QFileDevice::NoError;
    m_plain.close();
    return ok && m_plain.error() == QFileDevice::NoError;
}

void OutputSaveFile::cancelWriting()
{
    if (m_direct)
        m_plain.close();
    else
        m_save.cancelWriting();
}

QString OutputSaveFile::errorString() const
{
    return m_direct ? m_plain.errorString() : m_save.errorString();
}
