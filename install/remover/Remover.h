/* The remover deletes what the installer cannot delete while it runs: its own program file and
 * the remover copy it started from. It retries each path until the installer's process has let
 * go of it, then removes the directories the path leaves empty, never climbing to or above the
 * directory it is told to keep. Plain C over the C library: no Qt, no C++ run-time. */
#ifndef TARVEX_INSTALL_REMOVER_H
#define TARVEX_INSTALL_REMOVER_H

#ifdef __cplusplus
extern "C" {
#endif

/* At most this many paths are taken from the command line; the rest are ignored. */
#define REMOVER_MAX_PATHS 31
/* Each path is tried this often, with this pause after every failed attempt. */
#define REMOVER_ATTEMPTS 30
#define REMOVER_PAUSE_MS 1000

/* The 40-byte record that the installer looks for in a file before it reuses it as the
 * remover: "Drevik UnInstaller" padded with zero bytes to 32, then 1 and 4 as unsigned 32-bit
 * little-endian numbers. */
#define REMOVER_RECORD_SIZE 40
extern const unsigned char removerRecord[REMOVER_RECORD_SIZE];

/* Deletes `path` (a directory with rmdir, anything else with unlink), trying `attempts` times
 * with `pauseMs` after each failure. After a success, removes each emptied parent directory
 * from the nearest one up, stopping at the first that cannot be removed and at `keep`: only
 * directories strictly below `keep` are removed, and none when `keep` is NULL or empty.
 * Returns 1 when the path was deleted, 0 otherwise. */
int removerRemovePath(const char *path, const char *keep, int attempts, unsigned pauseMs);

/* The program: remover [--keep DIR] [--] PATH...; every path in order with the fixed attempts
 * and pause. Always returns 1, as callers of the remover have always seen it exit. */
int removerMain(int argc, char **argv);

#ifdef __cplusplus
}
#endif

#endif
