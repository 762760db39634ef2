// The main window's editors: the registry of open editors and which one is active, moving
// between them, the status-bar fields and undo and redo commands that follow the active one,
// files changed on disk, numbered documents; opening files in the editor their kind calls for
// (KestWindowFiles.cpp); and the commands over several editors or the active one: closing,
// saving, printing, multi-step undo and keystroke recording (KestWindowClosing.cpp). The window
// owns one and its editor operations forward here; the bodies live in the three files named,
// beside the topic they always had.
#pragma once

#include "ide/help/gui/IdePlaceSources.h"
#include "ide/shell/ShellContext.h"
#include "ide/shell/ShellDialogs.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

class CodeEdit;
class ESContext;
class Edit;
class FileDialog;
class FilePath;
class FileTypeRegistry;
class KestAction;
class KestSplitter;
class KestStatusBar;
class NewFileDialog;
class PrintInterface;
class ProjectElement;
class QKeyEvent;
class QLabel;
class QMimeData;
class QObject;
class QPixmap;
class QString;
class QToolButton;
class QWidget;
class ScriptSystem;
class TextIconLabel;
class WindowGroup;

class EditorController {
public:
    // What the editors need of the main window: the lists of open editors it keeps, its groups
    // and focus, the status-bar fields and buttons that follow the active editor, the editors a
    // flavour makes, its file types, dialogs and file dialog, and its messages and signals.
    class Host {
    public:
        virtual ~Host() = default;
        // The window itself: the parent of the questions and popups, where tool windows are
        // looked for.
        virtual QWidget *window() const = 0;
        virtual bool destroying() const = 0;
        // The solution file was saved from an editor: the project window compares it with the tree.
        virtual void solutionFileSaved() = 0;
        // The window follows a new editor's signals (focus, saves, renames, tips, lines).
        virtual void connectEditor(QWidget *editor) = 0;
        // The left editor group: where editors go by default.
        virtual WindowGroup *editorGroup() const = 0;
        virtual KestSplitter *bottomSplitter() const = 0;
        virtual void focusWindow(QWidget *window) = 0;
        virtual void focusEdit(Edit *edit) = 0;
        // Whether focusing an editor moves the registry's order (off while the window cycles).
        virtual bool windowFocusing() const = 0;
        virtual void refreshWindowActions(Edit *edit) = 0;
        virtual void updateGUI() = 0;
        virtual void setSelectedProjectItem(ProjectElement *element) = 0;
        // The IDE state (the window's State values) and the flavour's debug capability queries.
        virtual int state() const = 0;
        virtual bool debugCapability(int query) const = 0;
        virtual QString configuration() const = 0;
        virtual QString activeProject() const = 0;
        // The status-bar fields and the undo and redo buttons; null before they are made.
        virtual KestStatusBar *statusBar() const = 0;
        virtual TextIconLabel *positionField() const = 0;
        virtual QLabel *insertModeField() const = 0;
        virtual QToolButton *undoButton() const = 0;
        virtual QToolButton *redoButton() const = 0;
        // What the flavour provides.
        virtual void installScriptClasses(ESContext *context) = 0;
        // The IDE's script system; null when start-up made none.
        virtual ScriptSystem *scriptSystem() const = 0;
        virtual void writeHistories() = 0;
        virtual bool externalBrowserShowURL(const QString &address) = 0;
        virtual FileTypeRegistry &fileTypes() = 0;
        virtual ShellDialogs &dialogs() const = 0;
        virtual FileDialog *fileDialog() const = 0;
        // The window's signals.
        virtual void message(const QString &text) = 0;
        virtual void fileSaved(const FilePath &path) = 0;
    };

    // The editors a flavour makes, each parented to the window: a code editor deleted when
    // closed; a binary editor, null where the flavour has none; and the templates of its own it
    // offers in the new-file dialog, before the built-in ones. These plain kinds make the shell's
    // own code editor, no binary editor and no templates.
    class EditorKinds {
    public:
        virtual ~EditorKinds() = default;
        virtual CodeEdit *createCodeEditor(QWidget *window);
        virtual QWidget *createBinaryEditor(QWidget *window);
        virtual void addFileTemplates(NewFileDialog *) {}
    };

    // Serves the host with the run-long objects it is given.
    EditorController(std::unique_ptr<Host> host, ShellContext services);
    ~EditorController();
    EditorController(const EditorController &) = delete;
    EditorController &operator=(const EditorController &) = delete;

    // The flavour hands in its kinds of editor; the plain ones until it does.
    void setEditorKinds(std::unique_ptr<EditorKinds> kinds);
    CodeEdit *createCodeEditor();
    QWidget *createBinaryEditor();
    void addFileTemplates(NewFileDialog *dialog) { kinds->addFileTemplates(dialog); }

    // The registry (KestWindowEditors.cpp). The window never owns its editors: they belong to
    // their window groups and delete themselves when closed.
    // Registers a new editor in the group (the editor group when null) and focuses it.
    bool addEditor(QWidget *editor, WindowGroup *group);
    void editorDestroyed(QObject *editor);
    // The open editors, in the order they were opened, and most recently focused first.
    const QList<Edit *> &openEditors() const { return editors; }
    const QList<Edit *> &recentlyFocused() const { return recentEdits; }
    // The lists themselves, for editors entered without the window's wiring (tests' fakes).
    QList<Edit *> &editorList() { return editors; }
    QList<Edit *> &recentEditList() { return recentEdits; }
    // A focused editor goes to the front of the recent order.
    void noteFocused(Edit *edit);
    // The window is going: the lists forget the editors (which may outlive it).
    void forgetEditors();
    Edit *findOpenEditor(const FilePath &path) const;
    // Every code editor's document, then every other editor's.
    QList<Edit *> edits() const;
    QList<CodeEdit *> codeEditors() const;
    // true: the editor group; false: the group that holds the keyboard focus (null when none).
    WindowGroup *windowGroupFor(bool editorGroup) const;
    QWidget *currentGroupWidget(bool editorGroup) const;
    Edit *activeEdit(bool editorGroup) const;
    CodeEdit *activeCodeEdit(bool editorGroup) const;
    void editorFocused(Edit *edit);
    void editorSaved(Edit *edit);
    // The next (1) or previous (-1) editor of the focused group; with Control held and the
    // selector setting on, the window selector instead.
    void stepEditor(int direction, bool selectorAllowed);
    void updateEditInfo(Edit *edit);
    void refreshEditors();
    // The window's own keys (Escape, Alt+0); true when the key was used.
    bool handleKey(QKeyEvent *event);
    // A new unsaved document named by the format ("File%1.txt") and the next number of the run.
    CodeEdit *newNumberedDocument(const QString &format);
    // A binary editor over bytes in memory, named "Binary%1.bin" with the next number.
    Edit *newBinaryDocument(const QByteArray &bytes);
    void pasteNewDocument();
    void showTextDocument(const QString &text);
    // A code template chosen in a menu goes into the active code editor, replacing nothing;
    // without an editor nothing happens (KestWindowNewFile.cpp).
    void insertCodeTemplate(const QString &expansion);

    // Opening files (KestWindowFiles.cpp).
    Edit *openFile(const FilePath &path, int modState);
    void openFile(const FilePath &path, const QString &kind);
    CodeEdit *openTextFile(const FilePath &path, int modState, const QString &encoding, const QPixmap &icon,
                           WindowGroup *group);
    Edit *openBinaryFile(const FilePath &path, int modState, const QPixmap &icon);
    void runFile(const FilePath &path);
    void runScript(const FilePath &path, const QString &text);
    // The IDE's script system (null without one).
    ScriptSystem *scriptRunner() const;
    bool scriptRunning() const;
    // Opens the local files of a drop; false when it holds none.
    bool openDropped(const QMimeData *data);
    // Where open dialogs start, and the window's multi-file open dialog.
    QString initialOpenDirectory() const;
    QStringList openFiles(const QString &directory, const QString &fileName, const QString &caption,
                          const QString &okText);
    void openWithDialog();
    void openQuick();
    // With a solution, the project open dialog on the solution's files; else the open dialog.
    void openFromSolution();
    // What the open dialogs' places read of the IDE: the histories, the editor windows (most
    // recently focused first) and the open solution, each asked when a place is listed.
    IdePlaceSources::Inputs placeInputs() const;
    void openInFileEditor(KestAction *command);
    void openInFileExplorer(KestAction *command);
    void openToolsFile();
    void closeCurrent();

    // Commands over several editors or the active one (KestWindowClosing.cpp).
    bool closeWindows(const QList<QWidget *> &windows);
    void closeAllUnedited();
    void closeOthers();
    bool saveAll();
    bool saveModifiedEditors();
    void copyFullPath();
    void selectInFileExplorer();
    void binaryCompare();
    ShellDialogs::PageSetup pageSetupSettings() const;
    void pageSetup();
    void printPreview();
    void print();
    PrintInterface *findPrintable() const;
    void undoMultiple(int count);
    void redoMultiple(int count);
    void startRecording();
    void pauseRecording(bool paused);
    void stopRecording();
    void cancelRecording();
    void playRecording();

private:
    // The command changes that stopping and cancelling a recording share.
    void endRecordingCommands();
    PropertyValue *printingSetting(int index) const;

    std::unique_ptr<Host> hostObject;
    Host &host;
    ShellContext services;
    std::unique_ptr<EditorKinds> kinds;
    QList<Edit *> editors;
    QList<Edit *> recentEdits;
    // The Edit of each registered editor widget, looked up when the widget is destroyed (its
    // Edit part is gone by then).
    QHash<const QObject *, Edit *> editorWidgets;
    bool refreshingEditors = false;
    // The numbered documents made so far ("File1.txt", ...).
    int numberedDocuments = 0;
    // The binary documents made so far ("Binary1.bin", ...).
    int binaryDocuments = 0;
};

// A disassembly view: its "documentKind" property is 2 (file documents have 0).
bool isDisassemblyEditor(const QObject *editor);
