// Texts built piece by piece: appends and prepends cost a node each and read back whole; the
// longest text and the largest join are script errors the script can catch, not a host that
// runs out of memory; the stack running out tells where.
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The completion value's text of a script, or the thrown error's name and message.
QString outcomeOf(ESContext &context, const QString &source)
{
    const ESEvalResult result = context.evaluate(QStringLiteral("text.js"), source);
    if (result.kind == ESEvalResult::Exception) {
        ESObject *error = result.value.objectOrNull();
        if (!error)
            return QStringLiteral("thrown ") + context.toString(result.value);
        return context.toString(context.getProperty(error, esAtoms().name)) + QStringLiteral(": ")
               + context.toString(context.getProperty(error, esAtoms().message));
    }
    return context.toString(result.value);
}

TEST(ESText, PiecewiseTextsReadBackWhole)
{
    ESTestContext context;
    const struct {
        const char *source;
        const char *expected;
    } cases[] = {
        {"var s = ''; for (var i = 0; i < 100000; i++) s += 'x'; s.length + ':' + s.charAt(0) + s.charAt(99999)",
         "100000:xx"},
        // Prepending makes the other shape of chain; it must read back without recursion.
        {"var s = ''; for (var i = 0; i < 100000; i++) s = (i % 10) + s; s.length + ':' + s.substring(0, 12)",
         "100000:987654321098"},
        {"var s = ''; for (var i = 0; i < 50000; i++) s = s.concat(i % 7, '-'); s.length + ':' + s.slice(-6)",
         "100000:3-4-5-"},
        // Shared parts: a text doubled reads as twice itself.
        {"var s = 'ab'; for (var i = 0; i < 16; i++) s = s + s; s.length + ':' + s.lastIndexOf('ba')", "131072:131069"},
        // A text read in the middle of its building, then built on: both read right.
        {"var s = ''; var early; for (var i = 0; i < 300; i++) { s += String.fromCharCode(65 + i % 26); "
         "if (i == 99) early = s; } early.length + ':' + early.charAt(99) + ':' + s.length + s.charAt(299)",
         "100:V:300N"},
        {"var a = 'x'; var b = a + ''; var c = '' + a; (a === b) + ':' + (b === c) + ':' + ('pre' + 12.5 + true)",
         "true:true:pre12.5true"},
        // Texts as keys: the built text finds the property its literal set.
        {"var o = {}; var k = ''; for (var i = 0; i < 70; i++) k += 'k'; o[k] = 1; var l = ''; "
         "for (var i = 0; i < 70; i++) l = 'k' + l; o[l] + ':' + (k == l) + ':' + (k < l + 'a')",
         "1:true:true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(outcomeOf(context, QString::fromLatin1(c.source)), QLatin1String(c.expected));
    }
}

TEST(ESText, LimitsAreErrorsTheScriptCatches)
{
    ESTestContext context;
    const struct {
        const char *source;
        const char *expected;
    } cases[] = {
        {"var s = 'x', r = 'no limit'; try { for (var i = 0; i < 40; i++) s = s + s; } "
         "catch (e) { r = e.name + ' at ' + i + ': ' + e.message + ', ' + s.length; } r",
         "RangeError at 27: string too long, 134217728"},
        {"var s = 'x'; for (var i = 0; i < 40; i++) s = s.concat(s); s.length", "RangeError: string too long"},
        {"new Array(4294967295).join()", "RangeError: string too long"},
        {"var r; try { new Array(4294967295).join('--'); } catch (e) { r = e.message; } r", "string too long"},
        // Big sparse arrays are fine as long as nothing makes their text.
        {"var a = new Array(4294967295); a[7] = 1; a.length + ':' + a[7]", "4294967295:1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(outcomeOf(context, QString::fromLatin1(c.source)), QLatin1String(c.expected));
    }
    // The context is as usable as before.
    EXPECT_EQ(outcomeOf(context, QStringLiteral("'still ' + 'here'")), QStringLiteral("still here"));
}

TEST(ESText, TheStackRunningOutTellsWhere)
{
    ESTestContext context;
    const QString source = QStringLiteral("function r(n) {\n    var a = n;\n    return r(a + 1);\n}\nr(0);\n");
    try {
        context.evaluate(QStringLiteral("deep.js"), source);
        FAIL() << "no fatal error";
    } catch (const ESFatalError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("virtual machine stack too small"));
        EXPECT_EQ(error.fileName(), QStringLiteral("deep.js"));
        EXPECT_EQ(error.line(), 3u);
        EXPECT_EQ(error.sourceLine(), QStringLiteral("    return r(a + 1);"));
        EXPECT_EQ(error.placedMessage(), QStringLiteral("deep.js:3: virtual machine stack too small"));
    }
    EXPECT_EQ(context.stackIndex(), 0);
    EXPECT_EQ(outcomeOf(context, QStringLiteral("r.length")), QStringLiteral("1"));
}

} // namespace
