// Paths cut to fit a menu, a caption or a label: the middle goes, the ends stay.
#pragma once

#include <QString>

// At most `limit` characters: the path's start and end with "..." between them.
QString abbreviatePath(const QString &path, int limit);
// The file name first, then its directory, "main.c - /home/user/src", cut to `limit`
// characters from the directory's middle (the name itself is never cut unless it alone is too
// long).
QString abbreviatePathFileFirst(const QString &path, int limit);
