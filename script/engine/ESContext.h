// One interpreter: the value stack and registers of the running function, the standard
// prototypes and native classes, the global object and every object, string and code block
// made in it. Destroying the context frees them all; between top-level evaluations a
// collection frees what no root reaches any more.
#pragma once

#include "script/engine/ESClass.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class ESCodeBlock;

struct ESEvalResult {
    enum Kind { Normal = 0, Exception = 4 };
    int kind = Normal;
    ESValue value;
    QString text;
};

// A handler region opened by TRY: where to go, and the state to go back to.
struct ESTryRegion {
    int handler;
    int stackIndex;
    ESValue accumulator;
    ESObject *scope;
};

// One run of the interpreter, linked to the runs it was called from, so that a collection in
// the middle of a run keeps the blocks being run and the state their handlers go back to.
struct ESExecutionFrame {
    ESCodeBlock *block;
    std::vector<ESTryRegion> regions;
    ESExecutionFrame *previous;
};

// Registers a call or an evaluation saved and puts back when it ends; linked for the same
// reason.
struct ESSavedRegisters {
    ESValue accumulator;
    ESObject *scope;
    ESObject *thisObject;
    ESObject *callee;
    ESSavedRegisters *previous;
};

// Hints of toPrimitive.
enum ESHint { HintNumber = 3, HintString = 4, HintNone = 6 };

class ESContext {
public:
    enum NativeClass {
        GlobalClass, ArrayClass, FunctionClass, ErrorClass, EvalErrorClass, NumberClass, StringClass, BooleanClass,
        ReferenceErrorClass, RangeErrorClass, SyntaxErrorClass, TypeErrorClass, DateClass, ObjectClass, MathClass,
        ActivationClass, NativeClassCount
    };
    static constexpr int stackSize = 1024;

    ESContext();
    ESContext(const ESContext &) = delete;
    ESContext &operator=(const ESContext &) = delete;
    virtual ~ESContext();

    // Asked between instructions; false stops the run, which then ends as a normal completion.
    virtual bool poll() { return true; }
    // Asks poll only before every n-th instruction (n at least 1; 1, every instruction, unless
    // the host sets it). A host whose poll only watches for a stop or the time sets it: the
    // call at every instruction is a good part of a script's time. A host that counts polls
    // keeps 1, so its limit stays a count of instructions.
    void setPollInterval(int instructions);
    int pollInterval() const { return m_pollInterval; }
    // Makes the next instruction ask poll, whatever the interval: a stop the host requests
    // between two polls then acts at once.
    void pollAtNextInstruction() { m_pollCountdown = 0; }

    // ---- Evaluation and calls.
    ESEvalResult evaluate(const QString &fileName, const QString &source);
    // Runs an already compiled top-level block as evaluate runs a compiled text; the block
    // is freed afterwards.
    ESEvalResult evaluateBlock(const QString &fileName, const QString &source, std::unique_ptr<ESCodeBlock> block);
    // The same for a block the caller keeps and may run again (a text compiled once and
    // evaluated often). It must define no functions: their blocks belong to the context.
    ESEvalResult evaluateBlock(const QString &fileName, const QString &source, ESCodeBlock *block);
    ESValue run(ESCodeBlock *block);
    // Runs a block; the accumulator holds its completion value and the stack one value more.
    void execute(ESCodeBlock *block);
    // The arguments are the top argumentCount values in stack memory; the result is left in
    // the accumulator and the arguments are gone.
    void callFunction(ESObject *function, ESObject *thisObject, int argumentCount);
    void callWithArguments(ESObject *function, ESObject *thisObject, int argumentCount, const ESValue *arguments,
                           ESValue &result);
    ESObject *construct(ESObject *constructor, int argumentCount, ESValue *arguments);
    [[noreturn]] void throwError(ESObject *constructor, const QString &message);
    [[noreturn]] void throwError(NativeClass errorClass, const QString &message);
    [[noreturn]] void stackOverflow();
    // Ends runaway scripts: after this many more instructions the run fails with an
    // ESFatalError. Negative means no limit.
    void setInstructionBudget(int64_t instructions);

    // ---- Registers.
    ESValue &accumulator() { return m_accumulator; }
    int stackIndex() const { return m_stackIndex; }
    ESValue *stack() { return m_stack; }
    ESObject *scopeHead() const { return m_scope; }
    ESObject *thisObject() const { return m_this; }
    ESValue *argumentBase() const { return m_argumentBase; }
    int argumentCount() const { return m_argumentCount; }
    ESObject *globalObject() const { return m_global; }
    uint32_t currentLine() const { return m_line; }
    // The compiler reports its errors at the line it is reading.
    void setCurrentLine(uint32_t line) { m_line = line; }
    const QString &sourceText() const { return m_source; }
    const QString &fileName() const { return m_fileName; }
    // Set by the global eval for the next compile of top-level text, which clears it: names
    // then resolve through the scope chain of the function that called eval.
    bool compilingEvalCode() const { return m_evalCode; }
    void setCompilingEvalCode(bool evalCode) { m_evalCode = evalCode; }
    // Nested evaluations (eval, load) put back the caller's file and text when they end.
    void setSource(const QString &fileName, const QString &source)
    {
        m_fileName = fileName;
        m_source = source;
    }
    void push(const ESValue &value)
    {
        if (m_stackIndex >= stackSize)
            stackOverflow();
        m_stack[m_stackIndex++] = m_accumulator;
        m_accumulator = value;
    }
    void pop() { m_accumulator = m_stack[--m_stackIndex]; }

    // ---- Prototypes and native classes.
    ESObject *objectPrototype() const { return m_objectPrototype; }
    ESObject *functionPrototype() const { return m_functionPrototype; }
    ESObject *stringPrototype() const { return m_stringPrototype; }
    ESObject *numberPrototype() const { return m_numberPrototype; }
    ESObject *booleanPrototype() const { return m_booleanPrototype; }
    ESObject *arrayPrototype() const { return m_arrayPrototype; }
    ESObject *datePrototype() const { return m_datePrototype; }
    ESClass *nativeClass(NativeClass which) const { return m_classes[which].get(); }

    // ---- Conversions.
    void toNumber(ESValue &value);
    double numberOf(const ESValue &value);
    bool toBoolean(const ESValue &value);
    QString toString(const ESValue &value, int radix = 10);
    double toInteger(const ESValue &value);
    int32_t toInt32(const ESValue &value);
    uint32_t toUint32(const ESValue &value);
    uint16_t toUint16(const ESValue &value) { return uint16_t(toUint32(value)); }
    uint8_t toUint8(const ESValue &value) { return uint8_t(toUint32(value)); }
    ESAtom *propertyAtom(const ESValue &value);
    bool strictEquals(const ESValue &a, const ESValue &b);
    bool looseEquals(ESValue a, ESValue b);
    static ESValue makeBoolean(bool value) { return ESValue::fromBoolean(value); }

    // ---- Texts and keys this context owns.
    // Longest text and most entries of one object a script can make: past them the run gets a
    // RangeError it can catch, long before the host runs out of memory.
    static constexpr qsizetype maxTextLength = qsizetype(1) << 27;
    static constexpr std::size_t maxProperties = std::size_t(1) << 22;
    ESValue newString(const QString &text);
    // The text of a followed by that of b (both text values); long results are made when
    // first read.
    ESValue concatenate(const ESValue &a, const ESValue &b);
    // The key of a text: the shared atom when the text has one, otherwise this context's.
    ESAtom *keyAtom(const QString &text);
    // The key of an index: the pre-made atom below 100, otherwise keyAtom of its text.
    ESAtom *indexKey(int64_t index);

    // ---- Objects.
    ESObject *allocObject();
    void refillFreeList();
    ESObject *newObject(ESObject *prototype, ESClass *esClass);
    ESObject *newPlainObject() { return newObject(m_objectPrototype, nativeClass(ObjectClass)); }
    ESObject *newWrapper(ESObject *prototype, ESClass *esClass, const ESValue &value);
    ESObject *newFunctionObject(ESObject *prototype, ESClosure *callClosure, ESClosure *constructClosure,
                                ESClass *esClass);
    ESClosure *newClosure(int parameterCount);
    ESObject *newArray(int count, const ESValue *values);
    ESObject *newArrayFromBytes(const uint8_t *bytes, int count);
    ESObject *newArrayFromUint16(const uint16_t *values, int count);
    ESObject *newArrayFromUint32(const uint32_t *values, int count);
    ESObject *newArrayFromStrings(const QStringList &strings);
    // An array of count strings whose texts nextText() gives in order, each stored as it is
    // made: no list of the texts or of their values stands beside the growing array.
    template<typename NextText>
    ESObject *newArrayOfTexts(qsizetype count, NextText nextText)
    {
        ESObject *array = newArray(0, nullptr);
        array->properties.reserve(std::min(std::size_t(count), maxProperties) + 1);
        for (qsizetype i = 0; i < count; ++i)
            array->esClass->putProperty(this, array, indexKey(i), newString(nextText()));
        return array;
    }
    std::vector<uint8_t> byteArrayArgument(const ESValue &value);
    std::vector<uint16_t> uint16ArrayArgument(const ESValue &value);
    std::vector<int32_t> intArrayArgument(const ESValue &value);
    std::vector<uint32_t> uint32ArrayArgument(const ESValue &value);

    ESValue getProperty(ESObject *object, ESAtom *atom);
    void putProperty(ESObject *object, uint32_t flags, ESAtom *atom, const ESValue &value);
    ESValue getIndex(ESObject *object, int64_t index) { return getProperty(object, indexKey(index)); }
    bool ownsProperty(ESObject *object, const ESAtom *atom);
    bool chainOwns(ESObject *object, const ESAtom *atom);
    bool isEnumerable(ESObject *object, const ESAtom *atom);
    bool deleteOwnProperty(ESObject *object, const ESAtom *atom);
    bool deleteIndex(ESObject *object, int64_t index) { return deleteOwnProperty(object, indexKey(index)); }
    static bool isInstanceOf(ESObject *constructorPrototype, const ESValue &value);

    // ---- The scope chain.
    ESObject *lookupVariable(ESAtom *atom, ESValue &value);
    void assignVariable(ESAtom *atom, const ESValue &value);
    bool deleteVariable(ESAtom *atom);

    // ---- Wrapping and object conversions.
    void wrapPrimitive(ESValue &value);
    void unwrapPrimitive(ESValue &value);
    ESValue objectConstruct(int argumentCount, const ESValue *arguments);
    void toObject(ESValue &value);
    void toPrimitive(ESValue &value, int hint);
    ESValue defaultValue(ESObject *object, int hint);

    // ---- Code blocks of this context; an index is the CLOSURE operand.
    int registerCodeBlock(std::unique_ptr<ESCodeBlock> block);
    ESCodeBlock *codeBlock(int index) const { return m_codeBlocks[std::size_t(index)].get(); }
    int codeBlockCount() const { return int(m_codeBlocks.size()); }

    // ---- Collection. A host keeps values alive across evaluations by making them roots.
    void addRoot(const ESValue &value);
    void removeRoot(const ESValue &value);
    // Does nothing while a script or native call is running.
    void collectGarbage();
    std::size_t liveObjectCount() const { return m_liveObjects; }
    std::size_t liveStringCount() const { return m_liveStrings; }
    std::size_t localAtomCount() const;

    // The shared atom now exists: properties keyed by this context's atom of the same text
    // move over to it.
    void adoptSharedAtom(ESAtom *shared);

private:
    friend ESContext *createESContext(ESContext *context);
    friend class ESRegisterGuard;
    friend class ESEvaluationGuard;

    // The check before an instruction once a run flag is set. A stop empties the countdown
    // too, so the count alone keeps the common case to one decrement.
    bool pollCounted()
    {
        if (--m_pollCountdown >= 0)
            return true;
        if (m_runFlags & StopRequested) {
            m_pollCountdown = 0;
            return false;
        }
        m_pollCountdown = m_pollInterval - 1;
        return poll();
    }

    void stopRun()
    {
        m_runFlags |= StopRequested;
        m_pollCountdown = 0;
    }
    void clearStop() { m_runFlags &= ~StopRequested; }

    void createNatives();
    ESObject *newClosureObject(int blockIndex);
    ESObject *makeEnumerator(ESObject *object);
    ESObject *makeArgumentsObject(const ESCodeBlock *block);
    void binaryArithmetic(int opcode, ESValue &a, const ESValue &b);
    // a < b (or a <= b) with the language's conversions; false when either side is NaN.
    bool lessThan(ESValue a, ESValue b, bool orEqual);
    ESValue add(ESValue a, ESValue b);
    void callValue(const ESValue &function, ESObject *thisObject, int argumentCount);
    void increment(ESValue &variable, double delta);
    void noteThrowPosition(ESObject *error);
    void mark(ESObject *object);
    void markValue(const ESValue &value);
    void markBlock(int index);
    void collectIfDue(const ESValue &keep);
    // Between two instructions, where every value the run holds is on the stack, in a
    // register or in a frame the collector walks.
    void collectInRun();
    void sweep();
    void markText(ESText *text);
    void markTryRegion(const ESTryRegion &region);

    ESValue m_accumulator;
    ESValue m_operand;
    ESValue m_stack[stackSize];
    int m_stackIndex = 0;
    ESObject *m_scope = nullptr;
    ESObject *m_objectPrototype = nullptr;
    ESObject *m_functionPrototype = nullptr;
    ESObject *m_stringPrototype = nullptr;
    ESObject *m_numberPrototype = nullptr;
    ESObject *m_booleanPrototype = nullptr;
    ESObject *m_arrayPrototype = nullptr;
    ESObject *m_datePrototype = nullptr;
    ESObject *m_global = nullptr;
    ESObject *m_this = nullptr;
    ESValue *m_argumentBase = m_stack;
    int m_argumentCount = 0;
    // The arguments the caller passed, before the padding to the declared parameters.
    int m_passedCount = 0;
    ESObject *m_callee = nullptr;
    std::unique_ptr<ESClass> m_classes[NativeClassCount];
    ESObject *m_allObjects = nullptr;
    std::vector<std::unique_ptr<ESObject[]>> m_slabs;
    ESObject *m_freeList = nullptr;
    uint32_t m_line = 0;
    QString m_source;
    QString m_fileName;

    int64_t m_instructionsLeft = INT64_MAX;
    bool m_budgetSet = false;
    // Read before every instruction, so a host that keeps poll at every instruction pays one
    // test for both: StopRequested (a false poll ends every run of the evaluation) and
    // PollsCounted (poll is asked only when the countdown runs out).
    enum RunFlag { StopRequested = 1, PollsCounted = 2 };
    int m_runFlags = 0;
    int m_pollInterval = 1;
    // How many more instructions start without asking poll (with PollsCounted).
    int m_pollCountdown = 0;
    bool m_evalCode = false;
    int m_callDepth = 0;
    int m_evaluationDepth = 0;

    ESExecutionFrame *m_frames = nullptr;
    ESSavedRegisters *m_savedRegisters = nullptr;
    // Native code (a native function, or engine code calling a script through
    // callWithArguments) may hold values in C++ variables: while any runs, a run is not
    // collected.
    int m_nativeDepth = 0;
    std::vector<ESText *> m_textMarkStack;
    std::size_t m_textBytesAtCollection = 0;
    std::size_t m_textByteThreshold = std::size_t(16) << 20;

    ESString *m_strings = nullptr;
    QHash<QString, ESAtom *> m_keyAtoms;
    std::vector<ESAtom *> m_keyAtomList;
    // The keys of array indices from 100 up, by index: elements are read and written far more
    // often than their texts are made. An own atom of an index inside this table lives here
    // only, not in m_keyAtoms, so filling a large array costs no text hashing; the table owns
    // the atoms it made (ownedByIndexTable), the list m_keyAtomList all other own atoms.
    std::vector<ESAtom *> m_indexKeys;
    // Own atoms of index texts in m_keyAtoms (made before m_indexKeys covered them).
    std::size_t m_indexTextKeys = 0;
    ESAtom *newKeyAtom(const QString &text, int32_t elementIndex);
    // The key of an index inside m_indexKeys, made without its text.
    ESAtom *newIndexKeyAtom(int32_t index);
    void eraseKeyAtom(QHash<QString, ESAtom *>::iterator it);
    void forgetKeyAtom(ESAtom *atom);
    std::vector<std::unique_ptr<ESCodeBlock>> m_codeBlocks;
    std::vector<int> m_freeBlockIndices;
    std::vector<ESValue> m_roots;
    std::vector<ESObject *> m_markStack;
    std::size_t m_liveObjects = 0;
    std::size_t m_liveStrings = 0;
    std::size_t m_allocatedSinceCollection = 0;
    // A collection is due after twice the live objects and strings have been made again, but
    // not before this many: a script that keeps little alive (most loops do) then holds about
    // a hundred kilobytes of garbage rather than the best part of a megabyte, and its four
    // times as many collections, each over so few live objects, add a few tenths of a percent
    // to its run.
    static constexpr std::size_t minimumCollectionThreshold = 1024;
    std::size_t m_collectionThreshold = minimumCollectionThreshold;
    void setCollectionThreshold()
    {
        m_collectionThreshold = std::max(minimumCollectionThreshold, 2 * (m_liveObjects + m_liveStrings));
    }
};

// Keeps a value alive across evaluations for as long as the holder lives.
class ESRoot {
public:
    ESRoot(ESContext *context, const ESValue &value) : m_context(context), m_value(value)
    {
        context->addRoot(value);
    }
    ESRoot(const ESRoot &) = delete;
    ESRoot &operator=(const ESRoot &) = delete;
    ~ESRoot() { m_context->removeRoot(m_value); }
    const ESValue &value() const { return m_value; }

private:
    ESContext *m_context;
    ESValue m_value;
};

// Completes a constructed context (natives, global object, prototypes) and returns it.
ESContext *createESContext(ESContext *context);
ESClosure *newClosure(ESContext *context, int parameterCount);
