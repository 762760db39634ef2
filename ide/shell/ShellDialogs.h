// The dialogs that other parts of the IDE build and the main window's link, help, navigation and
// printing commands open. A flavour (or a test) hands the window its own set; the plain set
// answers as a cancelled dialog would, except the two toolkit dialogs, which it runs.
#pragma once

#include "core/gui/PageGeometry.h"

#include <QString>
#include <QStringList>

#include <memory>

class HistoryManager;
class LoadFileSections;
class PrintInterface;
class ProjectExplorer;
class QPrinter;
class QWidget;
class SourceControlOperationUi;
class VirtualStoreSources;

class ShellDialogs {
public:
    virtual ~ShellDialogs();

    // The package manager opened with presets: the action that checking a package selects and
    // the list's display filter (-1: the dialog's own), the packages marked, the current one,
    // and whether to open on the "Summary" page. Answers the dialog's result.
    struct PackageManagerPresets {
        int action = -1;
        int filter = -1;
        QStringList marked;
        QString current;
        bool summaryPage = false;
    };
    virtual int execPackageManager(const PackageManagerPresets &presets);
    // A history view over the list (it takes the list) shown under the title; null for none.
    virtual QWidget *createHistoryView(HistoryManager *list, const QString &title);
    // The go-to-symbol popup over the editor group's widget; null for none.
    virtual QWidget *createGotoSymbolPopup(QWidget *parent);
    // What a source-control operation of the code run from the parent asks (its dialog, failure
    // boxes) and hands back to the explorer (compare, status queries); null: nothing is run.
    virtual std::unique_ptr<SourceControlOperationUi> createSourceControlOperationUi(QWidget *parent, int code,
                                                                                  ProjectExplorer &explorer);
    virtual void execVerifyDiff(const QString &firstName, LoadFileSections &first, const QString &secondName,
                                LoadFileSections &second);
    // The page margins in millimetres, orientation (0 portrait, 1 landscape) and page-size index.
    using PageSetup = ::PageSetup;
    // The preview of the printable laid out for the printing settings.
    virtual void execPrintPreview(PrintInterface *printable, const PageSetup &setup);
    // The page setup dialog started from the settings; on OK they hold what was chosen.
    virtual bool execPageSetup(PageSetup &setup);
    // The toolkit's print setup dialog over the parent; false when cancelled.
    virtual bool execPrintDialog(QWidget *parent, QPrinter *printer);
    // The toolkit's open-file dialog without directory, filter or caption; empty when cancelled.
    virtual QString askOpenFileName(QWidget *parent);
    virtual void execKeyboardMap();
    // The quick-open popup over the widget; false sends the command to the open dialog instead.
    virtual bool showQuickOpen(QWidget *anchor);
    // The project open dialog over the parent, opened on the place of that kind with the
    // sources' places; the file chosen, empty when cancelled.
    virtual QString execProjectOpenDialog(QWidget *parent, int place, const VirtualStoreSources *sources);
    // A generated page ("dynamic://packages..."): its title and HTML; false when there is none.
    virtual bool dynamicPage(const QString &address, QString &title, QString &html);
    // The environment options dialog over the parent, showing the page first; null for none.
    // When it is a PageDialog, the page it shows when it closes is the one the options command
    // opens next time.
    virtual QWidget *createOptionsDialog(const QString &page, QWidget *parent);
    // The find in files dialog of the window, kept from one use to the next, run modally with
    // the text in its find field (an empty text leaves the field as it was).
    virtual void execFindInFiles(QWidget *parent, const QString &text);
    // The modal "File Difference" of two line lists over the parent: the titles over the left
    // and the right side, the heading above them (none when empty). Windows of any library
    // compare through this; the plain set shows nothing.
    virtual void execFileDifference(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                                    const QStringList &leftLines, const QStringList &rightLines,
                                    const QString &heading);
    // A new comparison document of two files chosen in it, a child of the parent with the
    // signals message(const QString &) and note(const QString &); null for none.
    virtual QWidget *createFileComparison(QWidget *parent);
};
