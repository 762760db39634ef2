// Debug types: sizes, computed names (also of types that reach themselves), member
// lookup by name handle and the qualified type's borrowed name.
#include "VobjTestBytes.h"

#include <gtest/gtest.h>

namespace {

std::string nameOf(VobjType *type)
{
    return vobjNameText(type->name());
}

VobjSymbol *parameter(VobjType *type)
{
    auto *s = new VobjSymbol(vobjIntern("p"));
    s->type = type;
    return s;
}

} // namespace

TEST(VobjType, ComputedNames)
{
    VobjArenaScope arena;
    auto *int2 = new VobjSimpleType(VobjTypeSigned, 2);
    EXPECT_EQ(nameOf(int2), "INT(2)");
    EXPECT_EQ(nameOf(new VobjSimpleType(VobjTypeUnsigned, 4)), "UNSIGNED(4)");
    EXPECT_EQ(nameOf(new VobjSimpleType(VobjTypeChar, 1)), "UNSIGNED(1)");
    EXPECT_EQ(nameOf(new VobjFloatType(8)), "FLOAT(8)");
    EXPECT_EQ(nameOf(new VobjUntypedType(0)), "VOID");

    auto *array = new VobjArrayType(int2, 10);
    EXPECT_EQ(array->size, 20);
    EXPECT_EQ(nameOf(array), "INT(2)[10]");
    EXPECT_EQ(array->elementType(), int2);
    EXPECT_EQ(nameOf(new VobjCountedArrayType(int2, 3, new VobjSimpleType(VobjTypeUnsigned, 1))),
              "UNSIGNED(1)::[INT(2)]");
    EXPECT_EQ(nameOf(new VobjPtrType(int2, 2)), "INT(2)*");

    auto *pair = new VobjStrucType(3);
    pair->addMember(new VobjDynamicField(vobjIntern("a"), int2));
    pair->addMember(new VobjDynamicField(vobjIntern("b"), new VobjSimpleType(VobjTypeChar, 1)));
    EXPECT_EQ(nameOf(pair), "{ INT(2) a; UNSIGNED(1) b }");
    EXPECT_EQ(nameOf(new VobjStrucType(0)), "{  }");

    auto *intType = new VobjSimpleType(VobjTypeSigned, 2);
    intType->setName(vobjIntern("int"));
    auto *charPtr = new VobjPtrType(nullptr, 2);
    charPtr->setName(vobjIntern("char*"));
    auto *function = new VobjFunctionType();
    function->addParameter(parameter(intType));
    function->addParameter(parameter(charPtr));
    EXPECT_EQ(nameOf(function), "(int, char*)");
    auto *withOutput = new VobjFunctionType();
    withOutput->addParameter(parameter(intType));
    withOutput->addParameter(parameter(charPtr));
    withOutput->addOutput(parameter(intType));
    EXPECT_EQ(nameOf(withOutput), "(int, char*)->(int)");
    auto *member = new VobjMemberFunctionType(pair);
    member->addParameter(parameter(intType));
    EXPECT_EQ(nameOf(member), "{ INT(2) a; UNSIGNED(1) b }::(int)");
    EXPECT_TRUE(member->isFunction());
    EXPECT_TRUE(member->isMemberFunction());
    EXPECT_FALSE(function->isMemberFunction());
}

TEST(VobjType, NamesAreStoredOnce)
{
    VobjArenaScope arena;
    auto *t = new VobjSimpleType(VobjTypeSigned, 2);
    EXPECT_EQ(t->storedName(), nullptr);
    VobjName first = t->name();
    EXPECT_EQ(t->storedName(), first);
    EXPECT_EQ(t->name(), first);
}

TEST(VobjType, QualifiedTypeKeepsTheBasesOldName)
{
    VobjArenaScope arena;
    auto *base = new VobjSimpleType(VobjTypeSigned, 2);
    auto *qualified = new VobjQualifiedType(base, 107);
    base->setName(vobjIntern("renamed"));
    EXPECT_EQ(nameOf(qualified), "INT(2)");
    EXPECT_EQ(qualified->size, 2);
    EXPECT_EQ(qualified->qualifier, 107);
    EXPECT_TRUE(qualified->isQualified());
}

TEST(VobjType, SelfReferenceAndIncompletePointers)
{
    VobjArenaScope arena;
    EXPECT_EQ(nameOf(new VobjPtrType(nullptr, 2)), "?*");
    // An unnamed structure that points to itself.
    auto *node = new VobjStrucType(4);
    auto *pointer = new VobjPtrType(node, 2);
    node->addMember(new VobjDynamicField(vobjIntern("next"), pointer));
    EXPECT_EQ(nameOf(node), "{ ?* next }");
    EXPECT_EQ(nameOf(pointer), "{ ?* next }*");
    // A parameter without a type.
    auto *function = new VobjFunctionType();
    function->addParameter(new VobjSymbol(vobjIntern("p")));
    EXPECT_EQ(nameOf(function), "(?)");
    // A chain far deeper than any program declares.
    VobjType *deep = new VobjSimpleType(VobjTypeSigned, 1);
    for (int i = 0; i < 5000; ++i)
        deep = new VobjArrayType(deep, 1);
    EXPECT_FALSE(nameOf(deep).empty());
}

TEST(VobjType, SharedMembersOfACycleAreNamedOnce)
{
    VobjArenaScope arena;
    // root { L1 a; L1 b }, L1 { L2 a; L2 b }, ... L60 { root* back }: without care every
    // path through the shared levels is named again, 2^60 times.
    auto *root = new VobjStrucType(2);
    VobjStrucType *level = root;
    for (int i = 0; i < 60; ++i) {
        auto *next = new VobjStrucType(2);
        level->addMember(new VobjDynamicField(vobjIntern("a"), next));
        level->addMember(new VobjDynamicField(vobjIntern("b"), next));
        level = next;
    }
    level->addMember(new VobjDynamicField(vobjIntern("back"), new VobjPtrType(root, 2)));
    const std::string name = nameOf(root);
    EXPECT_EQ(name.substr(0, 6), "{ { { ");
    EXPECT_NE(name.find("?* back"), std::string::npos);
    EXPECT_EQ(root->storedName(), root->name());
}

TEST(VobjType, MembersAreFoundByHandle)
{
    VobjArenaScope arena;
    auto *s = new VobjStrucType(2);
    auto *field = new VobjStaticField(vobjIntern("a"), new VobjSimpleType(VobjTypeSigned, 2), new VobjConstExpr(0));
    s->addMember(field);
    EXPECT_EQ(s->findMember(vobjIntern("a")), field);
    EXPECT_EQ(s->findMember(vobjIntern("A")), nullptr);
    EXPECT_EQ(VobjSimpleType(VobjTypeSigned, 2).findMember(vobjIntern("a")), nullptr);
    EXPECT_TRUE(s->isStruc());
    EXPECT_FALSE(s->isPointer());
}
