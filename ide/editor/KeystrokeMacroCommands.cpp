// The default keystroke-macro commands over the process-wide macro.
#include "ide/editor/KeystrokeMacroCommands.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/core/KeystrokeMacro.h"

namespace {

KeystrokeMacroCommands *&installed()
{
    // process-wide: the macro commands the window installs for every editor
    static KeystrokeMacroCommands *commands = nullptr;
    return commands;
}

}  // namespace

KeystrokeMacroCommands::~KeystrokeMacroCommands()
{
    if (installed() == this)
        installed() = nullptr;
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
    // process-wide: the commands used before the window installs its own
    static KeystrokeMacroCommands fallback;
    return installed() ? *installed() : fallback;
}

void KeystrokeMacroCommands::setInstance(KeystrokeMacroCommands *commands) { installed() = commands; }
