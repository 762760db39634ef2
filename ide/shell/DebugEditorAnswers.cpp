#include "ide/shell/DebugEditorAnswers.h"

#include "ide/editor/CodeEdit.h"

#include <QMetaObject>
#include <QVariant>

namespace {

bool askEditor(QObject *editor, const char *operation)
{
    bool answer = false;
    if (editor && editor->metaObject()->indexOfMethod(QByteArray(operation) + "()") >= 0)
        QMetaObject::invokeMethod(editor, operation, Qt::DirectConnection, Q_RETURN_ARG(bool, answer));
    return answer;
}

} // namespace

DebugEditorAnswers::~DebugEditorAnswers() = default;

int DebugEditorAnswers::documentKind(CodeEdit *editor) const
{
    const QVariant kind = editor ? editor->property("documentKind") : QVariant();
    return kind.isValid() ? kind.toInt() : 0;
}

bool DebugEditorAnswers::runToCursor(CodeEdit *editor) { return askEditor(editor, "runToCursor"); }

bool DebugEditorAnswers::setNextStatement(CodeEdit *editor) { return askEditor(editor, "setNextStatementAtCursor"); }

void DebugEditorAnswers::appendTipText(CodeEdit *editor, const QString &tip)
{
    if (editor && editor->metaObject()->indexOfMethod("appendTipText(QString)") >= 0)
        QMetaObject::invokeMethod(editor, "appendTipText", Qt::DirectConnection, Q_ARG(QString, tip));
}
