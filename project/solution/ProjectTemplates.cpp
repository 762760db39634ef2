// Reading and indexing the template files, configuration templates, and filling a templated
// project of a loaded solution. The new-project wizard's interactive elements ("choose", copied
// sources, opened files) have no meaning at load and are passed over here.
#include "project/solution/ProjectTemplates.h"

#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <algorithm>
#include <glob.h>

namespace {

const QString configurationMacro = QStringLiteral("$(Configuration)");

QStringList matchingFiles(const QString &pattern)
{
    QStringList result;
    glob_t matches{};
    if (::glob(pattern.toLocal8Bit().constData(), 0, nullptr, &matches) == 0)
        for (size_t i = 0; i < matches.gl_pathc; ++i)
            result.append(QString::fromLocal8Bit(matches.gl_pathv[i]));
    ::globfree(&matches);
    return result;
}

bool hasStoredValue(const ProjectElement *node, const QString &property, const QString &configuration)
{
    const ProjectElement *element = node ? node->findConfiguration(configuration) : nullptr;
    return element && element->hasAttribute(property);
}

// The name for pass i of a per-configuration element; `once` is set when the name holds no
// "$(Configuration)" to fill in, or there is no configuration name for this pass.
QString forPass(const QString &text, const QStringList &configurations, int i, bool &once)
{
    if (text.contains(configurationMacro) && i < configurations.size()) {
        QString result = text;
        return result.replace(configurationMacro, configurations.at(i));
    }
    once = true;
    return text;
}

}  // namespace

// The walk ends at the first child that is not an element (inline file text, a CDATA section).
XMLElement *firstTemplateChild(const XMLElement *element)
{
    XMLNode *child = element ? element->firstChild() : nullptr;
    while (child && !child->isElement())
        child = child->nextSibling();
    return static_cast<XMLElement *>(child);
}

XMLElement *nextTemplateSibling(const XMLElement *element)
{
    XMLNode *next = element->nextSibling();
    return next && next->isElement() ? static_cast<XMLElement *>(next) : nullptr;
}

bool templateAttributeIs(const XMLElement *element, const char *name, const char *value)
{
    return attributeText(element, name).compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
}

QString defaultProjectTemplateFiles()
{
    return QStringLiteral("$(KestDir)/targets/$(PROJECT_TEMPLATE_FILE:project_templates).xml;"
                          "$(TargetsDir)/*/project_templates*.xml;$(TargetsDir)/*/*/project_templates*.xml");
}

QString projectTemplateFileList(const QString &given, bool host, bool gcc, bool cl)
{
    if (!given.isEmpty())
        return given;
    if (MacroSystem *macros = macroSystem())
        macros->addSystemMacro(QStringLiteral("PROJECT_TEMPLATE_FILE"),
                               host || cl ? QStringLiteral("host_project_templates")
                               : gcc      ? QStringLiteral("gcc_project_templates")
                                          : QStringLiteral("project_templates"),
                               QStringLiteral("system project templates filename"));
    return defaultProjectTemplateFiles();
}

ProjectTemplateFile::ProjectTemplateFile(const QString &path)
{
    // The reader keeps what it read up to a fault; a faulty file is to add nothing at all.
    if (!readPreprocessed(path, QString(), false))
        setRootElement(nullptr);
}

void ProjectTemplateNodeList::insert(const QString &name, XMLElement *element)
{
    auto at = std::lower_bound(m_nodes.begin(), m_nodes.end(), name,
                               [](const std::unique_ptr<ProjectTemplateNode> &node, const QString &key) {
                                   return QString::compare(node->name, key, Qt::CaseSensitive) < 0;
                               });
    m_nodes.insert(at, std::make_unique<ProjectTemplateNode>(ProjectTemplateNode{name, element}));
}

XMLElement *ProjectTemplateNodeList::find(const QString &name) const
{
    auto at = std::lower_bound(m_nodes.begin(), m_nodes.end(), name,
                               [](const std::unique_ptr<ProjectTemplateNode> &node, const QString &key) {
                                   return QString::compare(node->name, key, Qt::CaseSensitive) < 0;
                               });
    return at != m_nodes.end() && (*at)->name == name ? (*at)->element : nullptr;
}

ProjectTemplates::ProjectTemplates(const QString &fileList)
{
    for (const QString &entry : fileList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (const QString &path : matchingFiles(entry))
            m_files.push_back(std::make_unique<ProjectTemplateFile>(path));
    for (const auto &file : m_files)
        indexElement(file->rootElement());
}

ProjectTemplates::~ProjectTemplates() = default;

QStringList ProjectTemplates::projectTemplateNames() const
{
    QStringList names;
    // A name that several files define is offered once; it finds the one indexed last.
    for (int i = 0; i < m_projects.size(); ++i)
        if (const QString &name = m_projects.at(i).name; !name.isEmpty() && (names.isEmpty() || names.last() != name))
            names.append(name);
    return names;
}

void ProjectTemplates::indexElement(XMLElement *element)
{
    if (!element)
        return;
    if (qstrcmp(element->value(), "project") == 0)
        m_projects.insert(attributeText(element, "template_name"), element);
    const bool configurations = qstrcmp(element->value(), "configurations") == 0;
    for (XMLNode *node = element->firstChild(); node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        auto *child = static_cast<XMLElement *>(node);
        indexElement(child);
        if (configurations)
            m_configurations.insert(attributeText(child, "name"), child);
    }
}

bool ProjectTemplates::applyConfiguration(ProjectElement *solution, ProjectElement *project, const QString &name)
{
    XMLElement *found = findConfiguration(name);
    if (!found)
        return false;
    // A template already being applied further up has its settings coming; applying it again
    // would never end.
    if (m_applying.contains(name))
        return true;
    ProjectSystem *system = systemOf(solution);
    if (!system)
        return true;
    m_applying.insert(name);
    ProjectElement *configuration = system->findConfiguration(solution, name);
    if (!configuration)
        configuration = system->newConfigurationElement(solution, name);
    for (XMLElement *setting = firstTemplateChild(found); setting; setting = nextTemplateSibling(setting)) {
        const QString key = attributeText(setting, "name");
        const QString value = attributeText(setting, "value");
        if (key.isEmpty() || value.isEmpty())
            continue;
        if (key == QLatin1String("inherited_configurations")) {
            configuration->setAttribute(key, value);
            for (const QString &inherited : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                applyConfiguration(solution, project, inherited);
        } else if (configuration->hasAttribute(key)) {
            if (configuration->attribute(key) != value && project)
                system->storePropertyValue(project, key, name, value);
        } else {
            configuration->setAttribute(key, value);
        }
    }
    m_applying.remove(name);
    return true;
}

void ProjectTemplates::expandProject(ProjectElement *solution, ProjectElement *project, XMLElement *templateElement,
                                     const QStringList &configurations)
{
    m_solution = solution;
    m_project = project;
    ProjectSystem *system = systemOf(project);
    if (system && templateElement) {
        system->storePropertyValue(project, system->projectTypeClass()->name(), commonConfigurationName(),
                                   attributeText(templateElement, "type"));
        expandElements(project, firstTemplateChild(templateElement), configurations);
    }
    m_solution = nullptr;
    m_project = nullptr;
}

void ProjectTemplates::expandElements(ProjectElement *target, XMLElement *first, const QStringList &configurations)
{
    ProjectSystem *system = systemOf(target);
    if (!system)
        return;
    const QString &common = commonConfigurationName();
    const int passes = std::max<int>(1, int(configurations.size()));
    for (XMLElement *element = first; element; element = nextTemplateSibling(element)) {
        const QByteArray tag = element->value();
        if (tag == "folder") {
            const QString name = attributeText(element, "name");
            const QString filter = attributeText(element, "filter");
            ProjectElement *folder = system->findFolderChild(target, name);
            if (folder) {
                const QString filterName = system->folderFilterClass()->name();
                if (!filter.isEmpty() && !hasStoredValue(folder, filterName, common))
                    system->storePropertyValue(folder, filterName, common, filter);
            } else if (!element->hasAttribute("path")) {
                folder = system->ensureFolder(target, name, filter);
            } else if (!element->hasAttribute("choose")) {
                // The files come from the disk when the loader fills the dynamic folders.
                folder = system->ensureFolder(target, name, QString());
                folder->setAttribute(system->dynamicPathClass()->name(), attributeText(element, "path"));
                folder->setAttribute(system->dynamicFilterClass()->name(), filter);
                folder->setAttribute(system->dynamicRecurseClass()->name(),
                                     element->hasAttribute("recurse") ? QStringLiteral("Yes") : QStringLiteral("No"));
                folder->setAttribute(system->dynamicExcludeClass()->name(), attributeText(element, "exclude"));
            }
            if (folder)
                expandElements(folder, firstTemplateChild(element), QStringList());
        } else if (tag == "file") {
            if (element->hasAttribute("source"))
                continue;
            QString name = attributeText(element, "name");
            if (!templateAttributeIs(element, "expand", "no"))
                name = system->expandMacros(target, name, common);
            ProjectElement *file = system->findFileChild(target, name);
            if (!file) {
                file = new ProjectElement(QStringLiteral("file"));
                file->setFileName(name);
                system->appendElement(target, file);
            }
            expandElements(file, firstTemplateChild(element), QStringList());
        } else if (tag == "property" || tag == "solutionproperty") {
            if (!element->hasAttribute("name") || !element->hasAttribute("value"))
                continue;
            ProjectElement *node = tag == "property" ? target : m_solution;
            if (!node)
                continue;
            const QString name = attributeText(element, "name");
            bool once = false;
            for (int i = 0; i < passes && !once; ++i) {
                QString configuration = forPass(attributeText(element, "configuration"), configurations, i, once);
                if (configuration.isEmpty())
                    configuration = common;
                if (hasStoredValue(node, name, configuration))
                    continue;
                QString value = attributeText(element, "value");
                if (templateAttributeIs(element, "expand", "yes"))
                    value = system->expandMacros(node, value, common);
                system->storePropertyValue(node, name, configuration, value);
            }
        } else if (tag == "propertygroup") {
            if (!element->hasAttribute("name"))
                continue;
            QString configuration = attributeText(element, "configuration");
            if (configuration.isEmpty())
                configuration = common;
            const QString name = attributeText(element, "name");
            if (PropertyValueGroupClass *group = system->propertyGroupEntry(target, configuration, name)) {
                const QString groupName = group->name();
                const QString value = hasStoredValue(target, groupName, configuration)
                                          ? target->findConfiguration(configuration)->attribute(groupName)
                                          : attributeText(element, "value");
                system->setGroupPropertyValue(target, configuration, group, value);
            }
        } else if (tag == "configuration") {
            if (!m_solution)
                continue;
            bool once = false;
            for (int i = 0; i < passes && !once; ++i) {
                bool nameOnce = false;
                const QString name = forPass(attributeText(element, "name"), configurations, i, nameOnce);
                once = nameOnce;
                if (name.isEmpty() || applyConfiguration(m_solution, m_project, name))
                    continue;
                if (element->hasAttribute("inherited_configurations")) {
                    bool listOnce = false;
                    const QString inherited =
                        forPass(attributeText(element, "inherited_configurations"), configurations, i, listOnce);
                    ProjectElement *configuration = system->findConfiguration(m_solution, name);
                    if (!configuration)
                        configuration = system->newConfigurationElement(m_solution, name);
                    configuration->setAttribute(QStringLiteral("inherited_configurations"), inherited);
                    for (const QString &part : inherited.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                        applyConfiguration(m_solution, m_project, part);
                } else if (!configurations.isEmpty() && !system->findConfiguration(m_solution, name)) {
                    system->newConfigurationElement(m_solution, name);
                }
            }
        } else if (tag == "import") {
            const QString name = attributeText(element, "name");
            if (m_solution && !name.isEmpty())
                system->importSolution(m_solution, name, nullptr, nullptr);
        }
    }
}
