// The three ways an installer operation ends early. All are thrown by value and caught by
// reference: a failure with its text, the user's Cancel (or Yes to "terminate?"), and the
// request to leave the event loop at once.
#pragma once

#include <QString>

class InstallException {
public:
    explicit InstallException(const QString &message) : m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class InstallUserCancelException {};

class InstallShutdownException {};
