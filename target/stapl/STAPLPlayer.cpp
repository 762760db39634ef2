// One run of a script: parse to the end or to 100 errors, check the names when the parse was
// clean, execute when the checks were too. The nodes of a run live until it ends.
#include "target/stapl/STAPLPlayer.h"

#include "core/PunctuationProvider.h"

using namespace stapl;

STAPLLog::~STAPLLog() = default;

STAPLPlayer::STAPLPlayer(STAPLLog &log) : m_log(log) {}

STAPLPlayer::~STAPLPlayer() = default;

void STAPLPlayer::beginText(const QString &path, const QString &text)
{
    m_path = path;
    m_text = text;
    m_position = 0;
    m_line = 1;
    nextChar();
    nextToken();
}

bool STAPLPlayer::compile(const QString &path, const QString &text)
{
    m_path = path;
    m_log.clear();
    m_nodes.clear();
    m_script = nullptr;
    m_errors = 0;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString file = slash >= 0 ? path.mid(slash + 1) : path.mid(path.lastIndexOf(QLatin1Char(':')) + 1);
    m_log.beginGroup(QStringLiteral("Parsing STAPL Script ") + sharedPunctuationProvider().singleQuoted(file));
    beginText(path, text);
    while (accept(Note)) {
        expect(String);
        expect(String);
        expect(Semicolon);
    }
    while (m_token != End && m_token != Crc) {
        STAPLTree *element = nullptr;
        if (accept(Action)) {
            element = parseAction();
        } else if (accept(Data)) {
            element = parseDataBlock();
        } else if (accept(Procedure)) {
            element = parseProcedure();
        } else {
            reportError(QStringLiteral("unexpected token"));
            nextToken();
        }
        if (element) {
            if (!m_script)
                m_script = make(Begin);
            m_script->children.push_back(element);
        }
        if (m_errors >= errorLimit) {
            reportError(QStringLiteral("too many errors"));
            break;
        }
    }
    m_log.endGroup();
    if (m_errors) {
        m_log.addMessage(QStringLiteral("Compilation failed"));
        return false;
    }
    m_log.addMessage(QStringLiteral("Parsing successful"));
    if (!m_script)
        return false;

    m_log.beginGroup(QStringLiteral("Semantic checking"));
    STAPLScope program;
    for (STAPLTree *element : m_script->children) {
        if (auto *procedure = dynamic_cast<STAPLProcedure *>(element)) {
            declare(program, procedure);
            m_log.addMessage(QStringLiteral("Checking procedure %1").arg(procedure->name));
            checkUses(procedure->child(0), procedure->scope);
            collectDeclarations(procedure->child(1), procedure->scope);
            checkStatements(procedure->child(1), procedure->scope);
        } else if (auto *block = dynamic_cast<STAPLDataBlock *>(element)) {
            collectDeclarations(block, block->scope);
        }
    }
    m_log.endGroup();
    return m_errors == 0;
}

void STAPLPlayer::play(const QString &path, const QString &text, TargetInterface *target)
{
    if (compile(path, text)) {
        m_log.beginGroup(QStringLiteral("Executing script"));
        execute(target);
        m_log.endGroup();
    }
    m_script = nullptr;
    m_nodes.clear();
}
