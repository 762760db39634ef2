// What the code editor answers the main window's debug commands and display: its document kind
// (0 files, 2 disassembly views), a temporary breakpoint at the caret, the next statement moved
// to the caret, and the tip it is about to show. The plain answers go through the editor's
// invokable operations of those names, and 0 or false when it has none; a flavour whose editor
// knows better hands the window its own.
#pragma once

#include <QString>

class CodeEdit;

class DebugEditorAnswers {
public:
    virtual ~DebugEditorAnswers();

    virtual int documentKind(CodeEdit *editor) const;
    virtual bool runToCursor(CodeEdit *editor);
    virtual bool setNextStatement(CodeEdit *editor);
    virtual void appendTipText(CodeEdit *editor, const QString &tip);
};
