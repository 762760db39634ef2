#include "target/gui/STAPLScriptLog.h"

#include "ide/shell/BuildLog.h"
#include "ide/shell/OutputPages.h"
#include "target/stapl/STAPLDiagnosticParser.h"

namespace {

const unsigned groupFlags = 0x4100;
const unsigned messageFlags = 0x100;

} // namespace

BuildLog *STAPLScriptLog::log()
{
    if (!m_log) {
        m_log = new BuildLog(m_window, QStringLiteral("STAPL_Log"));
        m_log->setDiagnosticParser(new STAPLDiagnosticParser);
        m_addPage(m_log, QStringLiteral("STAPL Script"));
        if (OutputPages *output = outputPagesOf(m_window))
            output->showLog(QStringLiteral("STAPL Script"));
    }
    return m_log;
}

void STAPLScriptLog::clear() { log()->clear(); }

void STAPLScriptLog::beginGroup(const QString &text) { log()->beginGroup(text, groupFlags); }

void STAPLScriptLog::endGroup() { log()->endGroup(); }

void STAPLScriptLog::addMessage(const QString &text) { log()->addMessage(text, messageFlags); }

void STAPLScriptLog::addDiagnosticLine(const QString &line) { log()->processOutput(line, true); }

void STAPLScriptLog::addError(const QString &text) { log()->addError(text); }
