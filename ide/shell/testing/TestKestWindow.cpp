#include "ide/shell/testing/TestKestWindow.h"

#include "ide/shell/WindowGroup.h"
#include "project/build/BuildRequest.h"
#include "project/model/ProjectElement.h"
#include "project/flavours/native/VobjDiagnosticParser.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>

FakeEdit::FakeEdit(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setWindowTitle(name);
    setFocusPolicy(Qt::StrongFocus);
    setFilePath(FilePath(QStringLiteral("/fake/") + name));
}

void FakeCloseAnswer::answer(QCloseEvent *event)
{
    ++closeRequests;
    event->setAccepted(!refuseClose);
}

FakeCodeEdit::FakeCodeEdit(const QString &name, QWidget *parent) : CodeEdit(parent)
{
    setObjectName(name);
    setWindowTitle(name);
    setFilePath(FilePath(QStringLiteral("/fake/") + name));
}

FakeBinaryEdit::FakeBinaryEdit(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
}

bool FakeBinaryEdit::load(const FilePath &path)
{
    QFile file(path.path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    setFilePath(path);
    setWindowTitle(path.fileName());
    setSeenModificationTime(QFileInfo(path.path()).lastModified());
    return true;
}

QWidget *TestKestWindow::TestEditorKinds::createBinaryEditor(QWidget *parent)
{
    window.calls << QStringLiteral("createBinaryEditor");
    return new FakeBinaryEdit(parent);
}

TestKestWindow::TestKestWindow()
{
    resize(900, 600);
    editorControl->setEditorKinds(std::make_unique<TestEditorKinds>(*this));
    sessionControl->setSolutionWindows(std::make_unique<TestSolutionWindows>(*this));
}

TestKestWindow::~TestKestWindow() = default;

template <class Editor>
Editor *TestKestWindow::open(const QString &name, WindowGroup *group)
{
    if (!group)
        group = furniture().sites.editLeftGroup;
    auto *editor = new Editor(name);
    group->addWidget(editor, WindowGroup::Active);
    editorControl->editorList().append(editor);
    // Showing it may have focused it already.
    editorControl->noteFocused(editor);
    return editor;
}

FakeCodeEdit *TestKestWindow::addEditor(const QString &name, WindowGroup *group)
{
    return open<FakeCodeEdit>(name, group);
}

FakeEdit *TestKestWindow::addDocument(const QString &name, WindowGroup *group)
{
    return open<FakeEdit>(name, group);
}

void TestKestWindow::removeEditor(Edit *editor)
{
    editorControl->editorList().removeAll(editor);
    editorControl->recentEditList().removeAll(editor);
}

DiagnosticParser *TestKestWindow::createDiagnosticParser()
{
    calls << QStringLiteral("createDiagnosticParser");
    // The suite's own tools write the native form of diagnostics.
    return new VobjDiagnosticParser;
}

ObjectFileInterface *TestKestWindow::createObjectFileInterface(const QString &)
{
    calls << QStringLiteral("createObjectFileInterface");
    return nullptr;
}

void TestKestWindow::releaseObjectFileInterface(ObjectFileInterface *)
{
    calls << QStringLiteral("releaseObjectFileInterface");
}

void TestKestWindow::debugStopClicked()
{
    calls << QStringLiteral("debugStopClicked");
}

void TestKestWindow::debugRestartClicked()
{
    calls << QStringLiteral("debugRestartClicked");
}

QWidget *TestKestWindow::createProjectWindow()
{
    calls << QStringLiteral("createProjectWindow");
    return nullptr;
}

bool TestKestWindow::confirmStopDebugging()
{
    calls << QStringLiteral("confirmStopDebugging");
    return true;
}

SymbolicDebuggerInterface *TestKestWindow::currentDebugger()
{
    return debugger;
}

void TestKestWindow::startDebugging(ProjectElement *project, const QString &, int mode)
{
    calls << QStringLiteral("startDebugging %1 %2").arg(project ? project->displayName() : QStringLiteral("-")).arg(mode);
}

namespace {

void runControl(TestKestWindow &window, const QString &call)
{
    window.calls << call;
    if (window.debugHook)
        window.debugHook(call);
}

} // namespace

void TestKestWindow::debugGo() { runControl(*this, QStringLiteral("debugGo")); }

void TestKestWindow::debugBreak() { runControl(*this, QStringLiteral("debugBreak")); }

void TestKestWindow::debugStep(bool into, int count)
{
    runControl(*this, QStringLiteral("debugStep %1 %2").arg(into ? QStringLiteral("into") : QStringLiteral("over")).arg(count));
}

void TestKestWindow::debugStepOut(int count) { runControl(*this, QStringLiteral("debugStepOut %1").arg(count)); }

bool TestKestWindow::debugCapability(int query) const { return capabilities.contains(query); }

void TestKestWindow::debugExecute(ProjectElement *, const QString &)
{
    calls << QStringLiteral("debugExecute");
}

void TestKestWindow::debugVerify(ProjectElement *, const QString &)
{
    calls << QStringLiteral("debugVerify");
}

int TestKestWindow::projectBuild(ProjectElement *node, const BuildRequest &request)
{
    return buildHook ? buildHook(node, request) : KestWindow::projectBuild(node, request);
}

void TestKestWindow::editProjectConfigurations()
{
    calls << QStringLiteral("editProjectConfigurations");
}

void TestKestWindow::buildConfigurationChanged(ProjectElement *, const QString &configuration)
{
    calls << QStringLiteral("buildConfigurationChanged ") + configuration;
}
