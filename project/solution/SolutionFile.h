// What callers of the solution reader and writer see: the load and save exceptions, the three
// handlers through which a caller intervenes, and the progress sink of a load.
#pragma once

#include "properties/XMLPP2.h"

#include <QString>
#include <QStringList>

class ProjectElement;
class ProjectTemplates;

class SolutionLoadError {
public:
    SolutionLoadError(const QString &fileName, const QString &message)
        : fileName(fileName), hasPosition(false), message(message)
    {
    }
    SolutionLoadError(const QString &fileName, const QString &message, int line, int column)
        : fileName(fileName), hasPosition(true), message(message), line(line), column(column)
    {
    }

    QString fileName;
    bool hasPosition;
    QString message;
    int line = 0;
    int column = 0;
};

class SolutionSaveError {
public:
    explicit SolutionSaveError(ProjectElement *root) : root(root) {}
    ProjectElement *root;
};

class ProjectFileNotFoundErrorHandler {
public:
    virtual ~ProjectFileNotFoundErrorHandler() = default;
    // True: open the name as it is; false: the load fails with " does not exist".
    virtual bool handleFileNotFound(const QString &fileName) = 0;
};

class TemplateNotFoundErrorHandler {
public:
    virtual ~TemplateNotFoundErrorHandler() = default;
    // True with templateName filled in, false to fail the open.
    virtual bool chooseTemplate(ProjectTemplates *templates, const QString &projectName, QString &templateName) = 0;
};

class ProjectFileSaveErrorHandler {
public:
    virtual ~ProjectFileSaveErrorHandler() = default;
    // True: try once more.
    virtual bool handleSaveError(ProjectElement *root) = 0;
};

class ProjectLoadProgressInterface {
public:
    virtual ~ProjectLoadProgressInterface() = default;
    // Kinds: 0 template expansion and name mapping, 2 reading a file or a load command,
    // 3 dynamic folders.
    virtual void beginStage(const QString &text, int kind) = 0;
    virtual void endStage() = 0;
    virtual void addOutputLine(const QString &text) = 0;
    virtual int nestingDepth() = 0;
    virtual void setProgress(int done, int total) = 0;
};

// Keeps a progress stage balanced however the code between leaves.
class ProjectLoadStage {
public:
    ProjectLoadStage(ProjectLoadProgressInterface *progress, const QString &text, int kind) : m_progress(progress)
    {
        if (m_progress)
            m_progress->beginStage(text, kind);
    }
    ~ProjectLoadStage()
    {
        if (m_progress)
            m_progress->endStage();
    }
    ProjectLoadStage(const ProjectLoadStage &) = delete;
    ProjectLoadStage &operator=(const ProjectLoadStage &) = delete;

private:
    ProjectLoadProgressInterface *m_progress;
};

// Every element the parser makes is a project node, so the parsed document already is a tree
// of ProjectElement; the preprocessor's messages are dropped (the parse result decides).
class ProjectSystemXMLPP2 : public XMLPP2 {
public:
    XMLElement *createElement(const char *name) override;
    void reportError(const QString &) override {}
};
