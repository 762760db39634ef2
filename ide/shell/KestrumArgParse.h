// The IDE's command line: sixteen options kept until the start-up sequence acts on them, and
// the file named on the command line. Start-up runs the parser twice over the same words, pass
// 0 before anything is set up and pass 1 after the user-interface description is loaded; every
// error is already counted in pass 0, and its text is kept for the "Command Line Error" box.
#pragma once

#include "core/ArgParse.h"
#include "core/ToolDiagnostics.h"

#include <QList>
#include <QPair>
#include <QString>

#include <sstream>

class KestrumArgParse : public ArgParse {
public:
    KestrumArgParse();
    ~KestrumArgParse() override;

    void plainArgument(const char *word) override { addFile(word); }
    // The absolute, cleaned path of a plain argument; the last one wins.
    void addFile(const char *word);

    // What the error stream collected ("kestrum: error: ..." lines) and how many errors.
    QString errorText() const;
    int errorCount() const { return m_diagnostics.errorCount(); }

    QList<QPair<QString, QString>> defines;
    QList<QPair<QString, QString>> settingOverrides;
    QString fileName;
    QString templatesFile;
    QString packagesDir;
    bool launcherEnabled = true;
    bool gccFlavour = false;
    bool clFlavour = false;
    bool hostFlavour = false;
    bool saveSettings = true;
    bool noClang = false;
    bool noIndex = false;
    bool permitMultipleInstances = false;
    bool disableCrashHandler = false;
    bool noStyle = false;

private:
    void disableSettingsSave(const char *option, const char *value);
    void setSetting(const char *option, const char *value);
    void disableLauncher(const char *option, const char *value);
    void permitMultiple(const char *option, const char *value);
    void setRootUserDir(const char *option, const char *value);
    void setPackagesDir(const char *option, const char *value);
    void defineMacro(const char *option, const char *value);
    void setTemplatesFile(const char *option, const char *value);

    std::ostringstream m_errors;
    ToolDiagnostics m_diagnostics{"kestrum", m_errors};
};
