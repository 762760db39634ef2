// The IDE's entry point for running a script text, as the parts of the IDE below its script
// window see it: the main window's script files, project and target scripts. One instance
// lives as long as the IDE; its slot requestStop() is what the stop command and the end of a
// debug session reach.
#pragma once

#include <QObject>
#include <QStringList>

class ScriptSystem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True when the script completed without error; errors are shown to the user, host
    // exceptions (HException) reach the caller.
    virtual bool evaluate(const QString &source, bool processEvents, const QString &fileName) = 0;
    // The script's result as texts: an object's own properties as name, value pairs, any other
    // defined value as one text.
    virtual QStringList evaluateToString(const QString &source, bool processEvents, const QString &fileName) = 0;
    virtual bool isRunning() const = 0;
    virtual bool stopRequested() const = 0;
    // The running script ends at its next poll.
    virtual void requestStopFlag() = 0;

public slots:
    void requestStop() { requestStopFlag(); }
};
