// The dialogs and popups of the running IDE that the shell's commands open through its dialog
// set (ShellDialogs): made here, where the windows of every library are at hand.
#pragma once

#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/ShellDialogs.h"

#include <QPointer>

#include <memory>

class FindFilesDialog;
class IdePlaceSources;
class KestWindow;
class SourceBrowserSymbols;
class SourceBrowserWindow;

// It is also the editors' comparison dialog.
class IdeDialogs : public ShellDialogs, public DiffDialogInterface {
public:
    explicit IdeDialogs(KestWindow *window);
    ~IdeDialogs() override;

    QWidget *createGotoSymbolPopup(QWidget *parent) override;
    // The chooser reads the source navigator's symbols once start-up has made it.
    void setSourceNavigator(SourceBrowserWindow *navigator);
    // The source-control dialogs over the main window; compare and status queries go to the explorer.
    std::unique_ptr<SourceControlOperationUi> createSourceControlOperationUi(QWidget *parent, int code,
                                                                          ProjectExplorer &explorer) override;
    // The toolbar search's results, grouped by the window that found each.
    QWidget *createHistoryView(HistoryManager *list, const QString &title) override;
    // The popup on "Solution Files" over the anchor (the editor in front); a chosen file opens
    // in the window, Control+O goes on to the project open dialog.
    bool showQuickOpen(QWidget *anchor) override;
    QWidget *createOptionsDialog(const QString &page, QWidget *parent) override;
    void execVerifyDiff(const QString &firstName, LoadFileSections &first, const QString &secondName,
                        LoadFileSections &second) override;
    // The window's one find in files dialog, made on first use with the window as parent.
    void execFindInFiles(QWidget *parent, const QString &text) override;
    void execFileDifference(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                            const QStringList &leftLines, const QStringList &rightLines,
                            const QString &heading) override;
    QWidget *createFileComparison(QWidget *parent) override;
    bool execPageSetup(PageSetup &setup) override;
    void execPrintPreview(PrintInterface *printable, const PageSetup &setup) override;
    // The package manager over the window's registry and download list, run modally.
    int execPackageManager(const PackageManagerPresets &presets) override;
    // The package system's "dynamic://packages" pages; an unknown package's page is empty.
    bool dynamicPage(const QString &address, QString &title, QString &html) override;
    void compare(QWidget *parent, const QString &leftTitle, const QString &rightTitle, const QStringList &leftLines,
                 const QStringList &rightLines, const QString &heading) override;
    // Every command with its menus, keys and tip, modally over the main window.
    void execKeyboardMap() override;

private:
    KestWindow *m_window;
    std::unique_ptr<SourceBrowserSymbols> m_symbols;
    QPointer<SourceBrowserWindow> m_navigator;
    // The places of the popups; asked anew whenever a place is listed.
    std::unique_ptr<IdePlaceSources> m_places;
    QPointer<FindFilesDialog> m_findInFiles;
};
