// The macro tables of the nodes one build step asks for, kept while the step's command lines
// are worked out: a compile expands a dozen properties of the same file, and each expansion
// would otherwise make the node's whole table again. Kept only while nothing can change what
// the tables are made of: no events run while a step is generated, and whatever changes a
// property or a node's file name on the way forgets them.
#pragma once

#include "properties/MacroSystem.h"

#include <QHash>
#include <QPair>
#include <QString>

class ProjectElement;

class StepMacroTables {
public:
    bool kept() const { return m_depth > 0; }
    void begin() { ++m_depth; }
    void end()
    {
        if (--m_depth == 0)
            m_tables.clear();
    }
    void forget()
    {
        m_tables.clear();
        ++m_revision;
    }
    // Counts the forgettings: a step worked out ahead is worked out again once it moved on.
    unsigned revision() const { return m_revision; }

    const MacroMap *find(ProjectElement *node, const QString &configuration) const
    {
        const auto it = m_tables.constFind({node, configuration});
        return it == m_tables.constEnd() ? nullptr : &it.value();
    }
    void keep(ProjectElement *node, const QString &configuration, const MacroMap &table)
    {
        m_tables.insert({node, configuration}, table);
    }

private:
    int m_depth = 0;
    unsigned m_revision = 0;
    QHash<QPair<ProjectElement *, QString>, MacroMap> m_tables;
};
