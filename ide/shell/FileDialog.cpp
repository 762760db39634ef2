#include "ide/shell/FileDialog.h"

#include <QStringList>

FileDialog::FileDialog(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FileDialog"));
}

void FileDialog::addFilter(const QString &patterns, const QString &text)
{
    m_filters.append({patterns, text});
}

int FileDialog::setDefaultFilter(const QString &text)
{
    for (int i = 0; i < m_filters.size(); ++i) {
        const QString &patterns = m_filters.at(i).first;
        if (patterns == text || patterns.split(QLatin1Char(';')).contains(text)) {
            m_current = i + 1;
            return m_current;
        }
    }
    return 0;
}

QString FileDialog::defaultFilter() const
{
    return m_current > 0 ? m_filters.at(m_current - 1).first : QString();
}
