// The preprocessor's driving loop: one logical line at a time from the source stack to the
// output text, with #line lines wherever the output's line count would drift from the source.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include "toolchain/preprocessor/ToolExit.h"

#include "core/ToolDiagnostics.h"

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

Preprocessor::Preprocessor(ToolDiagnostics &diagnostics) : m_diagnostics(diagnostics)
{
    m_hideSets.emplace_back();  // set 0: empty
    m_hideSetIndex.emplace(std::string(), 0);
    m_startTime = std::time(nullptr);
}

Preprocessor::~Preprocessor()
{
    while (!m_sources.empty())
        popSource();
}

std::ostream &Preprocessor::writeDiagnosticLocation(int number, int level)
{
    ToolDiagnostics &sink = m_diagnostics;
    if (number == 0)
        number = 1023;
    std::ostream *out = nullptr;
    for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it) {
        const PpSource &s = **it;
        if (s.name[0] == '\0' || s.name[0] == '<')
            continue;
        if (out != nullptr) {
            *out << "included from ";
            writeLocation(*out, s.name, s.line);
            *out << ": ";
            continue;
        }
        switch (level) {
        case 0:
            out = &sink.noteAt(s.name, s.line, number);
            break;
        case 1:
            out = &sink.warningAt(s.name, s.line, number);
            break;
        case 2:
            out = &sink.errorAt(s.name, s.line, number);
            break;
        default:
            writeLocation(sink.stream(), s.name, s.line);
            out = &(sink.stream() << ": fatal: ");
            break;
        }
    }
    if (out != nullptr)
        return *out;
    switch (level) {
    case 0:
        return sink.stream() << sink.programName() << ": note: ";
    case 1:
        return sink.warning();
    case 2:
        return sink.error();
    default:
        return sink.fatal();
    }
}

void Preprocessor::note(const std::string &text, int number)
{
    writeDiagnosticLocation(number, 0) << text << '\n';
}

void Preprocessor::warning(const std::string &text, int number)
{
    writeDiagnosticLocation(number, 1) << text << '\n';
}

void Preprocessor::error(const std::string &text, int number)
{
    writeDiagnosticLocation(number, 2) << text << '\n';
}

void Preprocessor::fatal(const std::string &text, int status, int number)
{
    writeDiagnosticLocation(number, 3) << text << std::endl;
    throw ToolExit(status);
}

const char *Preprocessor::makeText(std::string_view text, bool counted)
{
    if (counted) {
        m_madeText += text.size();
        if (m_madeText > madeTextLimit)
            fatal("too much preprocessed text (more than " + std::to_string(madeTextLimit)
                  + " characters");
    }
    return m_lineText.copy(text);
}

void Preprocessor::openInputFile(const std::string &path, bool cMode)
{
    m_cMode = cMode;
    installNames(cMode);

    std::string full = std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
    for (char &c : full)
        if (c == '\\')
            c = '/';
    const std::size_t slash = full.rfind('/');
    m_baseDirectory = slash == std::string::npos ? std::string("./") : full.substr(0, slash + 1);
    m_dependencies.push_back(full);

    const int fd = openSourceFile(path);
    if (fd < 0) {
        writeDiagnosticLocation(0, 3) << "can't open input file '" << path << "'" << std::endl;
        throw ToolExit(1);
    }
    std::string name = path;
    for (char &c : name)
        if (c == '\\')
            c = '/';
    pushFileSource(internName(name), fd, path);
    // The output is about as long as the input; reserving that saves copying it while it grows.
    m_output.clear();
    struct stat info {};
    const std::size_t inputSize = ::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    m_output.reserve(inputSize + inputSize / 4 + fileBufferSize);
    m_row.clear();
    m_pending.clear();
    m_includeDepth = 0;
    m_unitExpansionWork = 0;
    m_condDepth = 0;
    m_skipLevel = 0;
    writeLineMarker();
    runLineLoop();
    while (!m_sources.empty())
        popSource();
}

std::string Preprocessor::rowText(const PpRow &row, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to && i < row.size(); ++i) {
        if (row[i].space)
            text += row[i].space;
        text.append(row[i].text, row[i].length);
    }
    return text;
}

void Preprocessor::chargeOutput(std::size_t size)
{
    if (m_output.size() + size > limits.outputSize)
        fatal("too much preprocessed text (more than " + std::to_string(limits.outputSize)
              + " characters of output)");
}

void Preprocessor::writeRow(const PpRow &row)
{
    std::size_t size = 0;
    for (const PpToken &t : row)
        size += t.length + (t.space != 0);
    const std::size_t start = m_output.size();
    chargeOutput(size);
    if (m_output.capacity() < start + size)
        m_output.reserve(std::max(start + size, m_output.capacity() * 2));
    m_output.resize(start + size);
    char *out = m_output.data() + start;
    for (const PpToken &t : row) {
        if (t.is(PpKind::EndOfFile) || t.is(PpKind::Placemarker))
            continue;
        if (t.space)
            *out++ = t.space;
        if (t.length > 0)
            std::memcpy(out, t.text, t.length);
        out += t.length;
    }
    m_output.resize(static_cast<std::size_t>(out - m_output.data()));
}

void Preprocessor::writeLineMarker()
{
    std::string text = "#line " + std::to_string(m_src->line) + " \"" + m_src->name + "\"\n";
    makeText(text, true);
    chargeOutput(text.size());
    m_output += text;
}

void Preprocessor::unwindConditionals(int count)
{
    m_condDepth = std::max(0, m_condDepth - count);
    if (m_skipLevel > m_condDepth)
        m_skipLevel = 0;
}

void Preprocessor::runLineLoop()
{
    PpRow &row = m_row;
    static const PpRow newLineRow = [] {
        PpToken t;
        t.text = "\n";
        t.length = 1;
        t.kind = PpKind::NewLine;
        return PpRow {t};
    }();
    for (;;) {
        bool candidate = true;
        if (!m_pending.empty()) {
            row.swap(m_pending);
            m_pending.clear();
            m_src->linesConsumed = m_pendingLines;
        } else if (copyPlainLine()) {
            m_forceLineMarker = false;
            ++m_src->line;
            continue;
        } else {
            m_lineText.reset();
            candidate = readTokens(row, true);
        }

        if (row[0].is(PpKind::EndOfFile)) {
            if (--m_includeDepth < 0) {
                if (m_condDepth > 0)
                    error("unterminated #if/#ifdef/#ifndef");
                return;
            }
            const int open = m_src->conditionals;
            popSource();
            if (open > 0) {
                error("unterminated conditional in #include");
                unwindConditionals(open);
            }
            m_src->line += m_src->linesConsumed;
            writeLineMarker();
            continue;
        }

        m_forceLineMarker = false;
        if (row[0].is(PpKind::Hash))
            processDirective(row);
        else if (m_skipLevel != 0)
            row = newLineRow;
        else if (candidate)
            expandRow(row, 0, nullptr, ReadLines);

        writeRow(row);
        PpSource &current = *m_src;
        current.line += current.linesConsumed;
        if (current.linesConsumed > 1 || m_forceLineMarker)
            writeLineMarker();
    }
}
