#include "project/explorer/NewProjectDialog.h"

#include "project/explorer/PropertiesChooserDialog.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestMessageBox.h"
#include "kit/KitIcons.h"
#include "kit/KitValidators.h"
#include "kit/PathField.h"
#include "kit/SearchBox.h"
#include "kit/SpecialListItems.h"
#include "project/build/Bookmark.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/model/PropertyGroups.h"
#include "project/solution/ProjectTemplateExpansion.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A template page's labelled list of entries the user ticks, filling the page below the label.
KestListView *addTickList(QWidget *page, QVBoxLayout *layout, const QString &label, const QString &name,
                          const QStringList &headers)
{
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(4);
    auto *title = new QLabel(label, page);
    layout->addWidget(title);
    auto *list = new KestListView(page, name);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    title->setBuddy(list);
    layout->addWidget(list, 100);
    return list;
}

const QString wizardCaption = QStringLiteral("Kestrum");

// The group a template is listed under in a grouping mode.
QString groupName(const NewProjectTemplate &entry, int mode)
{
    switch (mode) {
    case NewProjectDialog::ByBoardManufacturer:
        return entry.boardManufacturer();
    case NewProjectDialog::ByManufacturer:
        return entry.manufacturer();
    case NewProjectDialog::ByBoard:
        return QString(entry.board()).replace(QLatin1String("_EK"), QLatin1String("-EK"));
    default:
        return QString();
    }
}

QPixmap templatePixmap()
{
    return kitIcon(KitIconId::Document);
}

}  // namespace

// ---- NewProjectTemplate

NewProjectTemplate::NewProjectTemplate(const QString &name, const QString &manufacturer, const QString &board,
                                       const QString &boardManufacturer, const QString &type,
                                       const QString &description, QObject *parent)
    : QObject(parent), m_name(name), m_manufacturer(manufacturer), m_board(board),
      m_boardManufacturer(boardManufacturer), m_type(type), m_description(description)
{
}

ProjectElement *NewProjectTemplate::createProject(ProjectSystem *system, ProjectElement *parent, const QString &name,
                                                  const QString &location)
{
    if (!system || !parent)
        return nullptr;
    if (m_type == QLatin1String("Executable") || m_type == QLatin1String("Library")) {
        bool made = false;
        for (const QString &configuration : {QStringLiteral("Debug"), QStringLiteral("Release")}) {
            if (!system->findConfiguration(parent, configuration)) {
                system->newConfigurationElement(parent, configuration);
                made = true;
            }
        }
        if (made)
            system->rebuildInheritedConfigurations(parent);
    }
    return system->newProject(parent, name, location, m_type);
}

// ---- NewDomProjectTemplate

NewDomProjectTemplate::NewDomProjectTemplate(NewProjectDialog *dialog, XMLElement *element,
                                             PackageSystemPackageInfo *package, const QString &name,
                                             const QString &manufacturer, const QString &board,
                                             const QString &boardManufacturer, const QString &type,
                                             const QString &description)
    : NewProjectTemplate(name, manufacturer, board, boardManufacturer, type, description), m_dialog(dialog),
      m_element(element), m_package(package),
      m_expansion(std::make_unique<ProjectTemplateExpansion>(dialog->services().projects, dialog->templateSet(),
                                                             element, dialog->services().macros))
{
    m_expansion->setOpenFile([this](const QString &path) {
        if (m_dialog->host())
            m_dialog->host()->openDocument(path);
    });
}

NewDomProjectTemplate::~NewDomProjectTemplate() = default;

ProjectElement *NewDomProjectTemplate::createProject(ProjectSystem *, ProjectElement *parent, const QString &name,
                                                     const QString &location)
{
    m_fileItems.clear();
    m_configurationItems.clear();
    return m_expansion->createProject(parent, name, location);
}

void NewDomProjectTemplate::addPages(NewProjectDialog *dialog)
{
    ProjectSystem *system = dialog->services().projects;
    ProjectElement *project = m_expansion->project();
    if (!system || !project)
        return;
    const QString &common = commonConfigurationName();
    auto &files = m_expansion->fileEntries();
    auto &configurations = m_expansion->configurationEntries();

    if (!m_expansion->chosenProperties().isEmpty() || !m_expansion->chosenGroups().isEmpty()) {
        // The values belong to the page, which the wizard deletes when it drops the page.
        auto *settings = new PropertyValueList(true);
        for (const QString &name : m_expansion->chosenProperties()) {
            if (PropertyClass *propertyClass = system->findPropertyClass(name)) {
                auto *value = new ProjectPropertyValue(propertyClass, common, project);
                value->setAuxiliaryFlag(true);
                settings->append(value);
            }
        }
        for (const QString &name : m_expansion->chosenGroups()) {
            if (PropertyValueGroupClass *group = system->propertyGroupEntry(project, common, name)) {
                auto *value = new PropertyValueGroupValue(group, project, common);
                value->setAuxiliaryFlag(true);
                settings->append(value);
            }
        }
        auto *page = new PropertiesChooserDialog(dialog, settings, dialog->services().settings,
                                                 dialog->services().macros);
        connect(page, &QObject::destroyed, [settings] { delete settings; });
        page->setObjectName(QStringLiteral("new-project-settings-page"));
        page->setMinimumSize(500, 300);
        dialog->addPage(page, QStringLiteral("Choose common project settings"));
        dialog->setFinishEnabled(page, files.empty() && configurations.empty());
        m_settingsPage = page;
    }

    if (!files.empty()) {
        auto *page = new QWidget(dialog);
        page->setObjectName(QStringLiteral("new-project-files-page"));
        auto *layout = new QVBoxLayout(page);
        auto *list = addTickList(page, layout, QStringLiteral("&Files:"), QStringLiteral("new-project-files-listview"),
                                 {QStringLiteral("File name"), QStringLiteral("Path")});
        static const char *const groupTitles[] = {"Project files", "Links to system files", "Dynamic folders"};
        KestListViewItem *groups[3] = {nullptr, nullptr, nullptr};
        for (const TemplateFileEntry &entry : files) {
            const int kind = std::clamp(entry.kind, 0, 2);
            if (!groups[kind]) {
                groups[kind] = new KestListViewItem(list, list->topLevelItemCount() > 0
                                                              ? list->topLevelItem(list->topLevelItemCount() - 1)
                                                              : nullptr);
                groups[kind]->setText(0, QString::fromLatin1(groupTitles[kind]));
                groups[kind]->setExpanded(true);
            }
            KestListViewItem *parent = groups[kind];
            auto *item = new KestListViewItem(parent, parent->childCount() > 0 ? parent->child(parent->childCount() - 1)
                                                                                : nullptr);
            const QString shown = kind == TemplateFileEntry::DynamicFolder ? entry.name : QFileInfo(entry.name).fileName();
            item->setText(0, shown);
            item->setText(1, QLatin1Char(' ') + QDir::fromNativeSeparators(entry.name));
            item->setCheckable(true);
            item->setChecked(true);
            m_fileItems.push_back(item);
        }
        m_importAll = new QCheckBox(QStringLiteral("&Import all files and package files"), page);
        m_importAll->setObjectName(QStringLiteral("new-project-import-all"));
        layout->addWidget(m_importAll);
        dialog->addPage(page, QStringLiteral("Select files to add to project"));
        dialog->setFinishEnabled(page, configurations.empty());
        m_filesPage = page;
        m_filesList = list;
    }

    if (!configurations.empty()) {
        auto *page = new QWidget(dialog);
        page->setObjectName(QStringLiteral("new-project-configurations-page"));
        auto *layout = new QVBoxLayout(page);
        auto *list = addTickList(page, layout, QStringLiteral("&Configurations:"),
                                 QStringLiteral("new-project-configurations-listview"),
                                 {QStringLiteral("Configuration Name")});
        list->header()->hide();
        for (const TemplateConfigurationEntry &entry : configurations) {
            auto *item = new KestListViewItem(list, list->topLevelItemCount() > 0
                                                        ? list->topLevelItem(list->topLevelItemCount() - 1)
                                                        : nullptr);
            item->setText(0, entry.name());
            item->setCheckable(true);
            item->setChecked(true);
            m_configurationItems.push_back(item);
        }
        dialog->addPage(page, QStringLiteral("Select configurations to add to project"));
        dialog->setFinishEnabled(page, true);
        m_configurationsPage = page;
        m_configurationsList = list;
    }
}

void NewDomProjectTemplate::finish(ProjectElement *solution, ProjectElement *project, bool &importAll)
{
    auto &files = m_expansion->fileEntries();
    for (size_t i = 0; i < files.size() && i < m_fileItems.size(); ++i)
        files[i].checked = m_fileItems[i]->isChecked();
    auto &configurations = m_expansion->configurationEntries();
    for (size_t i = 0; i < configurations.size() && i < m_configurationItems.size(); ++i)
        configurations[i].checked = m_configurationItems[i]->isChecked();
    m_expansion->finish(solution, project);
    if (m_filesPage && m_importAll && m_importAll->isChecked())
        importAll = true;
    if (!m_expansion->refusedFiles().isEmpty())
        KestMessageBox::ask(KestMessageBox::Critical, m_dialog, wizardCaption, QStringLiteral("Template files refused"),
                            m_expansion->refusedFiles().join(QLatin1Char('\n')), KestDialog::OkOnly);
}

// ---- NewProjectDialog

NewProjectDialog::NewProjectDialog(QWidget *parent, ProjectElement *parentNode, int mode,
                                   const NewProjectServices &services, NewProjectHost *host)
    : KestWizard(parent, QStringLiteral("New Project"), true, QStringLiteral("New Project Dialog"), QSize(850, 600)),
      m_services(services), m_host(host), m_parent(parentNode), m_mode(mode)
{
    setWindowTitle(QStringLiteral("New Project"));
    m_templates = std::make_unique<ProjectTemplates>(m_services.projects ? m_services.projects->projectTemplateFiles()
                                                                         : QString());

    // Page 1: where the project goes.
    m_modePage = new QFrame(this);
    m_modePage->setObjectName(QStringLiteral("new-project-mode-page"));
    auto *modeLayout = new QVBoxLayout(m_modePage);
    modeLayout->setContentsMargins(20, 20, 20, 20);
    modeLayout->addStretch(50);
    auto *question = new QLabel(QStringLiteral("Where do you want to create the new project?"), m_modePage);
    QFont large = question->font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    question->setFont(large);
    modeLayout->addWidget(question);
    modeLayout->addSpacing(20);
    const QIcon modeIcon(kitIcon(KitIconId::OpenFolder));
    m_newSolutionButton = new QToolButton(m_modePage);
    m_newSolutionButton->setObjectName(QStringLiteral("new-project-new-solution"));
    m_newSolutionButton->setText(QStringLiteral("&Create the project in a new solution"));
    m_addButton = new QToolButton(m_modePage);
    m_addButton->setObjectName(QStringLiteral("new-project-add-to-solution"));
    m_addButton->setText(QStringLiteral("&Add the project to the current solution"));
    for (QToolButton *button : {m_newSolutionButton, m_addButton}) {
        button->setIcon(modeIcon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
    }
    modeLayout->addWidget(m_newSolutionButton);
    modeLayout->addSpacing(20);
    modeLayout->addWidget(m_addButton);
    modeLayout->addStretch(100);
    connect(m_newSolutionButton, &QToolButton::clicked, this, &NewProjectDialog::newSolutionButtonClicked);
    connect(m_addButton, &QToolButton::clicked, this, &NewProjectDialog::addToSolutionButtonClicked);

    // The search box in the header.
    m_search = new SearchBox(headerFrame(), QStringLiteral("new-project-search-box"), SearchBox::ClearButton);
    m_search->setFixedWidth(220);
    m_search->setHintText(QStringLiteral("Search Projects"));
    addHeaderWidget(m_search);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &NewProjectDialog::searchStringChanged);

    // Page 2: the template, name and location.
    m_templatePage = new QFrame(this);
    m_templatePage->setObjectName(QStringLiteral("new-project-template-page"));
    auto *pageLayout = new QVBoxLayout(m_templatePage);
    pageLayout->setContentsMargins(20, 20, 20, 20);
    pageLayout->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    auto *nameLabel = new QLabel(QStringLiteral("&Name:  "), m_templatePage);
    m_name = new KestLineEdit(m_templatePage, QStringLiteral("new-project-name:flat"));
    m_name->setDescription(QStringLiteral("Enter Project Name"));
    m_name->setValidator(new FileNameValidator(m_name));
    nameLabel->setBuddy(m_name);
    auto *locationLabel = new QLabel(QStringLiteral("&Location:  "), m_templatePage);
    m_location = makePathField(true, m_templatePage, QStringLiteral("new-project-location:flat"));
    m_location->setHintText(QStringLiteral("Enter Project Location"));
    locationLabel->setBuddy(m_location->lineEdit());
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(locationLabel, 1, 0);
    grid->addWidget(m_location->widget(), 1, 1);
    pageLayout->addLayout(grid);
    connect(m_name, &QLineEdit::textChanged, this, &NewProjectDialog::projectCurrentChanged);
    connect(m_location->lineEdit(), &QLineEdit::textChanged, this, &NewProjectDialog::projectCurrentChanged);

    auto *hint = new TextIconLabel(m_templatePage, QStringLiteral("new-project-package-hint"));
    hint->setPixmap(0, kitIcon(KitIconId::Information).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    hint->setText(1, QStringLiteral(" Don't see your device or board?  Use Tools > Package Manager to install packages."));
    pageLayout->addWidget(hint);

    m_list = new KestListView(m_templatePage, QStringLiteral("new-project-listview"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Manufacturer"), QStringLiteral("Board")});
    m_list->setSorting(0, true);
    m_list->header()->setSectionsClickable(true);
    // The description says what a template is: it gets most of the width.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setColumnWidth(1, 160);
    m_list->setColumnWidth(2, 200);
    pageLayout->addWidget(m_list, 100);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &NewProjectDialog::projectHeaderClicked);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &NewProjectDialog::projectCurrentChanged);
    m_search->setTargetList(m_list);

    addTemplates();
    projectHeaderClicked(0);

    auto *placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("new-project-placeholder"));
    m_placeholder = placeholder;
    addPage(m_modePage, QStringLiteral("Create new project"));
    addPage(m_templatePage, QStringLiteral("Select new project template"));
    addPage(placeholder, QString());
    setAppropriate(placeholder, false);
    setNextEnabled(m_modePage, false);
    setBackEnabled(m_modePage, false);
    setFinishEnabled(m_modePage, false);
    setBackEnabled(m_templatePage, m_mode == AskUser);

    if (m_mode == AskUser) {
        showPage(m_modePage);
    } else {
        m_newSolution = m_mode == NewSolution;
        showPage(m_templatePage);
    }
}

NewProjectDialog::~NewProjectDialog() = default;

void NewProjectDialog::addHeaderWidget(QWidget *widget)
{
    if (auto *layout = qobject_cast<QBoxLayout *>(headerFrame()->layout()))
        layout->addWidget(widget, 0, Qt::AlignVCenter);
}

void NewProjectDialog::addTemplate(NewProjectTemplate *projectTemplate)
{
    if (projectTemplate)
        m_templateList.emplace_back(projectTemplate);
}

void NewProjectDialog::addTemplates()
{
    const ProjectTemplateNodeList &nodes = m_templates->projectNodes();
    for (int i = 0; i < nodes.size(); ++i) {
        XMLElement *element = nodes.at(i).element;
        const QString caption = attributeText(element, "caption");
        const QString type = attributeText(element, "type");
        if ((m_host && m_host->hideProjectTemplate(attributeText(element, "name"), type,
                                                   attributeText(element, "template_name")))
            || element->hasAttribute("hidden"))
            continue;
        const QString description = attributeText(element, "description");
        PackageSystemPackageInfo *package = nullptr;
        if (auto *holder = dynamic_cast<XMLElement *>(element->parent())) {
            const QString packageName = attributeText(holder, "package_name");
            if (!packageName.isEmpty() && m_services.packages)
                package = m_services.packages->findPackage(packageName);
        }
        auto add = [&](const QString &name, const QString &manufacturer, const QString &board,
                       const QString &boardManufacturer) {
            auto *entry = new NewDomProjectTemplate(this, element, package, name, manufacturer, board,
                                                    boardManufacturer, type, description);
            entry->setPixmap(templatePixmap());
            addTemplate(entry);
        };
        if (!caption.isEmpty()) {
            for (const QString &part : caption.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                add(part, QStringLiteral("Generic"), QStringLiteral("(Standard Projects)"), QStringLiteral("Generic"));
            continue;
        }
        QString cpu = attributeText(element, "cpu_name");
        if (cpu.isEmpty())
            cpu = attributeText(element, "cpu_generic_name");
        if (cpu.isEmpty())
            continue;
        const QString manufacturer = attributeText(element, "cpu_manufacturer");
        const QString boardName = attributeText(element, "board_name");
        if (!boardName.isEmpty()) {
            QString boardManufacturer = attributeText(element, "board_manufacturer");
            if (boardManufacturer.isEmpty())
                boardManufacturer = manufacturer;
            add(cpu, manufacturer, boardName, boardManufacturer);
        } else {
            add(cpu, manufacturer, QStringLiteral("Generic ") + cpu, manufacturer);
        }
    }
}

void NewProjectDialog::refresh()
{
    const QString search = m_search->lineEdit()->text().trimmed().toLower();
    const QSignalBlocker blocker(m_list);
    m_itemTemplates.clear();
    m_list->clear();
    auto listUnder = [&](NewProjectTemplate *entry, const QString &group) {
        CompanyLogoListViewItem *groupItem = nullptr;
        for (QTreeWidgetItemIterator it(m_list); *it; ++it) {
            if ((*it)->text(0) == group) {
                groupItem = dynamic_cast<CompanyLogoListViewItem *>(*it);
                break;
            }
        }
        if (!groupItem) {
            groupItem = new CompanyLogoListViewItem(m_list, nullptr, group);
            groupItem->setExpanded(true);
            if (group == QLatin1String("Generic"))
                groupItem->setSortGroup(-2);
            else if (group == QLatin1String("Drevik"))
                groupItem->setSortGroup(-1);
        }
        const QString board = QString(entry->board()).replace(QLatin1String("_EK"), QLatin1String("-EK"));
        auto *item = new NewProjectItem(groupItem, QStringList{entry->description(), entry->boardManufacturer(), board});
        item->setIcon(0, QIcon(entry->pixmap()));
        // Every word typed, in any order, in the description, the makers, the board or the group.
        const QString haystack = QStringList{item->text(0), item->text(1), item->text(2), group, entry->name()}
                                     .join(QLatin1Char(' '))
                                     .toLower();
        bool visible = true;
        for (const QString &word : search.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            visible = visible && haystack.contains(word);
        item->setHidden(!visible);
        m_itemTemplates.insert(item, entry);
    };
    for (const auto &entry : m_templateList) {
        listUnder(entry.get(), groupName(*entry, m_grouping));
        if (m_grouping == ByBoardManufacturer && entry->manufacturer() != entry->boardManufacturer())
            listUnder(entry.get(), entry->manufacturer());
    }
    bool first = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *group = dynamic_cast<CompanyLogoListViewItem *>(m_list->topLevelItem(i));
        if (!group)
            continue;
        group->setNoRule(false);
        bool anyVisible = false;
        for (int c = 0; c < group->childCount() && !anyVisible; ++c)
            anyVisible = !group->child(c)->isHidden();
        group->setHidden(!anyVisible);
        if (anyVisible && first) {
            group->setNoRule(true);
            first = false;
        }
    }
    m_list->setEmptyText(m_templateList.empty() ? QStringLiteral("No packages installed") : QStringLiteral("No matches"));
    projectCurrentChanged();
}

void NewProjectDialog::projectHeaderClicked(int section)
{
    m_grouping = section;
    m_list->setSorting(0, true);
    refresh();
}

void NewProjectDialog::searchStringChanged()
{
    refresh();
    m_list->viewport()->update();
}

NewProjectTemplate *NewProjectDialog::currentTemplate() const
{
    return m_itemTemplates.value(m_list->currentItem());
}

QString NewProjectDialog::parentDirectory() const
{
    if (!m_parent || !m_services.projects)
        return QString();
    m_parent->updateLocation(commonConfigurationName());
    return m_services.projects->isSolution(m_parent) ? QFileInfo(m_parent->location().filePath()).absolutePath()
                                                     : m_services.projects->elementDirPath(m_parent, commonConfigurationName(), true);
}

QString NewProjectDialog::solutionDirectorySetting() const
{
    if (m_services.settings)
        if (PropertyValue *value = m_services.settings->findSetting(QStringLiteral("Environment/General/Solution Directory")))
            return m_services.macros ? m_services.macros->expandSystemMacros(value->value()) : value->value();
    return QString();
}

void NewProjectDialog::projectCurrentChanged()
{
    const bool blocked = m_name->blockSignals(true);
    NewProjectTemplate *current = currentTemplate();
    if (current && !m_name->isModified()) {
        QString base = current->type();
        base.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('+'), QLatin1Char('p'));
        for (int i = 1;; ++i) {
            const QString candidate = QStringLiteral("%1_%2").arg(base).arg(i);
            if (!m_parent || !m_services.projects || !m_services.projects->findProject(m_parent, candidate)) {
                if (m_name->text() != candidate)
                    m_name->setText(candidate);
                break;
            }
        }
    }
    if (!m_location->isEdited() && m_newSolution) {
        const QString base = m_parent ? parentDirectory() : solutionDirectorySetting();
        const QString location = QDir::cleanPath(QDir::fromNativeSeparators(base + QLatin1Char('/') + m_name->text()));
        if (m_location->path() != location)
            m_location->setPath(location);
    }
    m_name->blockSignals(blocked);
    if (m_placeholder)
        setAppropriate(m_placeholder, current && current->isDomTemplate());
    setFinishEnabled(m_templatePage, current && !current->isDomTemplate());
    setNextEnabled(m_templatePage, current && current->isDomTemplate());
}

void NewProjectDialog::newSolutionButtonClicked()
{
    m_newSolution = true;
    setBackEnabled(m_templatePage, false);
    next();
}

void NewProjectDialog::addToSolutionButtonClicked()
{
    m_newSolution = false;
    setBackEnabled(m_templatePage, true);
    next();
}

void NewProjectDialog::showPage(QWidget *page)
{
    m_search->setVisible(page == m_templatePage);
    KestWizard::showPage(page);
    // The page's own field takes the focus: left on the mode page's button, which the page
    // change hides, it fell to Cancel, so that a typed blank cancelled the wizard.
    if (page == m_templatePage)
        m_search->lineEdit()->setFocus(Qt::OtherFocusReason);
    else if (page == m_modePage)
        m_newSolutionButton->setFocus(Qt::OtherFocusReason);
}

QWidget *NewProjectDialog::pageAfter(QWidget *page) const
{
    for (int i = 0; i + 1 < pageCount(); ++i)
        if (this->page(i) == page)
            for (int j = i + 1; j < pageCount(); ++j)
                if (appropriate(this->page(j)))
                    return this->page(j);
    return nullptr;
}

void NewProjectDialog::next()
{
    if (currentPage() == m_modePage && m_newSolution) {
        // The open solution stays open until the new one is made.
        m_parent = nullptr;
        m_project = nullptr;
        projectCurrentChanged();
        KestWizard::next();
        return;
    }
    if (currentPage() == m_templatePage) {
        if (!createProject())
            return;
        // A template that adds no page is finished from its template page.
        if (!pageAfter(m_templatePage)) {
            finishWizard();
            return;
        }
    }
    KestWizard::next();
}

bool NewProjectDialog::createProject()
{
    if (m_name->text().trimmed().isEmpty()) {
        KestMessageBox::ask(KestMessageBox::Critical, this, wizardCaption, wizardCaption,
                            QStringLiteral("Please enter a name for the project"), KestDialog::OkOnly);
        return false;
    }
    NewProjectTemplate *current = currentTemplate();
    ProjectSystem *system = m_services.projects;
    if (!current || !system)
        return false;
    const QString location = m_services.macros ? m_services.macros->expandSystemMacros(m_location->path())
                                               : m_location->path();
    const QString name = m_name->text().trimmed();
    if (!m_parent) {
        // The new solution is built beside the open one, which stays open (and nothing is
        // written) until Finish.
        m_parent = system->makeSolution(name, location);
        m_createdSolution = m_parent != nullptr;
    }
    if (system->findProject(m_parent, name)) {
        KestMessageBox::ask(KestMessageBox::Critical, this, wizardCaption, wizardCaption,
                            QStringLiteral("PLease select another project name as '%1' already exists in the solution")
                                .arg(name),
                            KestDialog::OkOnly);
        return false;
    }
    m_project = current->createProject(system, m_parent, name, location);
    m_projectTemplate = current;
    // The pages of an earlier template (or the placeholder) make way for this one's.
    for (int i = pageCount() - 1; i >= 0; --i) {
        QWidget *page = this->page(i);
        if (page == m_modePage || page == m_templatePage)
            break;
        removePage(page);
        page->deleteLater();
    }
    const int before = pageCount();
    current->addPages(this);
    if (pageCount() > before) {
        setBackEnabled(page(before), true);
        setNextEnabled(page(pageCount() - 1), false);
    }
    return m_project != nullptr;
}

void NewProjectDialog::undoCreation()
{
    ProjectSystem *system = m_services.projects;
    if (m_project && system)
        system->removeElement(m_project, true);
    m_project = nullptr;
    dropNewSolution();
}

void NewProjectDialog::dropNewSolution()
{
    ProjectSystem *system = m_services.projects;
    if (m_newSolution && m_createdSolution && system) {
        system->removeElement(m_parent, true);
        m_parent = nullptr;
    }
    m_createdSolution = false;
}

void NewProjectDialog::back()
{
    KestWizard::back();
    if (currentPage() != m_templatePage)
        return;
    undoCreation();
    if (!m_location->isEdited())
        m_location->setPath(m_parent ? parentDirectory() : solutionDirectorySetting());
}

void NewProjectDialog::reject()
{
    ProjectSystem *system = m_services.projects;
    if (m_project && system)
        system->removeElement(m_project, true);
    m_project = nullptr;
    dropNewSolution();
    KestWizard::reject();
}

bool NewProjectDialog::applyConfiguration(ProjectElement *solution, ProjectElement *project, const QString &name)
{
    return m_templates->applyConfiguration(solution, project, name);
}

void NewProjectDialog::accept()
{
    if (currentPage() == m_templatePage && !createProject())
        return;
    finishWizard();
}

void NewProjectDialog::finishWizard()
{
    ProjectSystem *system = m_services.projects;
    NewProjectTemplate *current = m_projectTemplate ? m_projectTemplate : currentTemplate();
    if (current && m_project && system) {
        if (m_newSolution && m_createdSolution) {
            // Only now does the open solution go (with its questions); a refusal keeps the
            // wizard, and the old solution, as they are.
            if (system->hasSolution() && m_host && !m_host->queryCloseSolution(QStringLiteral("Close"))) {
                if (currentPage() == m_templatePage)
                    undoCreation();
                return;
            }
            system->openNewSolution(m_parent);
            system->mapProjectInformation(nullptr);
        }
        bool importAll = false;
        current->finish(m_parent, m_project, importAll);
        if (importAll && m_host)
            m_host->importAllFiles(m_project, true);
        const QString path = system->solutionFilePath();
        const QString title = m_parent ? system->elementDisplayName(system->solutionOf(m_parent)) : QString();
        if (m_host) {
            m_host->showNewProject(m_project, m_newSolution);
            m_host->saveSolutionFile();
            m_host->revealProjects();
        }
        if (m_services.history) {
            m_services.history->removeLocation(path);
            m_services.history->recordVisit(Bookmark(path, -1, -1, title, m_services.historyKind));
        }
        // Nothing the wizard made is to be taken back once the solution is reopened.
        m_project = nullptr;
        m_createdSolution = false;
        if (m_host && m_host->queryCloseSolution(QStringLiteral("New Project")))
            m_host->loadSolution(path);
    }
    KestWizard::accept();
}
