// The default keystroke-macro commands over the shared macro.
#include "ide/editor/KeystrokeMacroCommands.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditShared.h"
#include "ide/editor/core/KeystrokeMacro.h"

KeystrokeMacroCommands::~KeystrokeMacroCommands()
{
    CodeEditShared *shared = CodeEditShared::find();
    if (shared && shared->macroCommands == this)
        shared->macroCommands = nullptr;
}

void KeystrokeMacroCommands::startRecording()
{
    if (KeystrokeMacro::state() != KeystrokeMacro::Off)
        return;
    KeystrokeMacro::clear();
    KeystrokeMacro::setState(KeystrokeMacro::Recording);
}

void KeystrokeMacroCommands::stopRecording() { KeystrokeMacro::setState(KeystrokeMacro::Off); }

void KeystrokeMacroCommands::pauseRecording()
{
    if (KeystrokeMacro::state() == KeystrokeMacro::Recording)
        KeystrokeMacro::setState(KeystrokeMacro::Paused);
}

void KeystrokeMacroCommands::resumeRecording()
{
    if (KeystrokeMacro::state() == KeystrokeMacro::Paused)
        KeystrokeMacro::setState(KeystrokeMacro::Recording);
}

void KeystrokeMacroCommands::playKeystrokeMacro()
{
    if (CodeEdit *editor = currentEditor())
        editor->playKeystrokeMacro();
}

CodeEdit *KeystrokeMacroCommands::currentEditor() const { return CodeEdit::lastActiveEditor(); }

KeystrokeMacroCommands &KeystrokeMacroCommands::instance()
{
    CodeEditShared &shared = CodeEditShared::of();
    if (shared.macroCommands)
        return *shared.macroCommands;
    if (!shared.plainMacroCommands)
        shared.plainMacroCommands = std::make_unique<KeystrokeMacroCommands>();
    return *shared.plainMacroCommands;
}

void KeystrokeMacroCommands::setInstance(KeystrokeMacroCommands *commands) { CodeEditShared::of().macroCommands = commands; }
