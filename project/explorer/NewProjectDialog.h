// The new-project wizard: every project template of the installation and its packages, grouped
// by maker or board and filtered as the user types; a name and a location; the solution and
// project made when the template page is left; the pages the template adds (settings, files,
// configurations); and on Finish the choices applied, the solution saved and opened again.
// The wizard is handed what it uses; what it asks of the main window and the explorer goes
// through a NewProjectHost.
#pragma once

#include "kit/KestListView.h"
#include "kit/KestListViewItem.h"
#include "kit/KestWizard.h"

#include <QCheckBox>
#include <QMap>
#include <QPixmap>
#include <QPointer>

#include <memory>
#include <vector>

class EnvironmentSettings;
class HistoryManager;
class KestLineEdit;
class MacroSystem;
class NewProjectDialog;
class PackageSystem;
class PackageSystemPackageInfo;
class PathField;
class ProjectElement;
class ProjectSystem;
class ProjectTemplateExpansion;
class ProjectTemplates;
class PropertyValueList;
class QToolButton;
class QTreeWidgetItem;
class SearchBox;
class XMLElement;

// What the wizard asks of the main window and the project explorer.
class NewProjectHost {
public:
    virtual ~NewProjectHost() = default;
    // A flavour's veto over a listed template (name, type, template name); none by default.
    virtual bool hideProjectTemplate(const QString &, const QString &, const QString &) { return false; }
    // Closes the open solution after asking about it; false when the user or the IDE refused.
    virtual bool queryCloseSolution(const QString &action) = 0;
    // Opens the solution file as the main window's open command does.
    virtual void loadSolution(const QString &path) = 0;
    virtual void openDocument(const QString &path) = 0;
    // The explorer: shows the new solution (or the new project under its solution) and makes
    // the project active; writes the solution files; opens the rows above every project.
    virtual void showNewProject(ProjectElement *project, bool newSolution) = 0;
    virtual bool saveSolutionFile() = 0;
    virtual void revealProjects() {}
    // Copies the package and installation files the project names into its directory.
    virtual void importAllFiles(ProjectElement *project, bool outsideProject) = 0;
};

// The run-long objects the wizard works on; any of them but the project system may be null.
struct NewProjectServices {
    ProjectSystem *projects = nullptr;
    MacroSystem *macros = nullptr;
    EnvironmentSettings *settings = nullptr;
    PackageSystem *packages = nullptr;
    // Where the new solution file is recorded.
    HistoryManager *history = nullptr;
    // The kind its entries of solutions carry.
    int historyKind = 0;
};

class NewProjectTemplate : public QObject {
    Q_OBJECT
public:
    NewProjectTemplate(const QString &name, const QString &manufacturer, const QString &board,
                       const QString &boardManufacturer, const QString &type, const QString &description,
                       QObject *parent = nullptr);

    virtual QString name() const { return m_name; }
    virtual QString manufacturer() const { return m_manufacturer; }
    virtual QString board() const { return m_board; }
    virtual QString boardManufacturer() const { return m_boardManufacturer; }
    virtual QString type() const { return m_type; }
    virtual QString description() const { return m_description; }
    virtual QPixmap pixmap() const { return m_pixmap; }
    virtual bool isDomTemplate() const { return false; }
    virtual void addPages(NewProjectDialog *) {}
    virtual void finish(ProjectElement *, ProjectElement *, bool &) {}
    // Debug and Release are made first for programs and libraries.
    virtual ProjectElement *createProject(ProjectSystem *system, ProjectElement *parent, const QString &name,
                                          const QString &location);

    void setPixmap(const QPixmap &pixmap) { m_pixmap = pixmap; }

private:
    QString m_name, m_manufacturer, m_board, m_boardManufacturer, m_type, m_description;
    QPixmap m_pixmap;
};

// A template of the template files: its elements make the project and its pages.
class NewDomProjectTemplate : public NewProjectTemplate {
    Q_OBJECT
public:
    NewDomProjectTemplate(NewProjectDialog *dialog, XMLElement *element, PackageSystemPackageInfo *package,
                          const QString &name, const QString &manufacturer, const QString &board,
                          const QString &boardManufacturer, const QString &type, const QString &description);
    ~NewDomProjectTemplate() override;

    bool isDomTemplate() const override { return true; }
    void addPages(NewProjectDialog *dialog) override;
    void finish(ProjectElement *solution, ProjectElement *project, bool &importAll) override;
    ProjectElement *createProject(ProjectSystem *system, ProjectElement *parent, const QString &name,
                                  const QString &location) override;

    XMLElement *element() const { return m_element; }
    PackageSystemPackageInfo *package() const { return m_package; }
    ProjectTemplateExpansion *expansion() const { return m_expansion.get(); }
    // The pages this template added (none before addPages).
    QWidget *settingsPage() const { return m_settingsPage; }
    QWidget *filesPage() const { return m_filesPage; }
    QWidget *configurationsPage() const { return m_configurationsPage; }
    KestListView *filesList() const { return m_filesList; }
    KestListView *configurationsList() const { return m_configurationsList; }
    QCheckBox *importAllBox() const { return m_importAll; }

private:
    NewProjectDialog *m_dialog;
    XMLElement *m_element;
    PackageSystemPackageInfo *m_package;
    std::unique_ptr<ProjectTemplateExpansion> m_expansion;
    QPointer<QWidget> m_settingsPage, m_filesPage, m_configurationsPage;
    QPointer<KestListView> m_filesList, m_configurationsList;
    QPointer<QCheckBox> m_importAll;
    std::vector<KestListViewItem *> m_fileItems;
    std::vector<KestListViewItem *> m_configurationItems;
};

class NewProjectItem : public KestListViewItem {
public:
    using KestListViewItem::KestListViewItem;
};

class NewProjectDialog : public KestWizard {
    Q_OBJECT
public:
    enum Mode { NewSolution = 0, AddToSolution = 1, AskUser = 2 };
    enum Grouping { ByBoardManufacturer = 0, ByManufacturer = 1, ByBoard = 2 };

    NewProjectDialog(QWidget *parent, ProjectElement *parentNode, int mode, const NewProjectServices &services,
                     NewProjectHost *host);
    ~NewProjectDialog() override;

    void addHeaderWidget(QWidget *widget);
    void addTemplate(NewProjectTemplate *projectTemplate);
    void addTemplates();
    bool applyConfiguration(ProjectElement *solution, ProjectElement *project, const QString &name);

    const NewProjectServices &services() const { return m_services; }
    NewProjectHost *host() const { return m_host; }
    ProjectTemplates *templateSet() const { return m_templates.get(); }
    const std::vector<std::unique_ptr<NewProjectTemplate>> &templates() const { return m_templateList; }
    NewProjectTemplate *currentTemplate() const;
    NewProjectTemplate *templateOfItem(QTreeWidgetItem *item) const { return m_itemTemplates.value(item); }
    ProjectElement *parentNode() const { return m_parent; }
    ProjectElement *createdProject() const { return m_project; }
    bool newSolutionMode() const { return m_newSolution; }
    int grouping() const { return m_grouping; }

    QWidget *modePage() const { return m_modePage; }
    QWidget *templatePage() const { return m_templatePage; }
    QToolButton *newSolutionButton() const { return m_newSolutionButton; }
    QToolButton *addToSolutionButton() const { return m_addButton; }
    SearchBox *searchBox() const { return m_search; }
    KestLineEdit *nameField() const { return m_name; }
    PathField *locationField() const { return m_location.get(); }
    KestListView *templateList() const { return m_list; }

    void showPage(QWidget *page) override;

public slots:
    void refresh();
    void projectHeaderClicked(int section);
    void searchStringChanged();
    void projectCurrentChanged();
    void newSolutionButtonClicked();
    void addToSolutionButtonClicked();
    void accept() override;
    void reject() override;

protected slots:
    void back() override;
    void next() override;

private:
    bool createProject();
    void finishWizard();
    void undoCreation();
    void dropNewSolution();
    QString parentDirectory() const;
    QString solutionDirectorySetting() const;
    QWidget *pageAfter(QWidget *page) const;

    NewProjectServices m_services;
    NewProjectHost *m_host;
    std::unique_ptr<ProjectTemplates> m_templates;
    std::vector<std::unique_ptr<NewProjectTemplate>> m_templateList;
    QMap<QTreeWidgetItem *, NewProjectTemplate *> m_itemTemplates;
    ProjectElement *m_parent = nullptr;
    ProjectElement *m_project = nullptr;
    NewProjectTemplate *m_projectTemplate = nullptr;
    bool m_createdSolution = false;
    // The solution that was open when the new one took its place, reopened when the wizard
    // takes the new one back; and the directory the new one made, removed then.
    int m_mode;
    int m_grouping = ByBoardManufacturer;
    bool m_newSolution = false;

    QWidget *m_modePage = nullptr;
    QWidget *m_templatePage = nullptr;
    QPointer<QWidget> m_placeholder;
    QToolButton *m_newSolutionButton = nullptr;
    QToolButton *m_addButton = nullptr;
    SearchBox *m_search = nullptr;
    KestLineEdit *m_name = nullptr;
    std::unique_ptr<PathField> m_location;
    KestListView *m_list = nullptr;
};
