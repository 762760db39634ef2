// Gallery pages of the stepping dialogs and the text views: a wizard and a page dialog opened
// from buttons; a help page with its conditional blocks applied and a find match marked, a
// text block and a path list.
#pragma once

class QWidget;

QWidget *wizardPage();
QWidget *htmlViewPage();
