// mccomp run in the calling thread, for tests of what one process's compiles leave to the next.
#pragma once

#include "toolchain/compiler/CompilerCommandLine.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

// Compiles with the arguments (the program's name first) and "-o object"; answers the
// object's bytes, empty when the compile or reading the object failed.
inline QByteArray compileInProcess(std::vector<std::string> args, const QString &object)
{
    args.push_back("-o");
    args.push_back(object.toStdString());
    std::vector<const char *> argv;
    for (const std::string &arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    if (compilerMain(int(argv.size() - 1), argv.data()) != 0)
        return {};
    QFile file(object);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The options as a command line shows them.
inline std::string optionText(const std::vector<std::string> &options)
{
    std::string text;
    for (const std::string &option : options)
        text += (text.empty() ? "" : " ") + option;
    return text;
}
