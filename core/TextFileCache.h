// One text file kept in memory while it is unchanged: the target layer reads its target script
// before every scripted operation, and reads it from disk again only when the file's time, its
// path or the caller's key changed.
#pragma once

#include <QDateTime>
#include <QString>

class TextFileCache {
public:
    // The remembered text when the path, the file's modification time and the key all match
    // what was remembered; otherwise the file is read whole into the remembered text. Throws
    // HException "Cannot open <native path>" when it cannot be read. The owner sets the
    // remembered path, time and key (remember()).
    QString text(const QString &path, const QString &key);
    void remember(const QString &path, const QDateTime &time, const QString &key);
    void clear();

    const QString &path() const { return m_path; }
    const QDateTime &time() const { return m_time; }
    const QString &key() const { return m_key; }

private:
    QString m_path;
    QDateTime m_time;
    QString m_key;
    QString m_text;
};
