// Reading the template files and the copy of a template's contents into a project; the
// new-project wizard's extra template elements (choices, copied sources) are not handled here.
#include "project/solution/ProjectTemplates.h"

#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/XMLPP2.h"

#include <glob.h>

namespace {

// A template file that cannot be read contributes nothing, silently.
class ProjectTemplateFile : public XMLPP2 {
public:
    void reportError(const QString &) override {}
};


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

}  // namespace

ProjectTemplates::ProjectTemplates(const QString &fileList)
{
    for (const QString &entry : fileList.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        for (const QString &path : matchingFiles(entry)) {
            auto file = std::make_unique<ProjectTemplateFile>();
            if (!file->readPreprocessed(path, QString(), false))
                continue;
            index(file->rootElement());
            m_files.push_back(std::move(file));
        }
    }
}

ProjectTemplates::~ProjectTemplates() = default;

QStringList ProjectTemplates::projectTemplateNames() const
{
    QStringList names;
    for (auto it = m_projects.constBegin(); it != m_projects.constEnd(); ++it)
        if (!it.key().isEmpty())
            names.append(it.key());
    return names;
}

void ProjectTemplates::index(XMLElement *element)
{
    if (!element)
        return;
    if (qstrcmp(element->value(), "project") == 0)
        m_projects.insert(attributeText(element, "template_name"), element);
    for (XMLNode *child = element->firstChild(); child; child = child->nextSibling())
        if (child->isElement())
            index(static_cast<XMLElement *>(child));
}

void ProjectTemplates::expandInto(ProjectElement *solution, ProjectElement *project, XMLElement *templateElement,
                                  const QStringList &configurations)
{
    m_solution = solution;
    m_project = project;
    ProjectSystem *system = systemOf(project);
    if (!system || !project || !templateElement)
        return;
    system->storePropertyValue(project, QStringLiteral("project_type"), QStringLiteral("Common"),
                               attributeText(templateElement, "type"));
    fill(project, templateElement, configurations);
}

void ProjectTemplates::fill(ProjectElement *target, XMLElement *source, const QStringList &configurations)
{
    ProjectSystem *system = systemOf(target);
    const QString common = QStringLiteral("Common");
    auto wanted = [&](const QString &configuration) {
        return configuration == common || configurations.isEmpty() || configurations.contains(configuration);
    };
    auto expanded = [](const XMLElement *element, const QString &value) {
        MacroSystem *macros = macroSystem();
        return macros && attributeText(element, "expand").compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
                   ? macros->expandGlobalMacros(value)
                   : value;
    };
    for (XMLNode *node = source->firstChild(); node; node = node->nextSibling()) {
        if (!node->isElement())
            continue;
        auto *element = static_cast<XMLElement *>(node);
        const QByteArray tag = element->value();
        if (tag == "folder") {
            auto *folder = new ProjectElement(QStringLiteral("folder"));
            folder->setName(attributeText(element, "name"));
            target->addChild(folder);
            const QString filter = attributeText(element, "filter");
            if (element->hasAttribute("path")) {
                folder->setAttribute(QStringLiteral("path"), attributeText(element, "path"));
                folder->setAttribute(QStringLiteral("filter"), filter);
                folder->setAttribute(QStringLiteral("exclude"), attributeText(element, "exclude"));
                folder->setAttribute(QStringLiteral("recurse"),
                                     element->hasAttribute("recurse") ? QStringLiteral("Yes") : QStringLiteral("No"));
            } else if (!filter.isEmpty()) {
                system->storePropertyValue(folder, QStringLiteral("filter"), common, filter);
            }
            fill(folder, element, configurations);
        } else if (tag == "file") {
            auto *file = new ProjectElement(QStringLiteral("file"));
            target->addChild(file);
            file->setFileName(attributeText(element, "name"));
            fill(file, element, configurations);
        } else if (tag == "property" || tag == "solutionproperty") {
            QString configuration = attributeText(element, "configuration");
            if (configuration.isEmpty())
                configuration = common;
            if (!wanted(configuration))
                continue;
            ProjectElement *holder = tag == "property" ? target : m_solution;
            system->storePropertyValue(holder, attributeText(element, "name"), configuration,
                                       expanded(element, attributeText(element, "value")));
        } else if (tag == "configuration" && m_solution) {
            const QString name = attributeText(element, "name");
            if (name.isEmpty() || !wanted(name))
                continue;
            ProjectElement *configuration = m_solution->findConfiguration(name);
            if (!configuration)
                configuration = system->newConfigurationElement(m_solution, name);
            if (element->hasAttribute("inherited_configurations"))
                configuration->setAttribute(QStringLiteral("inherited_configurations"),
                                            attributeText(element, "inherited_configurations"));
        }
    }
}
