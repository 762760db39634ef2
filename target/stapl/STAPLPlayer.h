// The STAPL player: one object per run of a script. It reads the text (lexer), builds the parse
// tree (parser), checks its names, and executes its ACTIONs on a target that offers raw JTAG
// scans. Every front-end problem is a diagnostic line "path(line): error: message" in the
// STAPL log; a run-time error ends the run with one error in the log.
#pragma once

#include "target/stapl/STAPLTree.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TargetInterface;
class TargetJTAGInterface;

// Where a run writes: the process-wide STAPL log of the IDE, or a recording in tests and
// console programs.
class STAPLLog {
public:
    virtual ~STAPLLog();
    virtual void clear() = 0;
    virtual void beginGroup(const QString &text) = 0;
    virtual void endGroup() = 0;
    virtual void addMessage(const QString &text) = 0;
    // A line that the log's diagnostic parser turns into an error item.
    virtual void addDiagnosticLine(const QString &line) = 0;
    // A run-time error.
    virtual void addError(const QString &text) = 0;
};

// A log that keeps its lines: groups as "> text" and "<", messages as they are, errors
// prefixed with "error: ".
class STAPLTextLog final : public STAPLLog {
public:
    void clear() override { lines.clear(); }
    void beginGroup(const QString &text) override { lines << QStringLiteral("> ") + text; }
    void endGroup() override { lines << QStringLiteral("<"); }
    void addMessage(const QString &text) override { lines << text; }
    void addDiagnosticLine(const QString &line) override { lines << line; }
    void addError(const QString &text) override { lines << QStringLiteral("error: ") + text; }
    QStringList lines;
};

struct STAPLException {
    STAPLTree *node;
    QString message;
};

class STAPLPlayer {
public:
    static constexpr int errorLimit = 100;
    static constexpr int maxScanBits = 512;
    static constexpr int maxArrayElements = 16384;
    // Nesting of statements and parentheses, and the depth of an expression's tree: the parser,
    // the checks and the interpreter recurse this deep, so hostile text cannot exhaust the stack.
    static constexpr int maxNesting = 200;
    static constexpr int maxTreeDepth = 1000;
    static constexpr int maxCallDepth = 256;
    // Statements a run may execute before it is stopped as endless.
    static constexpr uint64_t defaultStatementBudget = 50'000'000;

    explicit STAPLPlayer(STAPLLog &log);
    ~STAPLPlayer();

    // Parses, checks and, when neither reported an error, executes the script on the target
    // (null: none connected).
    void play(const QString &path, const QString &text, TargetInterface *target);
    // The front end alone: parse and check. True when execution may follow.
    bool compile(const QString &path, const QString &text);
    // Runs a compiled script; false after a run-time error (logged).
    bool execute(TargetInterface *target);

    int errorCount() const { return m_errors; }
    STAPLTree *script() const { return m_script; }
    // Asked every few thousand statements; true stops the run ("script cancelled").
    void setCancelCheck(std::function<bool()> check) { m_cancel = std::move(check); }
    void setStatementBudget(uint64_t statements) { m_budget = statements; }

    // ---- Lexer.
    // Starts reading a text: line 1, the first token read.
    void beginText(const QString &path, const QString &text);
    const QString &tokenText() const { return m_tokenText; }
    int32_t numberValue() const { return m_number; }
    const std::vector<int32_t> &bitVector() const { return m_bits; }
    int line() const { return m_line; }
    int nextToken();
    bool accept(int code);
    bool acceptText(int code, QString &text);
    int token() const { return m_token; }
    void reportError(const QString &message);

    // ---- The TAP walk, public for the tests of its paths.
    int currentState() const { return m_state; }
    void setCurrentState(int state) { m_state = state; }
    void walkToState(int state);
    // The TMS bit of the first step of a shortest path from one state to another.
    static int tmsTowards(int from, int to);
    static int nextState(int state, int tms);

private:
    // Lexer.
    void nextChar();
    void scanDecimal();
    void scanBinaryVector();
    void scanHexVector();

    // Parser.
    template <class Node = STAPLTree, class... Args> Node *make(Args &&...args);
    bool expect(int code);
    bool expectIdentifier(QString &text);
    STAPLTree *parseAction();
    STAPLTree *parseDataBlock();
    STAPLTree *parseProcedure();
    STAPLTree *parseStatementList();
    STAPLTree *parseStatement();
    STAPLTree *parseBlock();
    STAPLTree *parseDeclaration(int type);
    STAPLTree *parseScan(int kind);
    STAPLTree *parseCompare();
    STAPLTree *parseStop(int kind);
    STAPLTree *parseFor();
    STAPLTree *parseIf();
    STAPLTree *parsePadding(int kind);
    STAPLTree *parsePrint();
    STAPLTree *parseState();
    STAPLTree *parseWhile();
    STAPLTree *parseRepeat();
    STAPLTree *parseExpression(int level = 11);
    STAPLTree *parsePrimary();
    STAPLTree *parseIndex(STAPLTree *base);
    STAPLTree *parseVariable();
    bool isOperatorOfLevel(int level) const;
    bool startsStatement() const;
    void skipPastSemicolon();

    // Checks.
    void declare(STAPLScope &scope, STAPLTree *node);
    void collectDeclarations(STAPLTree *tree, STAPLScope &scope);
    void checkUses(STAPLTree *chain, STAPLScope &scope);
    void checkStatements(STAPLTree *tree, STAPLScope &scope);
    STAPLTree *findTopLevel(int kind, const QString &name) const;

    // Interpreter.
    void runActions();
    void executeProcedure(STAPLProcedure *procedure);
    void executeBlock(STAPLTree *block, STAPLScope &scope);
    void executeStatement(STAPLTree *node, STAPLScope &scope);
    void executeFor(STAPLTree *node, STAPLScope &scope);
    void executeScan(STAPLTree *node, STAPLScope &scope);
    void executePrint(STAPLTree *node, STAPLScope &scope);
    STAPLValue evaluate(STAPLTree *node, STAPLScope &scope);
    int32_t evaluateInteger(STAPLTree *node, STAPLScope &scope);
    STAPLValue evaluateBooleanArray(STAPLTree *node, STAPLScope &scope);
    int32_t evaluateBoolean(STAPLTree *node, STAPLScope &scope);
    STAPLValue index(STAPLTree *node, STAPLScope &scope);
    void assign(STAPLTree *target, const STAPLValue &value, STAPLScope &scope);
    STAPLTree *variable(STAPLTree *reference, const QString &name, STAPLScope &scope);
    void tick(STAPLTree *node);
    [[noreturn]] void fail(STAPLTree *node, const QString &message);
    void setTms(int level);
    void pulseTck();

    STAPLLog &m_log;
    QString m_path;
    QString m_text;
    int m_position = 0;
    QChar m_char;
    int m_line = 1;
    int m_token = stapl::End;
    int32_t m_number = 0;
    QString m_tokenText;
    std::vector<int32_t> m_bits;
    int m_errors = 0;
    int m_nesting = 0;
    std::vector<std::unique_ptr<STAPLTree>> m_nodes;
    STAPLTree *m_script = nullptr;

    TargetJTAGInterface *m_jtag = nullptr;
    int m_state = stapl::Reset, m_irStop = stapl::Idle, m_drStop = stapl::Idle;
    std::vector<STAPLTree *> m_initialised;
    std::function<bool()> m_cancel;
    uint64_t m_budget = defaultStatementBudget;
    uint64_t m_executed = 0;
    int m_callDepth = 0;
};

// Every node of a run is owned by the player until the run ends.
template <class Node, class... Args> Node *STAPLPlayer::make(Args &&...args)
{
    auto node = std::make_unique<Node>(std::forward<Args>(args)...);
    Node *raw = node.get();
    raw->line = m_line;
    m_nodes.push_back(std::move(node));
    return raw;
}
