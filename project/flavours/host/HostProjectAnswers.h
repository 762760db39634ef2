// The host project systems' answers to their toolchains' queries: each question forwarded to
// the project system's argument builders, options and build state, with the step's node,
// configuration, names and inputs taken apart.
#pragma once

#include "project/flavours/host/HostProjectQueries.h"

class CLBuildSystem;
class GCCProjectSystem;

class GCCProjectAnswers final : public GCCProjectQuery {
public:
    explicit GCCProjectAnswers(GCCProjectSystem &system) : m_system(system) {}

    QString stepDirectory(const ToolStep &step) override;
    QString toolPath(const ToolStep &step, const char *tool) override;
    bool compileArguments(const ToolStep &step, QStringList &arguments, QString &error) override;
    QStringList linkArguments(const ToolStep &step) override;
    bool acceptCommand(const ToolStep &step, QStringList &arguments, Builder *builder) override;
    QString option(const ToolStep &step, const char *key) override;
    bool optionIsYes(const ToolStep &step, const char *key) override;
    void runLinkPatchCommand(const ToolStep &step, Builder *builder) override;
    bool buildFailed() const override;
    bool buildTerminated() const override;
    void setBuildFailed(bool failed) override;

private:
    GCCProjectSystem &m_system;
};

class CLProjectAnswers final : public CLProjectQuery {
public:
    explicit CLProjectAnswers(CLBuildSystem &system) : m_system(system) {}

    QString stepDirectory(const ToolStep &step) override;
    QStringList compileArguments(const ToolStep &step) override;
    QStringList linkArguments(const ToolStep &step, QString &pdbPath) override;
    QStringList archiveArguments(const ToolStep &step) override;
    void handOver(const ToolStep &step, const QString &heading, const QStringList &arguments,
                  Builder *builder) override;
    bool optionIsYes(const ToolStep &step, const char *key) override;
    QString breakpadSymbolsDirectory(const ToolStep &step) override;
    void runLinkPatchCommand(const ToolStep &step, Builder *builder) override;
    bool buildFailed() const override;
    bool buildTerminated() const override;

private:
    CLBuildSystem &m_system;
};
