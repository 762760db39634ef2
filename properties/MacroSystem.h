// The one registry of system, global and date macros, and the $(name) expander that every
// path, command line and property text goes through.
#pragma once

#include "properties/PropertyValueList.h"

#include <QMap>
#include <QString>
#include <QStringList>

using MacroMap = QMap<QString, QString>;

class MacroSystem : public PropertyClassList {
public:
    MacroSystem();
    MacroSystem(const MacroSystem &) = delete;
    MacroSystem &operator=(const MacroSystem &) = delete;
    ~MacroSystem();

    void addSystemMacro(const QString &name, const QString &value, const QString &description);
    void addSystemPathMacro(const QString &name, const QString &path, const QString &description);
    QString systemMacro(const QString &name) const;
    MacroMap systemMacros() const { return m_system; }

    void setGlobalMacro(const QString &name, const QString &value);
    void setGlobalMacrosText(const QStringList &list);
    MacroMap globalMacros() const { return m_global; }
    QString macroValue(const QString &name) const;

    QString expandMacros(const QString &text, const MacroMap &map, bool useGlobal, bool useSystem) const;
    QString expandGlobalMacros(const QString &text) const;
    QString expandSystemMacros(const QString &text) const;
    // Expands against the given map only, without any registry (the preprocessors' form).
    static QString expandLocalMacros(const QString &text, const MacroMap &map);
    static bool dynamicMacroValue(const QString &name, QString &value);

    static MacroMap macroMapFromList(const QStringList &list);
    static MacroMap macroMapFromText(const QString &text);
    static MacroMap mergeMacroMaps(const MacroMap &base, const MacroMap &other);
    static QStringList macroListText(const MacroMap &map);

    // Expansion ends after this many passes even when references keep producing references.
    static constexpr int maximumPasses = 32;

private:
    bool lookUp(const QString &name, const MacroMap &map, bool useGlobal, bool useSystem, QString &value) const;

    MacroMap m_system;
    MacroMap m_global;
    QChar m_macroCharacter;
};

// The run's registry; null until the program's start-up makes one.
MacroSystem *macroSystem();
void setMacroSystem(MacroSystem *system);
// The text with the run's global macros expanded; unchanged while the run has no registry.
QString expandGlobalMacros(const QString &text);

// Defines the product, installation and user directory macros on the run's registry, then
// loads the global macros from the environment settings when they exist. Called at start-up
// and again by each main window once its product title is known. A platform name given is the
// project system's ("W32_GCC"), which a host flavour's Platform macro reads; without one it is
// the product's.
void defineSystemMacros(const QString &installationDirectory, const QString &platform = QString());

// Defines PackagesDir, TargetsDir and SamplesDir and prepares the user's targets directory;
// throws HException when the frequencies file cannot be made.
void definePackageDirectoryMacros(const QString &packagesDirectory);
