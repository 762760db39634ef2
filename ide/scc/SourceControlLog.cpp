// The in-memory "Version Control" log used until the IDE provides its Output window page.
#include "ide/scc/SourceControlLog.h"

void RecordingSourceControlLog::beginGroup(const QString &text, unsigned flags)
{
    m_entries.push_back({GroupBegin, text, QString(), flags});
    m_open.push_back({});
}

void RecordingSourceControlLog::endGroup(const QString &text, const QString &secondText)
{
    if (m_open.empty())
        return;
    m_open.pop_back();
    m_entries.push_back({GroupEnd, text, secondText, 0});
}

void RecordingSourceControlLog::addMessage(const QString &text, unsigned flags)
{
    m_entries.push_back({Message, text, QString(), flags});
}

void RecordingSourceControlLog::addTimedMessage(const QString &text, const QDateTime &start, int count)
{
    m_entries.push_back({Message, text, QString(), 0, start, count});
}

void RecordingSourceControlLog::addWarning(const QString &text)
{
    m_entries.push_back({Warning, text, QString(), 0});
}

void RecordingSourceControlLog::addError(const QString &text)
{
    m_entries.push_back({Error, text, QString(), 0});
}

void RecordingSourceControlLog::setProgress(int count)
{
    if (!m_open.empty())
        m_open.back().progress = count;
}

void RecordingSourceControlLog::setProgressTotal(int count)
{
    if (!m_open.empty())
        m_open.back().total = count;
}

void RecordingSourceControlLog::clear()
{
    m_entries.clear();
    m_open.clear();
}
