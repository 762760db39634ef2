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
    if (m_extension.isEmpty() || baseName.endsWith(u'.' + m_extension, Qt::CaseInsensitive))
        return baseName;
    return baseName + u'.' + m_extension;
}

bool NewFileTemplate::createFile(const QString &path, QString &error) const
{
    if (QFileInfo::exists(path)) {
        error = QStringLiteral("The file '%1' already exists.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // NewOnly: a file made meanwhile by someone else is not replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = QStringLiteral("Cannot create '%1': %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
