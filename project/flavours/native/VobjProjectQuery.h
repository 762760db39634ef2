// The native project system's answer to its toolchain's query: each question forwarded to the
// project system's argument builders, the target's hook and the build state, with the step's
// node, configuration, names and inputs taken apart.
#pragma once

#include "project/flavours/native/NativeProjectQuery.h"

class VobjProjectSystem;

class VobjProjectQuery final : public NativeProjectQuery {
public:
    explicit VobjProjectQuery(VobjProjectSystem &system) : m_system(system) {}

    QString stepDirectory(const ToolStep &step) override;
    bool compileArguments(const ToolStep &step, QStringList &arguments, QString &error) override;
    bool linkArguments(const ToolStep &step, QStringList &arguments, QString &error, QStringList &messages) override;
    bool addTargetOptions(const ToolStep &step, QStringList &arguments, Builder *builder) override;
    QStringList archiveArguments(const ToolStep &step) override;
    QStringList imageArguments(const ToolStep &step, QString &file) override;
    QStringList listingArguments(const ToolStep &step, QString &file) override;
    void runLinkPatchCommand(const ToolStep &step, Builder *builder) override;
    bool buildFailed() const override;
    bool buildTerminated() const override;
    void setBuildFailed(bool failed) override;
    unsigned propertyRevision() const override;

private:
    VobjProjectSystem &m_system;
};
