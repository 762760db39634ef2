// The compiler's numbered message catalogue and the expansion of its format directives:
// every diagnostic text of mccomp comes from this one table.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

struct CompilerMessage {
    int number;
    const char *severities;  // "E", "W", "N", "W/E", ...; empty when the caller chooses
    const char *text;
};

// The whole catalogue in number order.
std::span<const CompilerMessage> compilerMessages();
// The entry of a number; a number outside the catalogue is a programming error and
// aborts the process.
const CompilerMessage &compilerMessage(int number);

// One argument of a format directive. %c takes a character, %d an integer; %s, %k, %t, %f
// and %o take the text the front end renders for a name, token, type, call target or
// operator. An empty %t prints "void", an empty %f "a function", an empty %o "an operator".
class MessageArg {
public:
    MessageArg(char c) : m_kind(Char), m_integer(static_cast<unsigned char>(c)) {}
    MessageArg(int n) : m_kind(Integer), m_integer(n) {}
    MessageArg(long n) : m_kind(Integer), m_integer(n) {}
    MessageArg(long long n) : m_kind(Integer), m_integer(n) {}
    MessageArg(const char *text) : m_kind(Text), m_text(text ? text : "") {}
    MessageArg(std::string text) : m_kind(Text), m_text(std::move(text)) {}

    std::string render(char directive) const;

private:
    enum Kind { Char, Integer, Text };
    Kind m_kind;
    long long m_integer = 0;
    std::string m_text;
};

std::string formatMessage(const char *text, std::initializer_list<MessageArg> args);
