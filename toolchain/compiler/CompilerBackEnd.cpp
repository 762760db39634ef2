// The seam between mccomp's command line and the MSP430 back end: one translation unit is
// parsed, its functions are generated as they complete (with the optimiser, at its end), and
// the object file is written.
#include "toolchain/compiler/CompilerBackEnd.h"

#include "core/OutputFile.h"
#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/compiler/Inlining.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>


CompilerBackEnd::~CompilerBackEnd() = default;

MSP430BackEnd::MSP430BackEnd(Compilation &compilation) : m_compilation(compilation) {}

MSP430BackEnd::~MSP430BackEnd() = default;

bool MSP430BackEnd::handleOption(const char *text)
{
    return m_compilation.target.handleOption(text);
}

namespace {

// The pragma-chosen kinds of the unit's sections, its libraries and attributes.
void applyOutputSections(Compilation &comp, const OutputSections &sections)
{
    BackEndModule &b = comp.module;
    for (const auto &[name, kind] : sections.kinds) {
        if (VobjSection *section = b.module->findSectionInfo(vobjIntern(name)))
            if (section->sectionKind() == 0)
                section->setKind(std::uint32_t(kind));
    }
    for (const std::string &library : sections.libraries)
        b.module->addLibrary(vobjIntern(library));
    for (const auto &[key, value] : sections.attributes)
        b.module->setAttribute(vobjIntern(key), vobjIntern(value));
}

// The bytes of the module's code sections, as the size benchmarks count them: the interrupt
// section, where the MSP430X's 16-bit pointers to functions go, is left out.
long moduleCodeBytes(const Compilation &comp)
{
    long total = 0;
    if (!comp.module.module)
        return total;
    const VobjSection *isr =
        comp.module.module->findSectionInfo(vobjIntern(comp.settings.sectionNames[CompilerSettings::IsrSection]));
    for (VobjSection *section : comp.module.module->sections)
        if (section->sectionKind() == VobjSectionKindCode && section != isr)
            for (VobjFragment *fragment : section->fragments)
                for (VobjInsn *item : fragment->items)
                    total += std::max(item->size(), 0);
    return total;
}

// What a function of an object came to, by name (the trials of a unit have records of their own).
struct FunctionFigures {
    long bytes = 0;
    int own = 0;
    int depth = 0;  // from its entry, through the unit's calls
    std::vector<std::pair<std::string, int>> calls;  // callee, bytes below its return address
};
using UnitFigures = std::map<std::string, FunctionFigures>;

std::string functionName(const SymbolEntry *function)
{
    return function && function->name ? std::string(function->name->text, size_t(function->name->length))
                                       : std::string();
}

UnitFigures unitFigures(const Compilation &comp)
{
    UnitFigures figures;
    const auto depths = stackDepths(comp);
    for (const auto &[function, stack] : comp.module.stacks) {
        FunctionFigures &f = figures[functionName(function)];
        f.bytes = stack.bytes;
        f.own = stack.own;
        if (const auto found = depths.find(function); found != depths.end())
            f.depth = found->second;
        for (const auto &[callee, below] : stack.calls)
            f.calls.emplace_back(functionName(callee), below);
    }
    return figures;
}

// The callers a trial with functions called once taken in made worse, each with the functions
// taken into it: its code bigger than its own and theirs apart, or its stack deeper than apart,
// the functions it still calls counted as they were apart. A function taken into one that is
// taken in turn ends in the code of the last: that one is measured, and the pairs name the
// caller each was taken into, as the next trial meets it.
std::set<std::pair<std::string, std::string>> worseCallers(const UnitFigures &apart, const UnitFigures &trial,
                                                           const std::map<std::string, std::string> &into,
                                                           const std::set<std::string> &conditional)
{
    std::map<std::string, std::vector<std::string>> taken;
    for (const auto &[callee, caller] : into)
        taken[calledOnceHolder(into, caller)].push_back(callee);
    auto depthApart = [&](const std::string &name) {
        if (const auto found = apart.find(name); found != apart.end())
            return found->second.depth;
        const auto found = trial.find(name);
        return found == trial.end() ? 0 : found->second.depth;
    };
    std::set<std::pair<std::string, std::string>> worse;
    for (const auto &[caller, callees] : taken) {
        const auto now = trial.find(caller);
        const auto before = apart.find(caller);
        bool worsened = now == trial.end() || before == apart.end();
        if (!worsened) {
            long bytes = before->second.bytes;
            for (const std::string &callee : callees)
                if (const auto found = apart.find(callee); found != apart.end())
                    bytes += found->second.bytes;
            int depth = now->second.own;
            for (const auto &[callee, below] : now->second.calls)
                depth = std::max(depth, below + 2 + (callee == caller ? 0 : depthApart(callee)));
            worsened = now->second.bytes > bytes || depth > before->second.depth;
        }
        // Those taken in where only some evaluations call them go first.
        const bool some = std::any_of(callees.begin(), callees.end(),
                                      [&](const std::string &callee) { return conditional.count(callee) > 0; });
        if (worsened)
            for (const std::string &callee : callees)
                if (!some || conditional.count(callee))
                    worse.emplace(callee, into.at(callee));
    }
    return worse;
}

// How deep a trial's stack goes against another compile of the unit: deeper when the unit's
// deepest chain or that of any function its code does not call (an entry: main, a handler, one
// called from another unit or through a pointer) goes deeper, though others come out shallower.
// A function called in the unit counts in its callers' depth.
enum class StackAgainst { Deeper, Same, Shallower };

StackAgainst stackAgainst(const UnitFigures &trial, int trialDeepest, const UnitFigures &other, int otherDeepest)
{
    if (trialDeepest > otherDeepest)
        return StackAgainst::Deeper;
    std::set<std::string> called;
    for (const auto &[name, figures] : trial)
        for (const auto &[callee, below] : figures.calls)
            if (callee != name)
                called.insert(callee);
    bool shallower = trialDeepest < otherDeepest;
    for (const auto &[name, figures] : trial) {
        const auto found = other.find(name);
        if (called.count(name) || found == other.end())
            continue;
        if (figures.depth > found->second.depth)
            return StackAgainst::Deeper;
        shallower = shallower || figures.depth < found->second.depth;
    }
    return shallower ? StackAgainst::Shallower : StackAgainst::Same;
}

// Trials of a unit with functions called once taken in, the later ones leaving out of their
// callers those that made them worse before.
constexpr int calledOnceTrials = 3;

} // namespace

bool MSP430BackEnd::compile(const Preprocessor &preprocessor, const std::string &outputFile)
{
    CompilerSettings &settings = m_compilation.settings;
    if (settings.optimisationLevel <= 0 || !settings.inlineCalledOnce)
        return compileUnit(preprocessor, outputFile, [](long, int) { return Keep::Write; }, nullptr);
    // Functions called once are taken into their callers where the stack comes out shallower
    // for it and the code no bigger than the unit's without the optimiser, or the stack as deep
    // and the code smaller: the unit is compiled without that first, as it always was, then
    // with it without a word (its messages are the same), up to a few times, and the better
    // object stays. Each object written meanwhile waits unnamed for the next to replace it, and
    // only the last is synced and named.
    settings.inlineCalledOnce = false;
    settings.calledOnceApart.clear();
    long separate = 0;
    int separateStack = 0;
    UnitFigures separateFigures;
    bool candidates = false;
    const bool written = compileUnit(
        preprocessor, outputFile,
        [&](long bytes, int stack) {
            separate = bytes;
            separateStack = stack;
            separateFigures = unitFigures(m_compilation);
            return candidates ? Keep::Pending : Keep::Write;
        },
        &candidates);
    settings.inlineCalledOnce = true;
    ToolDiagnostics &diagnostics = m_compilation.diagnostics;
    if (!written || !candidates || diagnostics.errorCount() > 0)
        return commitPendingObjectFile(outputFile, m_pending) && written;
    const int errors = diagnostics.errorCount();
    const int warnings = diagnostics.warningCount();
    diagnostics.setMuted(true);
    struct Unmute {
        ToolDiagnostics &diagnostics;
        int errors, warnings;
        ~Unmute()
        {
            diagnostics.setMuted(false);
            diagnostics.setCounts(errors, warnings);
        }
    } unmute{diagnostics, errors, warnings};
    // A trial's object replaces the best so far only when it compiled cleanly, no entry of the
    // unit comes out deeper and either some comes out shallower with no more code than the unit
    // compiled without the optimiser (the size -O must never pass), or none does and the code
    // is smaller. That bound costs a compile of its own, made only when a trial needs it; the
    // trial's object and figures wait for it in memory. A trial leaves its worse callers without
    // the functions taken into them for the next, as long as that changes anything.
    struct Apart {
        std::set<std::pair<std::string, std::string>> &pairs;
        ~Apart() { pairs.clear(); }
    } apart{settings.calledOnceApart};
    std::optional<long> codeBound;
    UnitFigures bestFigures = separateFigures;
    int bestStack = separateStack;
    long bestBytes = separate + 1;
    // A trial whose better object could not be written leaves the file as it was, but the
    // run has failed all the same.
    bool trialsWritten = true;
    for (int trial = 0; trial < calledOnceTrials; ++trial) {
        bool clean = false;
        std::set<std::pair<std::string, std::string>> worse;
        const auto decide = [&](long bytes, int stack, UnitFigures &figures, StackAgainst against,
                                const std::map<std::string, std::string> &into, const std::set<std::string> &conditional) {
            worse = worseCallers(separateFigures, figures, into, conditional);
            if (bytes > codeBound.value_or(separate) || against == StackAgainst::Deeper ||
                (against == StackAgainst::Same && bytes >= bestBytes))
                return false;
            bestFigures = std::move(figures);
            bestStack = stack;
            bestBytes = bytes;
            return true;
        };
        // A trial judged once the bound is known: what it came to, its object held meanwhile.
        struct Waiting {
            long bytes;
            int stack;
            UnitFigures figures;
            StackAgainst against;
            std::map<std::string, std::string> into;
            std::set<std::string> conditional;
        };
        std::optional<Waiting> waiting;
        const auto judge = [&](long bytes, int stack) {
            clean = diagnostics.errorCount() == errors;
            if (!clean)
                return Keep::Drop;
            UnitFigures figures = unitFigures(m_compilation);
            const StackAgainst against = stackAgainst(figures, stack, bestFigures, bestStack);
            const FrontEndState &frontEnd = m_compilation.frontEnd;
            if (against == StackAgainst::Shallower && bytes > separate && !codeBound) {
                waiting = Waiting{bytes, stack, std::move(figures), against, frontEnd.calledOnceInto,
                                  frontEnd.calledOnceConditionally};
                return Keep::Hold;
            }
            return decide(bytes, stack, figures, against, frontEnd.calledOnceInto, frontEnd.calledOnceConditionally)
                ? Keep::Pending
                : Keep::Drop;
        };
        m_held.clear();
        m_holdFailed = false;
        if (!compileUnit(preprocessor, outputFile, judge, nullptr) && clean && !m_holdFailed)
            trialsWritten = false;
        if (clean && waiting) {
            codeBound = std::max(separate, plainCodeBytes(preprocessor, outputFile, errors, warnings));
            if (m_holdFailed) {
                // Its object could not be kept: the trial is compiled again, now judged at once.
                if (!compileUnit(preprocessor, outputFile, judge, nullptr) && clean)
                    trialsWritten = false;
            } else if (decide(waiting->bytes, waiting->stack, waiting->figures, waiting->against, waiting->into,
                              waiting->conditional)) {
                trialsWritten = writeHeldObjectFile(outputFile, m_held, m_pending) && trialsWritten;
            }
            m_held = {};
        }
        if (!clean)
            break;
        const size_t before = apart.pairs.size();
        apart.pairs.insert(worse.begin(), worse.end());
        if (apart.pairs.size() == before)
            break;
    }
    return commitPendingObjectFile(outputFile, m_pending) && trialsWritten;
}

long MSP430BackEnd::plainCodeBytes(const Preprocessor &preprocessor, const std::string &outputFile, int errors,
                                   int warnings)
{
    CompilerSettings &settings = m_compilation.settings;
    const int level = settings.optimisationLevel;
    settings.optimisationLevel = 0;
    long bytes = -1;
    compileUnit(
        preprocessor, outputFile,
        [&](long plain, int) {
            bytes = plain;
            return Keep::Drop;
        },
        nullptr);
    settings.optimisationLevel = level;
    ToolDiagnostics &diagnostics = m_compilation.diagnostics;
    if (diagnostics.errorCount() != errors)
        bytes = -1;
    diagnostics.setCounts(errors, warnings);
    return bytes;
}

bool MSP430BackEnd::compileUnit(const Preprocessor &preprocessor, const std::string &outputFile,
                                const std::function<Keep(long, int)> &keep, bool *candidates)
{
    MSP430Interface &target = m_compilation.target;
    ToolDiagnostics &diagnostics = m_compilation.diagnostics;
    TranslationUnit unit(m_compilation);
    // Released before the unit's records, which the module's objects point into.
    struct ModuleGuard {
        Compilation &comp;
        ~ModuleGuard()
        {
            setOutputSections(comp, nullptr);
            dropModule(comp);
        }
    } guard{m_compilation};
    target.beginModule();
    m_compilation.module.files = preprocessor.dependencies();
    const std::string &text = preprocessor.output();
    CLexer lexer(m_compilation);
    lexer.initLexer(text.data(), text.size());
    CParser parser(m_compilation, lexer);
    setOutputSections(m_compilation, &parser.sections);
    parser.onFunction = [this](const FunctionDefinition &definition) { generateFunction(m_compilation, definition); };
    installControlLines(m_compilation, lexer, parser);
    parser.parseTranslationUnit();
    parser.finishTranslationUnit();
    // Only now is every call known: a function whose calls all became copies of its value
    // needs no code of its own.
    std::vector<const SymbolEntry *> unused;
    for (const auto &[function, code] : m_compilation.module.copiedFunctionCode)
        if (usedOnlyInCopies(m_compilation, function))
            unused.push_back(function);
    for (const SymbolEntry *function : unused)
        dropFunctionCode(m_compilation, function);
    target.endModule();
    if (candidates)
        *candidates = parser.hasCalledOnceFunctions();
    if (diagnostics.errorCount() > 0)
        return false;
    applyOutputSections(m_compilation, parser.sections);
    switch (keep(moduleCodeBytes(m_compilation), deepestStack(m_compilation))) {
    case Keep::Drop:
        return true;
    case Keep::Hold:
        m_holdFailed = !holdObjectFile(m_compilation, m_held);
        return !m_holdFailed;
    case Keep::Pending:
        return writePendingObjectFile(m_compilation, outputFile, m_pending);
    case Keep::Write:
        break;
    }
    return writeObjectFile(m_compilation, outputFile);
}
