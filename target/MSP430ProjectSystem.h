// The project system of the MSP430 flavour: instruction set and memory size, multiplier
// variants, run-time library names, architecture options and predefined macros.
#pragma once

#include "project/flavours/native/VobjProjectSystem.h"

class MSP430ProjectSystem : public VobjProjectSystem {
    Q_OBJECT

public:
    MSP430ProjectSystem(const QString &projectTemplatesFile, const QStringList &loadFileTypes,
                        const QString &extraPropertiesPath = QString(), QObject *parent = nullptr);
    ~MSP430ProjectSystem() override;

    // The base table of the project model with the MSP430 library suffix.
    MacroMap macroValues(ProjectElement *node, const QString &configuration) override;
    void addLinkerPropertyClasses(ProjectElement *node, const QString &configuration,
                                  PropertyClassList &list) override;
    bool addTargetToolOptions(ProjectElement *node, const QString &configuration, BuildKind kind,
                              QStringList &arguments, Builder *builder) override;
    using VobjProjectSystem::addTargetToolOptions;
    void addTargetDefines(ProjectElement *node, const QString &configuration, QStringList &arguments) override;
    using StandardProjectSystem::addTargetDefines;
    // Either multiplier puts products in line ("-mmpy"); the run-time variant tells them apart.
    QString multiplierOption(const QString &multiplier) const override;

    // Rewrites the old library path in every attribute of the element and all below it.
    static void upgradeElement(ProjectElement *element);
    QString libraryExtension(ProjectElement *node, const QString &configuration) const;
    // "", "_cpux" or "_cpux_64k": the code model part of the run-time's file names.
    QString cpuExtension(ProjectElement *node, const QString &configuration) const;

    // ---- The device a solution names (MSP430DeviceCheck.cpp).
    // False, with an error naming the property and the solution file, when the project's
    // msp430_identify_string names devices of which the installation knows none. An identify
    // string still holding a macro is the target's to resolve when it connects.
    bool identifiedDeviceKnown(ProjectElement *node, const QString &configuration, Builder *builder);
    // One warning for each property of a configuration below root whose name is no property
    // but differs from one by a slip of the keyboard.
    QStringList misspeltPropertyWarnings(ProjectElement *root);

private:
    PropertyClass *m_insnSet = nullptr;
    PropertyClass *m_memorySize = nullptr;
    // The targets' identify string, read here by its name when no target has registered it.
    PropertyClass *m_identifyString = nullptr;
};
