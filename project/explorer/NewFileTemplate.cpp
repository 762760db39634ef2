#include "project/explorer/NewFileTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

NewFileTemplate::NewFileTemplate(QObject *parent, const QString &category, const QString &name,
                                 const QString &description, const QString &extension, const QIcon &icon)
    : QObject(parent), m_category(category), m_name(name), m_description(description), m_extension(extension),
      m_icon(icon)
{
}

QString NewFileTemplate::displayText() const
{
    return m_extension.isEmpty() ? m_name : m_name + QStringLiteral(" (.") + m_extension + u')';
}

QString NewFileTemplate::fileNameFor(const QString &baseName) const
{
    // A name with an extension of its own keeps it, even another kind's ("x.h" under C File);
    // a trailing dot leaves the extension part empty, so the template's is added after it.
    const qsizetype dot = baseName.lastIndexOf(u'.');
    if (m_extension.isEmpty() || (dot >= 0 && dot < baseName.size() - 1))
        return baseName;
    return baseName + u'.' + m_extension;
}

bool NewFileTemplate::createFile(const QString &path, QString &error) const
{
    const QFileInfo existing(path);
    if (existing.isFile())
        return true;  // never replaced: the file keeps what it holds
    if (existing.exists()) {
        error = QStringLiteral("'%1' exists and is not a file.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!QDir().mkpath(existing.absolutePath())) {
        error = QStringLiteral("Cannot create the folder '%1'.").arg(QDir::toNativeSeparators(existing.absolutePath()));
        return false;
    }
    QFile file(path);
    // NewOnly: a file made meanwhile by someone else is not replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = QStringLiteral("Cannot create '%1': %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
