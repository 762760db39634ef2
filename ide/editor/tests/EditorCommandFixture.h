#pragma once

#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/KeystrokeMacro.h"

#include <gtest/gtest.h>

#include <memory>

// An editor with four-column tabs and indentation in blanks, for the editing-command tests:
// text set line by line, commands run by slot name, and the keystroke macro they record.
class EditorCommandFixture : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        editor = std::make_unique<CodeEdit>();
        editor->resize(640, 400);
        CodeEditOptions &o = editor->options();
        o.tabSize = 4;
        o.indentSize = 4;
        o.useTabs = false;
        o.indentMode = 1;
    }
    void TearDown() override
    {
        editor->setOverwriteMode(false);
        editor.reset();
        KeystrokeMacro::setState(KeystrokeMacro::Off);
        KeystrokeMacro::clear();
    }
    void lines(const QStringList &text)
    {
        editor->setText(text.join('\n'));
        editor->clearSelectionRange();
        editor->moveCaret({0, 0});
        editor->clearUndoHistory();
    }
    QStringList text() const { return editor->buffer().allText().split('\n'); }
    QString line(int i) const { return editor->buffer().lineText(i); }
    // Typed as the key handler types, one character at a time.
    void type(const QString &keys)
    {
        for (QChar c : keys)
            editor->typeText(QString(c));
    }
    void run(const char *slot) { ASSERT_TRUE(QMetaObject::invokeMethod(editor.get(), slot)) << slot; }
    // Starts a fresh recording.
    void record()
    {
        KeystrokeMacro::setState(KeystrokeMacro::Off);
        KeystrokeMacro::clear();
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
    }
    QList<int> recorded() const
    {
        QList<int> ids;
        for (const KeystrokeMacroEntry &entry : KeystrokeMacro::entries())
            ids << entry.command;
        return ids;
    }

    std::unique_ptr<CodeEdit> editor;
};
