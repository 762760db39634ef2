// The message catalogue as data and formatMessage, which fills in its directives.
// The numbers and texts are an external interface: IDE parsers and users' scripts match them.
#include "toolchain/compiler/CompilerMessages.h"

#include <algorithm>
#include <cstdlib>

namespace {

const CompilerMessage catalogue[] = {
    {1000, "W", "unrecognised control line"},
    {1001, "E", "badly-formed #pragma"},
    {1002, "W", "missing \" in preprocessor line"},
    {1003, "E", "invalid character '%c' in GSM packed string constant"},
    {1004, "E", "bad hexadecimal constant"},
    {1005, "E", "bad octal constant"},
    {1006, "W", "excess characters in wide character literal ignored"},
    {1007, "W/E", "bad character '%c'"},
    {1008, "W/E", "overflow in constant"},
    {1009, "E", "good preprocessing number but bad C constant"},
    {1010, "E", "bad floating constant"},
    {1011, "W", "overflow in floating constant"},
    {1012, "W", "overflow in escape sequence"},
    {1013, "E", "string literal too long"},
    {1014, "E", "character literal too long"},
    {1016, "", "literal contains non-portable characters"},
    {1017, "E", "bad hexadecimal escape sequence"},
    {1018, "W", "overflow in hexadecimal escape sequence"},
    {1019, "E", "missing %c"},
    {1020, "W", "unrecognised character escape sequence"},
    {1021, "W", "badly formed #pragma"},
    {1022, "W", "unknown #pragma '%s'"},
    {1023, "N/W/E", "preprocessing error"},
    {1024, "W", "binary constants are an extension to the ISO standard"},
    {1025, "W", "type-based enumerations are an extension to the ISO standard"},
    {1026, "", "bitfields of type '%t' are an extension to the ISO standard"},
    {1027, "E", "type '%t' is not valid in a packed structure"},
    {2000, "E", "found %s, expecting '%k'"},
    {2001, "E", "unrecognised declaration"},
    {2002, "W", "overflow in constant expression"},
    {2003, "E", "integer expression must be constant"},
    {2004, "W", "overflow converting constant expression from '%t' to '%t'"},
    {2005, "W", "result of comparison is constant"},
    {2006, "W", "shifting an '%t' by %d bits is undefined"},
    {2007, "W", "function call missing argument list"},
    {2008, "E", "redefinition of '%s'..."},
    {2009, "W/E", "...'%s' previously defined here"},
    {2010, "E", "illegal type '%t' for switch expression"},
    {2011, "W", "switch statement with no cases"},
    {2012, "E", "illegal return type; found '%t' expected '%t'"},
    {2013, "W", "address of an argument or local is an illegal return value"},
    {2014, "E", "'break' not inside loop or switch statement"},
    {2015, "E", "identifier expected"},
    {2017, "E", "'continue' not inside loop statement"},
    {2018, "E", "'case' not inside 'switch'"},
    {2019, "W", "case %d never matched because switch expression has narrow type"},
    {2020, "E", "duplicate case label %d"},
    {2022, "E", "case label must be a constant integer expression"},
    {2023, "E", "'default' not inside 'switch'"},
    {2024, "E", "more than one 'default' case in 'switch'"},
    {2025, "E", "void function can't return a value"},
    {2026, "E", "non-void function must return a value"},
    {2027, "E", "unrecognised statement"},
    {2028, "E", "bad statement termination"},
    {2029, "", "expression with no effect removed"},
    {2030, "W", "reference to '%t' removed"},
    {2031, "W", "reference to 'volatile %t' removed"},
    {2032, "E", "initialiser must be constant"},
    {2033, "E", "missing { in initialisation of '%t'"},
    {2034, "E", "too many initialisers"},
    {2035, "W", "initialiser exceeds bit-field width"},
    {2036, "E", "can't initialise undefined '%t'"},
    {2037, "E", "cast from '%t' to '%t' is illegal in a constant expression"},
    {2038, "E", "bad initialisation type: found '%t', expected '%t'"},
    {2039, "E", "can't take address of register variable '%s'"},
    {2040, "W", "unsigned operand of unary -"},
    {2041, "E", "'(' expected"},
    {2042, "E", "can't use '%k' on function or incomplete structure '%t'"},
    {2043, "E", "can't apply '%k' to a bit field"},
    {2044, "W", "cast or assignment from '%t' to '%t' is compiler dependent"},
    {2045, "E", "illegal cast from '%t' to '%t'"},
    {2046, "E", "attempt to call non-function type '%t'"},
    {2047, "E", "left of '.' must have struct/union type but found type '%t'"},
    {2048, "E", "left of '->' must have pointer to struct/union type but found type '%t'"},
    {2049, "E", "'%s' is not a field of '%t'"},
    {2050, "E", "undeclared identifier '%s'"},
    {2051, "W", "missing prototype for '%s'"},
    {2052, "W", "declaration of '%s' does not match previous declaration..."},
    {2053, "E", "illegal use of type name '%s'"},
    {2054, "E", "illegal expression"},
    {2055, "E", "lvalue required"},
    {2056, "W", "'%t' used as an lvalue"},
    {2057, "W", "cast from '%t' to '%t' is undefined"},
    {2058, "E", "pointer type expected"},
    {2059, "E", "array type expected"},
    {2060, "E", "function type expected"},
    {2061, "E", "'%t' is an illegal function return type"},
    {2062, "E", "duplicate field '%s'"},
    {2063, "E", "illegal array type '%t[]'"},
    {2064, "E", "missing array size"},
    {2065, "E", "size of '%t[%d] too big"},
    {2066, "W", "qualified function type ignored"},
    {2067, "E", "illegal type '%k %t'"},
    {2068, "E", "empty declaration"},
    {2069, "E", "invalid use of '%k'"},
    {2070, "W", "missing prototype"},
    {2071, "E", "missing identifier"},
    {2072, "E", "bad type specification"},
    {2073, "E", "redeclaration of '%s'..."},
    {2074, "E", "invalid storage class '%k' for '%s'"},
    {2075, "E", "invalid storage class '%k' for argument"},
    {2076, "W", "register declaration ignored for '%s'"},
    {2077, "E", "register declaration ignored for argument"},
    {2078, "E", "inconsistent linkage for '%s'..."},
    {2079, "E", "duplicate declaration for '%s'..."},
    {2080, "E", "bad initialisation of '%s'"},
    {2081, "E", "floating point is not supported on this processor"},
    {2082, "E", "extra identifier '%s' in declaration"},
    {2083, "E", "bad array size '%d'"},
    {2084, "E", "bad formal argument types"},
    {2085, "E", "missing argument type"},
    {2086, "E", "superfluous old-style argument list"},
    {2087, "E", "can't initialise argument '%s'"},
    {2088, "E", "invalid %k field declaration"},
    {2089, "E", "missing %k tag"},
    {2090, "E", "illegal bit field type '%t'"},
    {2091, "E", "illegal bit field size '%d'"},
    {2092, "W", "zero-width bit field ignored"},
    {2093, "E", "illegal field type '%t'"},
    {2094, "E", "invalid storage class '%k'"},
    {2095, "W", "trailing comma in enumerator list"},
    {2096, "E", "illegal use of incomplete type '%t'"},
    {2097, "E", "too many arguments to %f"},
    {2098, "E", "too few arguments to %f"},
    {2099, "E", "can't address this value"},
    {2100, "E", "size of '%t' too big"},
    {2101, "E", "declared argument '%s' is missing from function prototype"},
    {2102, "W", "old-style function definition for '%s'"},
    {2103, "E", "conflicting argument declarations for function '%s'"},
    {2104, "E", "missing name for argument %d to '%s'"},
    {2105, "E", "argument '%s' uses incomplete type '%t'"},
    {2106, "W", "non-ANSI function definition for 'main'"},
    {2107, "E", "declaration of '%s' does not match previous declaration..."},
    {2108, "E", "illegal use of incomplete type '%t' when declaring '%s'"},
    {2109, "E", "can't initialize extern '%s'"},
    {2110, "E", "undefined label '%s'"},
    {2111, "E", "unknown enumeration '%s'"},
    {2112, "", "'%s' is not referenced"},
    {2113, "E", "undefined static '%s'"},
    {2114, "E", "type error in argument %d to %f: found '%t', expected '%t'"},
    {2115, "E", "type '%t' is illegal as argument %d to %f"},
    {2116, "E", "can't assign to const location"},
    {2117, "E", "operands of '%s' have incompatible types '%t' and '%t'"},
    {2118, "E", "operand of '%s' has illegal type '%t'"},
    {2119, "N", "argument '%t %s' is a structure passed by value"},
    {2120, "E", "can't initialise '%t[]' with '%t'"},
    {2121, "E", "'=' expected"},
    {2122, "W", "'&' used where '&&' intended?"},
    {2123, "W", "'|' used where '||' intended?"},
    {2124, "W", "cast or assignment from '%t' to '%t' drops qualifiers"},
    {2125, "W", "cast or assignment between incompatible types '%t *' and '%t *'"},
    {2126, "E", "data in __code space must be declared 'const'"},
    {2127, "W", "result of '%o' is always zero"},
    {2128, "W", "result of '%o' is always one"},
    {2129, "", "possible loss of precision on implicit conversion from '%t' to '%t'"},
    {2130, "E", "variables of type '%t' cannot be auto"},
    {2131, "E", "bad type for '%k'"},
    {2132, "E", "cannot use '__packed' with '%t'"},
    {2133, "E", "'__packed' must have type"},
    {2134, "", "address taken of '%t' typed packed structure field"},
    {2135, "E", "qualifier '%k' invalid for parameter"},
    {8000, "", "arguments to __code can only be locals, arguments, globals, or integer constants"},
    {8001, "", "invalid type argument '%t' to '__push'"},
    {8002, "E", "user type check error: found '%t', expected '%t'"},
    {8003, "", "function calls through pointers are not supported"},
    {8004, "", "functions returning structured types are not supported"},
    {8005, "", "codelet functions must be declared 'extern'"},
    {8006, "E", "intrinsic function '%s' requires constant integer arguments"},
    {8007, "E", "intrinsic function '%s' can only be used in '__interrupt' functions"},
    {8008, "E", "expression too complex: please rewrite"},
    {8009, "E", "expression too complex: please rewrite (register pressure too high)"},
    {8010, "E", "intrinsic function '%s' specifies an illegal register"},
    {8011, "", "stack adjustment mismatch: missing '__adjust_stack' call?"},
    {8012, "", "function return of structures is not supported"},
    {8013, "E", "interrupt vector offset %d is odd: a vector is a word at an even offset"},
};

} // namespace

std::span<const CompilerMessage> compilerMessages()
{
    return catalogue;
}

const CompilerMessage &compilerMessage(int number)
{
    const auto *end = std::end(catalogue);
    const auto *it = std::lower_bound(std::begin(catalogue), end, number,
                                      [](const CompilerMessage &m, int n) { return m.number < n; });
    if (it == end || it->number != number)
        std::abort();
    return *it;
}

std::string MessageArg::render(char directive) const
{
    switch (m_kind) {
    case Char:
        return std::string(1, static_cast<char>(m_integer));
    case Integer:
        return std::to_string(m_integer);
    case Text:
        break;
    }
    if (m_text.empty()) {
        if (directive == 't')
            return "void";
        if (directive == 'f')
            return "a function";
        if (directive == 'o')
            return "an operator";
    }
    return m_text;
}

std::string formatMessage(const char *text, std::initializer_list<MessageArg> args)
{
    std::string out;
    auto next = args.begin();
    for (const char *p = text; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char directive = *++p;
        switch (directive) {
        case 'c':
        case 'd':
        case 'f':
        case 'k':
        case 'o':
        case 's':
        case 't':
            if (next != args.end())
                out += (next++)->render(directive);
            else if (directive == 't' || directive == 'f' || directive == 'o')
                out += MessageArg("").render(directive);
            break;
        default:
            out += directive;
            break;
        }
    }
    return out;
}
