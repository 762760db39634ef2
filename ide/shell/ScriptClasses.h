// The script classes the main window installs into every script context it runs: the built-in
// objects, the system class, binary files, and the debugger's and the build's classes, which
// come with their parts of the IDE (null until then).
#pragma once

#include <memory>

class BinaryFileESClass;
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

    // Makes the classes; the system class asks its popup questions over the parent.
    void create(QWidget *dialogParent);
    // Installs each class that exists; a null context gets nothing.
    void install(ESContext *context) const;

    std::unique_ptr<BuiltinScript> builtinScriptClass;
    std::unique_ptr<ESClass> debugScriptClass;
    std::unique_ptr<ESClass> sysScriptClass;
    std::unique_ptr<BinaryFileESClass> binaryFileScriptClass;
    std::unique_ptr<ESClass> buildScriptClass;
};
