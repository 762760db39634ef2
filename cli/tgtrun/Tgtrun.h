// The command-line loader tgtrun: picks a target and load files (or a project's outputs),
// downloads, verifies and starts them, or serves the program's debug I/O on the console.
#pragma once

#include "cli/console/ToolBoundary.h"
#include "cli/tgtrun/TgtrunHostFunctions.h"
#include "cli/tgtrun/TgtrunLoader.h"
#include "core/ArgParse.h"
#include "target/ProjectLoadFileList.h"

#include <QString>
#include <QStringList>
#include <memory>

class BuiltinScript;
class DebuggerBreakpoint;
class KestrumEnvironmentSettings;
class MSP430ProjectSystem;
class MSP430TargetInterfaceFactory;
class ProjectElement;
class TextTargetIOServerTerminal;
class TgtrunMSP430Debugger;
class VobjLoadFileFactory;
class VobjProgramCache;

class System : public ArgParse, public ProjectLoadFileList {
public:
    System();
    ~System() override;

    // The main flow; returns the exit status, throws HException or SolutionLoadError.
    int run(int argc, char **argv);
    void plainArgument(const char *word) override;

    // ---- The load-file list's questions, answered from the command line.
    bool loadAddress(uint32_t &address) const;
    bool startAddress(uint32_t &address) const { return loadAddress(address); }
    QString fileType() const { return m_fileType; }
    LoadFileFactory *loadFileFactory() override;
    bool askLoadAddress(uint32_t &address) override { return loadAddress(address); }
    QString defaultLoadFileType() override { return m_fileType; }
    // Builds load files of the names into the loader's set; the last one made, or null.
    LoadFileInterface *fromFiles(const QStringList &names);

    void setTargetProperty(TargetInterface *target, const QString &name, const QString &value);
    void setBannerTitle(const QString &title) { m_bannerTitle = title; }

    Loader &loader() { return m_loader; }
    // ---- Scripts of the debug session: each evaluation has a context of its own with the
    // Debug and WScript objects and, once there are load files, the target's object. A thrown
    // value or an engine failure becomes an HException.
    // The file name, when the text is a script file's, is the place its errors name.
    void evaluateScript(const QString &text, QStringList &results, const QString &fileName = QString());
    void runScript(const QString &text, const QString &fileName = QString());
    void runScriptFile(const QString &path);
    bool quiet() const { return m_quiet; }
    bool verbose() const { return m_verbose; }
    TextTargetIOServerTerminal *terminal() const { return m_terminal.get(); }

    // Lets go of the target (disconnecting it), the load files, factories and settings.
    void finish();

    void writeUsage();
    void writeFileTypes();
    void writePropertyList(TargetInterface *target);

protected:
    // What the build of the project writes, by its own build kind: the name alone would find
    // the library's output property of the catalogue.
    QString projectOutputFile(ProjectElement *project, const QString &configuration) override;

private:
    void chooseProject();
    // Runs the program from its start address, or from its reset vector when it has none.
    void startProgram(TargetInterface *target, LoadFileInterface *last);
    // Runs a served or debugged program to its end; the program's exit code becomes the status.
    void debug(const QString &startText);
    void serveOnce();
    // A typed line of the session: a script whose failure is printed.
    void evaluateLine(const QString &line);
    // WScript.Echo's text, on the console without a line break.
    void echo(const QString &text);
    // The project's expanded value of a property; empty without a project.
    QString projectValue(const char *name);
    // The breakpoint of -break: FILE:LINE, a C function (after its prologue), or a symbol or
    // expression; throws with what is wrong when there is no such place.
    DebuggerBreakpoint *breakpointAt(const QString &text);
    // A linked program carries no start address of its own: without a downloaded reset vector
    // it starts where the linker starts one, at "start", else at "_main".
    static bool linkedEntry(TargetInterface *target, LoadFileInterface *file, uint32_t &address);
    // The exit status of a program that has halted.
    static int haltedStatus(TargetInterface *target);

    Loader m_loader;
    QStringList m_scriptDirectories;
    QString m_scriptFile;
    bool m_listProperties = false;
    QStringList m_propertySettings;
    QString m_fileType;
    bool m_quiet = false, m_verbose = false, m_eraseAll = false, m_download = true, m_verify = true;
    bool m_help = false, m_disconnect = true, m_serve = false, m_debug = false, m_differential = true;
    bool m_listed = false; // -listtargets or -listfiletypes wrote its listing
    QStringList m_breakSymbols;
    std::unique_ptr<TextTargetIOServerTerminal> m_terminal;
    QStringList m_programArguments{QString()};
    QStringList m_loadFileNames;
    QString m_targetName;
    QString m_connectionName;
    QString m_solutionFile;
    QString m_projectName;
    ProjectElement *m_project = nullptr;
    QString m_bannerTitle = QStringLiteral("Loader");
    QString m_configuration;
    int m_exitStatus = 0;
    QString m_installationDirectory;
    QString m_packagesDirectory;
    QString m_templatesFile;
    QString m_loadAddress;
    TgtrunProjectTargetInterfaceHelperFunctions m_helpers;
    std::unique_ptr<KestrumEnvironmentSettings> m_settings;
    std::unique_ptr<MSP430ProjectSystem> m_projectSystem;
    std::unique_ptr<VobjProgramCache> m_programCache;
    std::unique_ptr<VobjLoadFileFactory> m_loadFileFactory;
    std::unique_ptr<MSP430TargetInterfaceFactory> m_targetFactory;
    TgtrunSession m_session;
    std::unique_ptr<TgtrunMSP430Debugger> m_debugger;
    std::unique_ptr<BuiltinScript> m_wscript;
    bool m_stoppedForGood = false;
    bool m_connectionLost = false;
    bool m_halted = false;
};

// "<p>" becomes a line break and every other tag goes: error texts may carry HTML.
QString htmlToText(const QString &text);

// The whole program; returns the exit status.
// What reaches tgtrun's entry function as an exception is reported with these texts; an
// HException's message is HTML, shown as text.
extern const ToolBoundaryTexts tgtrunBoundaryTexts;

int tgtrunMain(int argc, char **argv);
