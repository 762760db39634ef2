// What a build checks of the device a solution names: the identify string must name a device
// the installation has a map of, and a property name one slip away from a real one is
// pointed out, since a misspelt property is otherwise silently ignored.
#include "target/MSP430ProjectSystem.h"

#include "project/build/Builder.h"
#include "project/memory/DeviceNames.h"
#include "project/model/ProjectElement.h"
#include "properties/PropertyClass.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Edits (insertions, deletions, substitutions, swaps of neighbours) between two names.
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            int &cell = d[size_t(i)][size_t(j)];
            cell = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                             d[size_t(i - 1)][size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cell = std::min(cell, d[size_t(i - 2)][size_t(j - 2)] + 1);
        }
    return d[size_t(n)][size_t(m)];
}

} // namespace

bool MSP430ProjectSystem::identifiedDeviceKnown(ProjectElement *node, const QString &configuration, Builder *builder)
{
    const PropertyClass *identify = findPropertyClass(m_identifyString->name());
    const QString text = expandedPropertyValue(node, identify ? identify : m_identifyString, configuration).trimmed();
    if (text.isEmpty() || text.contains(QStringLiteral("$(")))
        return true;
    const QStringList known = knownDeviceNames(expandMacros(node, QStringLiteral("$(KestDir)/targets/msp430"), configuration));
    // An installation without device maps cannot tell; the target says so when it connects.
    if (known.isEmpty())
        return true;
    for (const QString &name : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (known.contains(name.trimmed(), Qt::CaseInsensitive))
            return true;
    if (builder)
        builder->logError(elementAbsolutePath(solutionOf(node), configuration) + QStringLiteral(": error: ")
                          + m_identifyString->name() + QStringLiteral(" \"") + text
                          + QStringLiteral("\" names no known device (the devices are ") + known.join(QStringLiteral(", "))
                          + QStringLiteral(")"));
    return false;
}

QStringList MSP430ProjectSystem::misspeltPropertyWarnings(ProjectElement *root)
{
    QStringList names{m_identifyString->name()};
    for (const PropertyClass *propertyClass : catalogue())
        names.append(propertyClass->name());
    const QSet<QString> known(names.begin(), names.end());
    QStringList warnings;
    std::function<void(ProjectElement *)> walk = [&](ProjectElement *element) {
        for (; element; element = element->nextElement()) {
            for (ProjectElement *configuration : element->configurationIndex()) {
                for (const QString &attribute : configuration->attributeNames()) {
                    // Short names and the known ones are left alone; so is a name that is near
                    // nothing, which may be another tool's.
                    if (attribute == QLatin1String("Name") || known.contains(attribute) || attribute.size() < 6)
                        continue;
                    QString nearest;
                    int best = 3;
                    for (const QString &name : std::as_const(names)) {
                        const int distance = editDistance(attribute, name);
                        if (distance < best) {
                            best = distance;
                            nearest = name;
                        }
                    }
                    if (nearest.isEmpty())
                        continue;
                    ProjectElement *solution = isSolution(element) ? element : solutionOf(element);
                    warnings.append(elementAbsolutePath(solution, QString()) + QStringLiteral(": warning: unknown property '")
                                    + attribute + QStringLiteral("' in configuration '")
                                    + configuration->attribute(QStringLiteral("Name")) + QStringLiteral("' of '")
                                    + element->displayName() + QStringLiteral("' (did you mean '") + nearest
                                    + QStringLiteral("'?)"));
                }
            }
            walk(element->firstChildElement());
        }
    };
    walk(root);
    return warnings;
}
