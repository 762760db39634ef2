#include "project/model/PathMap.h"

#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"

#include <algorithm>

namespace {

QStringList components(const QString &path)
{
    return path.split(QLatin1Char('/'));
}

} // namespace

void PathMap::add(const QString &named, const QString &found, bool learnPrefix)
{
    exact.insert(named, found);
    if (!learnPrefix)
        return;
    QStringList from = components(named);
    QStringList to = components(found);
    bool stripped = false;
    while (!from.isEmpty() && !to.isEmpty() && from.last() == to.last()) {
        from.removeLast();
        to.removeLast();
        stripped = true;
    }
    if (!stripped || from.isEmpty() || to.isEmpty())
        return;
    // The first place learnt for a tree stays: a later pair cannot move the whole tree.
    for (const Prefix &prefix : learnt)
        if (prefix.from == from)
            return;
    learnt.append({from, to});
}

void PathMap::remove(const QString &path)
{
    if (exact.remove(path) > 0)
        return;
    const QStringList from = components(path);
    learnt.erase(std::remove_if(learnt.begin(), learnt.end(), [&](const Prefix &prefix) { return prefix.from == from; }),
                 learnt.end());
}

bool PathMap::lookup(const QString &named, QString &found) const
{
    auto it = exact.constFind(named);
    if (it == exact.constEnd())
        return false;
    found = it.value();
    return true;
}

QString PathMap::map(const QString &named) const
{
    const QStringList path = components(named);
    const Prefix *winner = nullptr;
    int best = 0;
    for (const Prefix &prefix : learnt) {
        int count = 0;
        while (count < path.size() && count < prefix.from.size() && path.at(count) == prefix.from.at(count))
            ++count;
        if (count > best) {
            best = count;
            winner = &prefix;
        }
    }
    if (!winner)
        return QString();
    return (winner->to + path.mid(best)).join(QLatin1Char('/'));
}

void PathMap::load(const QStringList &pairs)
{
    clear();
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        add(pairs.at(i), pairs.at(i + 1), true);
}

QStringList PathMap::pairs() const
{
    QStringList list;
    for (auto it = exact.cbegin(); it != exact.cend(); ++it)
        list << it.key() << it.value();
    return list;
}

void PathMap::clear()
{
    exact.clear();
    learnt.clear();
}

ProjectElement *PathMap::findFileNode(ProjectSystem *system, ProjectElement *node, const QString &configuration,
                                            const QString &path)
{
    if (!system || !node)
        return nullptr;
    // Debug information from other hosts may spell the name in another case.
    if (system->isFile(node) && system->expandedFileName(node, configuration).toUpper() == path.toUpper())
        return node;
    for (ProjectElement *child = system->firstChild(node); child; child = system->nextElement(child))
        if (ProjectElement *found = findFileNode(system, child, configuration, path))
            return found;
    return nullptr;
}
