// The IDE's main function and the program entry around it: ideMain builds every process-wide
// object of the IDE in a fixed order, shows the main window with its tool windows and runs the
// event loop; runAndRestart starts the program again with the same arguments when the main
// window asked for it.
#pragma once

#include <exception>
#include <memory>

class EnvironmentSettings;
class KestWindow;
class KestrumArgParse;
class MacroSystem;
class ProjectSystem;
class StandardProjectSystem;

int ideMain(int argc, char **argv);

// The main window of the flavour the command line asks for: -gcc with -host builds host
// programs with GCC, -cl with the Win32-style tools, anything else is the MSP430 window. A
// host flavour's project system is made here (into `flavourProjects`, the process's project
// system from now on) and handed to its window, the product title gets the flavour's mark, and
// the system macros are defined again so that Platform reads the project system's platform.
// `windowProjects` is the window's project system; `withTargets` whether it has a Targets window.
std::unique_ptr<KestWindow> createFlavourWindow(const KestrumArgParse &parser,
                                                std::unique_ptr<StandardProjectSystem> &flavourProjects,
                                                ProjectSystem *&windowProjects, bool &withTargets);
// Runs `run` (the IDE's main unless a test hands its own) and, when a restart was requested,
// starts this program again with the same arguments.
int runAndRestart(int argc, char **argv, int (*run)(int, char **) = ideMain);

// The command line's -set-setting pairs, in order, into the settings: a later pair wins.
void applySettingOverrides(const KestrumArgParse &parser, EnvironmentSettings &settings);
// The -D pairs, in order; an empty value removes the global macro.
void applyDefines(const KestrumArgParse &parser, MacroSystem &macros);

// What the IDE does with an exception out of an event handler: an HException is shown by the
// main window (when there is one) and a cancel is ignored; both let the event loop go on (true).
// Anything else is not the IDE's own (false): the run ends as an unrecoverable failure.
bool reportEventException(std::exception_ptr exception, KestWindow *window);
