// The main window's test flavour: it supplies every abstract operation, records the calls the
// window makes of its flavour, and opens fake editors instead of real documents.
#pragma once

#include "ide/editor/CodeEdit.h"
#include "ide/editor/Edit.h"
#include "ide/shell/KestWindow.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QCloseEvent;

// How a fake editor answers a close request: it can be told to refuse (as when the user
// cancels a save question) and it counts the requests.
struct FakeCloseAnswer {
    bool refuseClose = false;
    int closeRequests = 0;
    void answer(QCloseEvent *event);
};

// A document editor without a document.
class FakeEdit : public QWidget, public Edit, public FakeCloseAnswer {
    Q_OBJECT
public:
    explicit FakeEdit(const QString &name, QWidget *parent = nullptr);

    bool isModified() const override { return modified; }
    void markClean() override { modified = false; }
    int queryClose() override { return refuseClose ? -1 : 1; }

    bool modified = false;

protected:
    void closeEvent(QCloseEvent *event) override { answer(event); }
};

// A real code editor without a file.
class FakeCodeEdit : public CodeEdit, public FakeCloseAnswer {
    Q_OBJECT
public:
    explicit FakeCodeEdit(const QString &name, QWidget *parent = nullptr);

    // What the IDE editor answers a debug session: the tip it will show, and the cursor
    // operations (their answers are set by the test; each call is counted).
    Q_INVOKABLE void appendTipText(const QString &text)
    {
        if (!tipText.isEmpty())
            tipText += QLatin1Char('\n');
        tipText += text;
    }
    Q_INVOKABLE bool runToCursor()
    {
        ++cursorCalls;
        return cursorAnswer;
    }
    Q_INVOKABLE bool setNextStatementAtCursor()
    {
        ++cursorCalls;
        return cursorAnswer;
    }
    QString tipText;
    bool cursorAnswer = true;
    int cursorCalls = 0;

protected:
    void closeEvent(QCloseEvent *event) override { answer(event); }
};

// A binary editor that holds the file's bytes.
class FakeBinaryEdit : public QWidget, public Edit {
    Q_OBJECT
public:
    explicit FakeBinaryEdit(QWidget *parent = nullptr);

    bool load(const FilePath &path) override;
    bool isModified() const override { return false; }
    void markClean() override {}

    QByteArray bytes;

signals:
    void editorFocused();
};

class TestKestWindow : public KestWindow {
    Q_OBJECT
public:
    TestKestWindow();
    ~TestKestWindow() override;

    // The test flavour's editors: the plain code editor and a fake binary editor, whose making
    // is recorded in the calls.
    class TestEditorKinds : public EditorController::EditorKinds {
    public:
        explicit TestEditorKinds(TestKestWindow &window) : window(window) {}
        QWidget *createBinaryEditor(QWidget *parent) override;

    private:
        TestKestWindow &window;
    };

    // Opens a code editor, or another document, in the group (the left editor group when null)
    // and registers it with the window as the most recent editor.
    FakeCodeEdit *addEditor(const QString &name, WindowGroup *group = nullptr);
    FakeEdit *addDocument(const QString &name, WindowGroup *group = nullptr);
    // Forgets an editor that was closed.
    void removeEditor(Edit *editor);

    DiagnosticParser *createDiagnosticParser() override;
    ObjectFileInterface *createObjectFileInterface(const QString &fileName) override;
    void releaseObjectFileInterface(ObjectFileInterface *objectFile) override;
    void debugStopClicked() override;
    void debugRestartClicked() override;
    QWidget *createProjectWindow() override;
    bool confirmStopDebugging() override;
    SymbolicDebuggerInterface *currentDebugger() override;
    void startDebugging(ProjectElement *project, const QString &configuration, int mode) override;
    // The run control records itself ("debugGo", "debugStep into 0", ...) and then runs the
    // hook, which may stop the target or throw as a debugger would.
    void debugGo() override;
    void debugBreak() override;
    void debugStep(bool into, int count) override;
    void debugStepOut(int count) override;
    bool debugCapability(int query) const override;
    bool isTargetConnected() const override { return targetConnected; }
    std::function<void(const QString &)> debugHook;
    // The session's debugger (not owned); null outside a session.
    SymbolicDebuggerInterface *debugger = nullptr;
    // Capability queries 1 to 10 that answer true.
    QList<int> capabilities{3, 4, 5, 6, 7, 8, 9, 10};
    bool targetConnected = false;
    void debugExecute(ProjectElement *project, const QString &configuration) override;
    void debugVerify(ProjectElement *project, const QString &configuration) override;

    // What the source browser and the references window would answer, through the test
    // flavour's solution windows.
    bool parsing = false;
    bool searching = false;
    class TestSolutionWindows : public SessionController::SolutionWindows {
    public:
        explicit TestSolutionWindows(const TestKestWindow &window) : window(window) {}
        bool sourceBrowserParsing() const override { return window.parsing; }
        bool referencesSearching() const override { return window.searching; }

    private:
        const TestKestWindow &window;
    };
    void editProjectConfigurations() override;
    void buildConfigurationChanged(ProjectElement *project, const QString &configuration) override;

    // Every flavour operation called, by name, in order.
    QStringList calls;

    // Builds go to the hook instead of the project system when one is set.
    std::function<int(ProjectElement *, const BuildRequest &)> buildHook;
    int projectBuild(ProjectElement *node, const BuildRequest &request) override;
    // What the last export showed.
    QStringList exportedCommands;
    void showBuildCommands(const QStringList &lines) override { exportedCommands = lines; }
    // The '$' progresses mirrored into the trace window: text and fraction.
    QStringList traceProgress;
    void showTraceProgress(const QString &text, double fraction) override
    {
        traceProgress << QStringLiteral("%1 %2").arg(text).arg(fraction);
    }
    using KestWindow::activeConfigurationMenuAboutToShow;
    using KestWindow::setBuildConfiguration;
    using KestWindow::eventState;
    using KestWindow::dropEvent;
    using KestWindow::fileTypes;
    using KestWindow::fileDialog;
    using KestWindow::statusControl;
    using KestWindow::windowMoveOpposite;

private:
    template <class Editor>
    Editor *open(const QString &name, WindowGroup *group);
};
