// Where the source files named by debug information and build logs were found: the exact pairs
// of (named path, found path) and the directory prefixes those pairs imply, so that other files
// of a moved or foreign tree are found without asking again. Paths are '/'-separated text and
// compare exactly (case-sensitively), as the file system does.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectSystem;

class PathMap {
public:
    struct Prefix {
        QStringList from;
        QStringList to;
    };

    // Records the pair (an empty found path marks a file not to be searched for again); with
    // learnPrefix, also the directory prefixes left once the common trailing components are gone.
    void add(const QString &named, const QString &found, bool learnPrefix);
    // Sets found and answers true when the named path has an exact entry.
    bool lookup(const QString &named, QString &found) const;
    bool contains(const QString &named) const { return exact.contains(named); }
    // The named path moved by the prefix that matches most of its leading components; empty when
    // no prefix matches at all.
    QString map(const QString &named) const;

    // The session form: named path, found path, ... in ascending order of the named path.
    // Loading clears the map and learns prefixes from every pair; an odd last entry is ignored.
    void load(const QStringList &pairs);
    QStringList pairs() const;
    void clear();
    // Removes the exact entry of the path when there is one; else every learnt prefix whose
    // components are the path's.
    void remove(const QString &path);
    bool isEmpty() const { return exact.isEmpty(); }
    const QMap<QString, QString> &entries() const { return exact; }
    const QList<Prefix> &prefixes() const { return learnt; }

    // The file element below `node` whose file name for the configuration equals the path
    // ignoring case, depth first; null when none (or for a null node).
    static ProjectElement *findFileNode(ProjectSystem *system, ProjectElement *node, const QString &configuration,
                                        const QString &path);

private:
    QMap<QString, QString> exact;
    QList<Prefix> learnt;
};

// The session file map of the main window is the same map.
using SessionFileMap = PathMap;
