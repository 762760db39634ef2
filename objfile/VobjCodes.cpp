// Trace names of the object-format codes.
#include "objfile/VobjCodes.h"

#include "objfile/VobjExpr.h"

const char *vobjCodeTraceName(int code)
{
    if (code >= 0 && code <= 7)
        return "LIT";
    if (vobjIsOperatorCode(code) && code != VobjOpWordAddress)
        return "<binary>";
    switch (code) {
    case VobjLitX: return "LITX";
    case VobjNull: return "NULL";
    case VobjNullNull: return "NULL_NULL";
    case VobjMkSymbol: return "MKSYMBOL";
    case VobjSymbolVal: return "SYMBOLVAL";
    case VobjAlias: return "ALIAS";
    case VobjMkAlias: return "MKALIAS";
    case VobjMkStringZ:
    case VobjMkString: return "MKSTRING";
    case VobjMarkerDef: return "MARKERDEF";
    case VobjMarkerRef: return "MARKERREF";
    case VobjStringPool: return "STRINGPOOL";
    case VobjSelectSection: return "SECTION";
    case VobjMkSection: return "MKSECTION";
    case VobjSymbolDef: return "SYMBOLDEF";
    case VobjSetType: return "SETTYPE";
    case VobjSetName: return "SETNAME";
    case VobjDefBytes: return "DEFBYTES";
    case VobjInsnCode:
    case VobjInsnFlagged: return "INSN";
    case VobjFill: return "FILL";
    case VobjAlign: return "ALIGN";
    case VobjOrigin: return "ORIGIN";
    case VobjBreak: return "BREAK";
    case VobjPublic: return "PUBLIC";
    case VobjLocusCode: return "LOCUS";
    case VobjMkFilename: return "MKFILENAME";
    case VobjSetPc: return "SETPC";
    case VobjSetBytes: return "SETBYTES";
    case VobjChar:
    case VobjSigned:
    case VobjUnsigned: return "CHAR | UNSIGNED | INT";
    case VobjStrucObsolete: return "STRUC (obsolete)";
    case VobjArray: return "ARRAY";
    case VobjCountedArray: return "COUNTED_ARRAY";
    case VobjPtr: return "PTR";
    case VobjUntyped: return "UNTYPED";
    case VobjFloat: return "FLOAT";
    case VobjFunction: return "FUNCTION";
    case VobjMember: return "MEMBER";
    case VobjStaticFieldCode: return "STATIC_FIELD";
    case VobjDynamicFieldCode: return "DYNAMIC_FIELD";
    case VobjParamIn: return "PARAMIN";
    case VobjParamOut: return "PARAMOUT";
    case VobjLibrary: return "LIBRARY";
    case VobjSetScope: return "SETSCOPE";
    case VobjScopeModuleCode: return "SCOPE_MODULE";
    case VobjScopeFunctionCode: return "SCOPE_FUNCTION";
    case VobjScopeBlockCode: return "SCOPE_BLOCK";
    case VobjScopeStructureCode: return "SCOPE_STRUCTURE";
    case VobjDup: return "DUP";
    case VobjDrop: return "DROP";
    case VobjSpace: return "SPACE";
    case VobjAttribute: return "ATTRIBUTE";
    case VobjForwardType: return "FORWARDTYPE";
    case VobjNop: return "NOP";
    case VobjIgnored: return "";
    case VobjCodelet: return "CODELET";
    case VobjStruc: return "STRUC";
    case VobjLinkOrderPriority: return "LINK ORDER PRIORITY";
    case VobjPatchable: return "PATCHABLE";
    case VobjInstrumentationData: return "INSTRUMENTATION DATA";
    case VobjPatched: return "PATCHED";
    case VobjRegister: return "REGISTER";
    case VobjLocalInsnCode: return "LOCAL_INSN";
    case VobjSetFlags: return "SETFLAGS";
    case VobjResetLocus: return "";
    case VobjSetFctSymbol: return "SET_FCT_SYMBOL";
    case VobjAdjustStack: return "ADJUST_STACK";
    case VobjInit: return "INIT";
    case VobjSymbolLocus: return "SYMBOL_LOCUS";
    case VobjEndOfInfo: return "END_OF_INFO";
    case VobjExtraWord: return "";
    case VobjDefAddr: return "DEFADDR";
    case VobjWordAddress: return "VOBJ_WORD_ADDRESS";
    case 106: case 107: case 108: case 109: case VobjMemSpace114: return "MEMSPACE";
    case VobjPtrRep110:
    case VobjPtrRep111: return "PTR-REP";
    case VobjLinkIfCode: return "LINKIF";
    case VobjEndLinkIfCode: return "ENDLINKIF";
    default: return nullptr;
    }
}
