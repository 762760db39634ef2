// The seam between mccomp's command line and the MSP430 back end: one translation unit is
// parsed, its functions are generated as they complete, and the object file is written.
#include "toolchain/compiler/CompilerBackEnd.h"

#include "core/ToolDiagnostics.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/BackEndModule.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/FunctionCodeGen.h"
#include "toolchain/preprocessor/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"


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

} // namespace

bool MSP430BackEnd::compile(const Preprocessor &preprocessor, const std::string &outputFile)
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
    if (diagnostics.errorCount() > 0)
        return false;
    applyOutputSections(m_compilation, parser.sections);
    return writeObjectFile(m_compilation, outputFile);
}
