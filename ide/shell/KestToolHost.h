// How the built-in and external tools reach the main window: the explorer's node, the build
// configuration, questions, logs, editors, the file-type table and the project system's
// preprocessor. One per window, a child of it.
#pragma once

#include "ide/commands/tools/InternalTool.h"

#include <QObject>

class KestWindow;

class KestToolHost : public QObject, public InternalToolHost {
    Q_OBJECT
public:
    explicit KestToolHost(KestWindow *window);
    ~KestToolHost() override;

    ProjectElement *currentNode() override;
    QString currentConfiguration() override;
    bool confirm(const QString &caption, const QString &heading, const QString &text) override;
    ToolLog *addOutputLog(DiagnosticParser *parser, const QString &caption) override;
    void showOutputLog(ToolLog *log) override;
    void processEvents() override;

    FileType *fileTypeFor(const QString &path) override;
    QString outputFilePath(ProjectElement *node, const QString &configuration) override;
    bool focusOpenEditor(const QString &path) override;
    ProjectElement *activeProject() override;
    void showDisassembly(FileType *type, const QString &path, ProjectElement *node) override;
    bool canPreprocess(ProjectElement *node, const QString &configuration) override;
    QString preprocess(ProjectElement *node, const QString &configuration, Builder *builder) override;
    ToolLog *buildLog() override;
    bool openTextFile(const QString &path, QDateTime *loadedTime) override;
    void reloadTextFile(const QString &path) override;
    bool formatOpenDocument(const QString &path) override;
    bool openBinaryFile(const QString &path) override;
    bool activeEditorSearchText(QString *text) override;
    bool externalBrowserShowURL(const QString &url) override;

private:
    KestWindow *m_window;
};
