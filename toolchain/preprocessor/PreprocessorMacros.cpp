// The macro table, #define and -D/-U, built-in macros, and expansion with hide sets:
// argument collection over lines, '#' stringizing, '##' pasting and rescanning.
#include "toolchain/preprocessor/PreprocessorInternal.h"

#include <algorithm>
#include <cstring>

namespace {

bool isSeparator(PpKind k)
{
    switch (k) {
    case PpKind::NewLine:
    case PpKind::LBracket:
    case PpKind::RBracket:
    case PpKind::LParen:
    case PpKind::RParen:
    case PpKind::Comma:
    case PpKind::Semicolon:
    case PpKind::LBrace:
    case PpKind::RBrace:
        return true;
    default:
        return false;
    }
}

PpToken numberToken(const char *text)
{
    PpToken t;
    t.text = text;
    t.length = static_cast<std::uint32_t>(std::strlen(text));
    t.kind = PpKind::Number;
    return t;
}

} // namespace

std::string joinTokens(const PpRow &row, std::size_t from, std::size_t to)
{
    std::string text;
    bool first = true;
    for (std::size_t i = from; i < to && i < row.size(); ++i) {
        const PpToken &t = row[i];
        if (t.is(PpKind::NewLine) || t.is(PpKind::EndOfFile) || t.is(PpKind::Placemarker))
            continue;
        if (!first && t.space)
            text += ' ';
        text.append(t.text, t.length);
        first = false;
    }
    return text;
}

PpMacro *Preprocessor::lookupMacro(std::string_view name, bool create)
{
    auto it = m_macros.find(name);
    if (it != m_macros.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto macro = std::make_unique<PpMacro>();
    macro->name = std::string_view(m_permanentText.copy(name), name.size());
    macro->id = static_cast<std::uint32_t>(m_macroById.size());
    PpMacro *raw = macro.get();
    m_macroById.push_back(raw);
    m_macros.emplace(raw->name, std::move(macro));
    return raw;
}

void Preprocessor::installNames(bool cMode)
{
    static const char *const directives[] = {"if",   "ifdef", "ifndef",  "elif",   "else",
                                             "endif", "include", "define", "undef", "line",
                                             "error", "warning", "remark", "print", "pragma"};
    for (int code = 0; code < 15; ++code) {
        PpMacro *m = lookupMacro(directives[code], true);
        m->flags |= PpMacro::Directive;
        m->code = code;
    }
    PpMacro *defined = lookupMacro("defined", true);
    defined->flags |= PpMacro::Defined | PpMacro::Fixed;
    defined->code = CodeDefined;
    noteMacroName("defined");
    static const char *const builtins[] = {"__LINE__", "__FILE__", "__DATE__", "__TIME__",
                                           "__STDC__", "__STDC_VERSION__", "__STDC_HOSTED__"};
    const int count = cMode ? 7 : 4;
    for (int i = 0; i < count; ++i) {
        PpMacro *m = lookupMacro(builtins[i], true);
        m->flags |= PpMacro::Fixed | PpMacro::Builtin;
        m->code = CodeLineMacro + i;
        noteMacroName(builtins[i]);
    }
}

// ---------------------------------------------------------------- definitions

namespace {

bool sameDefinition(const PpMacro &m, bool functionLike, const std::vector<std::string_view> &params,
                    const PpRow &replacement)
{
    if (m.functionLike != functionLike || m.parameters != params
        || m.replacement.size() != replacement.size())
        return false;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const PpToken &a = m.replacement[i];
        const PpToken &b = replacement[i];
        if (a.kind != b.kind || (a.space != 0) != (b.space != 0) || a.view() != b.view())
            return false;
    }
    return true;
}

} // namespace

void Preprocessor::defineMacro(PpRow &row, std::size_t at)
{
    if (at >= row.size() || !row[at].is(PpKind::Name)) {
        error("#define'd token is not a name");
        return;
    }
    const std::string_view name = row[at].view();
    PpMacro *macro = lookupMacro(name, true);
    if (macro->flags & PpMacro::Fixed) {
        error("#define'd token '" + std::string(name) + "' can't be redefined");
        return;
    }
    std::size_t k = at + 1;
    bool functionLike = false;
    std::vector<std::string_view> params;
    if (row[k].is(PpKind::LParen) && row[k].space == 0) {
        functionLike = true;
        ++k;
        if (row[k].is(PpKind::RParen)) {
            ++k;
        } else {
            for (;;) {
                if (!row[k].is(PpKind::Name)) {
                    error("syntax error in macro parameters");
                    return;
                }
                const std::string_view param = row[k].view();
                if (std::find(params.begin(), params.end(), param) != params.end())
                    error("duplicate macro argument '" + std::string(param) + "'");
                params.push_back(param);
                ++k;
                if (row[k].is(PpKind::Comma)) {
                    ++k;
                    continue;
                }
                if (row[k].is(PpKind::RParen)) {
                    ++k;
                    break;
                }
                error("syntax error in macro parameters");
                return;
            }
        }
    }
    PpRow replacement;
    for (; k < row.size() && !row[k].is(PpKind::NewLine) && !row[k].is(PpKind::EndOfFile); ++k)
        replacement.push_back(row[k]);

    if (macro->defined() && !sameDefinition(*macro, functionLike, params, replacement))
        error("macro redefinition of " + std::string(name));

    // The definition outlives the line: its texts move to permanent storage.
    for (std::string_view &param : params)
        param = std::string_view(m_permanentText.copy(param), param.size());
    for (PpToken &t : replacement) {
        t.text = m_permanentText.copy(t.view());
        t.hideSet = 0;
        t.copied = false;
    }
    macro->functionLike = functionLike;
    macro->parameters = std::move(params);
    macro->replacement = std::move(replacement);
    macro->parameterIndex.assign(macro->replacement.size(), -1);
    for (std::size_t i = 0; i < macro->replacement.size(); ++i) {
        const PpToken &t = macro->replacement[i];
        if (!t.is(PpKind::Name))
            continue;
        for (std::size_t p = 0; p < macro->parameters.size(); ++p)
            if (macro->parameters[p] == t.view()) {
                macro->parameterIndex[i] = static_cast<std::int16_t>(p);
                break;
            }
    }
    macro->flags |= PpMacro::Defined;
    noteMacroName(macro->name);
}

void Preprocessor::defineFromCommandLine(const char *argument)
{
    const char letter = argument[1];
    PpRow row;
    tokenizeText("<cmdarg>", argument + 2, row);
    defineOrUndefineMacro(row, letter);
}

void Preprocessor::defineOrUndefineMacro(PpRow &row, char letter)
{
    auto illegal = [&]() { fatal("illegal -D or -U argument " + joinTokens(row, 0, row.size())); };
    if (letter == 'U') {
        if (row.size() != 1 || !row[0].is(PpKind::Name))
            illegal();
        if (PpMacro *m = lookupMacro(row[0].view(), false); m && !(m->flags & PpMacro::Fixed))
            m->flags &= ~PpMacro::Defined;
        return;
    }
    if (row.empty() || !row[0].is(PpKind::Name))
        illegal();
    PpRow replacement;
    if (row.size() == 1) {
        replacement.push_back(numberToken("1"));
    } else if (row[1].is(PpKind::Assign)) {
        replacement.assign(row.begin() + 2, row.end());
    } else {
        illegal();
    }
    PpMacro *macro = lookupMacro(row[0].view(), true);
    for (PpToken &t : replacement) {
        t.text = m_permanentText.copy(t.view());
        t.hideSet = 0;
    }
    if (!replacement.empty())
        replacement[0].space = ' ';
    macro->replacement = std::move(replacement);
    macro->parameterIndex.assign(macro->replacement.size(), -1);
    for (std::size_t i = 0; i < macro->replacement.size(); ++i)
        for (std::size_t p = 0; p < macro->parameters.size(); ++p)
            if (macro->replacement[i].is(PpKind::Name) && macro->parameters[p] == macro->replacement[i].view())
                macro->parameterIndex[i] = static_cast<std::int16_t>(p);
    macro->flags |= PpMacro::Defined;
    noteMacroName(macro->name);
}

// ---------------------------------------------------------------- hide sets

std::uint32_t Preprocessor::internHideSet(std::vector<std::uint32_t> &&members)
{
    std::string key(reinterpret_cast<const char *>(members.data()), members.size() * sizeof(std::uint32_t));
    auto it = m_hideSetIndex.find(key);
    if (it != m_hideSetIndex.end())
        return it->second;
    const auto index = static_cast<std::uint32_t>(m_hideSets.size());
    m_hideSets.push_back(std::move(members));
    m_hideSetIndex.emplace(std::move(key), index);
    return index;
}

bool Preprocessor::hideSetHas(std::uint32_t set, const PpMacro &macro) const
{
    if (set == 0)
        return false;
    const std::vector<std::uint32_t> &members = m_hideSets[set];
    return std::binary_search(members.begin(), members.end(), macro.id);
}

std::uint32_t Preprocessor::hideSetAdd(std::uint32_t set, const PpMacro &macro)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(set) << 32) | macro.id;
    auto it = m_hideSetAddCache.find(key);
    if (it != m_hideSetAddCache.end())
        return it->second;
    std::vector<std::uint32_t> members = m_hideSets[set];
    auto pos = std::lower_bound(members.begin(), members.end(), macro.id);
    if (pos == members.end() || *pos != macro.id)
        members.insert(pos, macro.id);
    const std::uint32_t result = internHideSet(std::move(members));
    m_hideSetAddCache.emplace(key, result);
    return result;
}

std::uint32_t Preprocessor::hideSetUnion(std::uint32_t a, std::uint32_t b)
{
    if (a == b || b == 0)
        return a;
    if (a == 0)
        return b;
    if (a > b)
        std::swap(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto it = m_hideSetUnionCache.find(key);
    if (it != m_hideSetUnionCache.end())
        return it->second;
    std::vector<std::uint32_t> members;
    const auto &x = m_hideSets[a];
    const auto &y = m_hideSets[b];
    std::set_union(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(members));
    const std::uint32_t result = internHideSet(std::move(members));
    m_hideSetUnionCache.emplace(key, result);
    return result;
}

// ---------------------------------------------------------------- expansion

void Preprocessor::expandRow(PpRow &row, std::size_t from, const char *pseudoName, int flags)
{
    // The arguments of a macro call are expanded within the line's own bound.
    if (m_expandNesting == 0) {
        m_expansionWork = 0;
        m_pastedBytes = 0;
    } else if (m_expandNesting > limits.argumentNesting) {
        argumentsTooDeep();
    }
    ++m_expandNesting;
    struct Leave {
        int &nesting;
        ~Leave() { --nesting; }
    } leave{m_expandNesting};
    if (pseudoName == nullptr) {
        expandFrom(row, from, flags);
        return;
    }
    // The pseudo-source names the place of messages; it has no lines to read.
    pushTextSource(pseudoName, {});
    expandFrom(row, from, flags & ~ReadLines);
    popSource();
}

void Preprocessor::chargeExpansion(std::size_t tokens, std::size_t moved)
{
    m_expansionWork += moved;
    m_unitExpansionWork += moved;
    if (tokens > limits.expansionTokens || m_expansionWork > limits.expansionWork)
        fatal("macro expansion too large");
    if (m_unitExpansionWork > limits.unitExpansionWork)
        fatal("macro expansion too large: the expansions of this unit move more than "
              + std::to_string(limits.unitExpansionWork) + " tokens");
}

void Preprocessor::argumentsTooDeep()
{
    fatal("macro arguments nested more than " + std::to_string(limits.argumentNesting) + " levels deep");
}

PpToken Preprocessor::builtinValue(const PpMacro &macro, const PpToken &at)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const PpSource *file = innermostFile();
    std::string text;
    PpKind kind = PpKind::Number;
    std::tm tm {};
    localtime_r(&m_startTime, &tm);
    char buffer[64];
    switch (macro.code) {
    case CodeLineMacro:
        text = std::to_string(file ? file->line : 0);
        break;
    case CodeFileMacro:
        kind = PpKind::String;
        text = "\"";
        for (const char *p = file ? file->name : ""; *p; ++p) {
            if (*p == '"' || *p == '\\')
                text += '\\';
            text += *p;
        }
        text += '"';
        break;
    case CodeDateMacro:
        kind = PpKind::String;
        std::snprintf(buffer, sizeof buffer, "\"%s %2d %d\"", months[tm.tm_mon], tm.tm_mday,
                      tm.tm_year + 1900);
        text = buffer;
        break;
    case CodeTimeMacro:
        kind = PpKind::String;
        std::snprintf(buffer, sizeof buffer, "\"%02d:%02d:%02d\"", tm.tm_hour, tm.tm_min, tm.tm_sec);
        text = buffer;
        break;
    case CodeStdc:
        text = "1";
        break;
    case CodeStdcVersion:
        text = "199409";
        break;
    case CodeStdcHosted:
        text = "0";
        break;
    default:
        fatal("preprocessor internal error: unknown internal macro");
    }
    PpToken t = at;
    t.text = makeText(text, true);
    t.length = static_cast<std::uint32_t>(text.size());
    t.kind = kind;
    return t;
}

void Preprocessor::expandFrom(PpRow &row, std::size_t i, int flags)
{
    while (i < row.size()) {
        const PpToken &t = row[i];
        if (!t.is(PpKind::Name) || !isMacroCandidate(t)) {
            ++i;
            continue;
        }
        PpMacro *macro = lookupMacro(t.view(), false);
        if (macro == nullptr || !(macro->flags & (PpMacro::Defined | PpMacro::Builtin))
            || hideSetHas(t.hideSet, *macro)) {
            ++i;
            continue;
        }
        if (macro->code == CodeDefined) {
            if (!(flags & DefinedIsOperator)) {
                ++i;
                continue;
            }
            const std::size_t j = i + 1;
            if (j < row.size() && row[j].is(PpKind::Name)) {
                row[i].kind = PpKind::DefinedOperator;
                row[j].kind = PpKind::DefinedOperand;
                i = j + 1;
            } else if (j + 2 < row.size() && row[j].is(PpKind::LParen) && row[j + 1].is(PpKind::Name)
                       && row[j + 2].is(PpKind::RParen)) {
                row[i].kind = PpKind::DefinedOperator;
                row[j + 1].kind = PpKind::DefinedOperand;
                i = j + 3;
            } else {
                error("syntax error in 'defined'");
                ++i;
            }
            continue;
        }
        if (macro->flags & PpMacro::Builtin) {
            row[i] = builtinValue(*macro, row[i]);
            ++i;
            continue;
        }
        if (m_hideSets[t.hideSet].size() >= maxHideSetSize) {
            error("macro '" + std::string(macro->name) + "' nested more than "
                  + std::to_string(maxHideSetSize) + " expansions deep");
            ++i;
            continue;
        }
        if (!macro->functionLike) {
            std::vector<PpRow> noArguments;
            PpRow result;
            substitute(*macro, noArguments, result, flags);
            const std::uint32_t hideSet = hideSetAdd(t.hideSet, *macro);
            spliceResult(row, i, i + 1, result, hideSet);
            continue;  // rescan from the start of the result
        }
        if (!expandFunctionLike(row, i, *macro, flags))
            ++i;
    }
}

bool Preprocessor::readMoreLine(PpRow &row, bool stopAtDirective)
{
    if (!m_pending.empty())
        return false;
    const std::size_t before = row.size();
    const int linesBefore = m_src->linesConsumed;
    readTokens(row, false);
    if (row[before].is(PpKind::EndOfFile) || (stopAtDirective && row[before].is(PpKind::Hash))) {
        // The line loop must see this line itself: an end of file or a directive.
        m_pending.assign(row.begin() + static_cast<std::ptrdiff_t>(before), row.end());
        row.resize(before);
        m_pendingLines = m_src->linesConsumed - linesBefore;
        m_src->linesConsumed = linesBefore;
        return false;
    }
    return true;
}

bool Preprocessor::expandFunctionLike(PpRow &row, std::size_t &i, PpMacro &macro, int flags)
{
    // Find '(' past new lines, reading further lines when the row is a source line.
    std::size_t j = i + 1;
    for (;;) {
        if (j >= row.size())
            return false;
        if (!row[j].is(PpKind::NewLine))
            break;
        if (!(flags & ReadLines))
            return false;
        if (j + 1 == row.size() && !readMoreLine(row, true))
            return false;
        ++j;
    }
    if (!row[j].is(PpKind::LParen))
        return false;

    std::vector<PpRow> args;
    PpRow current;
    bool any = false;
    int depth = 0;
    std::size_t k = j + 1;
    for (;;) {
        if (k >= row.size() || (row[k].is(PpKind::NewLine) && !(flags & ReadLines))) {
            error("end of file in macro argument list");
            return false;
        }
        PpToken tok = row[k];
        if (tok.is(PpKind::NewLine)) {
            row.erase(row.begin() + static_cast<std::ptrdiff_t>(k));
            if (k == row.size() && !readMoreLine(row, false)) {
                error("end of file in macro argument list");
                return false;
            }
            if (row[k].space == 0)
                row[k].space = ' ';
            continue;
        }
        if (tok.is(PpKind::LParen)) {
            if (++depth > limits.argumentNesting)
                argumentsTooDeep();
        } else if (tok.is(PpKind::RParen)) {
            if (depth == 0)
                break;
            --depth;
        } else if (tok.is(PpKind::Comma) && depth == 0) {
            args.push_back(std::move(current));
            current.clear();
            if (static_cast<int>(args.size()) > maxMacroArguments)
                fatal("too many macro arguments");
            any = true;
            ++k;
            continue;
        }
        if (tok.is(PpKind::HashHash))
            tok.kind = PpKind::QuotedHashHash;
        current.push_back(tok);
        any = true;
        ++k;
    }
    // "()" is one empty argument for a one-parameter macro (as the C standard's examples
    // use it) and no argument otherwise.
    if (any || macro.parameters.size() == 1)
        args.push_back(std::move(current));
    if (static_cast<int>(args.size()) > maxMacroArguments)
        fatal("too many macro arguments");
    if (args.size() != macro.parameters.size()) {
        error("disagreement in number of macro arguments to '" + std::string(macro.name) + "'");
        row[i].hideSet = hideSetAdd(row[i].hideSet, macro);
        return false;
    }
    // The arguments stay held while calls inside them expand, and so does each expanded
    // copy that substitute makes: both count until this call is spliced in.
    struct Held {
        std::size_t &total;
        std::size_t before;
        ~Held() { total = before; }
    } held{m_heldArgumentTokens, m_heldArgumentTokens};
    for (const PpRow &arg : args)
        m_heldArgumentTokens += 2 * arg.size();
    if (m_heldArgumentTokens > limits.heldArgumentTokens)
        fatal("macro expansion too large");
    PpRow result;
    const std::uint32_t hideSet = hideSetAdd(row[i].hideSet, macro);
    substitute(macro, args, result, flags);
    spliceResult(row, i, k + 1, result, hideSet);
    return true;
}

void Preprocessor::substitute(PpMacro &macro, std::vector<PpRow> &args, PpRow &result, int flags)
{
    const PpRow &rep = macro.replacement;
    std::vector<PpRow> expanded(args.size());
    std::vector<bool> done(args.size(), false);
    for (std::size_t r = 0; r < rep.size(); ++r) {
        const PpToken &tok = rep[r];
        const int param = macro.parameterIndex[r];
        if (macro.functionLike && tok.is(PpKind::Hash)) {
            if (r + 1 < rep.size() && macro.parameterIndex[r + 1] >= 0) {
                PpToken s = stringize(args[macro.parameterIndex[r + 1]]);
                s.space = tok.space;
                result.push_back(s);
                ++r;
            } else {
                error("'#' is not followed by a macro parameter");
                result.push_back(tok);
            }
            continue;
        }
        if (param < 0) {
            result.push_back(tok);
            continue;
        }
        const bool pasted = (r > 0 && rep[r - 1].is(PpKind::HashHash))
            || (r + 1 < rep.size() && rep[r + 1].is(PpKind::HashHash));
        const PpRow *source = &args[param];
        if (!pasted) {
            if (!done[param]) {
                expanded[param] = args[param];
                bool candidates = false;
                for (const PpToken &a : args[param])
                    candidates = candidates || (a.is(PpKind::Name) && isMacroCandidate(a));
                if (candidates)
                    expandRow(expanded[param], 0, "<macro>", flags & DefinedIsOperator);
                done[param] = true;
            }
            source = &expanded[param];
        }
        if (source->empty()) {
            if (pasted) {
                PpToken mark;
                mark.text = "";
                mark.kind = PpKind::Placemarker;
                mark.space = tok.space;
                result.push_back(mark);
            }
            continue;
        }
        const std::size_t first = result.size();
        chargeExpansion(first + source->size(), source->size());
        result.insert(result.end(), source->begin(), source->end());
        // Only the replacement's own "##" pastes; one an argument brought stays as it is.
        for (std::size_t a = first; a < result.size(); ++a)
            if (result[a].is(PpKind::HashHash))
                result[a].kind = PpKind::QuotedHashHash;
        result[first].space = tok.space;
        result[first].padded = false;
    }
    pasteTokens(result);
    for (PpToken &t : result)
        t.copied = true;
}

void Preprocessor::pasteTokens(PpRow &result)
{
    bool pasted = false;
    for (std::size_t r = 0; r < result.size();) {
        if (!result[r].is(PpKind::HashHash)) {
            ++r;
            continue;
        }
        pasted = true;
        if (r == 0 || r + 1 == result.size()) {
            error("'##' occurs at border of replacement");
            ++r;
            continue;
        }
        const PpToken left = result[r - 1];
        const PpToken right = result[r + 1];
        const auto at = result.begin() + static_cast<std::ptrdiff_t>(r);
        if (left.is(PpKind::Placemarker)) {
            result[r - 1] = right;
            result[r - 1].space = left.space;
            result[r - 1].padded = left.padded;
            result.erase(at, at + 2);
            continue;
        }
        if (right.is(PpKind::Placemarker)) {
            result.erase(at, at + 2);
            continue;
        }
        m_pastedBytes += std::size_t(left.length) + right.length;
        if (m_pastedBytes > limits.pastedBytes)
            fatal("macro expansion too large");
        std::string text(left.view());
        text += right.view();
        PpRow produced;
        tokenizeText("<##>", text, produced);
        if (produced.size() != 1 || produced[0].is(PpKind::Other))
            warning("bad token " + joinTokens(produced, 0, produced.size()) + " produced by ##");
        if (!produced.empty()) {
            produced[0].space = left.space;
            produced[0].padded = left.padded;
        }
        result.erase(at - 1, at + 2);
        result.insert(result.begin() + static_cast<std::ptrdiff_t>(r - 1), produced.begin(), produced.end());
        // A following "##" pastes onto the last token produced.
        r = r - 1 + produced.size();
    }
    if (!pasted) {
        for (PpToken &t : result)
            if (t.is(PpKind::QuotedHashHash))
                t.kind = PpKind::HashHash;
        return;
    }
    std::erase_if(result, [](const PpToken &t) { return t.is(PpKind::Placemarker); });
    for (PpToken &t : result)
        if (t.is(PpKind::QuotedHashHash))
            t.kind = PpKind::HashHash;
}

PpToken Preprocessor::stringize(const PpRow &arg)
{
    std::string text = "\"";
    bool first = true;
    for (const PpToken &t : arg) {
        if (t.is(PpKind::Placemarker))
            continue;
        const bool blank = !first && t.space != 0 && !t.padded;
        if (text.size() + 2 * t.length + (blank ? 1 : 0) >= 502) {
            error("stringified macro argument is too long");
            break;
        }
        if (blank)
            text += ' ';
        if (t.is(PpKind::String) || t.is(PpKind::CharConst)) {
            for (char c : t.view()) {
                if (c == '"' || c == '\\')
                    text += '\\';
                text += c;
            }
        } else {
            text.append(t.text, t.length);
        }
        first = false;
    }
    text += '"';
    PpToken s;
    s.text = makeText(text, false);
    s.length = static_cast<std::uint32_t>(text.size());
    s.kind = PpKind::String;
    return s;
}

void Preprocessor::spliceResult(PpRow &row, std::size_t begin, std::size_t end, PpRow &result,
                                std::uint32_t hideSet)
{
    for (PpToken &t : result)
        if (t.is(PpKind::Name))
            t.hideSet = hideSetUnion(t.hideSet, hideSet);

    // No two tokens may run together in the output, except next to separators.
    // The blank given is padding: a later '#' of the result must not see it, so that
    // xstr(INCFILE(2).h) still gives "vers2.h".
    auto border = [](PpToken &t, PpKind before) {
        if (isSeparator(t.kind) || isSeparator(before)) {
            if (t.copied) {
                t.space = 0;
                t.padded = false;
            } else if (t.space) {
                t.space = ' ';
            }
        } else if (t.space == 0 || t.padded) {
            t.space = ' ';
            t.padded = true;
        } else {
            t.space = ' ';
        }
    };
    const PpKind before = begin > 0 ? row[begin - 1].kind : PpKind::NewLine;
    if (!result.empty())
        border(result.front(), before);
    if (end < row.size())
        border(row[end], result.empty() ? before : result.back().kind);

    const std::size_t oldLength = end - begin;
    const std::size_t newLength = result.size();
    // Every token behind the splice moves when the lengths differ.
    chargeExpansion(row.size() - oldLength + newLength,
                    newLength + (newLength != oldLength ? row.size() - end : 0));
    const auto first = row.begin() + static_cast<std::ptrdiff_t>(begin);
    if (newLength > oldLength)
        row.insert(first + static_cast<std::ptrdiff_t>(oldLength), newLength - oldLength, PpToken {});
    else if (newLength < oldLength)
        row.erase(first + static_cast<std::ptrdiff_t>(newLength), first + static_cast<std::ptrdiff_t>(oldLength));
    std::copy(result.begin(), result.end(), row.begin() + static_cast<std::ptrdiff_t>(begin));
}
