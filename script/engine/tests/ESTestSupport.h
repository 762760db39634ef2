// Shared pieces of the engine tests: a context with the natives installed, and a small
// assembler for hand-written code blocks.
#pragma once

#include "script/engine/ESCodeBlock.h"
#include "script/engine/ESContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class ESTestContext : public ESContext {
public:
    ESTestContext() { createESContext(this); }
    bool poll() override { return m_polls < 0 || --m_polls >= 0; }
    // The poll answers true this many times, then false; negative means always true.
    void stopAfter(int polls) { m_polls = polls; }

private:
    int m_polls = -1;
};

// Emits instructions at a settable line; names are interned for the atom operands.
struct ESAssembler {
    std::unique_ptr<ESCodeBlock> block = std::make_unique<ESCodeBlock>();
    int line = 1;

    ESAssembler &at(int sourceLine)
    {
        line = sourceLine;
        return *this;
    }
    ESAssembler &op(ESOpcode opcode)
    {
        block->emitInstruction(opcode, line);
        return *this;
    }
    ESAssembler &op(ESOpcode opcode, int operand)
    {
        block->emitInstruction(opcode, operand, line);
        return *this;
    }
    ESAssembler &op(ESOpcode opcode, int operand1, int operand2)
    {
        block->emitInstruction(opcode, operand1, operand2, line);
        return *this;
    }
    ESAssembler &name(ESOpcode opcode, const char *text) { return op(opcode, internAtom(QString::fromLatin1(text))->index); }
    ESAssembler &call(ESOpcode opcode, const char *text, int count)
    {
        return op(opcode, internAtom(QString::fromLatin1(text))->index, count);
    }
    ESAssembler &num(double value) { return op(ESOp::NUM, block->addNumber(value)); }
    ESAssembler &str(const char *text) { return name(ESOp::STR, text); }
    ESAssembler &raw(uint8_t byte)
    {
        block->append(byte, line);
        return *this;
    }
    ESAssembler &params(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            block->declare(internAtom(QString::fromLatin1(n)), Parameter | DontDelete);
        return *this;
    }
    ESAssembler &locals(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            block->declare(internAtom(QString::fromLatin1(n)), DontDelete | DontEnum);
        return *this;
    }
    int position() const { return block->length; }
    std::unique_ptr<ESCodeBlock> take() { return std::move(block); }
};

// Runs a top-level block and answers its result.
inline ESEvalResult runBlock(ESContext &context, ESAssembler &code, const QString &source = QString(),
                             const QString &fileName = QString())
{
    return context.evaluateBlock(fileName, source, code.take());
}

// The "message" of a thrown Error object, as text.
inline QString errorMessage(ESContext &context, const ESValue &thrown)
{
    ESObject *error = thrown.objectOrNull();
    return error ? context.toString(context.getProperty(error, esAtoms().message)) : QStringLiteral("(not an object)");
}

inline ESAtom *atom(const char *text)
{
    return internAtom(QString::fromLatin1(text));
}

// A script's completion value as text, or "throws NAME: MESSAGE" when it ends with an error;
// the tables of the natives' tests compare against it.
inline QString scriptResult(ESContext &context, const char *script)
{
    const ESEvalResult result = context.evaluate(QString(), QString::fromUtf8(script));
    if (result.kind == ESEvalResult::Exception) {
        ESObject *error = result.value.objectOrNull();
        if (!error)
            return QStringLiteral("throws ") + context.toString(result.value);
        return QStringLiteral("throws %1: %2")
            .arg(context.toString(context.getProperty(error, esAtoms().name)), errorMessage(context, result.value));
    }
    return context.toString(result.value);
}

// One row of a natives table: a script and the text of its completion value.
struct ESScriptCase {
    const char *script;
    const char *expected;
};

inline void PrintTo(const ESScriptCase &c, std::ostream *os)
{
    *os << c.script;
}

// The natives' tables: each test file instantiates this suite with its rows; the one test that
// runs a row is in ESNativeGlobalTest.cpp.
class ESNativeCases : public ::testing::TestWithParam<ESScriptCase> {};
