// The embedded explorer's own menu entries: the target commands per memory region, which are
// carried out by the main window, and the memory-layout commands on the project's files.
#include "target/gui/KestrumProjectWindow.h"

#include "core/HException.h"
#include "core/ProductIdentity.h"
#include "ide/commands/KestAction.h"
#include "kit/KestMessageBox.h"
#include "kit/KestPopupMenu.h"
#include "project/explorer/NewFileDialog.h"
#include "project/memory/MemoryMap.h"
#include "project/model/StandardProjectSystem.h"
#include "target/ProjectProgramming.h"
#include "target/TargetInterface.h"
#include "target/TargetMemoryInterface.h"

#include <QDir>
#include <QFileInfo>

KestrumProjectWindow::KestrumProjectWindow(QWidget *parent, ShellContext context,
                                           std::unique_ptr<KestrumProjectWindowHost> host)
    : ProjectWindow(parent, std::move(context)), m_host(std::move(host))
{
    const auto make = [this](const char *name, const char *text, void (KestrumProjectWindow::*slot)()) {
        auto *action = new KestAction(QLatin1String(text), QLatin1String(text), QKeySequence(), this,
                                      QLatin1String(name));
        connect(action, &KestAction::activated, this, [this, slot] { guarded(slot); });
        return action;
    };
    m_editMemoryMap = make("EditMemoryMap", "Edit Memory Map", &KestrumProjectWindow::editMemoryMap);
    m_importMemoryMap = make("ImportMemoryMap", "Import Memory Map", &KestrumProjectWindow::importMemoryMap);
    m_editSectionPlacement =
        make("EditSectionPlacement", "Edit Section Placement", &KestrumProjectWindow::viewSectionPlacement);
    m_importSectionPlacement =
        make("ImportSectionPlacement", "Import Section Placement", &KestrumProjectWindow::importSectionPlacement);
}

KestrumProjectWindow::~KestrumProjectWindow() = default;

KestPopupMenu *KestrumProjectWindow::extendContextMenu(KestPopupMenu *menu, ProjectItem *item,
                                                       const QString &configuration)
{
    if (!menu || !item || item->kind() != ProjectItemKind::Project || !item->element())
        return menu;
    ProjectElement *project = item->element();
    auto *system = dynamic_cast<StandardProjectSystem *>(shellContext().projectSystem());
    TargetInterface *target = m_host ? m_host->connectedTarget() : nullptr;
    const QStringList regions = target ? target->memoryRegionNames() : QStringList();
    if (system && system->isExecutable(project, configuration) && target && target->isConnected()
        && !regions.isEmpty() && !m_host->isBusy()) {
        for (int index = 0; index < regions.size() && index < 256; ++index) {
            const QString &name = regions.at(index);
            menu->beginSection(name);
            target->selectMemoryRegion(name);
            TargetMemoryInterface *memory = target->currentMemoryInterface();
            const struct {
                const char *verb;
                unsigned step;
                bool offered;
            } entries[] = {
                {"Program ", ProgramStepProgram, true},
                {"Erase ", ProgramStepErase, memory && memory->canErase()},
                {"Verify ", ProgramStepVerify, memory && memory->canVerify()},
                {"Lock ", ProgramStepLock, memory && memory->canLock()},
                {"Unlock ", ProgramStepUnlock, memory && memory->canUnlock()},
            };
            for (const auto &entry : entries) {
                if (!entry.offered)
                    continue;
                const int id = int(programCommandId(entry.step, index));
                menu->addAction(QLatin1String(entry.verb) + name, this, [this, id] {
                    activated(id);
                    guarded(&KestrumProjectWindow::programProject);
                });
            }
        }
        target->selectMemoryRegion(QString());
    }
    menu->beginSection(QStringLiteral("Memory Layout"));
    m_memoryMap.clear();
    m_sectionPlacement.clear();
    if (ProjectSystem *projects = shellContext().projectSystem()) {
        if (projects->memoryMapFileName(project, configuration, m_memoryMap)) {
            menu->addAction(m_editMemoryMap);
            menu->addAction(m_importMemoryMap);
            m_editMemoryMap->setEnabled(true);
            m_importMemoryMap->setEnabled(true);
        }
        if (projects->sectionPlacementFileName(project, configuration, m_sectionPlacement)) {
            menu->addAction(m_editSectionPlacement);
            menu->addAction(m_importSectionPlacement);
            m_editSectionPlacement->setEnabled(true);
            m_importSectionPlacement->setEnabled(true);
        }
    }
    m_project = project;
    m_configuration = configuration;
    return menu;
}

void KestrumProjectWindow::guarded(void (KestrumProjectWindow::*slot)())
{
    try {
        (this->*slot)();
    } catch (const HException &error) {
        if (m_host)
            m_host->showError(QString::fromStdString(error.message()));
    }
}

void KestrumProjectWindow::activated(int id)
{
    m_command = id;
}

void KestrumProjectWindow::programProject()
{
    if (m_host && m_project)
        m_host->programProject(m_project, m_configuration, unsigned(m_command));
}

void KestrumProjectWindow::editMemoryMap()
{
    if (m_host && !m_memoryMap.isEmpty())
        m_host->openFile(m_memoryMap);
}

void KestrumProjectWindow::viewSectionPlacement()
{
    if (m_host && !m_sectionPlacement.isEmpty())
        m_host->openFile(m_sectionPlacement);
}

void KestrumProjectWindow::importMemoryMap()
{
    if (m_project && !m_memoryMap.isEmpty())
        importMemoryLayoutFile(m_project, m_memoryMap);
}

void KestrumProjectWindow::importSectionPlacement()
{
    if (m_project && !m_sectionPlacement.isEmpty())
        importMemoryLayoutFile(m_project, m_sectionPlacement);
}

bool KestrumProjectWindow::importMemoryLayoutFile(ProjectElement *project, const QString &path)
{
    ProjectSystem *projects = shellContext().projectSystem();
    if (!projects || !project)
        return false;
    const QString directory = project->baseDirectory();
    const QString destination = directory + QStringLiteral("/") + QFileInfo(path).fileName();
    if (QFileInfo::exists(destination)) {
        const int answer = KestMessageBox::ask(
            KestMessageBox::Warning, this, productTitle(), QStringLiteral("File already exists"),
            destination + QStringLiteral("\n\nThe file already exists.  Do you want to overwrite this file?"),
            KestDialog::Yes, KestDialog::No | KestDialog::DefaultButton | KestDialog::EscapeButton);
        if (answer != KestDialog::Yes)
            return false;
    }
    MemoryMap map;
    if (!map.load(path, QString(), false))
        throw HException((QStringLiteral("Cannot read ") + path).toStdString());
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(destination).absoluteFilePath() && !map.save(destination))
        throw HException((QStringLiteral("Cannot write ") + destination).toStdString());
    ProjectElement *folder = projects->findElementByName(project, QStringLiteral("System Files"));
    if (!folder)
        folder = projects->ensureFolder(project, QStringLiteral("System Files"), QString());
    // A second import replaces the copy the folder already lists.
    const QString absolute = QFileInfo(destination).absoluteFilePath();
    bool listed = false;
    for (ProjectElement *child = folder->firstChildElement(); child && !listed; child = child->nextElement())
        listed = child->isKind(ProjectElement::File)
                 && QFileInfo(QDir(directory).filePath(child->fileNameAttribute())).absoluteFilePath() == absolute;
    ProjectItem *projectItem = itemOfElement(project);
    ProjectItem *folderItem = itemOfElement(folder);
    if (projectItem && !folderItem) {
        folderItem = new ProjectItem(projectItem, nullptr, folder);
        projectItem->sortChildren(0, Qt::AscendingOrder);
    }
    if (!listed)
        addFileToProject(folder, destination, true);
    refreshElementTree(project, true);
    return true;
}
