// The gallery page of the recovery question: a file whose copy from "another session" waits
// under a private user directory; the page's button opens the file and the question comes up.
#pragma once

class QStackedWidget;

void addRecoverPage(QStackedWidget *stack, const char *sample);
