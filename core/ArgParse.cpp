// Option matching, passes and indirect files of the command-line parser. Words read from
// indirect files and texts are kept for the whole run, since option values point into them
// long after the parser that read them is gone.
#include "core/ArgParse.h"

#include "core/LargePages.h"
#include "core/LeakChecker.h"
#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>

namespace {

// Texts that option values may point into: kept for the rest of the run, never freed (values
// may still be read at exit). A deque never moves its strings.
char *keepForRun(std::string text)
{
    static auto *kept = new std::deque<std::string>;
    kept->push_back(std::move(text));
    return kept->back().data();
}

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

// The words of one line (up to a NUL or '\n'), handed over as [start, end); false when a
// quoted word has no closing quote on the line.
//  - blanks (' ' only; a tab belongs to a word) separate words, and trailing blanks give none;
//  - a word that begins with '"' runs to the next '"', without the quotes and without
//    escapes; what directly follows the closing quote starts the next word;
//  - any other word runs to the next blank, quotes inside it included.
// With `terminate` each word is NUL-terminated in place as it is found (the blank or the
// closing quote after it is overwritten), for text that belongs to the caller alone.
template <bool terminate, class OnWord>
bool scanWords(char *p, OnWord onWord)
{
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '\0' || *p == '\n')
            return true;
        char *start = p;
        if (*p == '"') {
            start = ++p;
            while (*p != '\0' && *p != '\n' && *p != '"')
                ++p;
            if (*p != '"')
                return false;
        } else {
            while (*p != '\0' && *p != '\n' && *p != ' ')
                ++p;
        }
        onWord(start, p);
        if (*p == '"' || (terminate && *p == ' ')) {
            if constexpr (terminate)
                *p = '\0';
            ++p;
        }
    }
}

// The whole text of a file, NUL-terminated and kept for the rest of the run; false with
// `error` set when it cannot be opened or read (a directory opens but cannot be read).
bool readWholeFile(const char *path, char *&text, size_t &size, int &error)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "re"));
    if (!file) {
        error = errno;
        return false;
    }
    struct stat info;
    if (::fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
        // Straight into memory that is never released; large response files get huge pages,
        // as touching megabytes of fresh memory page by page costs more than the parsing.
        const size_t length = static_cast<size_t>(info.st_size);
        char *buffer = keptUntilExit(static_cast<char *>(allocateLargePages(length + 1)));
        const size_t got = length > 0 ? std::fread(buffer, 1, length, file.get()) : 0;
        if (got < length && std::ferror(file.get())) {
            error = errno;
            releaseLargePages(buffer);
            return false;
        }
        buffer[got] = '\0';
        text = buffer;
        size = got;
        return true;
    }
    // A pipe or device: read to its end.
    std::string content;
    char chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        content.append(chunk, n);
    if (std::ferror(file.get())) {
        error = errno;
        return false;
    }
    size = content.size();
    text = keepForRun(std::move(content));
    return true;
}

} // namespace

ArgParse::ArgParse(ToolDiagnostics *diagnostics)
    : m_diagnostics(diagnostics ? diagnostics : ToolDiagnostics::current())
{
    if (m_diagnostics == nullptr)
        throw std::logic_error("ArgParse made before the program's ToolDiagnostics");
}

ArgParse::~ArgParse() = default;

std::ostream &ArgParse::error()
{
    return m_diagnostics->error();
}

void ArgParse::addOption(const char *text, const ArgParseOption &option)
{
    m_options.insert_or_assign(text, option);
    m_joined.clear();
    for (const auto &entry : m_options) {
        if (entry.second.kind == ArgParseOption::Joined && !entry.first.empty())
            m_joined.push_back(&entry);
    }
}

void ArgParse::addOption(const char *text, int kind, bool *flagTarget, const char **valueTarget,
                         int pass)
{
    ArgParseOption option;
    option.kind = kind;
    option.flagTarget = flagTarget;
    option.valueTarget = valueTarget;
    option.pass = pass;
    addOption(text, option);
}

void ArgParse::addOption(const char *text, int kind,
                         std::function<void(const char *option, const char *value)> handler,
                         int pass)
{
    ArgParseOption option;
    option.kind = kind;
    option.hasHandler = true;
    option.handler = std::move(handler);
    option.pass = pass;
    addOption(text, option);
}

const ArgParse::OptionTable::value_type *ArgParse::findOption(const char *word,
                                                              const char **joinedValue) const
{
    *joinedValue = nullptr;
    const std::string_view w(word);
    auto exact = m_options.find(w);
    if (exact != m_options.end())
        return &*exact;
    for (const OptionTable::value_type *entry : m_joined) {
        if (entry->first[0] == word[0] && w.starts_with(entry->first)) {
            *joinedValue = word + entry->first.size();
            return entry;
        }
    }
    return nullptr;
}

void ArgParse::parse(int count, const char *const *words, int pass)
{
    for (int i = 0; i < count; ++i) {
        const char *word = words[i];
        if (word == nullptr)
            continue;
        const char *value = nullptr;
        const OptionTable::value_type *entry = findOption(word, &value);
        if (entry == nullptr) {
            if (word[0] == '@')
                readIndirectFile(word + 1, pass);
            else if (word[0] == '-')
                error() << "unrecognised option " << word << '\n';
            else if (pass == 1)
                plainArgument(word);
            continue;
        }

        const ArgParseOption &option = entry->second;
        if (value == nullptr) {  // found exactly
            if (option.kind == ArgParseOption::NextWord) {
                // Consumed in every pass, so a value is never mistaken for a plain argument.
                if (i + 1 >= count) {
                    error() << "expected argument for option " << word << '\n';
                    return;
                }
                value = words[++i];
            } else if (option.kind == ArgParseOption::Joined) {
                value = word + std::strlen(word);
            }
        }
        if (option.pass != pass)
            continue;

        if (option.hasHandler) {
            if (option.handler)
                option.handler(entry->first.c_str(), value);
        } else {
            if (option.flagTarget)
                *option.flagTarget = true;
            if (option.valueTarget)
                *option.valueTarget = value;
        }
    }
}

void ArgParse::readIndirectFile(const char *path, int pass)
{
    if (m_indirectDepth >= maxIndirectDepth) {
        error() << "too many indirect files\n";
        return;
    }
    char *text = nullptr;
    size_t size = 0;
    int err = 0;
    if (!readWholeFile(path, text, size, err)) {
        error() << "can't open indirect file " << path << ": " << std::strerror(err) << '\n';
        return;
    }

    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_indirectDepth);

    // Lines are taken whole, however long (cutting a long line into fixed pieces would split
    // a word in two), and their words are cut out in place: the file's text is kept for the
    // rest of the run, so the words need no copies of their own.
    std::vector<const char *> lineWords;
    int lineNumber = 0;
    char *const textEnd = text + size;
    for (char *line = text; line < textEnd;) {
        char *lineEnd = static_cast<char *>(std::memchr(line, '\n', static_cast<size_t>(textEnd - line)));
        char *next = lineEnd ? lineEnd + 1 : textEnd;
        if (lineEnd == nullptr)
            lineEnd = textEnd;  // the kept text's own terminator
        // Response files written on Windows keep working: "\r\n" is a line end too.
        if (lineEnd > line && lineEnd[-1] == '\r')
            --lineEnd;
        *lineEnd = '\0';
        ++lineNumber;

        if (line[0] != '#') {
            lineWords.clear();
            // A line with an unterminated quote is dropped whole, so cutting words out of it
            // on the way does no harm.
            const bool whole = scanWords<true>(line, [&lineWords](char *start, char *) {
                lineWords.push_back(start);
            });
            if (!whole)
                reportUnterminatedString(path, lineNumber);
            else if (!lineWords.empty())
                parse(static_cast<int>(lineWords.size()), lineWords.data(), pass);
        }
        line = next;
    }
}

void ArgParse::reportUnterminatedString(const char *fileName, int lineNumber)
{
    if (fileName != nullptr)
        error() << "unterminated string in indirect file " << fileName << '(' << lineNumber << ")\n";
    else
        error() << "unterminated string in command line\n";
}

int ArgParse::splitArguments(const char *fileName, int lineNumber, const char *text,
                             std::vector<const char *> &words)
{
    // Find every word first, so a line with an unterminated quote keeps nothing.
    std::vector<std::string_view> found;
    const bool whole = scanWords<false>(const_cast<char *>(text), [&found](char *start, char *end) {
        found.emplace_back(start, static_cast<size_t>(end - start));
    });
    if (!whole) {
        reportUnterminatedString(fileName, lineNumber);
        return 0;
    }
    for (std::string_view word : found)
        words.push_back(keepForRun(std::string(word)));
    return static_cast<int>(found.size());
}
