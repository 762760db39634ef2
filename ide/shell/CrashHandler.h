// The IDE's crash handler: a fault (SEGV, BUS, ILL, FPE, ABRT) or std::terminate writes a dump
// of our own text format to "<dump directory>/<uuid>.dmp", starts the crash reporter with that
// path as its only argument and ends the process with status 1. Breakpoint and trap signals are
// left alone.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CrashDumpHandler;
class CrashHandler;

// What the handler needs after installation, all prepared in advance: nothing is allocated
// once a crash has happened.
class CrashHandlerData
{
public:
    CrashHandlerData(const QString &dumpDirectory, const QString &reporterPath, bool keepRunning);
    ~CrashHandlerData();
    CrashHandlerData(const CrashHandlerData &) = delete;
    CrashHandlerData &operator=(const CrashHandlerData &) = delete;

    QString dumpDirectory() const { return m_dumpDirectory; }
    QString reporterPath() const { return m_reporterPath; }
    QString nextDumpPath() const;
    bool installed() const;
    // The crash handler that holds this data.
    void setOwner(CrashHandler *owner);

private:
    QString m_dumpDirectory;
    QString m_reporterPath;
    std::unique_ptr<CrashDumpHandler> m_handler;
};

// One per process, made by startCrashHandler and never destroyed.
class CrashHandler
{
public:
    CrashHandler(const QString &dumpDirectory, const QString &reporterPath, bool keepRunning = false);
    CrashHandlerData &data() { return m_data; }

private:
    CrashHandlerData m_data;
};

// Installs the handler for crashDumpDirectory() (created with its parents). The reporter is
// "<installation>/bin/crashreporter", or the program TARVEX_CRASH_REPORTER names; none when
// withReporter is false. A second call returns the handler already installed.
CrashHandler *startCrashHandler(int argc, char **argv, bool keepRunning = false, bool withReporter = true);
// The handler installed, or null.
CrashHandler *crashHandler();

// Starts the reporter with the dump path as its one argument and does not wait for it;
// usable inside the crash path (no allocation).
bool startCrashReporter(const char *reporterPath, const char *dumpPath);

// One line per "*.dmp" of the dump directory, newest first:
// "YYYY-MM-DD HH:MM:SS  <bytes>  <name>".
QStringList listCrashDumps();

// A real invalid memory access, to exercise the whole crash path.
[[noreturn]] void crashOnPurpose();
