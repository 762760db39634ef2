// Gallery pages of the window chrome: frames and bars, labels, disclosure panels, the status
// bar, and the dialogs and message boxes.
#pragma once

class QWidget;

QWidget *framesPage();
QWidget *labelsPage();
QWidget *disclosurePage();
QWidget *statusBarPage();
QWidget *dialogsPage();
