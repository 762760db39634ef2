// Parses a C text in a fresh unit with diagnostics captured, so parser tests state a source
// and the diagnostics, types, data or statement trees it must give.
#pragma once

#include "FrontEndTestSupport.h"
#include "core/HException.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/CParser.h"

#include <cstdio>
#include <string>
#include <vector>

// Keeps the data operations the parser sends to the target as one line of text each, so a
// test states the exact sequence of sections, symbols and bytes an initialiser gives.
class RecordingTarget : public MSP430Interface {
public:
    using MSP430Interface::MSP430Interface;
    std::vector<std::string> log;

    void selectSection(const char *section) override { log.push_back(std::string("section ") + section); }
    void exportSymbol(SymbolEntry *p) override { log.push_back("export " + name(p)); }
    void placeGlobal(SymbolEntry *p) override { log.push_back("place " + name(p)); }
    void importSymbol(SymbolEntry *p) override { log.push_back("import " + name(p)); }
    void emitZeroFill(int n) override { log.push_back("zero " + std::to_string(n)); }
    void emitAddressData(SymbolEntry *p) override { log.push_back("address " + name(p)); }
    void emitConstantData(int suffix, int size, std::uint64_t value) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "const %c%d %llx", "?FFFFIUPZVVB"[suffix & 15], size,
                      static_cast<unsigned long long>(value));
        log.push_back(text);
    }
    void emitStringData(int n, const char *bytes) override
    {
        std::string text = "string";
        for (int i = 0; i < n; ++i) {
            char b[4];
            std::snprintf(b, sizeof b, " %02x", static_cast<unsigned char>(bytes[i]));
            text += b;
        }
        log.push_back(text);
    }
    void defineOffsetSymbol(SymbolEntry *q, SymbolEntry *p, long n) override
    {
        MSP430Interface::defineOffsetSymbol(q, p, n);
        log.push_back("offset " + name(p) + " " + std::to_string(n));
    }
    void setDebugType(SymbolEntry *) override {}

    // The lines from the first one that places the named symbol up to the next placement.
    std::string dataOf(const std::string &symbol) const
    {
        std::string out;
        bool in = false;
        for (const std::string &line : log) {
            if (line.rfind("place ", 0) == 0) {
                if (in)
                    break;
                in = line == "place " + symbol;
                continue;
            }
            if (in && line.rfind("section ", 0) != 0 && line.rfind("export ", 0) != 0 &&
                line.rfind("import ", 0) != 0)
                out += (out.empty() ? "" : "; ") + line;
        }
        return out;
    }

private:
    static std::string name(const SymbolEntry *p)
    {
        if (p->offsetBase)
            return name(p->offsetBase) + "+" + std::to_string(p->offset);
        return p->name ? std::string(p->name->text) : std::string("?");
    }
};

class ParserTest : public FrontEndTest {
protected:
    CParser &parse(const std::string &source)
    {
        m_source = source;
        m_lexer = std::make_unique<CLexer>(comp);
        m_lexer->initLexer(m_source.data(), m_source.size());
        m_parser = std::make_unique<CParser>(comp, *m_lexer);
        m_data.log.clear();
        m_parser->setDataTarget(&m_data);
        installControlLines(comp, *m_lexer, *m_parser);
        try {
            m_parser->parseTranslationUnit();
            m_parser->finishTranslationUnit();
        } catch (const HException &e) {
            // Too many errors end the unit here as they end mccomp's run.
            m_stoppedBy = e.message();
        }
        return *m_parser;
    }
    CParser &parser() { return *m_parser; }
    SymbolEntry *symbol(const char *name)
    {
        return findSymbol(internName(name, 2), comp.scopes.globals);
    }
    SymbolEntry *tag(const char *name) { return findSymbol(internName(name, 2), comp.scopes.types); }
    // The body of the named function as an indented dump.
    std::string body(const char *name)
    {
        for (const FunctionDefinition &f : m_parser->functions())
            if (std::string(f.function->name->text) == name)
                return dumpStatement(comp, f.body);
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

    RecordingTarget m_data{comp};

private:
    std::string m_source;
    std::string m_stoppedBy;  // the message of an exception that ended the unit early
    std::unique_ptr<CLexer> m_lexer;
    std::unique_ptr<CParser> m_parser;
};
