// The script classes the main window installs into every script context it runs: the built-in
// objects, the system class, binary files, the build's class over the window's build commands,
// and the debugger's class, which comes with the debugger's script layer (null until then).
#pragma once

#include <memory>

class BinaryFileESClass;
class BuildScriptHost;
class BuiltinScript;
class ESClass;
class ESContext;
class QWidget;

class ScriptClasses {
public:
    ScriptClasses();
    ScriptClasses(const ScriptClasses &) = delete;
    ScriptClasses &operator=(const ScriptClasses &) = delete;
    ~ScriptClasses();

    // Makes the classes; the system class asks its popup questions over the parent, the build
    // class runs its commands through the host (none without one).
    void create(QWidget *dialogParent, std::unique_ptr<BuildScriptHost> buildHost = nullptr);
    // Installs each class that exists, in this order: WScript and Script, Debug, TzSys,
    // BinaryFile, Build; a null context gets nothing.
    void install(ESContext *context) const;

    std::unique_ptr<BuiltinScript> builtinScriptClass;
    std::unique_ptr<ESClass> debugScriptClass;
    std::unique_ptr<ESClass> sysScriptClass;
    std::unique_ptr<BinaryFileESClass> binaryFileScriptClass;
    std::unique_ptr<BuildScriptHost> buildScriptHost;
    std::unique_ptr<ESClass> buildScriptClass;
};
