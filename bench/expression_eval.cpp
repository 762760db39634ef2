// How many constant expressions per second the expression language parses and evaluates, as
// description-file conditions and debugger breakpoint conditions need (target: 100,000/s).
#include "core/Lexer.h"
#include "core/SimpleExpressionParser.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// Runs body repeatedly for about a second; returns calls per second.
template <class Body>
double perSecond(Body body)
{
    const auto start = Clock::now();
    long count = 0;
    std::chrono::duration<double> elapsed{};
    do {
        for (int i = 0; i < 1000; ++i)
            body();
        count += 1000;
        elapsed = Clock::now() - start;
    } while (elapsed.count() < 1.0);
    return double(count) / elapsed.count();
}

int tokenCount(const QByteArray &text)
{
    CStyleLexer lexer;
    lexer.setText(QString::fromUtf8(text));
    int count = 0;
    for (; lexer.tokenKind() != 0; lexer.advance())
        ++count;
    return count;
}

} // namespace

int main()
{
    const QByteArray text = "(0x10 << 2) + 3 * (7 - 2) / 5 - ~1 & 0xFFF0";
    SimpleExpressionParser &parser = SimpleExpressionParser::instance();
    volatile int64_t sink = 0;

    const double evaluations = perSecond([&] { sink = sink + parser.evaluateSigned(text); });
    std::printf("parse and evaluate, %d tokens: %.0f evaluations/s (target >= 100000)\n",
                tokenCount(text), evaluations);

    auto tree = parser.parseExpression(text);
    const double treeEvaluations = perSecond([&] { sink = sink + tree->evaluate().toInt64(); });
    std::printf("evaluate a parsed tree: %.0f evaluations/s\n", treeEvaluations);

    QString longText;
    for (int i = 0; i < 20000; ++i)
        longText += QStringLiteral("x%1 += 0x%1 ; ").arg(i);
    CStyleLexer lexer;
    const auto start = Clock::now();
    int tokens = 0;
    for (lexer.setText(longText); lexer.tokenKind() != 0; lexer.advance())
        ++tokens;
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    std::printf("lexing %lld characters: %d tokens, %.1f million characters/s\n",
                static_cast<long long>(longText.size()), tokens,
                double(longText.size()) / elapsed.count() / 1e6);
    return sink == 42 ? 1 : 0;
}
