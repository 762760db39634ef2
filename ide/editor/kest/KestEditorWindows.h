// What the IDE editor asks of the windows that own breakpoints, bookmarks, watches, memory views
// and comparisons. Each window implements its interface; the main window that holds them is a
// KestEditorWindowsHost, which an editor finds through its parent chain. While one is missing
// the editor's commands that need it do nothing.
// Lines are 1-based, as the windows show them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class FilePath;
class QObject;
class ProjectElement;
class QWidget;

class BreakpointWindowInterface {
public:
    virtual ~BreakpointWindowInterface() = default;
    // 1 no breakpoint, 2 enabled, 3 disabled; -1 when the window knows nothing of the line.
    // The extra flag is the window's own (it is cached with the state).
    virtual int breakpointState(const FilePath &file, int line, bool *extra) = 0;
    // State 2 creates an enabled breakpoint where none exists; 1 removes it.
    virtual void setBreakpointState(const FilePath &file, int line, int state) = 0;
    virtual void addExpressionBreakpoint(const FilePath &file, int line, const QString &expression) = 0;
    // Edits the breakpoint of the line, or opens the editor of a new one when there is none.
    virtual void editBreakpoint(const FilePath &file, int line) = 0;
    // What the disassembly views ask, by address expression ("0x" and hexadecimal digits)
    // rather than by line: the state of the row with that expression (1 when there is none;
    // `trace` when its action traces), the state of the address row of a debugger view, and
    // that of a row of a fixed listing (file "disassembly", line -1). A window without address
    // rows knows none of them.
    virtual int breakpointStateForExpression(const FilePath & /*file*/, int /*line*/, const QString & /*text*/,
                                             bool &trace) const
    {
        trace = false;
        return 1;
    }
    virtual void setBreakpoint(unsigned /*address*/, int /*state*/) {}
    virtual void setBreakpoint(const FilePath & /*file*/, int /*line*/, const QString & /*text*/, int /*state*/) {}
};

class BookmarksWindowInterface {
public:
    virtual ~BookmarksWindowInterface() = default;
    virtual void addBookmark(const FilePath &file, int line, int column, int fill) = 0;
    virtual void removeBookmark(const FilePath &file, int line) = 0;
    // (line, fill) of every bookmark the window holds for the file.
    virtual QList<QPair<int, int>> bookmarksOf(const FilePath &file) = 0;
};

class WatchWindowInterface {
public:
    virtual ~WatchWindowInterface() = default;
    // Adds the expression evaluated at the file and line; the window shows itself when asked.
    virtual void addWatch(const FilePath &file, int line, const QString &expression, bool show) = 0;
    // Removes the entry whose expression text equals the text.
    virtual void removeWatch(const QString &expression) = 0;
    // The modal quick watch of the expression at the file and line.
    virtual void quickWatch(QWidget *parent, const FilePath &file, int line, const QString &expression) = 0;
};

class MemoryWindowInterface {
public:
    virtual ~MemoryWindowInterface() = default;
    // Shows the memory at the address expression, the size expression long, and the window.
    virtual void showMemory(const QString &address, const QString &size) = 0;
};

class DiffDialogInterface {
public:
    virtual ~DiffDialogInterface() = default;
    // A modal comparison of two texts, each given as its lines, the left side first, under the
    // heading.
    virtual void compare(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                         const QStringList &leftLines, const QStringList &rightLines, const QString &heading) = 0;
};

class ProjectWindowInterface {
public:
    virtual ~ProjectWindowInterface() = default;
    // The explorer's current element; null when none.
    virtual ProjectElement *currentElement() = 0;
    // Whether the explorer shows source control.
    virtual bool sourceControlActive() = 0;
    // Whether the explorer has an item for the node.
    virtual bool hasItemFor(ProjectElement *node) = 0;
    // Adds the file to the project; the new element, or null when none was made.
    virtual ProjectElement *addFileToProject(ProjectElement *project, const QString &path) = 0;
    // Makes the element the current item, scrolled into view when asked.
    virtual void makeCurrent(ProjectElement *element, bool scroll) = 0;
    virtual void refresh() = 0;
};

// The windows an editor talks to; null while a window does not exist.
struct KestEditorWindows {
    BreakpointWindowInterface *breakpoints = nullptr;
    BookmarksWindowInterface *bookmarks = nullptr;
    WatchWindowInterface *watches = nullptr;
    MemoryWindowInterface *memory = nullptr;
    DiffDialogInterface *diff = nullptr;
    ProjectWindowInterface *project = nullptr;

    // Those of the editor's host: its nearest ancestor that is one, else a top-level window
    // that is one (an editor outside every window); none without a host.
    static KestEditorWindows of(const QObject *editor);
};

class KestEditorWindowsHost {
public:
    virtual ~KestEditorWindowsHost() = default;
    virtual KestEditorWindows editorWindows() const = 0;
};
