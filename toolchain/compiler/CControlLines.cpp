// The control lines left in the preprocessed text: line markers keep places right, and the
// compiler's pragmas pick sections, libraries, attributes, aliases, intrinsics and vectors.
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/Compilation.h"

#include "core/NameTable.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/TargetInterface.h"

#include <cstring>

const std::string &OutputSections::sectionFor(const std::string &name, int kind)
{
    auto it = kinds.find(name);
    if (it == kinds.end())
        it = kinds.emplace(name, kind).first;
    return it->first;
}

namespace {

class LineReader {
public:
    LineReader(const char *p, const char *end) : m_p(p), m_end(end)
    {
        const char *e = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (e)
            m_end = e;
        if (m_end > m_p && m_end[-1] == '\r')
            --m_end;
    }
    void blanks()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t'))
            ++m_p;
    }
    bool atEnd()
    {
        blanks();
        return m_p >= m_end;
    }
    bool take(char c)
    {
        blanks();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool word(std::string &out)
    {
        blanks();
        const char *s = m_p;
        while (m_p < m_end && (std::isalnum(static_cast<unsigned char>(*m_p)) || *m_p == '_'))
            ++m_p;
        out.assign(s, m_p);
        return !out.empty() && !std::isdigit(static_cast<unsigned char>(out[0]));
    }
    bool number(long &out)
    {
        blanks();
        if (m_p >= m_end || !std::isdigit(static_cast<unsigned char>(*m_p)))
            return false;
        out = 0;
        while (m_p < m_end && std::isdigit(static_cast<unsigned char>(*m_p)))
            out = std::min(out * 10 + (*m_p++ - '0'), 100000000L);
        return true;
    }
    // A quoted text with the escapes of string literals; an open quote runs to the line end.
    bool quoted(std::string &out, bool *closed = nullptr)
    {
        blanks();
        if (m_p >= m_end || *m_p != '"')
            return false;
        ++m_p;
        out.clear();
        while (m_p < m_end && *m_p != '"') {
            char c = *m_p++;
            if (c == '\\' && m_p < m_end) {
                c = *m_p++;
                switch (c) {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case '0': c = '\0'; break;
                default: break;
                }
            }
            out.push_back(c);
        }
        const bool ok = m_p < m_end;
        if (ok)
            ++m_p;
        if (closed)
            *closed = ok;
        return true;
    }
    bool startsWith(const char *text)
    {
        blanks();
        const std::size_t n = std::strlen(text);
        if (static_cast<std::size_t>(m_end - m_p) < n || std::strncmp(m_p, text, n) != 0)
            return false;
        if (static_cast<std::size_t>(m_end - m_p) > n &&
            (std::isalnum(static_cast<unsigned char>(m_p[n])) || m_p[n] == '_'))
            return false;
        m_p += n;
        return true;
    }
    const char *lineEnd() const { return m_end; }

private:
    const char *m_p;
    const char *m_end;
};

void sectionPragma(Compilation &comp, LineReader &r, std::string &current, const std::string &fallback,
                   OutputSections &sections, int kind)
{
    std::string name;
    if (r.take('(')) {
        if (r.startsWith("default")) {
            current = sections.sectionFor(fallback, kind);
            return;
        }
        if (r.quoted(name) && r.take(')')) {
            current = sections.sectionFor(name, kind);
            return;
        }
    }
    reportError(comp, 1001);
    current = sections.sectionFor(fallback, kind);
}

void pragma(Compilation &comp, LineReader &r, CParser &parser)
{
    if (r.atEnd()) {
        reportWarning(comp, 1021);
        return;
    }
    std::string name;
    if (!r.word(name)) {
        reportWarning(comp, 1021);
        return;
    }
    OutputSections &s = parser.sections;
    const CompilerSettings &c = comp.settings;
    if (name == "linklib") {
        std::string library;
        if (r.word(library))
            s.libraries.insert(library);
    } else if (name == "commute" || name == "nocommute") {
    } else if (name == "codeseg") {
        sectionPragma(comp, r, s.code, c.sectionNames[CompilerSettings::CodeSection], s, 1);
    } else if (name == "dataseg") {
        sectionPragma(comp, r, s.data, c.sectionNames[CompilerSettings::IdataSection], s, 2);
    } else if (name == "zeroedseg") {
        sectionPragma(comp, r, s.zeroed, c.sectionNames[CompilerSettings::UdataSection], s, 3);
    } else if (name == "constseg") {
        sectionPragma(comp, r, s.constants, c.sectionNames[CompilerSettings::ConstSection], s, 4);
    } else if (name == "isrseg") {
        sectionPragma(comp, r, s.isr, c.sectionNames[CompilerSettings::IsrSection], s, 1);
    } else if (name == "vectorseg") {
        sectionPragma(comp, r, s.vectors, c.sectionNames[CompilerSettings::VectorSection], s, 1 | 16);
    } else if (name == "alias") {
        std::string a, b;
        if (r.take('(') && r.word(a) && r.take('=') && r.word(b) && r.take(')'))
            s.aliases[b] = a;
        else
            reportError(comp, 1001);
    } else if (name == "intrinsic") {
        std::string a;
        if (r.take('(') && r.word(a) && r.take(')'))
            comp.target.addIntrinsic(internStdString(a, 2)->text);
        else
            reportError(comp, 1001);
    } else if (name == "vector") {
        long n = 0, m = 1;
        bool ok = r.take('=');
        if (ok) {
            const bool paren = r.take('(');
            ok = r.number(n);
            if (ok && r.take('*'))
                ok = r.number(m);
            if (ok && paren)
                ok = r.take(')');
        }
        if (ok && r.atEnd())
            parser.vectorPending = static_cast<int>(n * m);
        else
            reportError(comp, 1001);
    } else if (name == "attribute") {
        std::string key, value;
        bool ok = r.take('(') && r.quoted(key);
        if (ok && r.take(','))
            ok = r.quoted(value);
        if (ok && r.take(')'))
            s.attributes[key] = value;
        else
            reportError(comp, 1001);
    } else {
        reportWarning(comp, 1022, {name});
    }
}

void controlLine(Compilation &comp, CLexer &lexer, CParser &parser)
{
    LineReader r(lexer.scanPosition() + 1, lexer.textEnd());
    if (r.startsWith("pragma")) {
        pragma(comp, r, parser);
    } else {
        bool lineWord = r.startsWith("line");
        long line = 0;
        if (r.number(line)) {
            std::string file;
            bool closed = true;
            const char *name = nullptr;
            if (r.quoted(file, &closed)) {
                if (!closed)
                    reportWarning(comp, 1002);
                name = internStdString(file, 2)->text;
            }
            lexer.setLine(line, name);
        } else if (lineWord || !r.atEnd()) {
            reportWarning(comp, 1000);
        }
    }
    lexer.setScanPosition(r.lineEnd());
}

} // namespace

void installControlLines(Compilation &comp, CLexer &lexer, CParser &parser)
{
    lexer.controlLineHandler = [&comp, &parser](CLexer &l) { controlLine(comp, l, parser); };
}
