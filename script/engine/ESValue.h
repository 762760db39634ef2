// The engine's value record, interned names and its two exception types. A value is copied
// bit for bit and owns nothing: texts and objects it points to belong to the atom table or
// to a context.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>

// The script value NaN, which every native that fails a conversion answers.
inline constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

class ESContext;
class ESObject;

// Text shared by atoms and context-owned strings, so a value reads either without a test.
// A context's string may be a concatenation not yet carried out: its text is that of left
// followed by that of right, made on first reading. Building a text one piece at a time then
// costs a small node per piece rather than a copy of everything before it.
struct ESText {
    QString text;
    // The text's length while it is not made yet, else 0: while the parts of an ESString
    // stand for it (a pending text is never empty: short concatenations are made at once), or
    // while a context's key atom of an array index has only its number (ESContext::indexKey:
    // a large array makes one per element, and most are never read as text). Texts are far
    // shorter than 2^31 (ESContext::maxTextLength). Kept here rather than beside the parts,
    // with the mark bits below, so a key atom or a string takes one small block.
    int32_t pendingLength = 0;
    bool contextString = false; // an ESString (else an ESAtom)
    bool concatenation = false; // an ESConcatenation (an ESString made with parts)
    bool marked = false;        // by the collector; shared atoms are never marked
    // A context's key atom of an index that its table of index keys holds and frees, rather
    // than its list of atoms (ESContext::indexKey): a large array makes one per element.
    bool ownedByIndexTable = false;

    bool isPending() const { return pendingLength != 0; }
    qsizetype length() const { return pendingLength ? qsizetype(pendingLength) : text.size(); }
    // The text, made first if it is pending. Code outside the engine's text handling reads
    // a text through this (or ESValue::text), never through the member.
    const QString &readText()
    {
        if (isPending())
            flatten();
        return text;
    }
    // Makes a pending text: carries out an ESString's concatenation (the parts are let go)
    // or spells an index atom's number.
    void flatten();
};

// Bytes of text the engine has made by carrying out concatenations, over the process: the
// contexts' collectors count this pressure as well as the number of values made.
inline std::size_t esTextBytesMade = 0;

// An interned name. Atoms of the process-wide table have an index the bytecode can name;
// keys a context makes at run time (index keys, computed names) are its own atoms with
// index -1, so a long session does not grow the shared table.
struct ESAtom : ESText {
    int32_t index = -1;
    // The array index the text spells (canonical decimal, 0 to 2^31 - 2), or -1; known at
    // creation, so element stores need not read the text.
    int32_t elementIndex = -1;
};

// The number of decimal digits of an array index (0 to 2^31 - 2).
int decimalDigits(int32_t index);

// The array index a key text spells, or -1.
int32_t elementIndexOf(const QString &text);

// A text value a context made (a concatenation, a converted key) and frees with itself.
struct ESString : ESText {
    ESString() { contextString = true; }
    ESString *next = nullptr;
};

// A string made by a concatenation left pending: while pending, its text is that of left
// followed by that of right. Only these carry the parts, so the strings a script makes by
// the thousand (a split's pieces, converted numbers) take one block size less.
struct ESConcatenation : ESString {
    ESConcatenation() { concatenation = true; }
    ESText *left = nullptr;
    ESText *right = nullptr;
};

// Frees a context's string as the type it was made.
inline void deleteESString(ESString *string)
{
    if (string->concatenation)
        delete static_cast<ESConcatenation *>(string);
    else
        delete string;
}

struct ESValue {
    enum Tag : uint32_t { Undefined = 0, Null = 1, Boolean = 2, Number = 3, String = 4, Object = 5, Atom = 7 };

    // The payload first and the tag after it: the padding is then at the end, where a
    // property entry keeps its flags (ESProperty), so an array element takes 24 bytes, not 32.
    union {
        double number = 0;
        void *pointer;
    };
    uint32_t tag = Undefined;

    static ESValue undefinedValue() { return ESValue(); }
    static ESValue nullValue()
    {
        ESValue v;
        v.tag = Null;
        return v;
    }
    static ESValue fromBoolean(bool b)
    {
        ESValue v;
        v.tag = Boolean;
        v.number = b ? 1.0 : 0.0;
        return v;
    }
    static ESValue fromNumber(double d)
    {
        ESValue v;
        v.tag = Number;
        v.number = d;
        return v;
    }
    static ESValue fromObject(ESObject *object)
    {
        ESValue v;
        v.tag = Object;
        v.pointer = object;
        return v;
    }
    static ESValue fromAtom(ESAtom *atom)
    {
        ESValue v;
        v.tag = Atom;
        v.pointer = atom;
        return v;
    }
    static ESValue fromString(ESString *string)
    {
        ESValue v;
        v.tag = String;
        v.pointer = string;
        return v;
    }
    // An Atom value of the interned text.
    static ESValue fromText(const QString &text);

    bool isUndefined() const { return tag == Undefined; }
    bool isNull() const { return tag == Null; }
    bool isNumber() const { return tag == Number; }
    bool isBoolean() const { return tag == Boolean; }
    bool isText() const { return tag == String || tag == Atom; }
    bool isObject() const { return tag == Object; }
    // The type after Atom is taken as String: what type tests compare.
    uint32_t type() const { return tag == Atom ? uint32_t(String) : tag; }

    const QString &text() const
    {
        return static_cast<ESText *>(pointer)->readText();
    }
    // The text's length, without carrying out a pending concatenation.
    qsizetype textLength() const { return static_cast<const ESText *>(pointer)->length(); }
    ESObject *object() const { return static_cast<ESObject *>(pointer); }
    ESObject *objectOrNull() const { return tag == Object ? object() : nullptr; }
    ESAtom *atom() const { return static_cast<ESAtom *>(pointer); }
    // The atom of a text value: an Atom value's own, a String's text interned in the shared
    // table. Engine code that makes keys uses ESContext::propertyAtom instead.
    ESAtom *asAtom() const;
};

// A script-level error; it carries the thrown value (usually an Error object).
struct ESException {
    ESValue value;
};

// An internal error of the engine; it is never turned into a script value. One raised while a
// script runs (the stack exhausted) knows where: the host reports the place with the text.
class ESFatalError {
public:
    explicit ESFatalError(const QString &message) : m_message(message) {}
    ESFatalError(const QString &message, const QString &fileName, uint32_t line, const QString &sourceLine)
        : m_message(message), m_fileName(fileName), m_sourceLine(sourceLine), m_line(line)
    {
    }
    const QString &message() const { return m_message; }
    const QString &fileName() const { return m_fileName; }
    // 1-based; 0 when unknown.
    uint32_t line() const { return m_line; }
    const QString &sourceLine() const { return m_sourceLine; }
    // "FILE:LINE: MESSAGE", "line LINE: MESSAGE" without a file name, or the message alone.
    QString placedMessage() const
    {
        if (m_line == 0)
            return m_fileName.isEmpty() ? m_message : m_fileName + QStringLiteral(": ") + m_message;
        return (m_fileName.isEmpty() ? QStringLiteral("line ") : m_fileName + QLatin1Char(':'))
               + QString::number(m_line) + QStringLiteral(": ") + m_message;
    }

private:
    QString m_message;
    QString m_fileName;
    QString m_sourceLine;
    uint32_t m_line = 0;
};

// ---- The process-wide atom table.
ESAtom *internAtom(const QString &text);
// The shared atom of the text, or null when there is none.
ESAtom *findAtom(const QString &text);
// The shared atom of the text an array index spells (0 to 2^31 - 2), or null.
ESAtom *findIndexAtom(int32_t index);
// No bounds check: the compiler only emits valid indices.
ESAtom *atomAt(int index);
int atomCount();
// The pre-made atom for 0..99, otherwise the interned decimal text.
ESAtom *indexAtom(uint32_t i);
ESAtom *indexAtom(int64_t i);
inline ESAtom *indexAtom(int i)
{
    return indexAtom(int64_t(i));
}

// ---- Number text, always in the C locale.
// The shortest text that reads back as the same double, in the language's layout
// ("1234567.5", "1e-7", "1e+21").
QString numberToText(double value);
// An integral magnitude below 2^63 in the radix (2..36), with a sign; other numbers in
// their decimal form.
QString numberToText(double value, int radix);
// The language's string-to-number conversion: trimmed decimal or unsigned 32-bit hex;
// NaN when the text is not one of those forms.
double textToNumber(const QString &text);

// Names the engine itself uses, interned once per process.
struct ESCommonAtoms {
    ESAtom *length, *prototype, *null, *trueAtom, *falseAtom, *eval, *arguments, *callee, *constructor, *index,
        *help, *message, *name, *fileName, *lineNumber, *sourceLine, *toString, *valueOf, *undefined, *object,
        *boolean, *number, *string, *function, *objectGlobal;
};
const ESCommonAtoms &esAtoms();
