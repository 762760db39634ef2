// Line numbers that follow later edits: a build-log entry or a search result keeps pointing at
// its line after lines were inserted or deleted above it. One tracker per file; the file
// trackers keep them sorted by path (case-sensitive, as the file system compares).
#pragma once

#include "core/FilePath.h"

#include <QMap>
#include <QObject>

#include <utility>
#include <vector>

// One edit a tracker records: the line it starts at and the number of lines it inserted
// (positive) or removed (negative). The default record moves no line.
struct LineChange {
    int line = -1;
    int delta = 0;
};

class LineTracker : public QObject {
    Q_OBJECT
public:
    LineTracker(const FilePath &path, bool keepHistory, QObject *parent = nullptr);

    const FilePath &path() const { return path_; }
    bool keepsHistory() const { return keepHistory_; }
    // The current line of a tracked line number, -1 once it was deleted; a line never tracked
    // replays the history when one is kept, else -1.
    int currentLine(int tracked) const;

    // Where `value` stands after `delta` lines were inserted (delta > 0) or deleted at `line`.
    static int adjustTrackedLine(int value, int line, int delta);
    // The changes recorded so far, oldest first (kept only with history).
    const std::vector<LineChange> &history() const { return history_; }

public slots:
    void clear();
    void track(int line);
    void changed(int line, int delta);

private:
    FilePath path_;
    bool keepHistory_ = false;
    std::vector<LineChange> history_;
    QMap<int, int> tracked_;
};

// The order of a file tracker's trackers: by the path each was made for.
bool trackerPathLess(LineTracker *const &tracker, const FilePath &path);

class FileLineTracker : public QObject {
    Q_OBJECT
public:
    explicit FileLineTracker(bool keepHistory = false, QObject *parent = nullptr);

    bool keepsHistory() const { return keepHistory_; }
    // -1 when the path has no tracker.
    int currentLine(const FilePath &path, int tracked) const;
    LineTracker *tracker(const FilePath &path) const;
    int trackerCount() const { return int(trackers_.size()); }

public slots:
    void clear();
    void track(const FilePath &path, int line);
    void changed(const FilePath &path, int line, int delta);

private:
    std::vector<LineTracker *>::const_iterator lowerBound(const FilePath &path) const;

    bool keepHistory_ = false;
    // Owned as children; sorted by path.
    std::vector<LineTracker *> trackers_;
};
