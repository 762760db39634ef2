// The back end that stands in until code generation exists: it accepts exactly the target
// options the real one takes and refuses to compile rather than write a wrong object file.
#include "toolchain/compiler/CompilerBackEnd.h"

#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/Preprocessor.h"
#include "toolchain/compiler/TargetInterface.h"

CompilerBackEnd::~CompilerBackEnd() = default;

bool UnavailableBackEnd::handleOption(const char *text)
{
    return targetInterface().handleOption(text);
}

void UnavailableBackEnd::compile(const Preprocessor &preprocessor, const std::string &)
{
    // The front end still checks the whole unit, so errors in the source are reported.
    {
        TranslationUnit unit;
        const std::string &text = preprocessor.output();
        CLexer lexer;
        lexer.initLexer(text.data(), text.size());
        CParser parser(lexer);
        installControlLines(lexer, parser);
        parser.parseTranslationUnit();
        parser.finishTranslationUnit();
        if (diagnosticsSink().errorCount() > 0)
            return;
    }
    diagnosticsSink().error() << "compiling C to object code is not available in this build; "
                                 "use -e or -E to preprocess"
                              << '\n';
}
