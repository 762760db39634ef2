// setup's start-up: one installer per user and version, the macros, the prompter and the
// application over the registry store, then the run.
#pragma once

#include <QString>

// "Drevik Limited Kestrum for MSP430 3.1 Setup".
QString setupInstanceId();

// The exit status: 0 after a run or when another setup was already running (it is raised
// instead), 1 for a bad command line, missing rights or media that cannot be opened.
int setupMain(int argc, char **argv);
