/* Deleting the installer's last files once its process has gone (see Remover.h). */
#include "install/remover/Remover.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Kept in the program's initialised data, so that it can be found in the program file. The
 * program never reads it; "used" keeps the compiler from dropping it. */
__attribute__((used)) const unsigned char removerRecord[REMOVER_RECORD_SIZE] = {
    'D', 'r', 'e', 'v', 'i', 'k', ' ', 'U', 'n', 'I', 'n', 's', 't', 'a', 'l', 'l', 'e', 'r',
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 0, 0, 0,
    4, 0, 0, 0,
};

static void pause_ms(unsigned ms)
{
    struct timespec rest;
    rest.tv_sec = (time_t)(ms / 1000u);
    rest.tv_nsec = (long)(ms % 1000u) * 1000000L;
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

static int delete_once(const char *path)
{
    struct stat status;
    /* lstat: a symbolic link to a directory is a link, and the link is what goes. */
    if (lstat(path, &status) == 0 && S_ISDIR(status.st_mode))
        return rmdir(path) == 0;
    return unlink(path) == 0;
}

/* Whether `dir` lies strictly below `keep` (textually; both as the installer wrote them). */
static int below(const char *dir, size_t dirLength, const char *keep, size_t keepLength)
{
    return dirLength > keepLength + 1 && strncmp(dir, keep, keepLength) == 0 && dir[keepLength] == '/';
}

int removerRemovePath(const char *path, const char *keep, int attempts, unsigned pauseMs)
{
    int removed = 0;
    for (int attempt = 0; attempt < attempts && !removed; ++attempt) {
        removed = delete_once(path);
        if (!removed)
            pause_ms(pauseMs);
    }
    if (!removed || !keep || !*keep)
        return removed;

    size_t keepLength = strlen(keep);
    while (keepLength > 1 && keep[keepLength - 1] == '/')
        --keepLength;
    char *copy = strdup(path);
    if (!copy)
        return removed;
    /* The first character is never examined, so "/" itself is never cut off and removed. */
    for (size_t end = strlen(copy); end > 1; --end) {
        if (copy[end - 1] != '/')
            continue;
        copy[end - 1] = '\0';
        if (!below(copy, end - 1, keep, keepLength) || rmdir(copy) != 0)
            break;
    }
    free(copy);
    return removed;
}

int removerMain(int argc, char **argv)
{
    int next = 1;
    const char *keep = NULL;
    if (next + 1 < argc && strcmp(argv[next], "--keep") == 0) {
        keep = argv[next + 1];
        next += 2;
    }
    if (next < argc && strcmp(argv[next], "--") == 0)
        ++next;
    for (int taken = 0; next < argc && taken < REMOVER_MAX_PATHS; ++next, ++taken)
        removerRemovePath(argv[next], keep, REMOVER_ATTEMPTS, REMOVER_PAUSE_MS);
    return 1;
}
