#include "target/gui/KestrumWindow.h"

#include "ide/commands/KestAction.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/editor/kest/KestLanguageHost.h"
#include "ide/shell/DebugEditorAnswers.h"
#include "ide/shell/WindowGroup.h"
#include "ide/commands/icons/CommandIcons.h"
#include "target/gui/TargetIOServerTerminal.h"
#include "target/gui/TargetIOServerWindow.h"
#include "target/gui/KestrumLoadFileList.h"
#include "target/gui/STAPLScriptLog.h"

#include <QTimer>

#include <memory>

namespace {

// The IDE's own code editor knows its document kind and does the cursor operations itself;
// another editor gets the plain answers.
class KestCodeEditAnswers : public DebugEditorAnswers {
public:
    int documentKind(CodeEdit *editor) const override
    {
        auto *kest = qobject_cast<KestCodeEdit *>(editor);
        return kest ? kest->documentKind() : DebugEditorAnswers::documentKind(editor);
    }
    bool runToCursor(CodeEdit *editor) override
    {
        auto *kest = qobject_cast<KestCodeEdit *>(editor);
        return kest ? kest->setRunToCursorBreakpoint() : DebugEditorAnswers::runToCursor(editor);
    }
    bool setNextStatement(CodeEdit *editor) override
    {
        auto *kest = qobject_cast<KestCodeEdit *>(editor);
        return kest ? kest->setNextStatementAtCursor() : DebugEditorAnswers::setNextStatement(editor);
    }
    void appendTipText(CodeEdit *editor, const QString &tip) override
    {
        if (auto *kest = qobject_cast<KestCodeEdit *>(editor))
            kest->appendTipText(tip);
        else
            DebugEditorAnswers::appendTipText(editor, tip);
    }
};

// Documents open in the IDE's own code editor.
class KestCodeEditKinds final : public EditorController::EditorKinds {
public:
    CodeEdit *createCodeEditor(QWidget *window) override
    {
        auto *editor = new KestCodeEdit(window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        return editor;
    }
};

} // namespace

KestrumWindow::KestrumWindow()
{
    setWindowTitle(QStringLiteral("Kestrum"));
    debugController().setEditorAnswers(std::make_unique<KestCodeEditAnswers>());
    editorController().setEditorKinds(std::make_unique<KestCodeEditKinds>());
    resize(1000, 640);
    m_terminalWindow = new TargetIOServerWindow(QStringLiteral("Debug Termi&nal"), commandIcon(QStringLiteral("keyboard")),
                                                QStringLiteral("DebugTerminalWindow"), this,
                                                QStringLiteral("$ide_debug_terminal_window"));
    m_terminalWindow->focusCommand()->setAccel(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    m_ioServer = std::make_unique<TargetIOServer>(this, m_terminalWindow->terminal());
    createTargetControls();
    m_debugTimer = new QTimer(this);
    m_debugTimer->setObjectName(QStringLiteral("kestrum-debug-timer"));
    connect(m_debugTimer, &QTimer::timeout, this, &KestrumWindow::pollDebugger);
    registerEmbeddedFileTypes();
}

KestrumWindow::~KestrumWindow()
{
    m_debugTimer->stop();
    m_current = nullptr;
    m_sessions.clear();
}

TargetIOServerTerminal *KestrumWindow::debugTerminal() const { return m_terminalWindow->terminal(); }

void KestrumWindow::showEditor(QWidget *editor)
{
    furniture().sites.editLeftGroup->addWidget(editor, WindowGroup::ActiveFocused);
    focusWindow(editor);
}

bool KestrumWindow::languageServiceAvailable() const
{
    return KestLanguageHost::of(this).serviceAvailable();
}
