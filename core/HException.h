// The exception of the core library and the tools: one narrow message, reported by
// whoever catches it at the command or tool boundary.
#pragma once

#include <ostream>
#include <string>

class HException {
public:
    explicit HException(std::string message) : m_message(std::move(message)) {}
    HException(const HException &) = default;
    HException &operator=(const HException &) = default;
    virtual ~HException();

    const std::string &message() const { return m_message; }

private:
    std::string m_message;
};

inline std::ostream &operator<<(std::ostream &out, const HException &e)
{
    return out << e.message();
}
