// Records shared by the preprocessor's source files only: one entry of the source stack and
// one macro of the macro table.
#pragma once

#include "toolchain/preprocessor/Preprocessor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PpSource {
    const char *name = "";  // interned; names beginning with '<' are never shown as places
    std::string path;       // the path opened, for read failures
    int fd = -1;            // file sources only; 0 is a valid descriptor
    bool isFile = false;
    std::unique_ptr<char[]> storage;
    char *buffer = nullptr;
    std::size_t dataEnd = 0;  // end of the data; end markers follow it
    std::size_t pos = 0;      // scan position
    std::size_t keep = 0;     // bytes before this may still be referenced by live tokens
    bool atEof = false;
    char held[2] = {};        // a CR or "?"/"??" at the end of a block, decided by the next one
    int heldCount = 0;
    long line = 1;
    int linesConsumed = 0;    // physical lines of the current logical line
    int conditionals = 0;     // conditionals opened in this source and still open
};

struct PpMacro {
    enum Flags : std::uint8_t { Defined = 1, Directive = 2, Fixed = 4, Builtin = 8 };

    std::string_view name;  // points into the permanent text arena
    std::uint32_t id = 0;
    std::uint8_t flags = 0;
    int code = 0;  // directive code or built-in number
    bool functionLike = false;
    std::vector<std::string_view> parameters;
    PpRow replacement;
    std::vector<std::int16_t> parameterIndex;  // per replacement token: parameter or -1

    bool defined() const { return flags & Defined; }
};

// Directive and built-in codes of the macro table.
enum PpCode {
    CodeIf = 0, CodeIfdef, CodeIfndef, CodeElif, CodeElse, CodeEndif, CodeInclude, CodeDefine,
    CodeUndef, CodeLine, CodeError, CodeWarning, CodeRemark, CodePrint, CodePragma,
    CodeDefined = 15,
    CodeLineMacro = 16, CodeFileMacro, CodeDateMacro, CodeTimeMacro, CodeStdc, CodeStdcVersion,
    CodeStdcHosted,
};

// Opens a source for reading; -1 when it cannot be opened or is a directory.
int openSourceFile(const std::string &path);

// The texts of message directives and of "-D" errors: the tokens, with one blank before
// each that had white space in front of it, the first excepted.
std::string joinTokens(const PpRow &row, std::size_t from, std::size_t to);
