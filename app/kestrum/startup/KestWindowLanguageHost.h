// The IDE's language host: it answers the editor's completion, diagnostics and navigation
// questions from the main window's open solution (the project system), its build log and its
// navigation, and keeps the process's libclang service alive while a solution is open.
// Made by the program's start-up as a child of its main window, where the window's editors
// find it (KestLanguageHost::of); once it is gone every answer is the quiet one.
#pragma once

#include "ide/editor/kest/KestLanguageHost.h"

#include <QObject>
#include <QPointer>

class ClangInterface;
class KestWindow;
class ProjectElement;
class ProjectSystem;
class ReferencesWindow;
class SourceBrowserWindow;

class KestWindowLanguageHost : public QObject, public KestLanguageHost {
    Q_OBJECT
public:
    // A child of the window under KestLanguageHost::hostObjectName, answering from the
    // project system start-up made (null: none, so every answer is the quiet one).
    KestWindowLanguageHost(KestWindow *window, ProjectSystem *projects);
    ~KestWindowLanguageHost() override;

    QStringList compilerArguments(const FilePath &file) override;
    QStringList indexableSourceFiles() override;
    bool canCheckSyntax(const FilePath &file) override;
    void checkSyntax(const FilePath &file) override;
    QString findIncludeFile(const QString &baseDirectory, const QString &name, const FilePath &file,
                            bool *available) override;
    QList<Bookmark> errorList() override;
    QList<CodeTemplate> codeTemplates() override;
    void goToLocation(const Bookmark &where) override;
    void locateBookmark(const Bookmark &diagnostic) override;
    SourceBrowserState sourceBrowserState() override;
    // While a solution is open and the service this host started runs.
    bool serviceAvailable() override;
    // The search of the references window start-up hands in (none: Find References does nothing).
    void findReferences(KestCodeEdit *editor) override;
    void setReferencesWindow(ReferencesWindow *window);
    // The source navigator, the editors' index of the project; it forgets what it holds before
    // the service it indexed with goes.
    void setSourceNavigator(SourceBrowserWindow *navigator);
    bool goToSymbol(const QString &usr, const QString &name) override;
    void showSourceBrowser() override;

    // The project element that shows the file in the open solution, null when none.
    ProjectElement *elementOf(const FilePath &file) const;
    // The libclang service this host made, null when another owner's service is in use.
    ClangInterface *ownService() const { return m_service; }

public slots:
    // Makes the service when there is none (a solution was opened); drops the one it made.
    void startClangService();
    void stopClangService();
    // Re-marks the lines of every open IDE editor from the error list.
    void refreshDiagnosticMarks();

signals:
    // The error list was read again (after a build or a syntax check).
    void diagnosticsRefreshed();

private:
    QString configuration() const;

    QPointer<KestWindow> m_window;
    QPointer<ProjectSystem> m_projects;
    ClangInterface *m_service = nullptr;
    QPointer<ReferencesWindow> m_references;
    QPointer<SourceBrowserWindow> m_navigator;
};
