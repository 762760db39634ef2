// The editor's two pop-ups: the diagnostic pop-up and the completion (suggestion) pop-up. At
// most one of each exists in the process; the editor that opens one registers it here, and the
// main window's event filter tests and hides them whatever editor they belong to.
#pragma once

class QWidget;

// The pop-up now registered, or null; a pop-up deleted meanwhile reads as null.
QWidget *diagnosticPopup();
QWidget *suggestionPopup();
// Registers the one pop-up of its kind; a null widget forgets it.
void setDiagnosticPopup(QWidget *popup);
void setSuggestionPopup(QWidget *popup);

bool diagnosticPopupVisible();
bool suggestionPopupVisible();

// Hides the pop-up and drops it: it is deleted once control returns to the event loop and the
// pointer reads null at once.
void hideDiagnosticPopup();
// The flag is true when a mouse press elsewhere closes the pop-up, false for Escape; a pop-up
// widget that wants to know reads the "closedByMouse" property before it is deleted.
void hideSuggestionPopup(bool byMouse);
