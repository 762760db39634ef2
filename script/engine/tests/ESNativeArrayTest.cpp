// The Array natives as tables of scripts and their results, and the length upkeep.
#include "script/engine/ESNativeArray.h"
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

const ESScriptCase arrayCases[] = {
    {"var a = new Array(3); a.length + ' ' + a.hasOwnProperty(0)", "3 false"},
    {"new Array(2.5)", "throws RangeError: bad length in array constructor"},
    {"new Array(-1)", "throws RangeError: bad length in array constructor"},
    {"var a = new Array('3'); a.length + ' ' + a[0]", "1 3"},
    {"Array(1, 2, 3).join('-')", "1-2-3"},
    {"new Array().length", "0"},
    {"Array(4).length", "4"},
    {"var a = []; a[5] = 1; a.length", "6"},
    {"var a = []; a['05'] = 1; a.length", "0"},
    {"var a = []; a['-1'] = 1; a.length", "0"},
    {"var a = [1, 2]; a[4294967295] = 1; a.length", "2"},
    {"var a = [1, 2, 3, 4]; a.length = 2; a[2] === undefined && a.length == 2", "true"},
    {"var a = [1, 2, 3, 4]; a.length = 2; a[3] = 'x'; a.join()", "1,2,,x"},
    {"var a = [1, 2, 3]; a.length = 0; a.hasOwnProperty(0)", "false"},
    {"var a = []; a[4294967294] = 1; a.length = 0; a.length", "0"},
    {"[1, null, undefined].toString()", "1,,"},
    {"[1, null, undefined].join()", "1,,"},
    {"[undefined, 'a'].join('-')", "-a"},
    {"[1, 2].join(undefined)", "1,2"},
    {"[].join()", ""},
    {"[1, [2, 3]].toString()", "1,2,3"},
    {"String([1, 2])", "1,2"},
    {"Array.prototype.toString.call({})", "throws TypeError: Array.prototype.toString requires an array"},
    {"Array.prototype.join.call({length: 2, 0: 'a', 1: 'b'}, '+')", "a+b"},
    {"[1, undefined, 2].concat([3]).length", "4"},
    {"[1, undefined, 2].concat([3]).join()", "1,,2,3"},
    {"[1].concat(2, [3, [4]]).length", "4"},
    {"var a = [1]; a[3] = 4; var c = a.concat([5]); c.length + ' ' + c.hasOwnProperty(1)", "5 false"},
    {"[].pop() === undefined && [].length == 0", "true"},
    {"[].shift() === undefined", "true"},
    {"var a = [1, 2, 3]; a.pop() + ' ' + a.length", "3 2"},
    {"var a = [1, 2, 3]; a.shift() + ' ' + a.join()", "1 2,3"},
    {"var a = [1]; a.push(2, 3) + ' ' + a.join()", "3 1,2,3"},
    {"var o = {}; Array.prototype.push.call(o, 'x'); o.length + o[0]", "1x"},
    {"[1, 2, 3].reverse().join()", "3,2,1"},
    {"var a = [1, 2, 3]; delete a[0]; a.reverse(); a.hasOwnProperty(2) + ' ' + a.join()", "false 3,2,"},
    {"[1, 2, 3, 4, 5].slice(1, 3).join()", "2,3"},
    {"[1, 2, 3, 4, 5].slice(-2).join()", "4,5"},
    {"[1, 2, 3].slice(5).length", "0"},
    {"[1, 2, 3].slice(2, 1).length", "0"},
    {"[3, 1, 2].sort().join()", "1,2,3"},
    {"[10, 9, 1].sort().join()", "1,10,9"},
    {"[10, 9, 1].sort(function (a, b) { return a - b; }).join()", "1,9,10"},
    {"['b', undefined, 'a'].sort().join()", "a,b,"},
    {"var a = ['b', undefined, 'a']; a.sort(); a.hasOwnProperty(2)", "false"},
    {"[1, 2].sort(5)", "throws Error: Array.prototype.sort argument is not a function"},
    {"var a = [2, 1]; a.sort() === a", "true"},
    {"Array.prototype.length", "0"},
    {"new Array.prototype.push()", "throws TypeError: new must be given a constructor object"},
    {"var a = []; for (var i = 0; i < 100; i++) a.push(i); a.length = 50; a[49] + a.length", "99"},
    // Stores at and past "length" append; the lookup index must still find every key, also
    // keys deleted and stored again once the object is large.
    {"var a = []; for (var i = 0; i < 300; i++) a[i] = i; a[150] = 'x'; a[150] + a[299] + a.length", "x299300"},
    {"var a = []; for (var i = 0; i < 40; i++) a.push(i); for (var i = 0; i < 40; i += 2) delete a[i];"
     " for (var i = 0; i < 40; i += 4) a[i] = -i; var s = 0; for (var k in a) s++; s + ' ' + a[8] + ' ' + a[10]",
     "30 -8 undefined"},
    {"var a = []; for (var i = 0; i < 200; i++) a.push(i); a.length = 10; a.push('y'); a[10] + a.length + a[150]",
     "y11undefined"},
    {"var a = []; a[1000] = 1; a[5] = 2; a.length + ' ' + a[5] + a[1000] + a[999]", "1001 21undefined"},
    {"var o = {}; for (var i = 0; i < 50; i++) o['k' + i] = i; delete o.k3; o.k3 = 'z'; o.k3 + o.k49", "z49"},
    // Elements stored in index order are found by position; named keys, keys spelled as
    // texts, out-of-order stores and re-stored deletions must be found alike.
    {"var a = []; for (var i = 0; i < 300; i++) a.push(i); a.tag = 't'; a[a.length] = 'e';"
     " a.tag + a['150'] + a[300] + a.length + typeof a.push", "t150e301function"},
    {"var a = []; for (var i = 0; i < 200; i++) a.push(i); delete a[120]; a.x = 1; a[120] = 'r';"
     " a[120] + a[121] + a['120'] + a.x", "r121r1"},
    {"var o = {}; for (var i = 0; i < 60; i++) o[i] = i; o[7] = 'seven'; o[100] = 'h'; o[61] = 6;"
     " o[7] + o[59] + o[100] + o['61'] + o[60]", "seven59h6undefined"},
    {"var o = {name: 'n'}; for (var i = 59; i >= 0; i--) o[i] = 2 * i; '' + o[0] + o[30] + o.name", "060n"},
};

INSTANTIATE_TEST_SUITE_P(Array, ESNativeCases, ::testing::ValuesIn(arrayCases));

TEST(ESNativeArray, ArrayIndexKeys)
{
    struct {
        const char *key;
        int64_t index;
    } const cases[] = {{"0", 0}, {"7", 7}, {"2147483646", 2147483646}, {"2147483647", -1}, {"01", -1},
                       {"-1", -1}, {"", -1}, {"1.5", -1}, {"12345678901", -1}, {"x", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(ESNativeArray::arrayIndex(atom(c.key)), c.index) << c.key;
}

TEST(ESNativeArray, AQueueDoesNotGrowItsPropertiesWithoutEnd)
{
    ESTestContext context;
    ASSERT_EQ(scriptResult(context, "var q = []; for (var i = 0; i < 20000; i++) { q.push(i); if (q.length > 8) q.shift(); } q.join()"),
              QStringLiteral("19992,19993,19994,19995,19996,19997,19998,19999"));
    ESValue q;
    context.lookupVariable(atom("q"), q);
    ASSERT_TRUE(q.isObject());
    EXPECT_LT(q.object()->properties.size(), 64u);
}

// Filling a large array from the front (push, or a store at its length) leaves at most half its
// size unused at the end, where doubling would leave up to all of it.
TEST(ESNativeArray, ALargeArrayGrowsByHalf)
{
    ESTestContext context;
    for (const char *fill : {"a.push(i)", "a[i] = i"}) {
        SCOPED_TRACE(fill);
        const QByteArray script =
            QByteArray("var a = []; for (var i = 0; i < 17000; i++) ") + fill + "; a[16999] + ' ' + a.length";
        ASSERT_EQ(scriptResult(context, script.constData()), QStringLiteral("16999 17000"));
        ESValue a;
        context.lookupVariable(atom("a"), a);
        ASSERT_TRUE(a.isObject());
        const std::vector<ESProperty> &entries = a.object()->properties;
        EXPECT_LE(entries.capacity(), entries.size() + entries.size() / 2);
    }
}

TEST(ESNativeArray, LargeArraysFindTheirElementsThroughTheIndex)
{
    ESTestContext context;
    EXPECT_EQ(scriptResult(context, "var a = []; for (var i = 0; i < 100000; i++) a[i] = i; "
                                    "var s = 0; for (var j = 0; j < 100000; j++) s += a[j]; s + ' ' + a.length"),
              QStringLiteral("4999950000 100000"));
    EXPECT_EQ(scriptResult(context, "delete a[500]; a[500] = 'again'; a.length = 600; a[500] + ' ' + a[599] + ' ' + a[600]"),
              QStringLiteral("again 599 undefined"));
}

TEST(ESNativeArray, IndexKeysStayOneKeyPerIndexAcrossCollections)
{
    ESTestContext context;
    // The first array's keys die with it; the keys made again must be the same for numbers
    // and texts, whether they were made from a number or from a text first.
    ASSERT_EQ(scriptResult(context, "var a = []; for (var i = 0; i < 5000; i++) a.push(i); a = null; 0"),
              QStringLiteral("0"));
    context.collectGarbage();
    EXPECT_EQ(scriptResult(context, "var b = {}; b['4321'] = 'text'; b[4321] + ' ' + b['4321'];"),
              QStringLiteral("text text"));
    EXPECT_EQ(scriptResult(context, "var c = []; for (var i = 0; i < 5000; i++) c.push(i); c['4999'] = 'z';"
                                    " c[4999] + ' ' + c.length + ' ' + b[4321]"),
              QStringLiteral("z 5000 text"));
    context.collectGarbage();
    EXPECT_EQ(scriptResult(context, "c[2500] + ' ' + c['2500'] + ' ' + b['4321']"), QStringLiteral("2500 2500 text"));
}

} // namespace
