// The run's source-control object as the main window shows it: the "Version Control" log is a
// page of the Output window, made when the first report or Show Log needs it; Show Log brings
// the page forward in the Output window; the command set reaches the object's slot.
#pragma once

class KestWindow;
class SourceControl;

// Before the window connects its commands; the object outlives the window.
void installSourceControl(KestWindow *window, SourceControl &object);
