// The assembler-like text of the generic section items and the hex texts of their bytes,
// which the listing and the debugger's code views put into columns.
#include "objfile/VobjModule.h"

#include <cstdio>

namespace {

std::string dataText(VobjDefBytesInsn *item)
{
    std::string text;
    switch (item->width) {
    case 1: text = "\tDB\t"; break;
    case 2: text = "\tDW\t"; break;
    case 4: text = "\tDL\t"; break;
    default: text = "\tDC" + std::to_string(item->width) + "\t"; break;
    }
    text += exprText(item->value());
    if (item->width == 1 && item->value()) {
        const VobjValue value = item->value()->evaluate();
        if (!value.undefined && !value.section && value.value >= 32 && value.value <= 126) {
            text += "\t// ";
            text += char(value.value);
        }
    }
    return text;
}

std::string localText(VobjLocalInsn *item)
{
    std::string text = "\tLOCAL\t" + exprText(item->expr());
    if (auto *reference = vobjCast<VobjSymbolExpr>(item->expr()))
        if (reference->symbol && reference->symbol->value)
            text += " @ " + reference->symbol->value->text();
    return text;
}

} // namespace

std::string VobjInsn::text()
{
    switch (objectClass()) {
    case VobjClass::DefBytesInsn: return dataText(static_cast<VobjDefBytesInsn *>(this));
    case VobjClass::DefAddrInsn: return "\tDA\t" + exprText(operands[0]);
    case VobjClass::AlignInsn:
        return "\t.ALIGN\tBYTE[" + std::to_string(int32_t(static_cast<VobjAlignInsn *>(this)->alignment)) + "]";
    case VobjClass::OriginInsn: return "\tORG\t" + std::to_string(static_cast<VobjOriginInsn *>(this)->origin);
    case VobjClass::FillInsn: {
        auto *fill = static_cast<VobjFillInsn *>(this);
        return "\t.FILL\t" + std::to_string(fill->count) + ", " + std::to_string(fill->value);
    }
    case VobjClass::SpaceInsn: return "\t.SPACE\t" + exprText(operands[0]);
    case VobjClass::BreakInsn: return "\t.BREAK";
    case VobjClass::LinkIf: return "\tLINKIF\t" + exprText(operands[0]);
    case VobjClass::EndLinkIf: return "\tENDLINKIF";
    case VobjClass::InitInsn:
        return "\t.INIT\t\"" + vobjNameText(static_cast<VobjInitInsn *>(this)->sectionName) + "\"";
    case VobjClass::LocalInsn: return localText(static_cast<VobjLocalInsn *>(this));
    default: return std::string();
    }
}

std::string VobjInsn::bytesText()
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size_t(byteCount) * 2 + 1);
    for (int32_t i = 0; i < byteCount; ++i) {
        text += digits[bytes()[i] >> 4];
        text += digits[bytes()[i] & 0xF];
    }
    if (byteCount < 4)
        text += '\t';
    return text;
}
