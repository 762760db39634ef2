// Option matching, passes and indirect files of the command-line parser. Words read from
// indirect files live in a process-wide store, since option values point into them long
// after the parser that read them is gone.
#include "core/ArgParse.h"

#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

// Keeps words for the rest of the run in large blocks: response files of big links carry
// hundreds of thousands of words, and one allocation each would dominate reading them.
class WordStore {
public:
    const char *keep(std::string_view text)
    {
        const size_t need = text.size() + 1;
        char *word;
        if (need > blockSize / 4) {
            // An outsized word gets a block of its own; the open block stays open.
            m_blocks.push_back(std::make_unique<char[]>(need));
            word = m_blocks.back().get();
        } else {
            if (need > m_left) {
                m_blocks.push_back(std::make_unique<char[]>(blockSize));
                m_next = m_blocks.back().get();
                m_left = blockSize;
            }
            word = m_next;
            m_next += need;
            m_left -= need;
        }
        std::memcpy(word, text.data(), text.size());
        word[text.size()] = '\0';
        return word;
    }

private:
    static constexpr size_t blockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_next = nullptr;
    size_t m_left = 0;
};

WordStore &wordStore()
{
    static WordStore *store = new WordStore;  // never freed: values may be read at exit
    return *store;
}

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};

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
    auto exact = m_options.find(word);
    if (exact != m_options.end())
        return &*exact;
    const std::string_view w(word);
    for (const auto &entry : m_options) {
        if (entry.second.kind == ArgParseOption::Joined && !entry.first.empty()
            && w.starts_with(entry.first)) {
            *joinedValue = word + entry.first.size();
            return &entry;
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
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "re"));
    if (!file) {
        const int err = errno;
        error() << "can't open indirect file " << path << ": " << std::strerror(err) << '\n';
        return;
    }

    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(m_indirectDepth);

    // Whole lines, however long: cutting a long line into fixed pieces would split a word
    // (or a quoted path) in two.
    struct LineBuffer {
        char *text = nullptr;
        size_t capacity = 0;
        ~LineBuffer() { std::free(text); }
    } line;
    int lineNumber = 0;
    std::vector<const char *> lineWords;
    ssize_t length;
    while ((length = ::getline(&line.text, &line.capacity, file.get())) >= 0) {
        ++lineNumber;
        char *text = line.text;
        // Response files written on Windows keep working: "\r\n" is a line end too.
        if (length > 0 && text[length - 1] == '\n')
            text[--length] = '\0';
        if (length > 0 && text[length - 1] == '\r')
            text[--length] = '\0';
        if (text[0] == '#')
            continue;
        lineWords.clear();
        if (splitArguments(path, lineNumber, text, lineWords) > 0)
            parse(static_cast<int>(lineWords.size()), lineWords.data(), pass);
    }
}

int ArgParse::splitArguments(const char *fileName, int lineNumber, const char *text,
                             std::vector<const char *> &words)
{
    // Find every word first, so a line with an unterminated quote keeps nothing.
    std::vector<std::string_view> found;
    const char *p = text;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (*p == '\0' || *p == '\n')
            break;
        if (*p == '"') {
            const char *start = ++p;
            while (*p != '\0' && *p != '\n' && *p != '"')
                ++p;
            if (*p != '"') {
                if (fileName != nullptr)
                    error() << "unterminated string in indirect file " << fileName << '('
                            << lineNumber << ")\n";
                else
                    error() << "unterminated string in command line\n";
                return 0;
            }
            found.emplace_back(start, static_cast<size_t>(p - start));
            ++p;  // what follows the closing quote starts the next word
        } else {
            const char *start = p;
            while (*p != '\0' && *p != '\n' && *p != ' ')
                ++p;
            found.emplace_back(start, static_cast<size_t>(p - start));
        }
    }
    WordStore &store = wordStore();
    for (std::string_view word : found)
        words.push_back(store.keep(word));
    return static_cast<int>(found.size());
}
