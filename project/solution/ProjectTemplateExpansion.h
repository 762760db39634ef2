// What a project template does to a new project when the new-project wizard makes one: it
// creates the project, applies the template's elements at once and collects what the user may
// still choose (settings, files, dynamic folders, configurations), and on finish applies those
// choices, writes the files and prunes the folders nothing went into. Free of widgets: the
// wizard shows the collected lists as pages and ticks the entries; tests call it directly.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class MacroSystem;
class ProjectElement;
class ProjectSystem;
class ProjectTemplates;
class XMLElement;

struct TemplateFileEntry {
    enum Kind { ProjectFile = 0, SystemLink = 1, DynamicFolder = 2 };
    // The file name (macros expanded unless the element says "expand" "no"), or the folder name.
    QString name;
    XMLElement *element = nullptr;
    // Where the file or folder goes.
    ProjectElement *parent = nullptr;
    int kind = ProjectFile;
    bool checked = true;
};

struct TemplateConfigurationEntry {
    XMLElement *element = nullptr;
    bool checked = true;
    QString name() const;
};

class ProjectTemplateExpansion {
public:
    // The template set gives the configuration templates; `macros` expands a copied file's
    // source path (none: the path as written).
    ProjectTemplateExpansion(ProjectSystem *system, ProjectTemplates *templates, XMLElement *templateElement,
                             MacroSystem *macros = nullptr);

    // Starts afresh (what an earlier, undone creation collected is forgotten), creates the
    // project under `parent` and applies the template's elements to it.
    ProjectElement *createProject(ProjectElement *parent, const QString &name, const QString &location);
    // One walk over sibling elements from `first`, into `target`; ends at the first sibling that
    // is not an element.
    void applyElements(ProjectElement *solution, ProjectElement *target, XMLElement *first);

    // The user's choices applied: configurations made or removed, the ticked files and dynamic
    // folders added (project files written), unused created folders removed.
    void finish(ProjectElement *solution, ProjectElement *project);
    // A configuration template brought to the solution (and the project, where it differs).
    bool applyConfiguration(ProjectElement *solution, ProjectElement *project, const QString &name);

    // Called for each written file whose element asks for it to be opened, written or not.
    void setOpenFile(std::function<void(const QString &path)> open) { m_open = std::move(open); }

    XMLElement *templateElement() const { return m_template; }
    ProjectElement *project() const { return m_project; }
    const QStringList &chosenProperties() const { return m_chosenProperties; }
    const QStringList &chosenGroups() const { return m_chosenGroups; }
    std::vector<TemplateFileEntry> &fileEntries() { return m_files; }
    std::vector<TemplateConfigurationEntry> &configurationEntries() { return m_configurations; }
    const std::vector<ProjectElement *> &createdFolders() const { return m_createdFolders; }
    // The files finish would not write, each with the reason, for the user.
    const QStringList &refusedFiles() const { return m_refused; }
    // The files finish wrote (or copied), by absolute path.
    const QStringList &writtenFiles() const { return m_written; }

private:
    void addFileEntry(ProjectElement *parent, XMLElement *element, const QString &name, int kind);
    bool produceFile(ProjectElement *file, XMLElement *element);
    void markUsed(ProjectElement *node, std::vector<ProjectElement *> &used) const;

    ProjectSystem *m_system;
    ProjectTemplates *m_templates;
    XMLElement *m_template;
    MacroSystem *m_macros;
    ProjectElement *m_project = nullptr;
    QStringList m_chosenProperties;
    QStringList m_chosenGroups;
    std::vector<TemplateFileEntry> m_files;
    std::vector<TemplateConfigurationEntry> m_configurations;
    std::vector<ProjectElement *> m_createdFolders;
    QStringList m_refused;
    QStringList m_written;
    std::function<void(const QString &)> m_open;
};

// True when `path` lies inside `directory` (both made absolute and clean first); the directory
// itself does not count. The test template files must pass before they are written.
bool pathIsInsideDirectory(const QString &path, const QString &directory);
