// The built-in tools that open what the user points at: the node of the project explorer or a
// location. InternalTool runs on the location when one is set, else on the qualifying files of
// the node; its kinds disassemble, preprocess, open in an editor or in the desktop's browser,
// and search the web for the editor's selection. The main window serves them through
// InternalToolHost; tests use fakes.
#pragma once

#include "project/tools/Tool.h"

#include <QIcon>

class Builder;
class FileType;
class ToolAction;

// What the built-in tools ask of the main window, beyond what every tool asks.
class InternalToolHost : public ToolHost {
public:
    // The type the window's file-type registry gives the file, or null.
    virtual FileType *fileTypeFor(const QString &path) = 0;
    // The file that building the node produces in the configuration (a source's object file).
    virtual QString outputFilePath(ProjectElement *node, const QString &configuration) = 0;
    // Focuses the editor that shows the file; false when none does.
    virtual bool focusOpenEditor(const QString &path) = 0;
    // The project explorer's active project, or null.
    virtual ProjectElement *activeProject() = 0;
    // The type's disassembly view of the file, for the node's project.
    virtual void showDisassembly(FileType *type, const QString &path, ProjectElement *node) = 0;
    virtual bool canPreprocess(ProjectElement *node, const QString &configuration) = 0;
    // Runs the preprocessor on the node through the builder; the output file, or empty.
    virtual QString preprocess(ProjectElement *node, const QString &configuration, Builder *builder) = 0;
    // The main build log ("#Build_Log").
    virtual ToolLog *buildLog() = 0;
    // Opens the file in a text editor; true when an editor shows it afterwards. `loadedTime`
    // receives the file time the editor recorded when it loaded the file (invalid if none).
    virtual bool openTextFile(const QString &path, QDateTime *loadedTime) = 0;
    // Makes the editor that shows the file load it again.
    virtual void reloadTextFile(const QString &path) = 0;
    // Formats the file's open code editor; false when no code editor shows it (or the host
    // has no formatter).
    virtual bool formatOpenDocument(const QString &path);
    virtual bool openBinaryFile(const QString &path) = 0;
    // Hands the address to the desktop's default handler.
    virtual bool openUrl(const QString &url);
    // False when there is no active code editor; else `text` is its one-line selection or the
    // word at the caret (empty when there is neither).
    virtual bool activeEditorSearchText(QString *text) = 0;
    // The web browser the user chose for web addresses.
    virtual bool externalBrowserShowURL(const QString &url) = 0;
};

class InternalTool : public Tool {
    Q_OBJECT
public:
    // A null icon gives a command without one.
    InternalTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);
    ~InternalTool() override;

    ToolAction *action() const { return m_action; }
    // The location's file: a local path for a file address, else the text as it is.
    QString locationPath() const;

public slots:
    // On the location when one is set; else on the qualifying files of the node (the explorer's
    // when none was given), confirmed for large runs, then the node is let go.
    virtual void execute();

protected:
    InternalToolHost *internalHost() const { return static_cast<InternalToolHost *>(host()); }
    void resetTarget();

private:
    ToolAction *m_action;
};

class DisassemblerTool : public InternalTool {
    Q_OBJECT
public:
    DisassemblerTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    // The node's output file, or the location's file.
    QString fileName() const;
    bool canExecute() const override;
    bool confirmsLargeRuns() const override { return false; }
    void openLocation() override;
    void runOn(ProjectElement *file) override;

private:
    void show(const QString &path, ProjectElement *node);
};

class PreprocessorTool : public InternalTool {
    Q_OBJECT
public:
    PreprocessorTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    bool canExecute() const override;
    void openLocation() override {}
    void runOn(ProjectElement *file) override;
};

class DefaultBrowserTool : public InternalTool {
    Q_OBJECT
public:
    DefaultBrowserTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    bool canExecute() const override;
    void openLocation() override;
    void runOn(ProjectElement *) override {}
};

// Opens the location or the node's file in a text editor.
class CodeEditorTool : public InternalTool {
    Q_OBJECT
public:
    CodeEditorTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    bool canExecute() const override;
    void openLocation() override;
    void runOn(ProjectElement *file) override;
};

// Opens the location or the node's file in the binary editor.
class BinaryEditorTool : public InternalTool {
    Q_OBJECT
public:
    BinaryEditorTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    void openLocation() override;
    void runOn(ProjectElement *file) override;
};

// Searches a web service for the active editor's selection. The query template is the text
// "<name>.query" of the user-interface description, "%1" standing for the selection.
class WebSearchTool : public InternalTool {
    Q_OBJECT
public:
    WebSearchTool(InternalToolHost *host, const QIcon &icon, QObject *parent, const QString &objectName);

    QString queryTemplate() const { return m_query; }
    // The template with every "%1" replaced by the percent-encoded text, so that blanks, "&",
    // "#" and "?" stay part of the search instead of changing the address.
    static QString queryUrl(const QString &queryTemplate, const QString &text);
    void openLocation() override {}
    void runOn(ProjectElement *) override {}

public slots:
    void execute() override;

private:
    QString m_query;
};
