// A fresh translation unit per test with the diagnostics captured, and small builders for
// variables, so front-end tests state a C expression and the tree or message it must give.
#pragma once

#include "core/NameTable.h"
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CSymbols.h"
#include "toolchain/compiler/CTypes.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/CompilerCommandLine.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/ExprTree.h"
#include "toolchain/compiler/FrontEndState.h"
#include "toolchain/compiler/TargetInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        comp.target.reset();
        comp.settings.ansiWarnings = 0;
        comp.settings.optimisationLevel = 0;
        comp.diagnosticSettings = CompilerDiagnosticSettings();
        m_unit = std::make_unique<TranslationUnit>(comp);
    }
    void TearDown() override { m_unit.reset(); }

    // Rebuilds the unit after the target's metrics or options changed.
    void restartUnit()
    {
        m_unit.reset();
        m_unit = std::make_unique<TranslationUnit>(comp);
    }

    std::string messages() const { return m_out.str(); }
    // Whether a message with this number was written (as "E2002:" or "W2002:").
    bool reported(int number) const
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04d: ", number);
        return m_out.str().find(text) != std::string::npos;
    }
    int errorCount() const { return m_diagnostics.errorCount(); }
    ToolDiagnostics &diagnostics() { return m_diagnostics; }
    void clearMessages()
    {
        m_out.str("");
        m_diagnostics.resetCounts();
    }

    const CTypeHandles &t() const { return comp.types; }

    SymbolEntry *global(const char *name, CType *type)
    {
        SymbolEntry *s = addSymbol(comp, internName(name, 2), comp.scopes.globals, LevelGlobal);
        s->storageClass = StorageAuto;
        s->type = type;
        comp.target.nameSymbol(s);
        return s;
    }
    SymbolEntry *local(const char *name, CType *type)
    {
        if (comp.scopes.level < LevelLocal)
            comp.scopes.level = LevelLocal;  // as inside a function body
        SymbolEntry *s = addSymbol(comp, internName(name, 2), comp.scopes.identifiers, comp.scopes.level);
        s->storageClass = StorageAuto;
        s->type = type;
        return s;
    }
    // The value of a file-scope variable of that type, as the parser hands it over.
    ExprTree *var(const char *name, CType *type) { return identifierTree(comp, global(name, type)); }
    ExprTree *icon(long long v) { return integerConstant(comp, t().intType, v); }
    ExprTree *con(CType *type, long long v) { return integerConstant(comp, type, v); }
    ExprTree *fcon(CType *type, double v) { return floatingConstant(comp, type, v); }

    static int g(const ExprTree *tree) { return generic(tree->op); }
    static std::string op(const ExprTree *tree) { return operatorName(tree->op); }

private:
    std::ostringstream m_out;
    ToolDiagnostics m_diagnostics{"mccomp", m_out};

protected:
    Compilation comp{m_diagnostics};

private:
    std::unique_ptr<TranslationUnit> m_unit;
};
