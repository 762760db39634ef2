// A scripted driver for screenshots: when TARVEX_GUI_STEPS names a step file, its steps run
// one after another once the event loop is up. Steps, one a line:
//   page N | key KEYS | modal KEYS | type TEXT | click NAME | call NAME SLOT | hover NAME |
//   popup NAME | drop NAME FILE | wait MS | shot FILE [NAME] | close | quit |
//   print NAME PROPERTY | until MS NAME PROPERTY TEXT | focus NAME | later STEP |
//   set NAME PROPERTY VALUE | rows NAME | select NAME PATH | trigger COMMAND | drag FROM TO [control] | hold KEYS |
//   tip NAME [INDEX | @margin]
// NAME is a widget's object name ("@modal": the modal box shown, "@main": the main window,
// "@focus": the focus widget; "OUTER>INNER": the widget INNER inside the widget OUTER; "NAME^": the
// parent of NAME, which reaches the one window of several that share a name through a child of
// its own name; "@file PATH": the property is the text of the file PATH, which a script outside the
// program may write). "print" writes "NAME.PROPERTY=VALUE" to standard output;
// "until" waits until the property's text holds TEXT (a failure after MS). Shots go to
// TARVEX_SCREENSHOT_DIR (default ".") as FILE.png. "modal" sends keys that open a modal dialog:
// the steps after it run inside the dialog and answer it. "drop" drops a local file on NAME.
// "focus" activates NAME's window and gives NAME the keyboard focus, as a user's click does, so
// that keys reach it and the window's shortcuts; "later" runs STEP (a click or call that opens
// a modal dialog) from the event loop, and the steps after it answer the dialog as after "modal".
// "set" writes a property; "rows" prints each row of a tree as "NAME.row=PATH" (PATH the
// column-0 texts from the top joined with "/", then " [x]" or " [ ]" for a check row and
// " (disabled)"); "select" makes the first row whose path ends with PATH current. "trigger" runs
// the enabled command (an action of that object name) as its menu entry does, and
// "@action:COMMAND" names the command for "print" and "until" ("@action:EditCut enabled true").
// "tip NAME @margin" rests the pointer at the left edge beside the text cursor's line, as a user
// asks for a margin's tip. "drag" presses on FROM, moves past the start-drag distance and releases over TO (a widget's centre, or the
// global point "X,Y"), Control held from the move on with "control", as a user drags a window.
// "hold" sends
// KEYS between a press and a release of the Control key itself, as typing them with Control
// held down does ("key" sends only the combinations).
#pragma once

#include <functional>

class QWidget;

// Returns false when no step file is named. `showPage` serves the "page" step; `focusWindow`,
// when given, serves "focus" for the program (one that keeps windows in groups brings the
// widget's window to the front of its group first).
bool startTestSteps(QWidget *mainWindow, std::function<void(int)> showPage = {},
                    std::function<void(QWidget *)> focusWindow = {});
// The number of steps so far that could not be done (a program exits non-zero with any).
int testStepFailures();
