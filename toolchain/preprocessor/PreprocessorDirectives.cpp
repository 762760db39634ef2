// The directives: dispatch, the conditional stack, #include, #line, the message directives
// and #pragma pass-through. #define lives with the macros, #if arithmetic with its evaluator.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

PpToken newLineToken()
{
    PpToken t;
    t.text = "\n";
    t.length = 1;
    t.kind = PpKind::NewLine;
    return t;
}

} // namespace

void Preprocessor::processDirective(PpRow &row)
{
    const PpToken &first = row[1];
    int code = -1;
    PpMacro *entry = nullptr;
    if (first.is(PpKind::Name)) {
        entry = lookupMacro(first.view(), false);
        if (entry != nullptr && (entry->flags & PpMacro::Directive))
            code = entry->code;
    }

    if (m_skipLevel != 0) {
        if (code >= CodeIf && code <= CodeEndif)
            processSkippedDirective(row, code);
        row.assign(1, newLineToken());
        return;
    }

    if (first.is(PpKind::Number)) {
        doLine(row, 1, false);
        row.assign(1, newLineToken());
        return;
    }
    if (first.is(PpKind::NewLine))
        return;  // a lone '#' goes to the output as it is
    if (!first.is(PpKind::Name)) {
        error("bad control line");
        row.assign(1, newLineToken());
        return;
    }
    if (code < 0) {
        if (entry != nullptr && entry->code == CodeDefined) {
            error("bad syntax for control line");
            row.assign(1, newLineToken());
        } else if (entry != nullptr && (entry->flags & PpMacro::Builtin)) {
            error("preprocessor control '" + std::string(first.view()) + "' not yet implemented");
            row.assign(1, newLineToken());
        } else {
            // The compiler's lexer reports it again and decides.
            warning("unknown preprocessor control '" + std::string(first.view()) + "'");
        }
        return;
    }

    switch (code) {
    case CodeIf:
    case CodeIfdef:
    case CodeIfndef:
        if (m_condDepth >= maxConditionalDepth)
            fatal("too many nested #if controls");
        pushConditional(evaluateCondition(row, 2, code));
        break;
    case CodeElif:
        doElif(row);
        break;
    case CodeElse:
        doElse(row);
        break;
    case CodeEndif:
        doEndif(row);
        break;
    case CodeInclude:
        doInclude(row);
        return;
    case CodeDefine:
        defineMacro(row, 2);
        break;
    case CodeUndef:
        doUndef(row);
        break;
    case CodeLine:
        doLine(row, 2, true);
        break;
    case CodeError:
        error("#error " + joinTokens(row, 2, row.size()));
        break;
    case CodeWarning:
        warning("#warning " + joinTokens(row, 2, row.size()));
        break;
    case CodeRemark:
        note("#remark " + joinTokens(row, 2, row.size()));
        break;
    case CodePrint: {
        PpRow rest(row.begin() + 2, row.end());
        expandRow(rest, 0, "#print", 0);
        note("#print " + joinTokens(rest, 0, rest.size()));
        break;
    }
    case CodePragma:
        // The compiler's lexer reads pragmas, with their macros expanded.
        expandRow(row, 2, "<line>", 0);
        return;
    default:
        break;
    }
    row.assign(1, newLineToken());
}

void Preprocessor::pushConditional(bool condition)
{
    ++m_condDepth;
    m_levels[m_condDepth] = ConditionalLevel {};
    ++m_src->conditionals;
    if (condition)
        m_levels[m_condDepth].taken = true;
    else
        m_skipLevel = m_condDepth;
}

void Preprocessor::processSkippedDirective(PpRow &row, int code)
{
    switch (code) {
    case CodeIf:
    case CodeIfdef:
    case CodeIfndef:
        if (m_condDepth >= maxConditionalDepth)
            fatal("too many nested #if controls");
        ++m_condDepth;
        m_levels[m_condDepth] = ConditionalLevel {true, false};
        ++m_src->conditionals;
        break;
    case CodeElif:
        if (m_condDepth == m_skipLevel)
            doElif(row);
        break;
    case CodeElse:
        if (m_condDepth == m_skipLevel)
            doElse(row);
        break;
    case CodeEndif:
        doEndif(row);
        break;
    default:
        break;
    }
}

void Preprocessor::doElif(PpRow &row)
{
    if (m_condDepth == 0) {
        error("#elif with no #if");
        return;
    }
    ConditionalLevel &level = m_levels[m_condDepth];
    if (level.elseSeen)
        error("#elif after #else");
    chooseBranch(level, evaluateCondition(row, 2, CodeElif));
}

void Preprocessor::doElse(PpRow &row)
{
    if (m_condDepth == 0 || m_src->conditionals == 0) {
        error("#else with no #if");
        return;
    }
    ConditionalLevel &level = m_levels[m_condDepth];
    if (level.elseSeen)
        error("#else after #else");
    if (!row[2].is(PpKind::NewLine))
        error("syntax error in #else");
    level.elseSeen = true;
    chooseBranch(level, true);
}

// Enters the branch when it holds and no earlier branch of the level was taken; otherwise
// skips to the level's end.
void Preprocessor::chooseBranch(ConditionalLevel &level, bool holds)
{
    if (!holds || level.taken) {
        if (m_skipLevel == 0)
            m_skipLevel = m_condDepth;
    } else {
        level.taken = true;
        m_skipLevel = 0;
    }
}

void Preprocessor::doEndif(PpRow &row)
{
    if (m_condDepth == 0 || m_src->conditionals == 0) {
        error("#endif with no #if");
        return;
    }
    --m_condDepth;
    --m_src->conditionals;
    if (m_skipLevel > m_condDepth)
        m_skipLevel = 0;
    else if (m_skipLevel == 0 && !row[2].is(PpKind::NewLine))
        warning("syntax error in #endif");
}

void Preprocessor::doUndef(PpRow &row)
{
    if (!row[2].is(PpKind::Name) || !row[3].is(PpKind::NewLine)) {
        error("syntax error in #undef");
        return;
    }
    if (PpMacro *m = lookupMacro(row[2].view(), false); m && !(m->flags & (PpMacro::Fixed | PpMacro::Builtin)))
        m->flags &= ~PpMacro::Defined;
}

void Preprocessor::doLine(PpRow &row, std::size_t at, bool expand)
{
    if (expand)
        expandRow(row, at, "<line>", 0);
    std::size_t k = at;
    bool ok = k < row.size() && row[k].is(PpKind::Number);
    long value = 0;
    if (ok) {
        for (char c : row[k].view()) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            value = std::min<long>(value * 10 + (c - '0'), 1L << 40);
        }
        ++k;
    }
    const PpToken *name = nullptr;
    if (ok && row[k].is(PpKind::String) && row[k].text[0] == '"') {
        name = &row[k];
        ++k;
    }
    if (!ok || !row[k].is(PpKind::NewLine)) {
        error("syntax error in #line");
        return;
    }
    if (value < 1 || value > 32768)
        error("bad value for #line");
    if (name != nullptr) {
        std::string text(name->text + 1, name->length >= 2 ? name->length - 2 : 0);
        for (char &c : text)
            if (c == '\\')
                c = '/';
        m_src->name = internName(text);
    }
    // The next physical line carries the number.
    m_src->line = value - m_src->linesConsumed;
    m_forceLineMarker = true;
}

void Preprocessor::doInclude(PpRow &row)
{
    const std::size_t at = 2;
    if (!row[at].is(PpKind::String) && !row[at].is(PpKind::Less))
        expandRow(row, at, "<include>", 0);

    std::string name;
    bool angled = false;
    bool ok = false;
    std::size_t k = at;
    if (row[k].is(PpKind::String) && row[k].text[0] == '"') {
        name.assign(row[k].text + 1, row[k].length >= 2 ? row[k].length - 2 : 0);
        if (name.size() > 255)
            name.resize(255);
        ++k;
        ok = true;
    } else if (row[k].is(PpKind::Less)) {
        angled = true;
        for (++k; k < row.size() && !row[k].is(PpKind::Greater) && !row[k].is(PpKind::NewLine); ++k)
            name.append(row[k].text, row[k].length);
        if (k < row.size() && row[k].is(PpKind::Greater) && name.size() <= 253) {
            ++k;
            ok = true;
        }
    }
    if (!ok || !row[k].is(PpKind::NewLine)) {
        error("syntax error in #include");
        row.assign(1, newLineToken());
        return;
    }

    std::string opened;
    const int fd = openInclude(name, angled, opened);
    m_dependencies.push_back(opened);
    if (fd < 0) {
        error("can't find include file " + joinTokens(row, at, row.size()));
        row.assign(1, newLineToken());
        return;
    }
    if (m_includeDepth + 1 > includeFatalDepth) {
        ::close(fd);
        fatal("too many nested #include directives");
    }
    if (m_includeDepth + 1 > includeWarningDepth)
        warning("#include directives nested " + std::to_string(includeWarningDepth) + " deep");
    ++m_includeDepth;
    std::string sourceName = opened;
    for (char &c : sourceName)
        if (c == '\\')
            c = '/';
    pushFileSource(internName(sourceName), fd, opened);
    row.clear();
    writeLineMarker();
}
