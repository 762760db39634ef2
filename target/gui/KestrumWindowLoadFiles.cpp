// Load files on the connected target: a project's files downloaded as one operation (refused
// before anything is erased when they overlap), verified with an offer to compare what
// differs, and a project executed or verified without a debug session.
#include "target/gui/KestrumWindow.h"

#include "core/HException.h"
#include "debugger/gui/VerifyDiffDialog.h"
#include "ide/shell/DebugController.h"
#include "kit/KestMessageBox.h"
#include "properties/EnvironmentPropertyValue.h"
#include "target/KestrumEnvironmentSettings.h"
#include "target/TargetInterface.h"
#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"
#include "target/gui/KestrumLoadFileList.h"
#include "target/gui/TargetProgrammingHost.h"
#include "target/gui/TargetWindow.h"

#include <exception>
#include <utility>

namespace {

bool targetSettingOn(const ShellContext &context, EnvironmentPropertyValue *(KestrumEnvironmentSettings::*setting)() const, bool fallback)
{
    auto *settings = qobject_cast<KestrumEnvironmentSettings *>(context.environment());
    EnvironmentPropertyValue *value = settings ? (settings->*setting)() : nullptr;
    return value ? value->toBool() : fallback;
}

// The operation frame of the target, closed however the body ends. A failure to close goes on
// to the caller, unless another failure is already on its way.
struct DownloadOperationFrame {
    explicit DownloadOperationFrame(TargetInterface *target)
        : m_target(target), m_unwinding(std::uncaught_exceptions())
    {
        m_target->beginOperation();
    }
    ~DownloadOperationFrame() noexcept(false)
    {
        if (std::uncaught_exceptions() == m_unwinding) {
            m_target->endOperation();
            return;
        }
        try {
            m_target->endOperation();
        } catch (...) {
        }
    }
    TargetInterface *m_target;
    int m_unwinding;
};

} // namespace

ProjectLoadFileList &KestrumWindow::projectLoadFiles()
{
    if (!m_loadFileList)
        m_loadFileList = std::make_unique<KestrumLoadFileList>(
            this, [this] { return loadFileFactory(); },
            [this](ProjectElement *project, const QString &configuration) {
                return debugController().executablePath(project, configuration).path();
            });
    return *m_loadFileList;
}

void KestrumWindow::releaseSessionLoadFiles(DebugSession &session)
{
    if (loadFileFactory()) {
        projectLoadFiles().releaseLoadFiles(session.loadFiles);
    } else {
        // The flavour's factory has already gone with the flavour; its files are plain objects.
        for (LoadFileListEntry &entry : session.loadFiles)
            if (entry.flag)
                delete entry.loadFile;
    }
    session.loadFiles.clear();
}

void KestrumWindow::downloadLoadFiles(ProjectLoadFiles &files, bool useModified)
{
    TargetInterface *target = m_connected;
    if (!target)
        return;
    sortLoadFiles(files);
    if (files.size() >= 2 && loadFilesOverlap(files))
        throw HException("cannot download multiple load files because they overlap");
    for (LoadFileListEntry &entry : files)
        target->checkLoadFile(entry.loadFile);
    {
        DownloadOperationFrame operation(target);
        if (target->eraseAllBeforeDownload())
            target->eraseAll();
        else
            for (LoadFileListEntry &entry : files)
                target->eraseLoadFile(entry.loadFile, entry.fileName, useModified, true);
        for (LoadFileListEntry &entry : files)
            target->downloadLoadFile(entry.loadFile, entry.fileName, useModified, true);
        target->programmingDone();
        if ((target->capabilities() & 0x8) && targetSettingOn(shellContext, &KestrumEnvironmentSettings::loadVerification, false))
            verifyLoadFiles(files, useModified, false, true);
    }
    emit invalidateMemoryWindows();
}

bool KestrumWindow::verifyLoadFiles(ProjectLoadFiles &files, bool useModified, bool showSuccess, bool afterDownload)
{
    TargetInterface *target = m_connected;
    if (!target)
        return false;
    {
        DownloadOperationFrame operation(target);
        for (LoadFileListEntry &entry : files) {
            if (!entry.loadFile || !entry.loadFile->isEnabled())
                continue;
            if (target->verifyLoadFile(entry.loadFile, entry.fileName, useModified, afterDownload))
                continue;
            compareAfterFailedVerify(entry);
            return false;
        }
    }
    if (showSuccess)
        KestMessageBox::ask(KestMessageBox::Success, this, QStringLiteral("Target System"),
                            QStringLiteral("Verify complete"), QStringLiteral("Verifier has found no errors."),
                            KestDialog::OkOnly);
    return true;
}

void KestrumWindow::compareAfterFailedVerify(LoadFileListEntry &entry)
{
    if (!TargetProgrammingHost(this).askCompareDifferences() || !m_connected || !m_connected->isConnected())
        return;
    LoadFileSections actual;
    m_connected->uploadLoadFile(entry.loadFile, entry.fileName, actual);
    // The target's code addresses are two bytes wide; a wider address still shows in full.
    VerifyDiffDialog dialog(TargetInterface::fileNamePart(entry.fileName), entry.loadFile->sections(),
                            m_connected->name(), actual, 2 * 2, this);
    dialog.setObjectName(QStringLiteral("VerifyDifferencesDialog"));
    const QString processor = m_connected->deviceType();
    dialog.setWindowTitle(processor.isEmpty() ? m_connected->name() : processor + QStringLiteral(" - ") + m_connected->name());
    dialog.exec();
}

void KestrumWindow::downloadLoadFile(LoadFileInterface *loadFile, const QString &path)
{
    if (!m_connected || !loadFile)
        return;
    m_connected->reset(true, true);
    ProjectLoadFiles files{LoadFileListEntry{loadFile, path, 0}};
    downloadLoadFiles(files, false);
    m_connected->clearBreakpoints(true);
}

void KestrumWindow::verifyLoadFile(LoadFileInterface *loadFile, const QString &path, bool showSuccess,
                                   bool afterDownload)
{
    if (!m_connected || !loadFile)
        return;
    m_connected->reset(true, true);
    ProjectLoadFiles files{LoadFileListEntry{loadFile, path, 0}};
    verifyLoadFiles(files, false, showSuccess, afterDownload);
    m_connected->clearBreakpoints(true);
}

void KestrumWindow::debugExecute(ProjectElement *project, const QString &configuration)
{
    debugExecuteVerify(project, configuration, true);
}

void KestrumWindow::debugVerify(ProjectElement *project, const QString &configuration)
{
    debugExecuteVerify(project, configuration, false);
}

void KestrumWindow::debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute)
{
    if (!project || isInsideRun())
        return;
    if (!saveAll())
        return;
    if (!debugController().checkProjectUpToDate(project, configuration))
        return;
    if (m_connected) {
        if (m_projectHelpers)
            m_projectHelpers->setProject(project, configuration);
        m_connected->projectChanged();
    } else if (!connectTargetToDebug(project, configuration)) {
        return;
    }
    // A target that runs a program only under the debugger (the simulator advances only while
    // it is polled) runs it as a session that sets no breakpoint and stops nowhere: it ends with
    // the program, its exit code said as at the end of a debug session.
    if (execute && runsOnlyUnderTheDebugger(m_connected->capabilities())) {
        const bool wasRunOnly = std::exchange(m_runOnly, true);
        struct Restore {
            bool &flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{m_runOnly, wasRunOnly};
        startDebugging(project, configuration, 3);
        return;
    }
    if (m_sessions.empty())
        createSession(project, configuration);
    showTargetLog(false);
    for (auto &session : m_sessions) {
        m_current = session.get();
        m_connected->reset(true, true);
        ProjectLoadFiles files;
        LoadFileInterface *main = nullptr;
        try {
            main = projectLoadFiles().loadFilesOfProject(session->project, session->configuration, files);
            if (!main)
                return;
            session->startAddress =
                main->hasEntryPoint() ? QStringLiteral("0x") + QString::number(main->entryPoint(), 16) : QString();
            if (execute)
                downloadLoadFiles(files, false);
            else
                verifyLoadFiles(files, false, true, false);
        } catch (...) {
            projectLoadFiles().releaseLoadFiles(files);
            throw;
        }
        projectLoadFiles().releaseLoadFiles(files);
        if (!m_connected)
            return;
    }
    if (execute)
        for (auto &session : m_sessions) {
            m_current = session.get();
            if (session->debugger)
                session->debugger->startExecution(session->startAddress, false);
        }
    m_current = m_sessions.empty() ? nullptr : m_sessions.front().get();
    m_connected->clearBreakpoints(true);
    if (targetSettingOn(shellContext, &KestrumEnvironmentSettings::autoDisconnect, false))
        connectTargetInterface(nullptr, false);
}
