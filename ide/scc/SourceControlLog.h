// The "Version Control" log as the source-control host sees it: groups with progress, and
// messages, warnings and errors. The IDE puts a page of its Output window behind it; without
// one, the recording log keeps the entries in memory (console programs and tests read them).
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class SourceControlLog {
public:
    virtual ~SourceControlLog() = default;

    virtual void beginGroup(const QString &text, unsigned flags) = 0;
    // Closes the innermost open group.
    virtual void endGroup(const QString &text, const QString &secondText) = 0;
    virtual bool hasCurrentGroup() const = 0;
    virtual void addMessage(const QString &text, unsigned flags) = 0;
    // A message that closes timed work: it began at `start` and covered `count` items.
    virtual void addTimedMessage(const QString &text, const QDateTime &start, int count)
    {
        (void)start;
        (void)count;
        addMessage(text, 0);
    }
    virtual void addWarning(const QString &text) = 0;
    virtual void addError(const QString &text) = 0;
    // Of the innermost open group; nothing without one.
    virtual void setProgress(int count) = 0;
    virtual void setProgressTotal(int count) = 0;
    // Empties the log: a refresh of the whole tree starts it afresh.
    virtual void clear() {}
};

class RecordingSourceControlLog : public SourceControlLog {
public:
    enum Kind { GroupBegin, GroupEnd, Message, Warning, Error };
    struct Entry {
        Kind kind;
        QString text;
        QString secondText;
        unsigned flags = 0;
        // Of a timed message: when its work began and how many items it covered.
        QDateTime start;
        int count = -1;
    };

    void beginGroup(const QString &text, unsigned flags) override;
    void endGroup(const QString &text, const QString &secondText) override;
    bool hasCurrentGroup() const override { return !m_open.empty(); }
    void addMessage(const QString &text, unsigned flags) override;
    void addTimedMessage(const QString &text, const QDateTime &start, int count) override;
    void addWarning(const QString &text) override;
    void addError(const QString &text) override;
    void setProgress(int count) override;
    void setProgressTotal(int count) override;

    const std::vector<Entry> &entries() const { return m_entries; }
    // Progress and total of the innermost open group, or -1 without one.
    int progress() const { return m_open.empty() ? -1 : m_open.back().progress; }
    int progressTotal() const { return m_open.empty() ? -1 : m_open.back().total; }
    void clear() override;

private:
    struct OpenGroup {
        int progress = 0;
        int total = 0;
    };
    std::vector<Entry> m_entries;
    std::vector<OpenGroup> m_open;
};
