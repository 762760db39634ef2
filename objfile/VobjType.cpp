// Debug types: the names computed for unnamed types and the structure member lookup.
#include "objfile/VobjType.h"

namespace {

int g_namingDepth = 0;
// Counts the places where a name came out as "?"; a name built from one is not stored,
// so the type computes its full name again when asked outside that cycle.
unsigned g_namingCuts = 0;

std::string decimal(int32_t value)
{
    return std::to_string(value);
}

} // namespace

VobjName VobjType::name()
{
    if (m_name)
        return m_name;
    VobjNestingGuard guard(g_namingDepth);
    if (guard.tooDeep() || m_naming) {
        ++g_namingCuts;
        return vobjIntern("?");
    }
    const unsigned cutsBefore = g_namingCuts;
    m_naming = true;
    const std::string text = computeName();
    m_naming = false;
    VobjName computed = vobjIntern(text);
    if (g_namingCuts == cutsBefore)
        m_name = computed;
    return computed;
}

std::string VobjType::nameOf(VobjType *type)
{
    if (!type) {
        ++g_namingCuts;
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

void VobjStaticField::mark(bool value)
{
    marked = value;
    if (address)
        address->mark(value);
}
