// The solution tree's node: kinds by tag, attributes kept in a shared map, the configuration
// index and the file location cache that every build query goes through.
#include "project/model/ProjectElement.h"

#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"

#include <QRegularExpression>

namespace {

const QString nameKey = QStringLiteral("Name");
const QString fileNameKey = QStringLiteral("file_name");

QString lastComponent(const QString &path)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

ProjectElement *enclosing(const ProjectElement *node, int kind)
{
    for (ProjectElement *p = node ? node->parentElement() : nullptr; p; p = p->parentElement())
        if (p->isKind(kind))
            return p;
    return nullptr;
}

}  // namespace

bool isAbsolutePathText(const QString &path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return true;
    return path.size() >= 2 && path[0].isLetter() && path[1] == QLatin1Char(':');
}

bool matchesAnyWildcard(const QString &text, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
        if (re.match(text).hasMatch())
            return true;
    }
    return false;
}

int ProjectElement::kindOfTag(const QString &tag)
{
    static const QStringList tags{QStringLiteral("solution"), QStringLiteral("configuration"),
                                  QStringLiteral("project"), QStringLiteral("folder"), QStringLiteral("file")};
    return int(tags.indexOf(tag));
}

QString ProjectElement::tagOfKind(int kind)
{
    switch (kind) {
    case Solution: return QStringLiteral("solution");
    case Configuration: return QStringLiteral("configuration");
    case Project: return QStringLiteral("project");
    case Folder: return QStringLiteral("folder");
    case File: return QStringLiteral("file");
    default: return QString();
    }
}

ProjectElement::ProjectElement(const QString &tag)
    : XMLElement(tag.toUtf8().constData()), m_kind(kindOfTag(tag))
{
}

ProjectElement::ProjectElement(const ProjectElement &other)
    : XMLElement(other.value() ? other.value() : ""), m_kind(other.m_kind),
      m_attributes(other.m_attributes)
{
}

ProjectElement::~ProjectElement() = default;

ProjectSystem *ProjectElement::system() const
{
    for (const ProjectElement *node = this; node; node = node->parentElement())
        if (node->m_system)
            return node->m_system;
    return nullptr;
}

QString ProjectElement::kindLabel() const
{
    switch (m_kind) {
    case Solution: return QStringLiteral("Solution");
    case Configuration: return QStringLiteral("Configuration");
    case Project: return QStringLiteral("Project");
    case Folder: return QStringLiteral("Folder");
    case File: return QStringLiteral("File");
    default: return QString();
    }
}

ProjectElement *ProjectElement::parentElement() const
{
    // An unlinked node still holds its old parent's address; it belongs to no tree until it is
    // added again.
    return m_detached ? nullptr : dynamic_cast<ProjectElement *>(parent());
}

ProjectElement *ProjectElement::firstChildElement() const
{
    return dynamic_cast<ProjectElement *>(firstChild());
}

ProjectElement *ProjectElement::nextElement() const
{
    return dynamic_cast<ProjectElement *>(nextSibling());
}

void ProjectElement::addChild(ProjectElement *node)
{
    if (!node)
        return;
    clearNextSibling(node);
    appendChild(node);
    node->m_detached = false;
    if (node->isKind(Configuration))
        m_configurations.insert(node->displayName(), node);
    m_modified = true;
}

void ProjectElement::removeChild(ProjectElement *node)
{
    if (!node)
        return;
    XMLNode::removeChild(node);
    clearNextSibling(node);
    node->m_detached = true;
    if (node->isKind(Configuration)) {
        for (auto it = m_configurations.begin(); it != m_configurations.end(); ++it) {
            if (it.value() == node) {
                m_configurations.erase(it);
                break;
            }
        }
    }
    m_modified = true;
}

void ProjectElement::rekeyConfiguration(const QString &oldName, const QString &newName)
{
    if (ProjectElement *element = m_configurations.take(oldName))
        m_configurations.insert(newName, element);
}

bool ProjectElement::configurationValue(const QString &configuration, const QString &property,
                                        QString &accumulator, PropertyValueOriginList *trace) const
{
    const ProjectElement *element = m_configurations.value(configuration);
    if (!element)
        return false;
    const auto it = element->m_attributes.constFind(property);
    if (it == element->m_attributes.constEnd())
        return false;
    if (trace)
        trace->append(const_cast<ProjectElement *>(this), configuration, it.value());
    if (accumulator.isEmpty())
        accumulator = it.value().isNull() ? QStringLiteral("") : it.value();
    else
        accumulator = it.value() + QLatin1Char(';') + accumulator;
    return true;
}

void ProjectElement::setAttribute(const QString &name, const QString &value)
{
    m_attributes.insert(name, value.isNull() ? QStringLiteral("") : value);
    m_modified = true;
}

void ProjectElement::removeAttribute(const QString &name)
{
    m_attributes.remove(name);
    m_modified = true;
}

void ProjectElement::readAttributes(const XMLElement *parsed)
{
    if (!parsed)
        return;
    for (const XMLAttribute attribute : parsed->attributes())
        m_attributes.insert(QString::fromUtf8(attribute.name),
                            attribute.value ? QString::fromUtf8(attribute.value) : QStringLiteral(""));
}

void ProjectElement::writeAttributes(XMLElement *element) const
{
    if (!element)
        return;
    for (auto it = m_attributes.constBegin(); it != m_attributes.constEnd(); ++it)
        element->XMLElement::setAttribute(it.key().toUtf8().constData(), it.value().toUtf8().constData());
}

void ProjectElement::setFileName(const QString &name)
{
    m_attributes.insert(fileNameKey, name);
    m_locationValid = false;
}

void ProjectElement::setFileName(const QString &name, bool modified)
{
    setFileName(name);
    m_modified = modified;
}

QString ProjectElement::displayName()
{
    const QString name = attribute(nameKey);
    if (!name.isEmpty())
        return name;
    if (!hasAttribute(fileNameKey))
        return QStringLiteral("<NULL>");
    // Resolving first keeps the answer independent of which configuration was asked last.
    updateLocation(commonConfigurationName());
    if (m_fileNameHasMacro)
        return lastComponent(fileNameAttribute());
    return m_location.fileName();
}

QString ProjectElement::leafName(const QString &configuration)
{
    updateLocation(configuration);
    return m_location.fileName();
}

QString ProjectElement::absoluteFilePath(const QString &configuration)
{
    updateLocation(configuration);
    if (!m_locationValid)
        return m_location.absFilePath();
    if (m_absoluteFilePath.isNull())
        m_absoluteFilePath = m_location.absFilePath();
    return m_absoluteFilePath;
}

void ProjectElement::setLocation(const QString &path)
{
    m_absoluteFilePath = QString();
    m_location.setPath(path);
    m_locationValid = true;
}

QString ProjectElement::baseDirectory()
{
    updateLocation(commonConfigurationName());
    return m_baseDirectory;
}

void ProjectElement::updateLocation(const QString &configuration)
{
    if (m_locationValid)
        return;
    m_absoluteFilePath = QString();
    if (m_kind == File || (m_kind == Folder && hasAttribute(fileNameKey))) {
        ProjectElement *project = enclosing(this, Project);
        if (project) {
            m_baseDirectory = project->baseDirectory();
        } else {
            // The outermost solution is the root of the open tree.
            ProjectElement *root = nullptr;
            for (ProjectElement *p = parentElement(); p; p = p->parentElement())
                if (p->isKind(Solution))
                    root = p;
            if (root) {
                root->updateLocation(commonConfigurationName());
                m_baseDirectory = root->location().isEmpty() ? QString() : root->location().dirPath(true);
            } else {
                m_baseDirectory.clear();
            }
        }
        QString name = fileNameAttribute();
        m_fileNameHasMacro = name.contains(QLatin1Char('$'));
        if (m_fileNameHasMacro)
            if (ProjectSystem *system = this->system())
                name = system->expandMacros(project, name, configuration);
        m_expandedFileName = name;
        const QString path = isAbsolutePathText(name) ? name : m_baseDirectory + QLatin1Char('/') + name;
        m_location.setPath(path);
        m_inBaseDirectory = FilePath(m_location.dirPath(true)) == FilePath(m_baseDirectory);
        m_locationValid = !m_fileNameHasMacro;
        return;
    }
    if (m_kind == Project) {
        QString directory;
        if (ProjectElement *common = findConfiguration(commonConfigurationName()))
            directory = common->attribute(QStringLiteral("project_directory"));
        QString solutionDirectory;
        if (ProjectElement *solution = enclosing(this, Solution)) {
            solution->updateLocation(configuration);
            if (!solution->location().isEmpty())
                solutionDirectory = solution->location().dirPath(true);
        }
        if (!directory.isEmpty()) {
            if (MacroSystem *macros = macroSystem())
                directory = macros->expandGlobalMacros(directory);
            m_baseDirectory = isAbsolutePathText(directory) ? directory
                                                            : solutionDirectory + QLatin1Char('/') + directory;
        } else {
            m_baseDirectory = solutionDirectory;
        }
        m_locationValid = true;
        return;
    }
    // A solution's location is its file, set when it is read or made; nothing recomputes it.
    if (m_kind == Solution) {
        m_locationValid = true;
        return;
    }
    m_location.setPath(QString());
    m_expandedFileName.clear();
    m_baseDirectory.clear();
    m_inBaseDirectory = false;
    m_fileNameHasMacro = false;
    m_locationValid = true;
}
