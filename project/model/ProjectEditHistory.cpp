// The copied element and the names of pasted elements.
#include "project/model/ProjectEditHistory.h"

#include "project/model/ProjectElement.h"

ProjectElementClipboard::ProjectElementClipboard() = default;
ProjectElementClipboard::~ProjectElementClipboard() = default;

void ProjectElementClipboard::set(ProjectElement *copy, const QString &baseDirectory)
{
    m_element.reset(copy);
    m_baseDirectory = copy ? baseDirectory : QString();
}

void ProjectElementClipboard::clear()
{
    m_element.reset();
    m_baseDirectory.clear();
}

bool hasChildNamed(ProjectElement *parent, const QString &name)
{
    if (!parent)
        return false;
    for (ProjectElement *child = parent->firstChildElement(); child; child = child->nextElement())
        if (!child->isKind(ProjectElement::Configuration) && child->displayName() == name)
            return true;
    return false;
}

QString pastedElementName(ProjectElement *target, const QString &name)
{
    if (!hasChildNamed(target, name))
        return name;
    QString candidate = QStringLiteral("Copy of ") + name;
    for (int n = 2; hasChildNamed(target, candidate); ++n)
        candidate = QStringLiteral("Copy (%1) ").arg(n) + name;
    return candidate;
}
