// The project templates of the installation and its packages, merged into one set indexed by
// template name and by configuration name. The solution loader of every program that opens
// solutions fills templated projects from it, so it stays free of widgets.
#pragma once

#include "properties/XMLPP2.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ProjectElement;
class XMLElement;

// The walk over a template element's children that the loader and the new-project expansion
// share: the first child element, the next sibling element (none past inline file text), and
// whether an attribute's text is `value`, case aside.
XMLElement *firstTemplateChild(const XMLElement *element);
XMLElement *nextTemplateSibling(const XMLElement *element);
bool templateAttributeIs(const XMLElement *element, const char *name, const char *value);

// The list every program reads when it is given none; PROJECT_TEMPLATE_FILE names the
// flavour's own file in the installation.
QString defaultProjectTemplateFiles();
// The list a program reads: the one it was given, else the default list, for which it defines
// the system macro PROJECT_TEMPLATE_FILE from the flavour options.
QString projectTemplateFileList(const QString &given, bool host, bool gcc, bool cl);

// One template file, run through the XML preprocessor with the registry's macros; a file that
// cannot be read or parsed stays empty and contributes nothing, silently.
class ProjectTemplateFile : public XMLPP2 {
public:
    explicit ProjectTemplateFile(const QString &path);
    void reportError(const QString &) override {}
};

struct ProjectTemplateNode {
    QString name;
    // Owned by its template file.
    XMLElement *element = nullptr;
};

// Sorted by name in code-unit order; a new entry goes before the entries of an equal name, so
// that of two files defining one name the one indexed last is found.
class ProjectTemplateNodeList {
public:
    void insert(const QString &name, XMLElement *element);
    XMLElement *find(const QString &name) const;
    int size() const { return int(m_nodes.size()); }
    const ProjectTemplateNode &at(int index) const { return *m_nodes[size_t(index)]; }

private:
    std::vector<std::unique_ptr<ProjectTemplateNode>> m_nodes;
};

class ProjectTemplates {
public:
    // The list is ';'-separated, its macros already expanded; each part is a path whose
    // components may hold wildcards.
    explicit ProjectTemplates(const QString &fileList);
    ProjectTemplates(const ProjectTemplates &) = delete;
    ProjectTemplates &operator=(const ProjectTemplates &) = delete;
    ~ProjectTemplates();

    // The "project" elements by "template_name".
    const ProjectTemplateNodeList &projectNodes() const { return m_projects; }
    XMLElement *findProjectTemplate(const QString &name) const { return m_projects.find(name); }
    // The children of "configurations" elements by "name".
    XMLElement *findConfiguration(const QString &name) const { return m_configurations.find(name); }
    // The non-empty template names in index order, each once.
    QStringList projectTemplateNames() const;

    // Brings the configuration template's settings to the solution's configuration of that name:
    // the first project to bring one defines it there, a later project with a different value
    // keeps its own as a project-level value. False when there is no such template.
    bool applyConfiguration(ProjectElement *solution, ProjectElement *project, const QString &name);

    // Fills a templated project of a loaded solution from the template: what the solution file
    // already holds stays, nothing is chosen, copied or opened.
    void expandProject(ProjectElement *solution, ProjectElement *project, XMLElement *templateElement,
                       const QStringList &configurations);
    void expandInto(ProjectElement *solution, ProjectElement *project, XMLElement *templateElement,
                    const QStringList &configurations)
    {
        expandProject(solution, project, templateElement, configurations);
    }

private:
    void indexElement(XMLElement *element);
    void expandElements(ProjectElement *target, XMLElement *first, const QStringList &configurations);

    std::vector<std::unique_ptr<ProjectTemplateFile>> m_files;
    ProjectTemplateNodeList m_projects;
    ProjectTemplateNodeList m_configurations;
    // The nodes of the one expansion under way.
    ProjectElement *m_solution = nullptr;
    ProjectElement *m_project = nullptr;
    // The configuration templates being applied, so that templates inheriting one another in a
    // cycle end.
    QSet<QString> m_applying;
};
