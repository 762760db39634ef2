// A long run frees what it no longer reaches as it goes, between two instructions, while no
// native code runs; whatever the run still holds (locals, the arguments, a with or catch
// scope, a handler's saved state, functions running or about to be made) survives.
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

// count(): the objects and strings the context holds now, in the middle of a run.
class LiveCountClass : public ESClass {
public:
    LiveCountClass() : ESClass(QStringLiteral("count")) {}
    void call(ESContext *context, ESObject *, ESObject *, int, ESValue *arguments) override
    {
        arguments[0] = ESValue::fromNumber(double(context->liveObjectCount() + context->liveStringCount()));
    }
};

class CountingContext : public ESTestContext {
public:
    CountingContext()
    {
        defineNativeMethod(this, globalObject(), makeMethodSpec(QStringLiteral("count"), QStringLiteral("count"), 0, 0),
                           functionPrototype(), &m_count);
    }

    QString outcome(const QString &source)
    {
        const ESEvalResult result = evaluate(QStringLiteral("run.js"), source);
        if (result.kind == ESEvalResult::Exception)
            return QStringLiteral("thrown ") + toString(result.value);
        return toString(result.value);
    }

private:
    LiveCountClass m_count;
};

TEST(ESRunCollection, GarbageIsFreedDuringTheRun)
{
    CountingContext context;
    // A quarter of a million short-lived objects and texts; what is live stays far below.
    EXPECT_EQ(context.outcome(QStringLiteral(
                  "var kept = [];\n"
                  "for (var i = 0; i < 250000; i++) { var o = { n: i, t: 'v' + i }; if (i % 50000 == 0) kept.push(o); }\n"
                  "var live = count();\n"
                  "(live < 40000) + ':' + kept.length + ':' + kept[4].t")),
              QStringLiteral("true:5:v200000"));
}

TEST(ESRunCollection, WhatTheRunHoldsSurvives)
{
    CountingContext context;
    const struct {
        const char *source;
        const char *expected;
    } cases[] = {
        // Locals and arguments of functions in progress, a closure's scope.
        {"function churn(n) { var s = ''; for (var i = 0; i < n; i++) s = { v: 'x' + i }; return s.v; }\n"
         "function outer(a, b) { var local = { name: 'local' }; var inner = function () { return local.name + a.k; };\n"
         "  churn(60000); return inner() + b + churn(10); }\n"
         "outer({ k: 'K' }, 'B')",
         "localKBx9"},
        // The object of a with statement and a catch parameter.
        {"var r; with ({ w: { deep: 'with' } }) { for (var i = 0; i < 60000; i++) r = { i: i }; r = w.deep; }\n"
         "try { throw { what: 'caught' }; } catch (e) { for (var i = 0; i < 60000; i++) r = [i]; r = e.what + r[0]; }\n"
         "r",
         "caught59999"},
        // A handler region's saved state, and a finally part after garbage.
        {"function f() { var log = ''; try { for (var i = 0; i < 60000; i++) log = 'a' + i; throw log; }\n"
         "  catch (x) { for (var j = 0; j < 60000; j++) log = { j: j }; return x + ':' + log.j; }\n"
         "  finally { for (var k = 0; k < 1000; k++) ({}); } }\n"
         "f()",
         "a59999:59999"},
        // A function object nobody holds while it runs, and functions it makes afterwards.
        {"(function () { for (var i = 0; i < 60000; i++) ({ i: i }); var g = function () { return 'made'; };\n"
         "  return g() + arguments.length; })(1, 2)",
         "made2"},
        // The receiver of a method whose property is gone while it runs.
        {"var o = { m: function () { delete o.m; o = null; for (var i = 0; i < 60000; i++) ({ i: i });\n"
         "  return this.name; }, name: 'receiver' };\n"
         "o.m()",
         "receiver"},
        // Pending texts and their parts.
        {"var parts = []; var s = ''; for (var i = 0; i < 60000; i++) { s += 'p' + (i % 10); if (i % 20000 == 0) "
         "parts.push(s); }\n"
         "parts.length + ':' + parts[2].length + ':' + s.length + ':' + s.slice(-4)",
         "3:80002:120000:p8p9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(context.outcome(QString::fromLatin1(c.source)), QLatin1String(c.expected));
    }
}

} // namespace
