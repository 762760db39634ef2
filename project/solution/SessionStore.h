// The session file beside a solution: what the windows that take part keep of the open
// solution's state between runs. Each participant writes and reads one element of its own,
// named by its key, under the root "session"; the file is replaced whole or not at all.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

// A window that keeps state in the session: its values are plain name and text pairs.
class SessionParticipant {
public:
    virtual ~SessionParticipant() = default;
    // The element name the participant's values live under; a valid XML name.
    virtual QString sessionKey() const = 0;
    virtual void saveSessionValues(QMap<QString, QString> &values) = 0;
    // Called for every participant on each load, with no values when the file had none.
    virtual void loadSessionValues(const QMap<QString, QString> &values) = 0;
};

class SessionStore {
public:
    // Participants are not owned; one that goes away must be removed first.
    void addParticipant(SessionParticipant *participant);
    void removeParticipant(SessionParticipant *participant);
    const QList<SessionParticipant *> &participants() const { return m_participants; }

    // Writes every participant's values; false when the file cannot be written (the old one
    // is then left as it was).
    bool saveSession(const QString &path) const;
    // Hands every participant its values; false when the file is missing, unreadable or not a
    // session file, after each participant was given no values.
    bool loadSession(const QString &path) const;

    // The session file of a solution file: its directory, its complete base name and ".kxs".
    static QString sessionFilePath(const QString &solutionPath);

private:
    QList<SessionParticipant *> m_participants;
};
