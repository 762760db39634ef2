#include "target/gui/KestProjectTargetInterfaceHelperFunctions.h"

#include "core/ExpressionValue.h"
#include "core/ProductIdentity.h"
#include "debugger/DebuggerTypes.h"
#include "debugger/SymbolicDebuggerInterface.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestDialog.h"
#include "kit/KestMessageBox.h"
#include "script/host/ScriptSystem.h"
#include "target/TargetIOServer.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

#include <algorithm>
#include <cstring>
#include <limits>

KestProjectTargetInterfaceHelperFunctions::KestProjectTargetInterfaceHelperFunctions(QWidget *dialogs,
                                                                                     std::function<BuildLog *()> log)
    : m_dialogs(dialogs), m_log(std::move(log))
{
    m_sincePump.start();
}

void KestProjectTargetInterfaceHelperFunctions::progress(int64_t done, int64_t total, const QString &caption,
                                                          const QString &unit, bool flag)
{
    const bool begins = caption.startsWith(QLatin1Char('$'));
    // Another progress begins: what follows continues that one.
    if (!begins && !caption.isNull())
        m_displayedTotal = -1;
    if (m_display && (begins || (caption.isNull() && m_displayedTotal >= 0))) {
        if (begins)
            m_displayedTotal = std::max<int64_t>(total, 0);
        const auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, -1, std::numeric_limits<int>::max())); };
        // The display ends the progress when done reaches its total; so does this.
        if (done < 0 || done >= m_displayedTotal)
            m_displayedTotal = -1;
        m_display(clamp(done), clamp(total), caption, unit, flag);
        return;
    }
    // A download reports often: let the window repaint while it runs.
    processEvents();
}

void KestProjectTargetInterfaceHelperFunctions::addBuildLogMessage(const QString &text, bool error, bool)
{
    if (error)
        addLogError(text);
    else
        addLogMessage(text);
}

void KestProjectTargetInterfaceHelperFunctions::addLogMessage(const QString &text)
{
    if (BuildLog *log = m_log ? m_log() : nullptr)
        log->addMessage(text);
}

void KestProjectTargetInterfaceHelperFunctions::addLogError(const QString &text)
{
    if (BuildLog *log = m_log ? m_log() : nullptr)
        log->addError(text);
}

bool KestProjectTargetInterfaceHelperFunctions::askYesNo(const QString &text)
{
    const int answer = KestMessageBox::ask(KestMessageBox::Question, m_dialogs, productTitle(),
                                           QStringLiteral("Target system query"), text,
                                           int(KestDialog::Yes) | int(KestDialog::DefaultButton),
                                           int(KestDialog::No) | int(KestDialog::EscapeButton));
    return answer == KestDialog::Yes;
}

void KestProjectTargetInterfaceHelperFunctions::beginLogGroup(const QString &text, bool selectable, bool timeStamped,
                                                              bool third)
{
    if (BuildLog *log = m_log ? m_log() : nullptr)
        log->beginGroup(text, logGroupFlags(selectable, timeStamped, third));
}

void KestProjectTargetInterfaceHelperFunctions::endLogGroup(const QString &text)
{
    if (BuildLog *log = m_log ? m_log() : nullptr)
        log->endGroup(text);
}

uint64_t KestProjectTargetInterfaceHelperFunctions::evaluateExpression(const QString &text)
{
    SymbolicDebuggerInterface *debugger = m_debugger ? m_debugger() : nullptr;
    if (!debugger)
        return 0;
    // A target's expression is the target's business: whatever goes wrong in it answers 0.
    try {
        ExpressionValue value;
        if (!debugger->evaluate(EvaluationContext(), text, value))
            return 0;
        value.resolve();
        uint64_t result = value.toUInt64();
        if (value.size() > 0 && value.size() < 8)
            result &= (uint64_t(1) << (8 * value.size())) - 1;
        return result;
    } catch (...) {
        return 0;
    }
}

bool KestProjectTargetInterfaceHelperFunctions::constantValue(uint32_t address, bool narrow, uint64_t &value)
{
    SymbolicDebuggerInterface *debugger = m_debugger ? m_debugger() : nullptr;
    unsigned word = 0;
    const bool known = debugger && debugger->constantValue(address, !narrow, word);
    value = word;
    return known;
}

bool KestProjectTargetInterfaceHelperFunctions::runScript(const QString &program, const QString &fileName)
{
    ScriptSystem *scripts = m_scripts ? m_scripts() : nullptr;
    if (!scripts)
        return false;
    if (scripts->isRunning())
        return true;
    return scripts->evaluate(program, true, fileName);
}

QStringList KestProjectTargetInterfaceHelperFunctions::evaluateScript(const QString &program, const QString &fileName)
{
    ScriptSystem *scripts = m_scripts ? m_scripts() : nullptr;
    return scripts ? scripts->evaluateToString(program, true, fileName) : QStringList();
}

void KestProjectTargetInterfaceHelperFunctions::processEvents()
{
    // The simulator calls this every few thousand instructions; pumping each time would cost
    // it most of its speed, pumping seldom would make the window lag.
    if (m_sincePump.elapsed() < pumpIntervalMs)
        return;
    ++m_pumps;
    QCoreApplication::processEvents(QEventLoop::AllEvents, pumpLimitMs);
    m_sincePump.restart();
}

QString KestProjectTargetInterfaceHelperFunctions::chooseItem(const QString &caption, const QString &label,
                                                              const QStringList &items, const QString &current)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(m_dialogs, caption, label, items,
                                                 std::max(qsizetype(0), items.indexOf(current)), false, &ok);
    return ok ? chosen : QString();
}

QString KestProjectTargetInterfaceHelperFunctions::askText(const QString &caption, const QString &label,
                                                           const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_dialogs, caption, label, QLineEdit::Normal, initial, &ok);
    return ok ? text : QString();
}

char *KestProjectTargetInterfaceHelperFunctions::terminalText(char *buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return buffer;
    if (!m_terminal) {
        buffer[0] = '\0';
        return buffer;
    }
    const QString text = QString::fromLatin1(buffer, qsizetype(strnlen(buffer, bufferSize)));
    m_terminal->writeText(text);
    if (m_revealForOutput)
        m_revealForOutput();
    std::size_t position = 0;
    while (position + 1 < bufferSize && m_terminal->hasInput()) {
        const int c = m_terminal->takeCharacter();
        buffer[position++] = c > 0xFF ? '\0' : char(c);
    }
    buffer[position] = '\0';
    return buffer + position;
}
