#include "core/OutputFailure.h"

#include <cstring>

std::string outputOpenFailure(const std::string &path, const std::string &reason)
{
    return "can't open " + path + " for writing: " + reason;
}

std::string outputWriteFailure(const std::string &path, const std::string &reason)
{
    return "can't write to " + path + ": " + reason;
}

std::string outputFailure(const std::string &path, bool opened, int error)
{
    const std::string reason = std::strerror(error);
    return opened ? outputWriteFailure(path, reason) : outputOpenFailure(path, reason);
}

std::string startingCapital(std::string message)
{
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z')
        message[0] = char(message[0] - 'a' + 'A');
    return message;
}
