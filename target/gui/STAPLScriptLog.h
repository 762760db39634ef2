// Where a STAPL script run from the IDE writes: one Output page "STAPL Script", made at the
// first run, whose error lines become items that lead to the script line.
#pragma once

#include "target/stapl/STAPLPlayer.h"

#include <QPointer>

class BuildLog;
class KestWindow;

class STAPLScriptLog final : public STAPLLog {
public:
    explicit STAPLScriptLog(KestWindow *window) : m_window(window) {}

    // The page, made and brought forward on first use.
    BuildLog *log();

    void clear() override;
    void beginGroup(const QString &text) override;
    void endGroup() override;
    void addMessage(const QString &text) override;
    void addDiagnosticLine(const QString &line) override;
    void addError(const QString &text) override;

private:
    KestWindow *m_window;
    QPointer<BuildLog> m_log;
};
