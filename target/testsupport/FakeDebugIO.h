// Test doubles of a debug I/O host: a terminal with typed lines and a record of what it showed,
// and host callbacks that record errors, reveals, exits and debug-information requests.
#pragma once

#include "target/TargetIOServer.h"

#include <QStringList>

#include <deque>

// Lines typed with type(); takeCharacter walks the oldest line and ends it with a newline.
class FakeDebugTerminal : public TargetIOServerTerminalInterface {
public:
    void writeText(const QString &text) override
    {
        shown += text;
        ++writes;
    }
    QString readLine() override
    {
        if (lines.empty())
            return QString();
        const QString line = lines.front();
        lines.pop_front();
        pending.clear();
        return line;
    }
    // The line being taken character by character still counts until its newline is taken.
    int completedLineCount() override { return int(lines.size()) + (pending.isEmpty() ? 0 : 1); }
    int takeCharacter() override
    {
        if (pending.isEmpty()) {
            if (lines.empty())
                return 0;
            pending = lines.front() + QLatin1Char('\n');
            lines.pop_front();
        }
        const int c = pending.at(0).unicode();
        pending.remove(0, 1);
        return c;
    }
    bool hasInput() override { return !pending.isEmpty() || !lines.empty(); }
    bool inputEnded() override { return ended; }

    void type(const QString &line) { lines.push_back(line); }

    QString shown;
    int writes = 0;
    std::deque<QString> lines;
    QString pending;
    bool ended = false;
};

class RecordingIOServerHelpers : public TargetIOServerHelperFunctions {
public:
    void reportTargetError(const QString &message) override { errors << message; }
    void breakTarget() override { ++breaks; }
    void revealTerminalForInput() override { ++inputReveals; }
    void revealTerminalForOutput() override { ++outputReveals; }
    void programExited(int status) override { exitStatus = status; }
    void loadDebugInformation(const QString &path, uint32_t address, const QString *location) override
    {
        loaded << path + QStringLiteral("@") + QString::number(address, 16)
                      + (location ? QStringLiteral(":") + *location : QString());
    }
    void unloadDebugInformation(const QString &path) override { unloaded << path; }

    QStringList errors;
    int breaks = 0;
    int inputReveals = 0;
    int outputReveals = 0;
    int exitStatus = -1000;
    QStringList loaded;
    QStringList unloaded;
};
