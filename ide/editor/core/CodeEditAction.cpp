#include "ide/editor/core/CodeEditAction.h"

#include "ide/editor/core/CodeEditCore.h"

#include <array>

QString abbreviate(const QString &text, int max)
{
    if (max < 0)
        max = 10;
    return text.size() > max ? text.left(max) + QStringLiteral("...") : text;
}

CodeEditAction::~CodeEditAction() = default;

CodeEditTransaction::CodeEditTransaction(int kind, quint64 serial) : kind(kind), serial(serial) {}

void CodeEditInsertAction::removeIt(CodeEditCore &editor)
{
    editor.deleteText(begin, end, false);
    editor.moveCaret(begin);
}

void CodeEditInsertAction::insertIt(CodeEditCore &editor)
{
    editor.restoreText(begin, text);
    editor.moveCaret(end);
}

void CodeEditInsertAction::undo(CodeEditCore &editor) { removeIt(editor); }
void CodeEditInsertAction::redo(CodeEditCore &editor) { insertIt(editor); }

QString CodeEditInsertAction::description() const
{
    return QStringLiteral("Insert \"%1\"").arg(abbreviate(text));
}

QString CodeEditDeleteAction::description() const
{
    return QStringLiteral("Delete \"%1\"").arg(abbreviate(text));
}

namespace {

void swapText(CodeEditCore &editor, CodeBufferPosition at, const QString &present, const QString &wanted)
{
    editor.deleteText(at, {at.line, at.column + int(present.size())}, false);
    editor.restoreText(at, wanted);
    editor.moveCaret({at.line, at.column + int(wanted.size())});
}

}  // namespace

void CodeEditReplaceAction::undo(CodeEditCore &editor) { swapText(editor, position, newText, oldText); }
void CodeEditReplaceAction::redo(CodeEditCore &editor) { swapText(editor, position, oldText, newText); }

QString CodeEditReplaceAction::description() const
{
    return QStringLiteral("Replace \"%1\"").arg(abbreviate(oldText));
}

QString transactionKindName(int kind)
{
    static const std::array<const char *, 24> names = {
        "Macro", "Cut", "Paste", "Delete", "Move", "Copy", "Indent", "Outdent",
        "Typing", "Typing", "Make Uppercase", "Make Lowercase", "Switch Case", "Comment",
        "Uncomment", "Sort Ascending", "Sort Descending", "Transpose Lines", "Transpose Words",
        "Template Expansion", "Tabify", "Untabify", "Align", "Macro",
    };
    if (kind < 0 || kind >= int(names.size()))
        return QStringLiteral("Macro");
    return QString::fromLatin1(names[std::size_t(kind)]);
}
