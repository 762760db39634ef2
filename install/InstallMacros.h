// The installer's own $(name) macros: every path, registry key and visible text of the
// installer is written with them and expanded when used, so the destination picked on one page
// changes everything after it. Path macros are delivered cleaned in the native '/' form. Also
// the two rules that consult the user about files: locating a missing source and overwriting
// an existing destination (each with its answer memory for the whole run).
#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

class InstallMacros {
public:
    enum Kind { Plain = 0, Path = 1 };

    // The process's registry, created on first use and never destroyed.
    static InstallMacros &instance();

    // An empty registry (benchmarks and tests make their own).
    InstallMacros() = default;
    InstallMacros(const InstallMacros &) = delete;
    InstallMacros &operator=(const InstallMacros &) = delete;

    // The seventeen macros the installer starts with; `programPath` is the path the running
    // installer was started with (argv[0]).
    void defineDefaults(const QString &programPath);

    // A new name gets the plain kind, an existing one keeps its kind.
    void setMacro(const QString &name, const QString &value);
    void setPathMacro(const QString &name, const QString &value);
    // The value as delivered (a path macro's cleaned); a name not defined yet becomes an empty
    // plain macro.
    QString value(const QString &name);
    bool contains(const QString &name) const { return m_entries.contains(name); }
    Kind kind(const QString &name) const;
    QStringList names() const { return m_entries.keys(); }

    // The text with every defined macro expanded until nothing changes; references to names
    // that are not defined stay as written. A macro that refers to itself, directly or through
    // others, throws InstallException.
    QString expand(const QString &text) const;

    // '\' becomes '/', and the key starts with '/'.
    static QString registryKey(const QString &key);

    // The expanded path of an existing file; while it is missing, asks the user through the
    // locate dialog. Throws InstallException "Cannot find file 'NAME'" when the user cancels.
    QString locateFile(const QString &path);

    // Whether a source with this modification time and size may be written over `destination`,
    // asking the user where the rules say so (and making a read-only destination writable).
    // Throws InstallUserCancelException when the user answers Cancel.
    bool mayOverwrite(const QDateTime &sourceTime, qint64 sourceSize, const QString &destination);
    // Forgets the Yes to All / No to All answers (a new run).
    void resetAnswers();

    // Expansion gives up past this nesting of macro references or this length of text.
    static constexpr int maximumDepth = 64;
    static constexpr qsizetype maximumLength = 1 << 20;

private:
    struct Entry {
        QString value;
        Kind kind = Plain;
    };
    QString delivered(const Entry &entry) const;
    QString expandInto(const QString &text, int depth, QStringList &active) const;

    QMap<QString, Entry> m_entries;
    // 0 ask, 1 yes to all, 2 no to all.
    int m_overwriteAnswer = 0;
    int m_readOnlyAnswer = 0;
};
