// The storage of a file that a write replaces, freed after the program's work instead of inside
// the rename that replaces it. Freeing a file's blocks on a disk mounted with discard waits for
// the disk to discard them: some 30 ms for a 44 MB executable, 2-3 ms for 2.5 MB, a wait a
// program that is about to end need not make its user sit through.
#pragma once

#include <string>

// For a program that ends soon after its writes (the command-line tools): a large file that a
// write replaces is held open across the rename and released by a short-lived child process,
// which closes every other descriptor at once (a pipe the program's output goes to sees its
// end when the program ends) and then lets go of the file. Off by default: a process that
// lives on frees the file in the rename, as a child it does not wait for would stay a zombie.
void releaseReplacedFilesInBackground(bool on);
// False in a build whose checkers (the address and thread sanitizers) cannot follow such a
// child: there the file is always freed in the rename.
bool canReleaseReplacedFilesInBackground();

// Before the rename over `path`: a descriptor that keeps the file there now alive, or -1 where
// nothing is gained (the release is off, no regular file, other links keep it, too small to
// matter).
int holdReplacedFile(const std::string &path);
// After the rename: the file held is released by the child, or here where no child can be made.
// -1 does nothing.
void releaseReplacedFile(int held);
