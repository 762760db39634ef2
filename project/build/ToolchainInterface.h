// The narrow face through which the build engine reaches a toolchain flavour: the extensions
// of the files its tools make, the one step each compile, assemble, link or archive becomes,
// and the inputs an object file recorded. A flavour implements it in an object of its own,
// which its project system owns and attaches; the engine never needs to know the flavour.
#pragma once

#include "project/build/BuildKind.h"

#include <QString>
#include <QStringList>

class Builder;
class ProjectElement;

// One tool step as the step generator hands it over: node, configuration, build kind (a
// compile, assemble, link or archive), output name as configured, absolute output path and
// the inputs.
struct ToolStep {
    ProjectElement *node = nullptr;
    QString configuration;
    BuildKind kind = BuildKind::None;
    QString output;
    QString absoluteOutput;
    QStringList inputs;
};

class ToolchainInterface {
public:
    virtual ~ToolchainInterface() = default;

    virtual QString objectFileExtension() const = 0;
    virtual QString libraryFileExtension() const = 0;
    virtual QString executableFileExtension() const = 0;
    // Emits the whole step through the builder (group, commands, end); a kind the toolchain
    // has no tool for adds nothing.
    virtual void toolCommand(const ToolStep &step, Builder *builder) = 0;
    // The command lines the step would run now, as one text, without running or changing
    // anything; false when the toolchain cannot tell, and its steps then keep no record.
    virtual bool commandText(const ToolStep &, QString &) { return false; }
    // True when a step can be worked out before the builder that runs it is known: the
    // toolchain then asks the builder for nothing but what it records (no parser state).
    virtual bool stepsNeedNoBuilder() const { return false; }
    // The absolute paths the object at objectPath was built from; empty when unknown.
    virtual QStringList readDependencies(const QString &baseDirectory, const QString &source,
                                         const QString &objectPath) = 0;
};

// The inputs listed in the make-style dependency file beside an object ("x.o" -> "x.d"),
// relative names taken from baseDirectory; empty when there is no such file.
QStringList readMakeDependencies(const QString &baseDirectory, const QString &objectPath);
