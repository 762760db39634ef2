// Objects, properties, the scope chain, object conversions and native methods.
#include "script/engine/ESNativeError.h"
#include "script/engine/tests/ESTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A native class whose methods answer what a test sets: method 1 gives `first`, method 2
// gives `second`; other numbers are refused as every host class refuses them.
class ProbeClass : public ESClass {
public:
    ProbeClass() : ESClass(QStringLiteral("Probe")) {}
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override
    {
        lastThis = thisObject;
        lastCount = argumentCount;
        switch (function->nativeMethodId) {
        case 1: arguments[0] = first; return;
        case 2: arguments[0] = second; return;
        case 3: arguments[0] = ESValue::fromNumber(argumentCount); return;
        default: context->throwError(ESContext::ErrorClass, QStringLiteral("bad signature in builtin call"));
        }
    }
    ESValue first, second;
    ESObject *lastThis = nullptr;
    int lastCount = -1;
};

TEST(ESObject, DeletedOwnPropertyFallsBackToThePrototype)
{
    ESTestContext context;
    ESObject *prototype = context.newPlainObject();
    ESObject *object = context.newObject(prototype, context.nativeClass(ESContext::ObjectClass));
    context.putProperty(prototype, 0, atom("x"), ESValue::fromNumber(1));
    context.putProperty(object, 0, atom("x"), ESValue::fromNumber(2));
    EXPECT_EQ(context.getProperty(object, atom("x")).number, 2);
    EXPECT_TRUE(context.deleteOwnProperty(object, atom("x")));
    EXPECT_EQ(context.getProperty(object, atom("x")).number, 1);
    context.putProperty(object, 0, atom("x"), ESValue::fromNumber(3));
    ASSERT_EQ(object->properties.size(), 2u);
    EXPECT_EQ(object->properties[0].atom, nullptr);
    EXPECT_EQ(object->properties[1].atom, atom("x"));
    EXPECT_EQ(context.getProperty(prototype, atom("x")).number, 1);
}

TEST(ESObject, FlagsRuleWritesAndDeletes)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    context.putProperty(object, ReadOnly, atom("r"), ESValue::fromNumber(1));
    context.putProperty(object, 0, atom("r"), ESValue::fromNumber(2));
    EXPECT_EQ(context.getProperty(object, atom("r")).number, 1);
    context.putProperty(object, DontDelete, atom("d"), ESValue::fromNumber(1));
    EXPECT_FALSE(context.deleteOwnProperty(object, atom("d")));
    EXPECT_TRUE(context.ownsProperty(object, atom("d")));
    EXPECT_TRUE(context.deleteOwnProperty(object, atom("absent")));
    context.putProperty(object, DontEnum, atom("hidden"), ESValue());
    EXPECT_FALSE(context.isEnumerable(object, atom("hidden")));
    EXPECT_TRUE(context.isEnumerable(object, atom("d")));
    // An existing entry keeps its flags when written again.
    context.putProperty(object, DontEnum, atom("d"), ESValue::fromNumber(5));
    EXPECT_TRUE(context.isEnumerable(object, atom("d")));
}

// An entry's flags share its last word with the value's padding: writing values of every kind
// into the entry (directly, through a reference, by the engine's stores) and moving the
// entries when the vector grows leave them as they were.
TEST(ESObject, EntryFlagsSurviveValueWrites)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    const uint32_t flags[] = {ReadOnly | DontEnum | DontDelete | Parameter, DontEnum, DontDelete | Parameter};
    const ESValue values[] = {ESValue::fromNumber(-0.5), ESValue::fromBoolean(true), ESValue::nullValue(),
                              ESValue::fromObject(object), ESValue::fromText(QStringLiteral("text")),
                              context.newString(QStringLiteral("own")), ESValue()};
    for (int i = 0; i < 3; ++i)
        context.putProperty(object, flags[i], internAtom(QStringLiteral("p%1").arg(i)), ESValue());
    for (const ESValue &value : values) {
        for (ESProperty &property : object->properties) {
            ESValue &slot = property.value;
            slot = value;
            property.value = slot;
        }
        context.putProperty(object, 0, atom("p1"), value);
    }
    for (int i = 0; i < 100; ++i)
        context.putProperty(object, 0, context.indexKey(i), values[i % 7]);
    for (int i = 0; i < 3; ++i) {
        const ESProperty *property = object->findOwn(internAtom(QStringLiteral("p%1").arg(i)));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->flags, flags[i]) << i;
        EXPECT_EQ(property->value.tag, uint32_t(ESValue::Undefined)) << i;
    }
    EXPECT_FALSE(context.isEnumerable(object, atom("p1")));
    EXPECT_EQ(object->findOwn(context.indexKey(99))->flags, 0u);
}

TEST(ESObject, PropertyVectorsStartSmall)
{
    ESTestContext context;
    ESObject *object = context.newPlainObject();
    context.putProperty(object, 0, atom("a"), ESValue());
    EXPECT_EQ(object->properties.capacity(), 4u);
    for (int i = 0; i < 40; ++i)
        context.putProperty(object, 0, context.indexKey(i), ESValue::fromNumber(i));
    EXPECT_LT(object->properties.capacity(), 100u);
    EXPECT_EQ(context.getIndex(object, 39).number, 39);
}

TEST(ESObject, ScopeChain)
{
    ESTestContext context;
    ESObject *global = context.globalObject();
    context.putProperty(global, 0, atom("onlyGlobal"), ESValue::fromNumber(1));
    EXPECT_FALSE(context.deleteVariable(atom("onlyGlobal")));
    EXPECT_TRUE(context.ownsProperty(global, atom("onlyGlobal")));
    ESValue value;
    EXPECT_EQ(context.lookupVariable(atom("onlyGlobal"), value), global);
    EXPECT_EQ(value.number, 1);
    EXPECT_EQ(context.lookupVariable(atom("nowhere"), value), global);
    EXPECT_TRUE(value.isUndefined());
}

TEST(ESObject, ToObjectAndWrappers)
{
    ESTestContext context;
    ESValue value = ESValue::fromNumber(5);
    context.toObject(value);
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value.object()->esClass, context.nativeClass(ESContext::NumberClass));
    EXPECT_EQ(value.object()->prototype, context.numberPrototype());
    EXPECT_EQ(value.object()->value.number, 5);
    context.unwrapPrimitive(value);
    EXPECT_EQ(value.tag, ESValue::Number);

    const struct {
        ESValue value;
        const char *message;
    } refused[] = {{ESValue(), "can't convert undefined to an object"},
                   {ESValue::nullValue(), "can't convert null to an object"}};
    for (const auto &c : refused) {
        ESValue v = c.value;
        try {
            context.toObject(v);
            FAIL() << c.message;
        } catch (const ESException &exception) {
            EXPECT_EQ(errorMessage(context, exception.value), QString::fromLatin1(c.message));
            EXPECT_EQ(exception.value.object()->prototype,
                      context.nativeClass(ESContext::TypeErrorClass)->prototypeObject());
        }
    }
    EXPECT_TRUE(context.objectConstruct(0, nullptr).isObject());
    ESValue text = ESValue::fromText(QStringLiteral("s"));
    EXPECT_EQ(context.objectConstruct(1, &text).object()->esClass, context.nativeClass(ESContext::StringClass));
}

TEST(ESObject, ToPrimitiveWithoutADefaultValueIsATypeError)
{
    ESTestContext context;
    ProbeClass probe;
    ESObject *object = context.newPlainObject();
    ESObject *valueOf = defineNativeMethod(&context, object, makeMethodSpec(QStringLiteral("valueOf"), QStringLiteral("valueOf"), 0, 1),
                                           context.functionPrototype(), &probe);
    defineNativeMethod(&context, object, makeMethodSpec(QStringLiteral("toString"), QStringLiteral("toString"), 0, 2),
                       context.functionPrototype(), &probe);
    probe.first = ESValue();
    probe.second = ESValue::fromObject(context.newPlainObject());
    ESValue value = ESValue::fromObject(object);
    try {
        context.toPrimitive(value, HintNumber);
        FAIL();
    } catch (const ESException &exception) {
        EXPECT_EQ(errorMessage(context, exception.value), QStringLiteral("type error: no default value"));
    }
    EXPECT_EQ(probe.lastThis, object);
    // A usable valueOf answers first for a number hint, toString first for a string hint.
    probe.first = ESValue::fromNumber(8);
    probe.second = ESValue::fromText(QStringLiteral("eight"));
    EXPECT_EQ(context.numberOf(ESValue::fromObject(object)), 8);
    EXPECT_EQ(context.toString(ESValue::fromObject(object)), QStringLiteral("eight"));
    ESValue global = ESValue::fromObject(context.globalObject());
    context.toPrimitive(global, HintNone);
    EXPECT_EQ(global.text(), QStringLiteral("[object global]"));
    EXPECT_NE(valueOf, nullptr);
}

TEST(ESObject, ArrayArguments)
{
    ESTestContext context;
    const uint8_t bytes[] = {1, 2, 255};
    ESObject *array = context.newArrayFromBytes(bytes, 3);
    const std::vector<uint8_t> back = context.byteArrayArgument(ESValue::fromObject(array));
    EXPECT_EQ(back, std::vector<uint8_t>({1, 2, 255}));
    const ESValue minus = ESValue::fromNumber(-1);
    EXPECT_EQ(context.uint16ArrayArgument(ESValue::fromObject(context.newArray(1, &minus))),
              std::vector<uint16_t>({0xFFFF}));
    EXPECT_EQ(context.intArrayArgument(ESValue::fromObject(context.newArray(1, &minus))), std::vector<int32_t>({-1}));
    EXPECT_TRUE(context.uint32ArrayArgument(ESValue::fromObject(context.newArray(0, nullptr))).empty());
    ESObject *lookalike = context.newPlainObject();
    context.putProperty(lookalike, 0, esAtoms().length, ESValue::fromNumber(1));
    for (const ESValue &refused : {ESValue::fromObject(lookalike), ESValue::fromNumber(3)}) {
        try {
            context.byteArrayArgument(refused);
            FAIL();
        } catch (const ESException &exception) {
            EXPECT_EQ(errorMessage(context, exception.value), QStringLiteral("array argument expected"));
        }
    }
    const ESObject *strings = context.newArrayFromStrings({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(context.toString(context.getIndex(const_cast<ESObject *>(strings), 1)), QStringLiteral("b"));
}

TEST(ESObject, NativeMethodDefinition)
{
    ESTestContext context;
    ProbeClass probe;
    ESObject *target = context.newPlainObject();
    ESObject *plain = defineNativeMethod(&context, target, makeMethodSpec(QStringLiteral("plain"), QStringLiteral("Probe.plain"), 2, 3),
                                         context.functionPrototype(), &probe);
    ESObject *helped = defineNativeMethod(
        &context, target,
        makeMethodSpec(QStringLiteral("helped"), QStringLiteral("Probe.helped"), 0, 1, QStringLiteral("<b>helped()</b>")),
        context.functionPrototype(), &probe);
    EXPECT_EQ(plain->findOwn(esAtoms().length)->flags, 7u);
    EXPECT_EQ(plain->findOwn(esAtoms().length)->value.number, 2);
    EXPECT_EQ(target->findOwn(atom("plain"))->flags, 2u);
    EXPECT_EQ(plain->findOwn(esAtoms().help), nullptr);
    EXPECT_EQ(helped->findOwn(esAtoms().help)->value.text(), QStringLiteral("<b>helped()</b>"));
    EXPECT_EQ(plain->value.text(), QStringLiteral("Probe.plain"));
    // Called with no arguments, a method of arity 2 sees two.
    ESValue result;
    context.callWithArguments(plain, target, 0, nullptr, result);
    EXPECT_EQ(result.number, 2);
    EXPECT_EQ(context.stackIndex(), 0);

    ESObject *unknown = defineNativeMethod(&context, target, makeMethodSpec(QStringLiteral("unknown"), QStringLiteral("unknown"), 0, 9),
                                           context.functionPrototype(), &probe);
    try {
        context.callWithArguments(unknown, target, 0, nullptr, result);
        FAIL();
    } catch (const ESException &exception) {
        EXPECT_EQ(errorMessage(context, exception.value), QStringLiteral("bad signature in builtin call"));
    }
    EXPECT_EQ(context.stackIndex(), 0);
}

TEST(ESObject, ErrorConstructors)
{
    ESTestContext context;
    ESObject *global = context.globalObject();
    const char *kinds[] = {"Error", "EvalError", "RangeError", "ReferenceError", "SyntaxError", "TypeError"};
    for (const char *kind : kinds) {
        ESObject *constructor = context.getProperty(global, atom(kind)).objectOrNull();
        ASSERT_NE(constructor, nullptr) << kind;
        ESValue message = ESValue::fromText(QStringLiteral("x"));
        ESObject *error = context.construct(constructor, 1, &message);
        EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().message)), QStringLiteral("x"));
        EXPECT_EQ(context.toString(context.getProperty(error, esAtoms().name)), QString::fromLatin1(kind));
        EXPECT_EQ(error->esClass, context.nativeClass(ESContext::ErrorClass));
        ESObject *bare = context.construct(constructor, 0, nullptr);
        EXPECT_EQ(context.toString(context.getProperty(bare, esAtoms().message)), QString());
        EXPECT_EQ(context.getProperty(context.getProperty(constructor, esAtoms().prototype).object(), esAtoms().constructor)
                      .objectOrNull(),
                  constructor);
    }
    ESObject *evalPrototype = context.nativeClass(ESContext::EvalErrorClass)->prototypeObject();
    EXPECT_EQ(evalPrototype->findOwn(esAtoms().name)->flags, 6u);
    EXPECT_EQ(context.nativeClass(ESContext::RangeErrorClass)->prototypeObject()->findOwn(esAtoms().name)->flags, 0u);
    // Called without new, Error(7) makes an error whose message is the number itself.
    ESObject *error = context.nativeClass(ESContext::ErrorClass)->constructorObject();
    ESValue seven = ESValue::fromNumber(7);
    ESValue result;
    context.callWithArguments(error, global, 1, &seven, result);
    ASSERT_TRUE(result.isObject());
    const ESValue message = context.getProperty(result.object(), esAtoms().message);
    EXPECT_EQ(message.tag, ESValue::Number);
    EXPECT_EQ(message.number, 7);
}

TEST(ESObject, DefaultInstallAndPlainObjectsAreNotCallable)
{
    ESTestContext context;
    ProbeClass probe;
    ESObject *installed = probe.install(&context);
    EXPECT_EQ(context.getProperty(context.globalObject(), atom("Probe")).objectOrNull(), installed);
    EXPECT_EQ(context.globalObject()->findOwn(atom("Probe"))->flags, 2u);
    ESValue result;
    try {
        context.callWithArguments(installed, context.globalObject(), 0, nullptr, result);
        FAIL();
    } catch (const ESException &exception) {
        EXPECT_EQ(errorMessage(context, exception.value), QStringLiteral("can only call function objects"));
    }
}

} // namespace
