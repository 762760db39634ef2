// TzSys: the scripts' access to the host system (files, child processes, byte-array helpers,
// CRC-32, a yes/no prompt). One instance serves every context of a session, so the output of
// the last waited-for run survives from one script to the next.
#pragma once

#include "script/engine/ESClass.h"

#include <QStringList>

#include <functional>

class TzSysESClass : public ESClass {
public:
    enum Method {
        RenameFile, CopyFile, RemoveFile, FileExists, FileSize, MakeDirectory, RemoveDirectory, WriteStringToFile,
        ReadStringFromFile, WriteByteArrayToFile, ReadByteArrayFromFile, Crc32, Run, GetRunStdout, GetRunStderr,
        PackU32, UnpackU32, Popup, AppendStringToFile, MethodCount
    };
    // Asks the user the question; true for yes. Hosts without windows answer on a terminal.
    using PopupHandler = std::function<bool(const QString &text)>;

    TzSysESClass();
    ESObject *install(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Without a handler popup answers false.
    void setPopupHandler(PopupHandler handler) { m_popup = std::move(handler); }
    const QStringList &standardOutputLines() const { return m_stdoutLines; }
    const QStringList &standardErrorLines() const { return m_stderrLines; }

protected:
    // The object install made, for subclasses that add methods to it.
    ESObject *object() const { return m_object; }

private:
    QStringList m_stdoutLines;
    QStringList m_stderrLines;
    PopupHandler m_popup;
    ESObject *m_object = nullptr;
};

// The words of a command line as a POSIX shell reads them without expanding anything: blanks
// separate words, single quotes keep everything literally, double quotes keep everything but
// a backslash before '"', '\\', '$' or '`', and a backslash outside quotes keeps the next
// character.
QStringList splitShellWords(const QString &text);
