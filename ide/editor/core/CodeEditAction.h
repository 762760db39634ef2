// Undo records: one recorded change each (insert, delete, one-line replace), grouped into a
// transaction per user operation whose kind names the undo step.
#pragma once

#include "ide/editor/core/CodeBufferPosition.h"

#include <QString>

#include <memory>
#include <vector>

class CodeEditCore;

// The text cut to max characters (10 when max < 0) with "..." after it.
QString abbreviate(const QString &text, int max = 10);

class CodeEditAction {
public:
    virtual ~CodeEditAction();
    virtual void undo(CodeEditCore &editor) = 0;
    virtual void redo(CodeEditCore &editor) = 0;
    virtual QString description() const = 0;
};

class CodeEditInsertAction : public CodeEditAction {
public:
    CodeEditInsertAction(QString text, CodeBufferPosition begin, CodeBufferPosition end)
        : text(std::move(text)), begin(begin), end(end) {}
    void undo(CodeEditCore &editor) override;
    void redo(CodeEditCore &editor) override;
    QString description() const override;

    QString text;
    CodeBufferPosition begin;
    CodeBufferPosition end;

protected:
    void removeIt(CodeEditCore &editor);
    void insertIt(CodeEditCore &editor);
};

// The insert action's two routines crossed over.
class CodeEditDeleteAction : public CodeEditInsertAction {
public:
    using CodeEditInsertAction::CodeEditInsertAction;
    void undo(CodeEditCore &editor) override { insertIt(editor); }
    void redo(CodeEditCore &editor) override { removeIt(editor); }
    QString description() const override;
};

class CodeEditReplaceAction : public CodeEditAction {
public:
    CodeEditReplaceAction(QString oldText, QString newText, CodeBufferPosition position)
        : oldText(std::move(oldText)), newText(std::move(newText)), position(position) {}
    void undo(CodeEditCore &editor) override;
    void redo(CodeEditCore &editor) override;
    QString description() const override;

    QString oldText;
    QString newText;
    CodeBufferPosition position;
};

class CodeEditTransaction {
public:
    enum Kind {
        Macro = 0, Cut, Paste, Delete, Move, Copy, Indent, Outdent, TypingBreak, Typing,
        MakeUppercase, MakeLowercase, SwitchCase, Comment, Uncomment, SortAscending,
        SortDescending, TransposeLines, TransposeWords, TemplateExpansion, Tabify, Untabify,
        Align, OtherMacro,
    };

    CodeEditTransaction(int kind, quint64 serial);

    int kind;
    CodeBufferPosition caretAfter{0, 0};
    std::vector<std::unique_ptr<CodeEditAction>> actions;
    const quint64 serial; // unique in its document, never 0
};

// The name of a transaction kind as the undo lists and menu texts show it.
QString transactionKindName(int kind);
