// The embedded flavour's project explorer: the explorer whose menu for an executable project
// offers the memory commands of the connected target (program, erase, verify, lock and unlock
// the project, per memory region) and the project's memory layout files (edit the memory map
// and the section placement, or import a copy of either into the project).
#pragma once

#include "ide/explorer/ProjectWindow.h"

#include <memory>

class KestAction;
class TargetInterface;

// What the explorer's target and layout commands ask of the main window.
class KestrumProjectWindowHost {
public:
    virtual ~KestrumProjectWindowHost() = default;
    // The connected target, null without one.
    virtual TargetInterface *connectedTarget() const = 0;
    // While debugging or building the target commands are not offered.
    virtual bool isBusy() const = 0;
    virtual void openFile(const QString &path) = 0;
    // Carries out the command's steps on the project's load files; throws HException.
    virtual void programProject(ProjectElement *project, const QString &configuration, unsigned commandId) = 0;
    virtual void showError(const QString &text) = 0;
};

class KestrumProjectWindow : public ProjectWindow {
    Q_OBJECT
public:
    KestrumProjectWindow(QWidget *parent, ShellContext context, std::unique_ptr<KestrumProjectWindowHost> host);
    ~KestrumProjectWindow() override;

    KestPopupMenu *extendContextMenu(KestPopupMenu *menu, ProjectItem *item, const QString &configuration) override;

    // Found when the last menu was built.
    const QString &memoryMapPath() const { return m_memoryMap; }
    const QString &sectionPlacementPath() const { return m_sectionPlacement; }
    int commandCode() const { return m_command; }
    // Copies a memory-layout file into the project's directory (asking before it replaces a
    // copy there) and lists it under the project's "System Files" folder; false when the user
    // kept the old copy. Throws HException when the file cannot be read or written.
    bool importMemoryLayoutFile(ProjectElement *project, const QString &path);

public slots:
    void editMemoryMap();
    void importMemoryMap();
    void viewSectionPlacement();
    void importSectionPlacement();
    void programProject();
    void activated(int id);

private:
    void guarded(void (KestrumProjectWindow::*slot)());

    std::unique_ptr<KestrumProjectWindowHost> m_host;
    QString m_memoryMap;
    QString m_sectionPlacement;
    QString m_configuration;
    ProjectElement *m_project = nullptr;
    int m_command = 0;
    KestAction *m_editMemoryMap;
    KestAction *m_importMemoryMap;
    KestAction *m_editSectionPlacement;
    KestAction *m_importSectionPlacement;
};
