// The run's list of file filters ("C Source Files|c") offered by file dialogs, and the
// filter name of each extension for windows that group open files by kind.
#pragma once

#include <QHash>
#include <QStringList>

// A filter text is "<name>|<patterns>"; without a bar the whole text is the name.
QString filterName(const QString &text);
QString filterPatterns(const QString &text);

class FileFilterRegistry {
public:
    // Registers the built-in filters.
    FileFilterRegistry();

    // Appends the filter; each of its extensions not yet owned by a filter gets its name.
    void addFileFilter(const QString &filter);
    QStringList filters() const { return m_filters; }
    // "(Other Files)" for an extension no filter named.
    QString filterNameForExtension(const QString &extension) const;

    // The run's registry: made on first use and kept in RunServices.
    static FileFilterRegistry &instance();

private:
    QStringList m_filters;
    QHash<QString, QString> m_names;
};
