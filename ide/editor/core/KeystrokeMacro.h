// The run's keystroke macro: the commands and typed texts recorded while recording is
// on, in order. Every editor appends to the one list; playback runs it on one editor.
#pragma once

#include <QList>
#include <QString>

struct KeystrokeMacroEntry {
    int command = 0; // CodeEditCommandId; CmdInsertText carries text
    QString text;
    bool operator==(const KeystrokeMacroEntry &) const = default;
};

namespace KeystrokeMacro {

enum State { Off = 0, Recording = 1, Paused = 2 };

State state();
void setState(State state);
const QList<KeystrokeMacroEntry> &entries();
void clear();
// Both append only while recording.
void appendCommand(int command);
void appendText(const QString &text);

}  // namespace KeystrokeMacro
