// The main window's script classes.

#include "ide/shell/ScriptClasses.h"

#include "core/CheckedFile.h"
#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "project/build/BuildScript.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/BuiltinScript.h"
#include "script/host/DebugObjectHelp.h"
#include "script/host/TzSysESClass.h"

ScriptClasses::ScriptClasses() = default;

ScriptClasses::~ScriptClasses() = default;

void ScriptClasses::create(QWidget *dialogParent, std::unique_ptr<BuildScriptHost> buildHost)
{
    builtinScriptClass = std::make_unique<BuiltinScript>();
    auto system = std::make_unique<TzSysESClass>();
    system->setPopupHandler([dialogParent](const QString &text) {
        const int answer = KestMessageBox::ask(KestMessageBox::Question, dialogParent, productTitle(), productTitle(),
                                               text, MessageBoxYes | MessageBoxDefault, MessageBoxNo | MessageBoxEscape);
        return (answer & 0xff) == MessageBoxYes;
    });
    sysScriptClass = std::move(system);
    binaryFileScriptClass = std::make_unique<BinaryFileESClass>();
    buildScriptHost = std::move(buildHost);
    if (buildScriptHost)
        buildScriptClass = std::make_unique<BuildESClass>(buildScriptHost.get());
}

void ScriptClasses::install(ESContext *context) const
{
    if (!context)
        return;
    if (builtinScriptClass)
        builtinScriptClass->installWScriptObject(context);
    if (debugScriptClass)
        installDebugObjectHelp(context, debugScriptClass.get());
    for (ESClass *scriptClass :
         {sysScriptClass.get(), static_cast<ESClass *>(binaryFileScriptClass.get()), buildScriptClass.get()})
        if (scriptClass)
            scriptClass->install(context);
}
