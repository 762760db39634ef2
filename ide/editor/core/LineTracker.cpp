#include "ide/editor/core/LineTracker.h"

#include <algorithm>

LineTracker::LineTracker(const FilePath &path, bool keepHistory, QObject *parent)
    : QObject(parent), path_(path), keepHistory_(keepHistory)
{
}

int LineTracker::adjustTrackedLine(int value, int line, int delta)
{
    if (value == -1)
        return -1;
    if (delta < 0 && line <= value && value < line - delta)
        return -1;
    if (value < line)
        return value;
    return value + delta;
}

void LineTracker::clear()
{
    history_.clear();
    tracked_.clear();
}

void LineTracker::track(int line) { tracked_.insert(line, line); }

void LineTracker::changed(int line, int delta)
{
    if (keepHistory_)
        history_.push_back({line, delta});
    for (auto it = tracked_.begin(); it != tracked_.end(); ++it)
        it.value() = adjustTrackedLine(it.value(), line, delta);
}

int LineTracker::currentLine(int tracked) const
{
    const auto it = tracked_.constFind(tracked);
    if (it != tracked_.constEnd())
        return it.value();
    if (!keepHistory_)
        return -1;
    int value = tracked;
    for (const LineChange &change : history_) {
        value = adjustTrackedLine(value, change.line, change.delta);
        if (value == -1)
            break;
    }
    return value;
}

FileLineTracker::FileLineTracker(bool keepHistory, QObject *parent) : QObject(parent), keepHistory_(keepHistory) {}

bool trackerPathLess(LineTracker *const &tracker, const FilePath &path)
{
    return tracker->path().key() < path.key();
}

std::vector<LineTracker *>::const_iterator FileLineTracker::lowerBound(const FilePath &path) const
{
    return std::lower_bound(trackers_.begin(), trackers_.end(), path, trackerPathLess);
}

LineTracker *FileLineTracker::tracker(const FilePath &path) const
{
    const auto it = lowerBound(path);
    return it != trackers_.end() && (*it)->path().key() == path.key() ? *it : nullptr;
}

void FileLineTracker::clear()
{
    for (LineTracker *t : trackers_)
        delete t;
    trackers_.clear();
}

void FileLineTracker::track(const FilePath &path, int line)
{
    LineTracker *t = tracker(path);
    if (!t) {
        t = new LineTracker(path, keepHistory_, this);
        t->setObjectName(QStringLiteral("line-tracker"));
        trackers_.insert(trackers_.begin() + (lowerBound(path) - trackers_.begin()), t);
    }
    t->track(line);
}

void FileLineTracker::changed(const FilePath &path, int line, int delta)
{
    if (LineTracker *t = tracker(path))
        t->changed(line, delta);
}

int FileLineTracker::currentLine(const FilePath &path, int tracked) const
{
    const LineTracker *t = tracker(path);
    return t ? t->currentLine(tracked) : -1;
}
