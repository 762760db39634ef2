#include "core/TextFileCache.h"

#include "core/HException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

QString TextFileCache::text(const QString &path, const QString &key)
{
    if (!m_path.isEmpty() && path == m_path && key == m_key && QFileInfo(path).lastModified() == m_time)
        return m_text;
    const QString native = QDir::toNativeSeparators(path);
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        throw HException(("Cannot open " + native).toStdString());
    QTextStream stream(&file);
    m_text = stream.readAll();
    return m_text;
}

void TextFileCache::remember(const QString &path, const QDateTime &time, const QString &key)
{
    m_path = path;
    m_time = time;
    m_key = key;
}

void TextFileCache::clear()
{
    m_path.clear();
    m_time = QDateTime();
    m_key.clear();
    m_text.clear();
}
