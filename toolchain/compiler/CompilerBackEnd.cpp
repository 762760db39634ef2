// The seam between mccomp's command line and the MSP430 back end: one translation unit is
// parsed, its functions are generated as they complete (with the optimiser, at its end), and
// the object file is written.
#include "toolchain/compiler/CompilerBackEnd.h"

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
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"

#include <algorithm>


CompilerBackEnd::~CompilerBackEnd() = default;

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

} // namespace

bool MSP430BackEnd::compile(const Preprocessor &preprocessor, const std::string &outputFile)
{
    CompilerSettings &settings = m_compilation.settings;
    if (settings.optimisationLevel <= 0 || !settings.inlineCalledOnce)
        return compileUnit(preprocessor, outputFile, [](long, int) { return true; }, nullptr);
    // Functions called once are taken into their callers where neither the code nor the stack
    // comes out bigger for it: the unit is compiled without that first, as it always was, then
    // with it once more without a word (its messages are the same), and the better object stays.
    settings.inlineCalledOnce = false;
    long separate = 0;
    int separateStack = 0;
    bool candidates = false;
    const bool written = compileUnit(
        preprocessor, outputFile,
        [&](long bytes, int stack) {
            separate = bytes;
            separateStack = stack;
            return true;
        },
        &candidates);
    settings.inlineCalledOnce = true;
    ToolDiagnostics &diagnostics = m_compilation.diagnostics;
    if (!written || !candidates || diagnostics.errorCount() > 0)
        return written;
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
    // The second object replaces the first only when it compiled cleanly, is no bigger and
    // needs no more stack.
    compileUnit(preprocessor, outputFile,
                [&](long bytes, int stack) {
                    return diagnostics.errorCount() == errors && bytes <= separate && stack <= separateStack;
                },
                nullptr);
    return true;
}

bool MSP430BackEnd::compileUnit(const Preprocessor &preprocessor, const std::string &outputFile,
                                const std::function<bool(long, int)> &keep, bool *candidates)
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
    target.endModule();
    if (candidates)
        *candidates = parser.hasCalledOnceFunctions();
    if (diagnostics.errorCount() > 0)
        return false;
    applyOutputSections(m_compilation, parser.sections);
    if (!keep(moduleCodeBytes(m_compilation), deepestStack(m_compilation)))
        return true;
    return writeObjectFile(m_compilation, outputFile);
}
