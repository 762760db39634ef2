// One running step of a parallel build: the step generator's calls are recorded when the step
// is dispatched and replayed on the slot's real builder each time the scheduler polls.
#pragma once

#include "project/build/Builder.h"

#include <memory>
#include <vector>

class BuildThread : public Builder, public Idler {
public:
    BuildThread(ProjectElement *node, const QString &configuration, Builder *builder, Idler *idler, unsigned kind);
    ~BuildThread() override;

    // Runs the step generator for the step, recording what it asks for.
    void start();

    // Builder: recorded calls.
    void beginStep(ProjectElement *node, const QString &text, const QString &configuration, int flags) override;
    void endStep(ProjectElement *node, const QString &configuration) override;
    void runCommand(const QString &workingDirectory, const QStringList &arguments,
                    const QString &outputFile) override;
    // Replays records; true when the step is done.
    bool poll() override;
    // Log lines go straight to the real builder.
    void logError(const QString &text) override;
    void logWarning(const QString &text) override;
    void logMessage(const QString &text) override;
    void logUpToDate(const QString &text) override;
    void logStatus(const QString &text) override;
    DiagnosticParser *diagnosticParser() override { return m_parser; }
    // Recorded: written only once the step's earlier commands have run and succeeded.
    void recordCommandLines(const QString &recordPath, const QString &text) override;

    // Idler: recorded calls.
    void beginGroup(ProjectElement *node, const QString &heading, const QString &configuration, int count) override;
    void stepDone(ProjectElement *node, const QString &configuration) override;
    void endGroup(ProjectElement *node, const QString &configuration) override;

    ProjectElement *node() const { return m_node; }
    const QString &configuration() const { return m_configuration; }
    unsigned kind() const { return m_kind; }
    bool built() const { return m_built; }
    Builder *builder() const { return m_builder; }

    struct Record;

private:
    std::vector<std::unique_ptr<Record>> m_records;
    ProjectElement *m_node;
    QString m_configuration;
    Builder *m_builder;
    Idler *m_idler;
    DiagnosticParser *m_parser;
    unsigned m_kind;
    bool m_built = false;
    size_t m_cursor = 0;
};
