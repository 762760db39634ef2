// A code-generation context over a scratch module for back-end unit tests: instructions
// land in one code fragment and are read back as the assembler text the object model prints.
#pragma once

#include "FrontEndTestSupport.h"

#include "objfile/VobjMSP430Insn.h"
#include "objfile/VobjModule.h"
#include "toolchain/compiler/CodeGenContext.h"
#include "toolchain/compiler/ExpressionCodeGen.h"
#include "toolchain/compiler/InstructionEmission.h"
#include "toolchain/compiler/RegisterAllocation.h"

#include <string>
#include <vector>

class CodeGenTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        CodeGenContext &c = comp.codeGen;
        c.cpux = false;
        c.code20 = false;
        c.debugLevel = 0;
        c.runtimeSymbols.clear();
        m_module = new VobjModule();
        c.module = m_module;
        c.codeSection = c.section = m_module->newSection(vobjIntern("CODE"));
        resetFunctionState(comp);
        newCodeFragment(comp);
    }
    void TearDown() override
    {
        CodeGenContext &c = comp.codeGen;
        resetFunctionState(comp);
        c.module = nullptr;
        c.codeSection = c.section = nullptr;
        c.runtimeSymbols.clear();
        VobjModule::releaseData(m_module);
        FrontEndTest::TearDown();
    }

    // The emitted processor instructions as text ("MOV.W #1, R15"), labels as "L:".
    std::vector<std::string> code() const
    {
        std::vector<std::string> lines;
        for (VobjFragment *f : comp.codeGen.fragments)
            for (VobjInsn *item : f->items) {
                if (auto *insn = vobjMSP430Insn(item)) {
                    std::string text = insn->text();
                    while (!text.empty() && (text[0] == '\t' || text[0] == ' '))
                        text.erase(0, 1);
                    for (char &ch : text)
                        if (ch == '\t')
                            ch = ' ';
                    lines.push_back(text);
                } else if (item->isMarker()) {
                    lines.push_back("L:");
                }
            }
        return lines;
    }
    std::string codeText() const
    {
        std::string all;
        for (const std::string &line : code())
            all += line + "\n";
        return all;
    }
    void clearCode()
    {
        comp.codeGen.fragments.clear();
        newCodeFragment(comp);
    }

    VobjModule *m_module = nullptr;
};
