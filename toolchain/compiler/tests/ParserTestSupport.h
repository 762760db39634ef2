// Parses a C text in a fresh unit with diagnostics captured, so parser tests state a source
// and the diagnostics, types, data or statement trees it must give.
#pragma once

#include "FrontEndTestSupport.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"

class ParserTest : public FrontEndTest {
protected:
    CParser &parse(const std::string &source)
    {
        m_source = source;
        m_lexer = std::make_unique<CLexer>();
        m_lexer->initLexer(m_source.data(), m_source.size());
        m_parser = std::make_unique<CParser>(*m_lexer);
        m_parser->parseTranslationUnit();
        m_parser->finishTranslationUnit();
        return *m_parser;
    }
    SymbolEntry *symbol(const char *name)
    {
        return findSymbol(internName(name, 2), scopes().globals);
    }
    SymbolEntry *tag(const char *name) { return findSymbol(internName(name, 2), scopes().types); }
    // The body of the named function as an indented dump.
    std::string body(const char *name)
    {
        for (const FunctionDefinition &f : m_parser->functions())
            if (std::string(f.function->name->text) == name)
                return dumpStatement(f.body);
        return "(no function)";
    }
    const FunctionDefinition *function(const char *name)
    {
        for (const FunctionDefinition &f : m_parser->functions())
            if (std::string(f.function->name->text) == name)
                return &f;
        return nullptr;
    }
    void TearDown() override
    {
        m_parser.reset();
        m_lexer.reset();
        FrontEndTest::TearDown();
    }

private:
    std::string m_source;
    std::unique_ptr<CLexer> m_lexer;
    std::unique_ptr<CParser> m_parser;
};
