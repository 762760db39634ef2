// The loader's hold on the target: which target interface a name means, the load files of
// the run, and the connect, erase, download, verify and disconnect work on them.
#pragma once

#include "core/FilePath.h"
#include "debugger/DebuggerTypes.h"
#include "objfile/LoadFile.h"
#include "script/engine/ESClass.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class EnvironmentSettings;
class QDomDocument;
class QDomElement;
class SymbolicDebuggerInterface;
class TargetInterface;
class TargetInterfaceFactory;
class TextVariableView;

// Ends the run's current step with the message, which the program's main reports (an HException).
[[noreturn]] void failRun(const QString &message);

// The load files of a run, each with the name it was added under; the set owns the files.
class LoadFileSet {
public:
    LoadFileSet() = default;
    LoadFileSet(const LoadFileSet &) = delete;
    LoadFileSet &operator=(const LoadFileSet &) = delete;
    ~LoadFileSet();

    void add(LoadFileInterface *loadFile, const QString &name);
    // The set takes over the files of a project's list.
    void adopt(std::vector<LoadFileListEntry> &entries);
    bool isEmpty() const { return m_entries.empty(); }
    void clear();
    const std::vector<LoadFileListEntry> &entries() const { return m_entries; }
    // By the lowest section address of each file.
    void sortByAddress();
    // Whether any two files have sections that share an address.
    bool overlaps();

private:
    std::vector<LoadFileListEntry> m_entries;
};

// A numbered breakpoint of the Debug object.
struct BreakpointRecord {
    int number = 0;
    DebuggerBreakpoint *breakpoint = nullptr;
    bool expression = false;
    QString text; // the expression, or the file of a source-line breakpoint
    int line = 0;
    // The number, the text (with ":" and the line for a source line) and the debugger's place.
    QString describe() const;
};

// What a debug session lends the Debug object: the debugger, the console's printer, one pass
// of the session loop (for Debug.wait) and the end of the session (Debug.quit).
struct LoaderSession {
    SymbolicDebuggerInterface *debugger = nullptr;
    std::function<void(const QStringList &)> print;
    std::function<void()> serveOnce;
    std::function<void()> quit;
    // True once nothing can move the session on (the program exited, the console closed).
    std::function<bool()> over;
};

// The loader is also the script object "Debug" of a debug session: breakpoints, stepping,
// printing and listing on the console.
class Loader : public ESClass {
public:
    Loader();
    ~Loader() override;

    void setFactory(TargetInterfaceFactory *factory) { m_factory = factory; }
    void setSettings(EnvironmentSettings *settings) { m_settings = settings; }
    // The installation whose "targets/targets.xml" holds the installation's target definitions.
    void setInstallationDirectory(const QString &directory) { m_installationDirectory = directory; }

    // ---- Target selection.
    void selectTarget(const QString &name);
    // Throws "No target selected" before a selection.
    TargetInterface *currentTarget();
    bool hasTarget() const { return m_target != nullptr; }
    // Drops the load files and the target, disconnecting it first.
    void releaseTarget();
    bool createTarget(const QString &className);
    bool applyTargetElement(const QDomElement &element);
    QString targetList();
    // The short name of the current target's class, or its class name when it has none.
    QString currentClassName() const { return m_className; }

    // ---- Load files and target work.
    LoadFileSet &loadFiles() { return m_loadFiles; }
    void setLoaderName(const QString &name) { m_loaderName = name; }
    const QString &loaderName() const { return m_loaderName; }
    void connectTarget();
    void disconnectTarget();
    void downloadAndVerify(bool eraseAll, bool download, bool verify);

    // ---- The "Debug" object.
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    // A new session starts with the program running, no breakpoints and no location.
    void beginSession(LoaderSession session);
    void endSession();
    bool isStopped() const { return m_stopped; }
    // The program stopped for the user: shows where.
    void stopped();
    // Shows the frame's source lines or disassembly; nothing for a frame the stack lacks.
    void showLocation(int frame);
    // The 1-based line of the file, empty outside it or when the file cannot be read.
    QString sourceLine(const FilePath &file, int line);
    bool showLabels() const { return m_showLabels; }
    bool showSource() const { return m_showSource; }
    int disassemblyBytesBefore() const { return m_disassemblyBefore; }
    int disassemblyBytesAfter() const { return m_disassemblyAfter; }
    const std::vector<BreakpointRecord> &breakpoints() const { return m_breakpoints; }

private:
    void checkState(int method) const;
    void print(const QStringList &lines) const;
    void print(const QString &line) const { print(QStringList{line}); }
    SymbolicDebuggerInterface *debugger() const;
    EvaluationContext locatedContext() const;
    // The print settings, changed by a format letter of Debug.print.
    std::unique_ptr<TextVariableView> textView(const QString &format, bool multiLine) const;
    bool loadSourceFile(const QString &path);
    void addBreakpoint(DebuggerBreakpoint *breakpoint, bool expression, const QString &text, int line,
                       ESValue &result);
    // The program's own name of a source file given by its last components.
    QString programSourceFile(const QString &file) const;
    void printRegisters(ESContext *context, int argumentCount, const ESValue *arguments);
    void where();
    // The instructions from the bytes before the address to the bytes after it, with labels
    // and source lines as the display options say.
    QStringList disassemblyAround(unsigned address);
    int waitForStop(uint32_t milliseconds);

    QString setting(const char *key) const;
    // The "objects" element of an XML text; throws with the parser's position on bad XML.
    static QDomElement objectsOf(const QString &text, QDomDocument &document);
    // A class of the factory that this build can create.
    bool isFactoryClass(const QString &className) const;
    QDomDocument installationTargets() const;
    QStringList initialisedTargets() const;
    void adoptTarget(std::unique_ptr<TargetInterface> target, const QString &className);

    TargetInterfaceFactory *m_factory = nullptr;
    EnvironmentSettings *m_settings = nullptr;
    QString m_installationDirectory;
    std::unique_ptr<TargetInterface> m_target;
    QString m_className;
    LoadFileSet m_loadFiles;
    QString m_loaderName;

    LoaderSession m_session;
    bool m_stopped = false;
    int m_printRadix = 16;
    int m_printArrayElements = 32;
    bool m_printStrings = true;
    QString m_floatFormat = QStringLiteral("%g");
    int m_nextBreakpointNumber = 1;
    std::vector<BreakpointRecord> m_breakpoints;
    bool m_sourceMode = true;
    Frame *m_locatedFrame = nullptr;
    QString m_locatedFunction;
    FilePath m_locatedFile;
    int m_locatedLine = 0;
    unsigned m_locatedAddress = 0;
    QString m_sourcePath;
    QStringList m_sourceLines;
    int m_disassemblyBefore = 0, m_disassemblyAfter = 0;
    bool m_showLabels = true, m_showSource = true;
    int m_sourceBefore = 0, m_sourceAfter = 0;
};
