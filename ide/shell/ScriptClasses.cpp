// The main window's script classes.

#include "ide/shell/ScriptClasses.h"

#include "core/CheckedFile.h"
#include "core/ProductIdentity.h"
#include "kit/KestMessageBox.h"
#include "script/host/BinaryFileESClass.h"
#include "script/host/BuiltinScript.h"
#include "script/host/TzSysESClass.h"

ScriptClasses::ScriptClasses() = default;

ScriptClasses::~ScriptClasses() = default;

void ScriptClasses::create(QWidget *dialogParent)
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
}

void ScriptClasses::install(ESContext *context) const
{
    if (!context)
        return;
    if (builtinScriptClass)
        builtinScriptClass->installWScriptObject(context);
    for (ESClass *scriptClass : {debugScriptClass.get(), sysScriptClass.get(),
                                 static_cast<ESClass *>(binaryFileScriptClass.get()), buildScriptClass.get()})
        if (scriptClass)
            scriptClass->install(context);
}
