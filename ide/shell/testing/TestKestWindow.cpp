#include "ide/shell/testing/TestKestWindow.h"

#include "ide/shell/WindowGroup.h"
#include "project/build/BuildRequest.h"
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

QWidget *TestKestWindow::createBinaryEditor()
{
    calls << QStringLiteral("createBinaryEditor");
    return new FakeBinaryEdit(this);
}

TestKestWindow::TestKestWindow()
{
    resize(900, 600);
}

TestKestWindow::~TestKestWindow() = default;

template <class Editor>
Editor *TestKestWindow::open(const QString &name, WindowGroup *group)
{
    if (!group)
        group = editLeftGroup;
    auto *editor = new Editor(name);
    group->addWidget(editor, WindowGroup::Active);
    editors.append(editor);
    // Showing it may have focused it already.
    recentEdits.removeAll(editor);
    recentEdits.prepend(editor);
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
    editors.removeAll(editor);
    recentEdits.removeAll(editor);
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
    calls << QStringLiteral("currentDebugger");
    return nullptr;
}

void TestKestWindow::startDebugging(int mode)
{
    calls << QStringLiteral("startDebugging %1").arg(mode);
}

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
