// The IDE's main function and the program entry around it: ideMain builds every process-wide
// object of the IDE in a fixed order, shows the main window with its tool windows and runs the
// event loop; runAndRestart starts the program again with the same arguments when the main
// window asked for it.
#pragma once

int ideMain(int argc, char **argv);
int runAndRestart(int argc, char **argv);
