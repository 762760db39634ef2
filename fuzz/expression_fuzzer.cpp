// Fuzz target of the expression language of the debugger and the description files: any text
// is parsed, printed and evaluated against a small host of variables, registers and types,
// and must give a value or a parse error, with no crash, hang or sanitizer report.
#include "core/ParserException.h"
#include "core/HException.h"
#include "core/SimpleExpressionParser.h"
#include "core/tests/FakeExpressionHost.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        FakeExpressionHost host;
        host.define(QStringLiteral("x"), 5);
        host.define(QStringLiteral("y"), -3);
        try {
            int end = 0;
            std::unique_ptr<Expression> tree = host.parseExpression(text, &end);
            if (tree) {
                (void)tree->print();
                (void)tree->evaluate();
            }
        } catch (const ParserException &) {
        } catch (const HException &) {
        }
    }
    SimpleExpressionParser parser;
    bool ok = false;
    (void)parser.evaluateSigned(text, &ok);
    (void)parser.evaluateBool(text, &ok);
    return 0;
}
