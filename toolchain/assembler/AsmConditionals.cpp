// The directives that decide which lines are assembled and how often: IF and its branches,
// the loops LOOP, REPT, REPTI and REPTC replayed as source text, and MACRO definitions.
#include "toolchain/assembler/Assembler.h"

#include <initializer_list>

namespace {

enum : int {
    CondAssembled = 1,
    CondSkipped = 2,
    CondTaken = 4,
    CondElseSeen = 8,
};

bool nameIsOneOf(std::string_view name, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (matchesLeadingWord(name, word) && name.size() == std::string_view(word).size())
            return true;
    }
    return false;
}

// A loop opener or closer is recognised by the statement's name, as the statement loop will
// read the line when the body is replayed: a label in the first column (say "loop: dec r5")
// is never taken for the keyword, and REPTI/REPTC bodies close with ENDR like the others.
bool opensLoop(std::string_view line)
{
    return nameIsOneOf(statementNameOf(line), {"LOOP", ".LOOP", "REPT", ".REPT", "REPTI", ".REPTI", "REPTC", ".REPTC"});
}

bool closesLoop(std::string_view line)
{
    return nameIsOneOf(statementNameOf(line), {"ENDLOOP", ".ENDLOOP", "ENDR", ".ENDR"});
}

// The end of a macro body is a statement named ENDM or ENDMACRO, also when written in the
// first column; the same letters inside an operand ("CALL #SENDM") are body text.
bool endsMacro(std::string_view line)
{
    static const std::initializer_list<const char *> words = {"ENDM", "ENDMACRO", ".ENDM", ".ENDMACRO"};
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    size_t end = start;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\n' && line[end] != '\r' &&
           line[end] != ';' && line[end] != ':')
        ++end;
    return nameIsOneOf(line.substr(start, end - start), words) || nameIsOneOf(statementNameOf(line), words);
}

// Reads past an operand, but never past the end of the line: a missing operand must not
// swallow the first token of the next statement.
void readPastOperand(Assembler &as)
{
    if (as.tok() != TokEndOfLine && as.tok() != TokEndOfInput)
        as.next();
}

void pushCondition(Assembler &as, int flags)
{
    as.conditionalStack.push_back(flags);
    as.updateConditionalState();
}

// The value of a condition; a missing absolute value is reported and counts as false.
bool conditionValue(Assembler &as, const char *what, int64_t *value)
{
    VobjExpr *expr = as.parseExpression();
    if (as.isAbsolute(expr, value))
        return true;
    as.reader.error() << "absolute assemble-time constant needed for " << what << '\n';
    *value = 0;
    return false;
}

void ifDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    int64_t value = 0;
    conditionValue(as, "IF", &value);
    pushCondition(as, value ? CondAssembled | CondTaken : CondSkipped);
}

void ifDefDirective(Assembler &as, int negate)
{
    as.rejectStatementLabel();
    if (as.tok() != TokIdentifier) {
        as.reader.error() << "identifier expected\n";
        pushCondition(as, CondSkipped);
    } else {
        const bool known = as.currentModule->findSymbol(as.reader.tokenName()) != nullptr;
        pushCondition(as, known != bool(negate) ? CondAssembled | CondTaken : CondSkipped);
    }
    readPastOperand(as);
}

void elifDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.conditionalStack.empty() || (as.conditionalStack.back() & CondElseSeen)) {
        as.reader.error() << (as.conditionalStack.empty() ? "no matching IF" : "ELSE precedes ELIF") << '\n';
        as.skipRestOfLine();
        return;
    }
    int64_t value = 0;
    conditionValue(as, "ELIF", &value);
    int &top = as.conditionalStack.back();
    // Once a branch was taken every later one is skipped, whatever its condition.
    if (top & CondTaken)
        top = CondSkipped | CondTaken;
    else
        top = value ? CondAssembled | CondTaken : CondSkipped;
    as.updateConditionalState();
}

void elseDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.conditionalStack.empty()) {
        as.reader.error() << "no matching IF\n";
        return;
    }
    int &top = as.conditionalStack.back();
    if (top & CondElseSeen)
        as.reader.error() << "multiple ELSE directives\n";
    top = top & CondTaken ? CondElseSeen | CondTaken | CondSkipped : CondElseSeen | CondTaken | CondAssembled;
    as.updateConditionalState();
}

void endifDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    if (as.conditionalStack.empty()) {
        as.reader.error() << "no matching IF\n";
        return;
    }
    as.conditionalStack.pop_back();
    as.updateConditionalState();
}

// A loop statement's label is defined at the loop's place and reported all the same; a
// loop without a label needs no section.
void loopLabel(Assembler &as)
{
    if (!as.statementLabel)
        return;
    as.defineStatementLabel();
    as.rejectStatementLabel();
}

// Pushes a body (or the first expansion) as the current source and the record that replays
// it; nothing is pushed when the reader refuses the text (expansion bounds).
void startExpansion(Assembler &as, std::unique_ptr<LoopRecord> record, const std::string &text)
{
    if (!as.reader.pushExpansion(text, record->fileName, record->line))
        return;
    as.reader.setKind(TokEndOfLine);
    record->depth = as.reader.depth();
    as.repeatStack.push_back(std::move(record));
}

// Expands the next argument of a REPTI record that has one; arguments that fail to expand
// (reported by the expansion) are passed over.
bool nextReptIExpansion(Assembler &as, LoopRecord &record, std::string &text)
{
    while (!record.arguments.empty()) {
        const std::string argument = record.arguments.front();
        record.arguments.pop_front();
        text = record.macro->expand(as, argument);
        if (!text.empty())
            return true;
    }
    return false;
}

void loopDirective(Assembler &as, int counted)
{
    const char *what = counted ? "REPT" : "LOOP";
    loopLabel(as);
    VobjExpr *condition = as.parseExpression();
    int64_t value = 0;
    const bool absolute = as.isAbsolute(condition, &value);
    if (!absolute)
        as.reader.error() << "absolute assemble-time constant needed for " << what << '\n';
    as.skipRestOfLine();
    auto record = std::make_unique<LoopRecord>();
    record->fileName = as.reader.fileName();
    record->line = as.reader.lineNumber();
    bool closed = false;
    const std::string body = as.readLoopBody(closed);
    if (!closed) {
        as.reader.error() << (counted ? "expected ENDR" : "expected ENDLOOP") << '\n';
        return;
    }
    if (counted && value < 0) {
        as.reader.error() << "negative count for REPT; the body is not assembled\n";
        return;
    }
    if (!absolute || value == 0)
        return;
    record->kind = counted ? LoopRecord::Rept : LoopRecord::Loop;
    record->counter = counted ? value : 100;
    record->condition = condition;
    startExpansion(as, std::move(record), body);
}

void reptIDirective(Assembler &as, int characters)
{
    loopLabel(as);
    auto record = std::make_unique<LoopRecord>();
    record->kind = LoopRecord::ReptI;
    record->fileName = as.reader.fileName();
    record->line = as.reader.lineNumber();
    std::string parameter;
    if (as.tok() == TokIdentifier)
        parameter = as.reader.tokenText();
    else
        as.reader.error() << "expected argument\n";
    readPastOperand(as);
    if (as.tok() != TokComma) {
        as.reader.error() << "expected comma\n";
        return;
    }
    std::vector<std::string> items;
    splitItemList(items, as.reader.readRestOfLine(), characters != 0);
    bool closed = false;
    const std::string body = as.readLoopBody(closed);
    if (!closed) {
        as.reader.error() << "expected ENDR\n";
        return;
    }
    if (items.empty()) {
        as.reader.error() << "no arguments for " << as.statementNameText() << "; the body is not assembled\n";
        return;
    }
    record->macro = std::make_unique<MacroDefinition>("ReptI", record->fileName, record->line);
    record->macro->compileBody({parameter}, body);
    record->arguments.assign(items.begin(), items.end());
    std::string text;
    if (nextReptIExpansion(as, *record, text))
        startExpansion(as, std::move(record), text);
}

void endLoopDirective(Assembler &as, int)
{
    as.rejectStatementLabel();
    as.endLoopIteration();
}

void macroDirective(Assembler &as, int)
{
    if (as.labelSymbol || !as.statementLabel) {
        as.reader.error() << (as.labelSymbol ? "label must not have ':' for " : "label needed for ")
                          << as.statementNameText() << '\n';
        return;
    }
    auto macro = std::make_unique<MacroDefinition>(vobjNameText(as.statementLabel), as.reader.fileName(),
                                                   as.reader.lineNumber());
    std::vector<std::string> parameters;
    if (as.tok() == TokIdentifier) {
        splitItemList(parameters, as.reader.tokenText() + as.reader.readRestOfLine(), false);
    } else if (as.tok() != TokEndOfLine && as.tok() != TokEndOfInput) {
        as.reader.error() << "expected argument\n";
        as.skipRestOfLine();
    }
    std::string body;
    for (;;) {
        const std::string line = as.tok() == TokEndOfInput ? std::string() : as.reader.readRestOfLine();
        if (line.empty()) {
            as.reader.error() << "expected ENDMACRO/ENDM\n";
            return;
        }
        if (endsMacro(line))
            break;
        body += line;
    }
    macro->compileBody(parameters, body);
    as.macroTable[as.statementLabel] = std::move(macro);
}

void unmacroDirective(Assembler &as, int)
{
    if (as.tok() == TokIdentifier)
        as.macroTable.erase(as.reader.tokenName());
    else
        as.reader.error() << "expected macro name\n";
    readPastOperand(as);
}

} // namespace

std::string Assembler::readLoopBody(bool &closed)
{
    closed = false;
    int depth = 1;
    std::string body;
    while (tok() != TokEndOfInput) {
        const std::string line = reader.readRestOfLine();
        if (line.empty())
            break;
        body += line;
        if (closesLoop(line)) {
            if (--depth == 0) {
                closed = true;
                break;
            }
        } else if (opensLoop(line)) {
            ++depth;
        }
    }
    return body;
}

void Assembler::endLoopIteration()
{
    // An end met in a source other than the body (an included file, a macro expansion) does
    // not drive the loop: restarting that source would replay the wrong text.
    if (repeatStack.empty() || repeatStack.back()->depth != reader.depth()) {
        reader.error() << "unexpected ENDLOOP\n";
        return;
    }
    LoopRecord &record = *repeatStack.back();
    const int64_t count = record.counter--;
    switch (record.kind) {
    case LoopRecord::ReptI: {
        std::string text;
        if (nextReptIExpansion(*this, record, text)) {
            reader.replaceText(text, record.line);
            return;
        }
        break;
    }
    case LoopRecord::Rept:
        if (count != 1) {
            reader.rewind(record.line);
            return;
        }
        break;
    case LoopRecord::Loop: {
        // Symbols are looked up again by name, so a SET in the body is seen.
        int64_t value = 0;
        if (!isAbsolute(rebindExpression(record.condition), &value)) {
            reader.error() << "absolute assemble-time constant needed for LOOP\n";
            break;
        }
        if (value && record.counter != 0) {
            reader.rewind(record.line);
            return;
        }
        if (value)
            reader.error() << "LOOP stopped after " << 100 - record.counter << " passes with its condition still true\n";
        break;
    }
    }
    repeatStack.pop_back();
}

void Assembler::registerConditionalDirectives()
{
    struct Entry {
        const char *name;
        HAsDirective::Function function;
        int parameter;
        bool alwaysRun;
    };
    static const Entry entries[] = {
        {".MACRO", macroDirective, 0, false},   {".UNMACRO", unmacroDirective, 0, false},
        {".LOOP", loopDirective, 0, false},     {".ENDLOOP", endLoopDirective, 0, false},
        {".ENDR", endLoopDirective, 0, false},  {".REPT", loopDirective, 1, false},
        {".REPTI", reptIDirective, 0, false},   {".REPTC", reptIDirective, 1, false},
        {".IF", ifDirective, 0, true},          {".IFDEF", ifDefDirective, 0, true},
        {".IFNDEF", ifDefDirective, 1, true},   {".ELIF", elifDirective, 0, true},
        {".ELSEIF", elifDirective, 0, true},    {".ELSE", elseDirective, 0, true},
        {".ENDIF", endifDirective, 0, true},
    };
    for (const Entry &e : entries)
        registerDirective(e.name, new HAsDirective(e.function, e.parameter), e.alwaysRun);
}
