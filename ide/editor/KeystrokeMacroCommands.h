// The main window's keystroke-macro commands as a seam: start, stop, pause and resume the
// recording, and play it back on the current editor. The main window installs its own; the
// default works on the process-wide macro and the editor used last.
#pragma once

class CodeEdit;

class KeystrokeMacroCommands {
public:
    virtual ~KeystrokeMacroCommands();

    // Only when off: clears the list and records.
    virtual void startRecording();
    virtual void stopRecording();
    virtual void pauseRecording();
    virtual void resumeRecording();
    virtual void playKeystrokeMacro();
    virtual CodeEdit *currentEditor() const;

    // The installed commands (never null); null puts the default back.
    static KeystrokeMacroCommands &instance();
    static void setInstance(KeystrokeMacroCommands *commands);
};
