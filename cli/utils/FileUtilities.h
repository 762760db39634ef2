// The main flows of the small utilities, kept in a library so the programs stay one-line
// mains. Each takes the program's argument vector and returns its exit status.
#pragma once

int filecopyMain(int argc, char **argv);
int filedeleteMain(int argc, char **argv);
int filepermMain(int argc, char **argv);
int digestlistMain(int argc, char **argv);
int tagcopyMain(int argc, char **argv);
