// The project templates a solution file may name instead of listing a project's contents:
// read from the installation's template files and copied into a project when it is opened.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class ProjectElement;
class XMLElement;
class XMLPP2;

class ProjectTemplates {
public:
    // The list is ';'-separated; each entry is a path whose components may hold wildcards.
    explicit ProjectTemplates(const QString &fileList);
    ProjectTemplates(const ProjectTemplates &) = delete;
    ProjectTemplates &operator=(const ProjectTemplates &) = delete;
    ~ProjectTemplates();

    // The "project" element whose "template_name" is the name; the last file read wins.
    XMLElement *findProjectTemplate(const QString &name) const { return m_projects.value(name); }
    QStringList projectTemplateNames() const;

    // Gives the project the template's type and copies its folders, files and property values,
    // keeping only the named configurations (all of them when the list is empty).
    void expandInto(ProjectElement *solution, ProjectElement *project, XMLElement *templateElement,
                    const QStringList &configurations);

private:
    void index(XMLElement *element);
    void fill(ProjectElement *target, XMLElement *source, const QStringList &configurations);

    std::vector<std::unique_ptr<XMLPP2>> m_files;
    QMap<QString, XMLElement *> m_projects;
    ProjectElement *m_solution = nullptr;
    ProjectElement *m_project = nullptr;
};
