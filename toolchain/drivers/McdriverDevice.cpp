// Reads a device's memory map into linker words through the project layer's own map reader
// and placement rules, so mcdriver, compdrv and projmake place a program alike.
#include "toolchain/drivers/McdriverDevice.h"

#include "project/flavours/native/VobjProjectSystem.h"
#include "project/memory/MemoryMap.h"

#include <QFileInfo>
#include <QStringList>

bool McdriverVariant::take(const std::string &word)
{
    if (word == "-mcpux")
        cpux = true;
    else if (word == "-m64k")
        memory64k = true;
    else if (word == "-m1m")
        memory64k = false;
    else if (word == "-mmpy" || word == "-mmpyinl")
        multiplier = true;
    else if (word == "-msd")
        doubleIsFloat = true;
    else
        return false;
    return true;
}

std::string McdriverVariant::cpuSuffix() const
{
    if (!cpux)
        return std::string();
    return memory64k ? "_cpux_64k" : "_cpux";
}

McdriverDeviceLink mcdriverDeviceLink(const std::string &path)
{
    McdriverDeviceLink link;
    const QString name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) {
        link.error = "no memory map " + path;
        return link;
    }
    MemoryMap map;
    if (!map.load(name, QString(), true) || !map.root()) {
        link.error = "can't read the memory map " + path;
        // The reader counts lines from 0; editors count them from 1.
        if (*map.errorText())
            link.error += ":" + std::to_string(map.errorLine() + 1) + ": " + map.errorText();
        return link;
    }
    QStringList arguments, messages;
    memoryMapLinkerArguments(map, nullptr, arguments, messages);
    for (const QString &argument : std::as_const(arguments))
        link.arguments.push_back(argument.toStdString());
    for (const QString &message : std::as_const(messages))
        link.messages.push_back(message.toStdString());
    // The 32-bit multiplier's block is named so, or larger than the 16-bit one's 16 bytes.
    if (map.findMemorySegment(QStringLiteral("MPY32")))
        link.multiplierBits = 32;
    else if (const MemoryMapElement *multiplier = map.findMemorySegment(QStringLiteral("MPY")))
        link.multiplierBits = multiplier->size() > 0x10 ? 32 : 16;
    return link;
}

std::string mcdriverLibraryExtension(const McdriverVariant &variant, int multiplierBits)
{
    std::string extension = "_soft";
    if (variant.multiplier)
        extension = multiplierBits == 32 ? "_hw32" : "_hw16";
    extension += variant.doubleIsFloat ? "_single" : "_double";
    return extension + variant.cpuSuffix();
}
