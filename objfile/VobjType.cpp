// Debug types: the names computed for unnamed types and the structure member lookup.
#include "objfile/VobjType.h"

#include <algorithm>

namespace {

int g_namingDepth = 0;
// The outermost naming level that a "?" stood in for during the current computation
// (0 for a missing type or a chain nested too deep). A name is stored only when every "?"
// in it stands for the type itself or a type inside it; the others are recomputed when
// asked outside that cycle.
constexpr int NoCut = 1 << 30;
constexpr size_t MaxComputedName = 4096;
int g_lowestCut = NoCut;
// Counts outermost name computations; provisional names belong to one of them.
unsigned g_namingGeneration = 0;

std::string decimal(int32_t value)
{
    return std::to_string(value);
}

} // namespace

VobjName VobjType::name()
{
    if (m_name)
        return m_name;
    if (m_namingLevel) {
        g_lowestCut = std::min(g_lowestCut, m_namingLevel);
        return vobjIntern("?");
    }
    // An incomplete name made earlier in the same outermost computation serves again, so a
    // type shared by many members of a cyclic structure is named once, not once per path.
    if (g_namingDepth > 0 && m_provisionalGeneration == g_namingGeneration) {
        g_lowestCut = std::min(g_lowestCut, m_provisionalCut);
        return m_provisional;
    }
    VobjNestingGuard guard(g_namingDepth);
    if (guard.tooDeep()) {
        g_lowestCut = 0;
        return vobjIntern("?");
    }
    if (g_namingDepth == 1)
        ++g_namingGeneration;
    const int outerCut = g_lowestCut;
    g_lowestCut = NoCut;
    m_namingLevel = g_namingDepth;
    std::string text = computeName();
    m_namingLevel = 0;
    // Unnamed types that share members double their name's length at each level; only a
    // damaged file builds them deep, and a name this long tells a reader nothing more.
    if (text.size() > MaxComputedName) {
        text.resize(MaxComputedName);
        text += "...";
    }
    VobjName computed = vobjIntern(text);
    const bool complete = g_lowestCut >= g_namingDepth;
    if (complete) {
        m_name = computed;
    } else {
        m_provisional = computed;
        m_provisionalCut = g_lowestCut;
        m_provisionalGeneration = g_namingGeneration;
    }
    g_lowestCut = std::min(outerCut, complete ? NoCut : g_lowestCut);
    return computed;
}

std::string VobjType::nameOf(VobjType *type)
{
    if (!type) {
        g_lowestCut = 0;
        return "?";
    }
    return vobjNameText(type->name());
}

std::string VobjSimpleType::computeName()
{
    return (typeKind == VobjTypeSigned ? "INT(" : "UNSIGNED(") + decimal(size) + ")";
}

std::string VobjFloatType::computeName()
{
    return "FLOAT(" + decimal(size) + ")";
}

std::string VobjPtrType::computeName()
{
    // A pointer that PTR never completed names its target "?".
    return nameOf(target) + "*";
}

VobjArrayType::VobjArrayType(VobjType *element, int32_t count)
    : VobjType(VobjClass::ArrayType, int32_t(uint32_t(count) * uint32_t(element ? element->size : 0))),
      element(element), count(count)
{
}

std::string VobjArrayType::computeName()
{
    return nameOf(element) + "[" + decimal(count) + "]";
}

std::string VobjCountedArrayType::computeName()
{
    return nameOf(second) + "::[" + nameOf(element) + "]";
}

VobjField *VobjStrucType::findMember(VobjName memberName)
{
    for (VobjField *field : members)
        if (field->storedName() == memberName)
            return field;
    return nullptr;
}

std::string VobjStrucType::computeName()
{
    std::string text = "{ ";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i)
            text += "; ";
        text += nameOf(members[i]->type) + " " + vobjNameText(members[i]->storedName());
    }
    return text + " }";
}

std::string VobjFunctionType::signatureName()
{
    const auto join = [](const VobjList<VobjSymbol *> &symbols) {
        std::string text;
        for (size_t i = 0; i < symbols.size(); ++i) {
            if (i)
                text += ", ";
            text += nameOf(symbols[i]->type);
        }
        return text;
    };
    std::string text = "(" + join(inputs) + ")";
    if (!outputs.empty())
        text += "->(" + join(outputs) + ")";
    return text;
}

std::string VobjFunctionType::computeName()
{
    return signatureName();
}

std::string VobjMemberFunctionType::computeName()
{
    return nameOf(classType) + "::" + signatureName();
}

VobjQualifiedType::VobjQualifiedType(VobjType *base, int32_t qualifier)
    : VobjType(VobjClass::QualifiedType, base ? base->size : 0), base(base), qualifier(uint8_t(qualifier))
{
    m_name = base ? base->name() : vobjIntern("?");
}

void VobjStaticField::markReached(bool value, VobjMarkWalk &walk)
{
    marked = value;
    walk.follow(address);
}
