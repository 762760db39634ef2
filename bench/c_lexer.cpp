// Speed of mccomp's C lexer over a generated preprocessed unit of typical declarations,
// statements and constants; reports tokens per second (the aim is at least a million).
// Run by hand after a build.
#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CLexer.h"
#include "toolchain/compiler/Compilation.h"
#include "toolchain/compiler/FrontEndState.h"

#include <chrono>
#include <cstdio>
#include <string>

int main()
{
    std::string text = "#line 1 \"bench.c\"\n";
    for (int i = 0; i < 20000; ++i) {
        text += "static unsigned int counter" + std::to_string(i % 97) +
                " = 0x" + std::to_string(1000 + i) + "u;\n";
        text += "int f" + std::to_string(i) + "(int a, long *b) { if (a >= 10 && b[a] != 'x') "
                "return a << 2; while (--a) b[a] += 3.5e2f * a; return \"text\" \"more\"[a]; }\n";
    }
    ToolDiagnostics diagnostics("bench_c_lexer");
    Compilation compilation(diagnostics);
    TranslationUnit unit(compilation);
    CLexer lexer(compilation);
    long tokens = 0;
    const auto start = std::chrono::steady_clock::now();
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        lexer.initLexer(text.data(), text.size());
        while (lexer.nextToken() != TokEnd)
            ++tokens;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("C lexer: %ld tokens in %.3f s: %.2f M tokens/s (%zu bytes per round)\n", tokens,
                seconds, tokens / seconds / 1e6, text.size());
    return 0;
}
