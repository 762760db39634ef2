// Applying a template to a project the wizard creates. Files the template writes are kept
// inside the project directory: a template from a package is outside input, and a name that is
// absolute or climbs out with ".." would otherwise overwrite any file the user can write.
#include "project/solution/ProjectTemplateExpansion.h"

#include "core/CheckedFile.h"
#include "core/FilePath.h"
#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "project/solution/ProjectTemplates.h"
#include "project/solution/SolutionFile.h"
#include "properties/MacroSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// The inline text of a "file" element: a CDATA section as its first child.
const XMLNode *inlineContent(const XMLElement *element)
{
    const XMLNode *child = element ? element->firstChild() : nullptr;
    return child && child->kind() == XMLNodeKind::CDATASection ? child : nullptr;
}


// Writes through a temporary file beside the destination, renamed over it once complete.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

}  // namespace

bool pathIsInsideDirectory(const QString &path, const QString &directory)
{
    if (path.isEmpty() || directory.isEmpty())
        return false;
    const QString base = cleanAbsolutePath(directory);
    const QString target = cleanAbsolutePath(path);
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return target.startsWith(prefix) && target.size() > prefix.size();
}

QString TemplateConfigurationEntry::name() const
{
    return attributeText(element, "name");
}

ProjectTemplateExpansion::ProjectTemplateExpansion(ProjectSystem *system, ProjectTemplates *templates,
                                                   XMLElement *templateElement, MacroSystem *macros)
    : m_system(system), m_templates(templates), m_template(templateElement), m_macros(macros)
{
}

ProjectElement *ProjectTemplateExpansion::createProject(ProjectElement *parent, const QString &name,
                                                        const QString &location)
{
    m_chosenProperties.clear();
    m_chosenGroups.clear();
    m_files.clear();
    m_configurations.clear();
    m_createdFolders.clear();
    m_refused.clear();
    m_written.clear();
    m_project = nullptr;
    if (!m_system || !parent)
        return nullptr;
    m_project = m_system->newProject(parent, name, location, attributeText(m_template, "type"));
    if (m_project)
        applyElements(parent, m_project, firstTemplateChild(m_template));
    return m_project;
}

void ProjectTemplateExpansion::addFileEntry(ProjectElement *parent, XMLElement *element, const QString &name, int kind)
{
    TemplateFileEntry entry;
    entry.name = name;
    entry.element = element;
    entry.parent = parent;
    entry.kind = kind;
    m_files.push_back(entry);
}

void ProjectTemplateExpansion::applyElements(ProjectElement *solution, ProjectElement *target, XMLElement *first)
{
    if (!m_system || !target)
        return;
    const QString &common = commonConfigurationName();
    for (XMLElement *element = first; element; element = nextTemplateSibling(element)) {
        const QByteArray tag = element->value();
        if (tag == "folder") {
            const QString name = attributeText(element, "name");
            const QString filter = attributeText(element, "filter");
            if (!element->hasAttribute("path")) {
                ProjectElement *folder = m_system->ensureFolder(target, name, filter);
                if (std::find(m_createdFolders.begin(), m_createdFolders.end(), folder) == m_createdFolders.end())
                    m_createdFolders.push_back(folder);
                applyElements(solution, folder, firstTemplateChild(element));
            } else if (element->hasAttribute("choose")) {
                addFileEntry(target, element, name, TemplateFileEntry::DynamicFolder);
            } else {
                ProjectElement *folder = m_system->ensureFolder(target, name, filter);
                m_system->setDynamicFolderSettings(folder, attributeText(element, "path"), filter,
                                                   element->hasAttribute("recurse"), attributeText(element, "exclude"));
            }
        } else if (tag == "file") {
            QString name = attributeText(element, "name");
            if (!templateAttributeIs(element, "expand", "no"))
                name = m_system->expandMacros(target, name, common);
            const bool content = element->hasAttribute("source") || inlineContent(element);
            addFileEntry(target, element, name, content ? TemplateFileEntry::ProjectFile : TemplateFileEntry::SystemLink);
        } else if (tag == "property" || tag == "solutionproperty") {
            if (!element->hasAttribute("name"))
                continue;
            ProjectElement *node = tag == "solutionproperty" ? solution : target;
            if (!node)
                continue;
            const QString name = attributeText(element, "name");
            QString configuration = attributeText(element, "configuration");
            if (configuration.isEmpty())
                configuration = common;
            QString value = attributeText(element, "value");
            if (templateAttributeIs(element, "expand", "yes"))
                value = m_system->expandMacros(node, value, common);
            if (!value.isEmpty()) {
                m_system->storePropertyValue(node, name, configuration, value);
                if (element->hasAttribute("choose") && !m_chosenProperties.contains(name))
                    m_chosenProperties.append(name);
            } else if (!m_chosenProperties.contains(name)) {
                m_chosenProperties.append(name);
            }
        } else if (tag == "propertygroup") {
            QString configuration = attributeText(element, "configuration");
            if (configuration.isEmpty())
                configuration = common;
            const QString name = attributeText(element, "name");
            PropertyValueGroupClass *group = m_system->propertyGroupEntry(target, configuration, name);
            if (!group)
                continue;
            const QString value = attributeText(element, "value");
            if (!value.isEmpty()) {
                m_system->setGroupPropertyValue(target, configuration, group, value);
                if (element->hasAttribute("choose") && !m_chosenGroups.contains(name))
                    m_chosenGroups.append(name);
            } else {
                if (!group->defaultText().isEmpty())
                    m_system->setGroupPropertyValue(target, configuration, group, group->defaultText());
                if (!m_chosenGroups.contains(name))
                    m_chosenGroups.append(name);
            }
        } else if (tag == "configuration") {
            TemplateConfigurationEntry entry;
            entry.element = element;
            m_configurations.push_back(entry);
        } else if (tag == "import") {
            const QString name = attributeText(element, "name");
            if (!solution || name.isEmpty())
                continue;
            try {
                m_system->importSolution(solution, name, nullptr, nullptr);
            } catch (const SolutionLoadError &error) {
                m_refused.append(QStringLiteral("The solution '%1' could not be linked: %2").arg(name, error.message));
            }
        }
    }
}

bool ProjectTemplateExpansion::applyConfiguration(ProjectElement *solution, ProjectElement *project,
                                                  const QString &name)
{
    return m_templates && m_templates->applyConfiguration(solution, project, name);
}

void ProjectTemplateExpansion::markUsed(ProjectElement *node, std::vector<ProjectElement *> &used) const
{
    for (; node; node = node->parentElement())
        if (std::find(m_createdFolders.begin(), m_createdFolders.end(), node) != m_createdFolders.end())
            used.push_back(node);
}

void ProjectTemplateExpansion::finish(ProjectElement *solution, ProjectElement *project)
{
    if (!m_system || !project)
        return;
    for (const TemplateConfigurationEntry &entry : m_configurations) {
        const QString name = entry.name();
        if (name.isEmpty())
            continue;
        if (!entry.checked) {
            m_system->removeConfigurationElements(project, name);
            continue;
        }
        if (applyConfiguration(solution, project, name) || !entry.element->hasAttribute("inherited_configurations")
            || !solution)
            continue;
        ProjectElement *configuration = m_system->findConfiguration(solution, name);
        if (!configuration)
            configuration = m_system->newConfigurationElement(solution, name);
        const QString inherited = attributeText(entry.element, "inherited_configurations");
        configuration->setAttribute(QStringLiteral("inherited_configurations"), inherited);
        for (const QString &part : inherited.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            applyConfiguration(solution, project, part);
    }

    std::vector<ProjectElement *> used;
    for (const TemplateFileEntry &entry : m_files) {
        if (!entry.checked || !entry.parent)
            continue;
        if (entry.kind == TemplateFileEntry::DynamicFolder) {
            ProjectElement *folder = m_system->ensureFolder(entry.parent, entry.name, QString());
            m_system->setDynamicFolderSettings(folder, attributeText(entry.element, "path"),
                                               attributeText(entry.element, "filter"),
                                               entry.element->hasAttribute("recurse"),
                                               attributeText(entry.element, "exclude"));
            markUsed(entry.parent, used);
            continue;
        }
        ProjectElement *file = m_system->addFile(entry.parent, entry.name);
        if (entry.kind == TemplateFileEntry::ProjectFile && !produceFile(file, entry.element)) {
            // Refused: the node goes again, so the project names no file that was never written.
            m_system->removeElement(file, true);
            continue;
        }
        markUsed(file->parentElement(), used);
        applyElements(solution, file, firstTemplateChild(entry.element));
    }

    // Created folders nothing was put into go, with what they hold; a folder below one that
    // goes is gone with it.
    std::vector<ProjectElement *> removed;
    for (ProjectElement *folder : m_createdFolders)
        if (std::find(used.begin(), used.end(), folder) == used.end())
            removed.push_back(folder);
    // Only the outermost of them is removed; the ones inside go with it.
    std::vector<ProjectElement *> outermost;
    for (ProjectElement *folder : removed) {
        bool inside = false;
        for (ProjectElement *up = folder->parentElement(); up && !inside; up = up->parentElement())
            inside = std::find(removed.begin(), removed.end(), up) != removed.end();
        if (!inside)
            outermost.push_back(folder);
    }
    for (ProjectElement *folder : outermost)
        m_system->removeElement(folder, true);
    m_createdFolders.erase(std::remove_if(m_createdFolders.begin(), m_createdFolders.end(),
                                          [&](ProjectElement *folder) {
                                              return std::find(removed.begin(), removed.end(), folder)
                                                     != removed.end();
                                          }),
                           m_createdFolders.end());

    if (solution) {
        m_system->prepareNewProject(solution);
        m_system->rebuildInheritedConfigurations(solution);
    }
}

bool ProjectTemplateExpansion::produceFile(ProjectElement *file, XMLElement *element)
{
    const QString &common = commonConfigurationName();
    const QString path = m_system->elementAbsolutePath(file, common);
    ProjectElement *project = m_system->projectOf(file);
    const QString directory = project ? m_system->nodeDirectory(project) : QString();
    if (!pathIsInsideDirectory(path, directory)) {
        m_refused.append(QStringLiteral("The template file '%1' lies outside the project directory '%2' and was not written.")
                             .arg(file->fileNameAttribute(), QDir::cleanPath(directory)));
        return false;
    }
    const QString destination = cleanAbsolutePath(path);
    if (element->hasAttribute("source")) {
        QString source = m_system->templateSourcePath(attributeText(element, "source"));
        if (m_macros)
            source = m_macros->expandSystemMacros(source);
        createParentDirectory(destination);
        const QFileInfo sourceInfo(source);
        // Copying a file onto itself would leave it empty.
        if (!(sourceInfo.exists() && QFileInfo(destination).exists()
              && sourceInfo.canonicalFilePath() == QFileInfo(destination).canonicalFilePath())) {
            QFile in(source);
            if (in.open(QIODevice::ReadOnly) && confirmFileWrite(destination, QIODevice::WriteOnly)) {
                const QByteArray bytes = in.readAll();
                if (writeWhole(destination, bytes) && QFileInfo(destination).size() == bytes.size())
                    m_written.append(destination);
            }
        }
    } else if (const XMLNode *text = inlineContent(element)) {
        createParentDirectory(destination);
        if (confirmFileWrite(destination, QIODevice::WriteOnly | QIODevice::Truncate)
            && writeWhole(destination, QByteArray(text->value() ? text->value() : "")))
            m_written.append(destination);
    }
    if (templateAttributeIs(element, "action", "open") && m_open)
        m_open(destination);
    return true;
}
