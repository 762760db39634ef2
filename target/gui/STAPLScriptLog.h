// Where a STAPL script run from the IDE writes: one Output page "STAPL Script", made at the
// first run, whose error lines become items that lead to the script line.
#pragma once

#include "target/stapl/STAPLPlayer.h"

#include <QPointer>

#include <functional>

class BuildLog;
class QWidget;

class STAPLScriptLog final : public STAPLLog {
public:
    // The main window hands in where its logs become Output pages (with their links to the
    // editors and the status bar).
    using AddPage = std::function<void(QWidget *log, const QString &title)>;
    STAPLScriptLog(QWidget *window, AddPage addPage) : m_window(window), m_addPage(std::move(addPage)) {}

    // The page, made and brought forward on first use.
    BuildLog *log();

    void clear() override;
    void beginGroup(const QString &text) override;
    void endGroup() override;
    void addMessage(const QString &text) override;
    void addDiagnosticLine(const QString &line) override;
    void addError(const QString &text) override;

private:
    QWidget *m_window;
    AddPage m_addPage;
    QPointer<BuildLog> m_log;
};
