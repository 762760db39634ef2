// What the dock windows, window groups and editors ask of the main window (the perspective
// comes from the kit's host). The main window implements it, and a widget's host is the nearest
// of its parents that does; a widget outside every host falls back to the plain widget
// operations, and the editors' requests do nothing.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidgetList>

class CodeEdit;
class Edit;
class FilePath;
class FileType;
class ObjectFileInterface;
class ProjectElement;
class QMenu;
class QMimeData;
class QObject;
class QWidget;
class SymbolicDebuggerInterface;
class ToolLog;
struct Bookmark;
struct FindParameters;

class DockHost {
public:
    virtual ~DockHost();

    // Finds the group of the window and opens it there (made current; with focus).
    virtual void showWindow(QWidget *window, bool focus = false);
    virtual void hideWindow(QWidget *window);
    virtual void toggleWindow(QWidget *window);
    virtual void focusWindow(QWidget *window);
    // Every document window open in the IDE, and the active one.
    virtual QWidgetList openWindows() const;
    virtual QWidget *activeDocument() const { return nullptr; }
    virtual void focusEdit(Edit *edit);
    // Opens the file in the given group (the current one when null); false when it failed.
    virtual bool openTextFile(const QString &path, QWidget *group);
    // Opens the file in a text editor, moved into the group kept for a second look beside the
    // editor being worked in, and activates it; false when it failed.
    virtual bool quickViewFile(const QString &path) { return openTextFile(path, nullptr); }
    // Bytes from memory in a new binary editor ("Binary1.bin", ...), which has no file until
    // the user saves it under a name; null when there is none.
    virtual Edit *openBinaryData(const QByteArray & /*bytes*/) { return nullptr; }
    // The perspectives the main window offers, and the switch of its current one.
    virtual QStringList perspectiveNames() const;
    virtual void setCurrentPerspective(const QString & /*name*/) {}
    // The IDE state.
    enum IdeState { Idle = 0, Building = 1, Running = 2, Stopped = 3 };
    virtual int ideState() const { return Idle; }
    // The widget that owns every group and dock window; null without a main window.
    virtual QWidget *mainWidget() const { return nullptr; }
    // True once the main window is going away: what its windows undo then stays as it was.
    virtual bool closingDown() const { return false; }

    // What the code editor asks: the debugger of the session (null when none), the open
    // solution (null when none), the disassembly of a source line, a script file run with its
    // arguments, and the places of links and diagnostics.
    virtual SymbolicDebuggerInterface *currentDebugger() { return nullptr; }
    virtual ProjectElement *solutionElement() const { return nullptr; }
    virtual QString buildConfiguration() const { return {}; }
    virtual void locateDisassembly(const FilePath & /*path*/, int /*line*/) {}
    // The disassembly window centred on the address.
    virtual void locateDisassembly(unsigned /*address*/) {}
    virtual void runScript(const FilePath & /*path*/, const QString & /*arguments*/) {}
    virtual void goToBookmarkWithSnapback(const Bookmark & /*link*/, const QString & /*snapback*/) {}
    virtual void locateBookmark(const Bookmark & /*link*/) {}

    // What the debugger windows ask: whether a target is connected, a new untitled text editor
    // named by the pattern ("File%1.txt"; null when there is none), and a failure to show
    // (without a main window it goes to the log).
    virtual bool isTargetConnected() const { return false; }
    virtual CodeEdit *newTextEditor(const QString & /*pattern*/) { return nullptr; }
    virtual void showError(const QString &text);
    // Closes the open solution and opens its file again, as the main window opens solutions.
    virtual void reloadSolution() {}
    // Opens the solution file as the main window opens one (closing the open one first).
    virtual void loadSolution(const FilePath & /*path*/) {}
    // The build log, cleared and shown, for a window that reports into it; null without one.
    virtual ToolLog *showClearedBuildLog() { return nullptr; }
    // Opens the file in a code editor at the column and line (from 1); null when it cannot.
    virtual CodeEdit *locateTextEditor(const FilePath & /*path*/, int /*column*/, int /*line*/) { return nullptr; }
    // Opens a source file of a program at the line (from 1), as the program names it: a name
    // relative to the build is found as the debugger finds its sources (the solution, then the
    // search paths). Here: the file as named.
    virtual CodeEdit *openDebugSourceFile(const FilePath &file, int line) { return locateTextEditor(file, 0, line); }
    // The call-stack frame the user selected; -1 when none.
    virtual int selectedFrameIndex() const { return -1; }
    // Makes the frame the selected one; every debugger window reads the target again.
    virtual void selectFrame(int /*index*/) {}
    // Shows the code at the address: its source line when there is one, else its disassembly.
    virtual void locateToPC(unsigned /*address*/) {}
    // Every debugger window follows the debugger's state again (a new call stack).
    virtual void updateDebugState() {}
    // Every debugger of the session still alive (the current one and those of other programs).
    virtual QList<SymbolicDebuggerInterface *> liveDebuggers();
    // The program file of the active project's executable as symbols, sections and segments,
    // without a debug session; one object kept by the host until it drops it (after a build, a
    // change of configuration, project or solution); null when there is none.
    virtual ObjectFileInterface *activeExecutableInterface() { return nullptr; }
    // A find in files with the options (text, scope, flags, file filter), listed where the
    // find window lists its matches; nothing while no window takes the search.
    virtual void findInFiles(const FindParameters & /*options*/) {}
    // The kind of a file by its name (the main window's file-type table); null when unknown.
    virtual FileType *fileTypeFor(const QString & /*path*/) { return nullptr; }
    // Opens the file for editing as the file type registered for its name edits it; false when
    // no type matches (nothing opens) or the type could not open it.
    virtual bool openDocument(const QString & /*path*/) { return false; }
    // The shared "Open With" menu the explorer's rows offer; null while there is none.
    virtual QMenu *openWithPopup() { return nullptr; }
    // The same menu prepared for a copy of the link (a file path or address) rather than the item.
    virtual QMenu *openWithPopup(const Bookmark & /*link*/) { return nullptr; }
    // Opens the file as the choice says ("Text Editor", "Binary Editor", "Web Browser", "Run File";
    // any other text: by its kind); nothing without a main window.
    virtual void openFileWithChoice(const QString & /*path*/, const QString & /*choice*/) {}
};

// The host of the object: the object itself or its nearest parent that is a host, else a default
// one (without state) that does the plain widget operations.
DockHost *dockHostOf(const QObject *object);

// Dropped data that holds a link to a line of a file (a build result, a bookmark) opens the
// file there through the host of the target; false when it holds no such link, so the target
// handles the drop its own way (a plain file drop opens the file).
bool locateDroppedLink(QWidget *target, const QMimeData *data);
// Whether the data holds such a link.
bool holdsLineLink(const QMimeData *data);
