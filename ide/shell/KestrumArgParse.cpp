#include "ide/shell/KestrumArgParse.h"

#include "ide/commands/Actions.h"
#include "properties/EnvironmentSettings.h"

#include <QDir>
#include <QFileInfo>

// The base class is handed the diagnostics before the member exists; it only keeps the pointer.
KestrumArgParse::KestrumArgParse() : ArgParse(&m_diagnostics)
{
    using P = KestrumArgParse;
    using Kind = ArgParseOption::Kind;
    addOption<P>("-save-settings-off", Kind::Switch, &P::disableSettingsSave, 1);
    addOption<P>("-set-setting", Kind::NextWord, &P::setSetting, 1);
    addOption<P>("-disable-launcher", Kind::Switch, &P::disableLauncher, 1);
    addOption<P>("-permit-multiple-kest-instances", Kind::Switch, &P::permitMultiple, 1);
    addOption<P>("-rootuserdir", Kind::NextWord, &P::setRootUserDir, 0);
    addOption<P>("-packagesdir", Kind::NextWord, &P::setPackagesDir, 0);
    addOption<P>("-D", Kind::NextWord, &P::defineMacro, 1);
    addOption("-gcc", Kind::Switch, &gccFlavour, nullptr, 1);
    addOption("-host", Kind::Switch, &hostFlavour, nullptr, 1);
    addOption<P>("-templatesfile", Kind::NextWord, &P::setTemplatesFile, 1);
    addOption("-noclang", Kind::Switch, &noClang, nullptr, 1);
    addOption("-noindex", Kind::Switch, &noIndex, nullptr, 1);
    addOption("-cl", Kind::Switch, &clFlavour, nullptr, 1);
    addOption(
        "-enable-crash-test", Kind::Switch, [](const char *, const char *) { setCrashTestEnabled(true); }, 1);
    addOption("-disable-crash-handler", Kind::Switch, &disableCrashHandler, nullptr, 1);
    addOption("-nostyle", Kind::Switch, &noStyle, nullptr, 1);
}

KestrumArgParse::~KestrumArgParse() = default;

void KestrumArgParse::addFile(const char *word)
{
    fileName = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(word)).absoluteFilePath());
}

QString KestrumArgParse::errorText() const
{
    return QString::fromLocal8Bit(m_errors.str());
}

void KestrumArgParse::disableSettingsSave(const char *, const char *)
{
    saveSettings = false;
}

void KestrumArgParse::setSetting(const char *, const char *value)
{
    // Only "key=value" with both parts present; anything else is dropped without a word.
    const QStringList parts = QString::fromLocal8Bit(value).split(QLatin1Char('='), Qt::SkipEmptyParts);
    if (parts.size() == 2)
        settingOverrides.append({parts.at(0), parts.at(1)});
}

void KestrumArgParse::disableLauncher(const char *, const char *)
{
    launcherEnabled = false;
}

void KestrumArgParse::permitMultiple(const char *, const char *)
{
    permitMultipleInstances = true;
}

void KestrumArgParse::setRootUserDir(const char *, const char *value)
{
    setRootUserDirectory(QString::fromLocal8Bit(value));
}

void KestrumArgParse::setPackagesDir(const char *, const char *value)
{
    packagesDir = QString::fromLocal8Bit(value);
}

void KestrumArgParse::defineMacro(const char *, const char *value)
{
    const QString text = QString::fromLocal8Bit(value);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        defines.append({text, QString()});
    else
        defines.append({text.left(equals), text.mid(equals + 1)});
}

void KestrumArgParse::setTemplatesFile(const char *, const char *value)
{
    templatesFile = QString::fromLocal8Bit(value);
}
