// Stand-in adapter images: ARM ELF files built here from a little C source with clang-14 and
// ld.lld, little- or big-endian.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline const char source[] = R"(char buffer[64];
const char text[] = "hello";
int counter = 5;
int connect(int a, int b) { buffer[0] = (char)a; return a + b + counter + text[0]; }
__attribute__((target("arm"))) int armroutine(int a) { return a * 3; }
)";

inline bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

// Builds the stand-in image for a target triple; empty when the tools are missing.
inline QString buildImage(const QTemporaryDir &dir, const QString &triple)
{
    const QString c = dir.filePath(QStringLiteral("image.c"));
    QFile f(c);
    if (!f.exists()) {
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(source);
        f.close();
    }
    const QString object = dir.filePath(triple + QStringLiteral(".o"));
    const QString image = dir.filePath(triple + QStringLiteral(".elf"));
    if (!run(QStringLiteral("clang-14"), {QStringLiteral("--target=") + triple, QStringLiteral("-mthumb"), QStringLiteral("-O1"), QStringLiteral("-c"), c, QStringLiteral("-o"), object}))
        return {};
    if (!run(QStringLiteral("ld.lld"), {QStringLiteral("-e"), QStringLiteral("connect"), QStringLiteral("-Ttext=0x20000000"), object, QStringLiteral("-o"), image}))
        return {};
    return image;
}

inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

