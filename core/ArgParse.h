// The command-line parser every program derives its own from: an option table, passes over
// the words, and indirect "@file" arguments; errors are counted in the program's
// ToolDiagnostics, never thrown.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class ToolDiagnostics;

struct ArgParseOption {
    enum Kind {
        Switch = 0,    // no value
        NextWord = 1,  // the value is the next word
        Joined = 2,    // the value is the rest of the word after the option text
    };

    int kind = Switch;
    bool hasHandler = false;
    // Called with the option text (as entered in the table) and the value (null for a switch).
    std::function<void(const char *option, const char *value)> handler;
    const char **valueTarget = nullptr;
    bool *flagTarget = nullptr;
    int pass = 1;
};

class ArgParse {
public:
    // Indirect files nest at most this deep (a file that names itself stops here).
    static constexpr int maxIndirectDepth = 100;

    explicit ArgParse(ToolDiagnostics *diagnostics = nullptr);  // null: the process-wide sink
    ArgParse(const ArgParse &) = delete;
    ArgParse &operator=(const ArgParse &) = delete;
    virtual ~ArgParse();

    // Each word that is neither an option nor an indirect file, in pass 1 only.
    virtual void plainArgument(const char *word) = 0;
    // Counts an error and starts its line ("prog: error: "); the caller ends the line.
    virtual std::ostream &error();

    // One pass over the words (the program's arguments without its name). Values handed to
    // options point into these words, or into words of indirect files, which are kept for
    // the rest of the run.
    void parse(int count, const char *const *words, int pass);
    void readIndirectFile(const char *path, int pass);

    // Cuts one line (up to its end or a '\n') into words, which are appended to `words`;
    // returns how many were found, or 0 after reporting an unterminated quote. Without a
    // file name the text is taken to be a command line.
    int splitArguments(const char *fileName, int lineNumber, const char *text,
                       std::vector<const char *> &words);

    ToolDiagnostics &diagnostics() { return *m_diagnostics; }

protected:
    // Entering a text a second time replaces its record.
    void addOption(const char *text, const ArgParseOption &option);
    void addOption(const char *text, int kind, bool *flagTarget, const char **valueTarget = nullptr,
                   int pass = 1);
    void addOption(const char *text, int kind,
                   std::function<void(const char *option, const char *value)> handler,
                   int pass = 1);
    template <class Derived>
    void addOption(const char *text, int kind,
                   void (Derived::*handler)(const char *option, const char *value), int pass = 1)
    {
        Derived *self = static_cast<Derived *>(this);
        addOption(text, kind, [self, handler](const char *o, const char *v) { (self->*handler)(o, v); },
                  pass);
    }

private:
    // Byte-wise descending, so of two texts where one begins with the other the longer one
    // comes first and wins the prefix scan for joined values.
    using OptionTable = std::map<std::string, ArgParseOption, std::greater<>>;

    const OptionTable::value_type *findOption(const char *word, const char **joinedValue) const;
    void reportUnterminatedString(const char *fileName, int lineNumber);

    OptionTable m_options;
    // The joined options in table order, for the prefix scan that every unmatched word makes.
    std::vector<const OptionTable::value_type *> m_joined;
    int m_indirectDepth = 0;
    ToolDiagnostics *m_diagnostics;
};
