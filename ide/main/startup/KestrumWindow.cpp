#include "ide/main/startup/KestrumWindow.h"

#include "ide/commands/Actions.h"
#include "ide/commands/KestAction.h"
#include "ide/editor/kest/KestCodeEdit.h"
#include "ide/shell/WindowGroup.h"

KestrumWindow::KestrumWindow()
{
    setWindowTitle(QStringLiteral("Kestrum"));
    // Until the command wiring exists, only leaving works.
    if (Actions *actions = Actions::instance())
        if (QAction *exit = actions->FileExit)
            connect(exit, &QAction::triggered, this, &QWidget::close);
    resize(1000, 640);
}

void KestrumWindow::showEditor(QWidget *editor)
{
    editLeft()->addWidget(editor, WindowGroup::ActiveFocused);
    focusWindow(editor);
}

CodeEdit *KestrumWindow::createCodeEditor()
{
    auto *editor = new KestCodeEdit(this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor;
}

int KestrumWindow::documentKind(CodeEdit *editor) const
{
    auto *kest = qobject_cast<KestCodeEdit *>(editor);
    return kest ? kest->documentKind() : KestWindow::documentKind(editor);
}

bool KestrumWindow::editorRunToCursor(CodeEdit *editor)
{
    auto *kest = qobject_cast<KestCodeEdit *>(editor);
    return kest ? kest->setRunToCursorBreakpoint() : KestWindow::editorRunToCursor(editor);
}

bool KestrumWindow::editorSetNextStatement(CodeEdit *editor)
{
    auto *kest = qobject_cast<KestCodeEdit *>(editor);
    return kest ? kest->setNextStatementAtCursor() : KestWindow::editorSetNextStatement(editor);
}

void KestrumWindow::editorAppendTipText(CodeEdit *editor, const QString &tip)
{
    if (auto *kest = qobject_cast<KestCodeEdit *>(editor))
        kest->appendTipText(tip);
    else
        KestWindow::editorAppendTipText(editor, tip);
}
