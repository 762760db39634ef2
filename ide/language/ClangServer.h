// The client of the index server: libclang runs in the index program, reached through one shared
// block and two semaphores, so a crash or hang inside libclang costs the language services, not
// the IDE. A lost, hung or misbehaving server turns the connection dead for good: every later
// operation fails at once with an empty answer.
#pragma once

#include "core/Process.h"
#include "core/Semaphore.h"
#include "core/SharedMemory.h"
#include "ide/language/ClangInterface.h"
#include "ide/language/IndexBlock.h"

#include <QElapsedTimer>

#include <vector>

class ClangServer : public ClangInterface, private Process, private SharedMemory {
public:
    // How long a call waits for its reply before the server counts as hung.
    static constexpr int kReplyLimitMs = 100000;

    // Creates the channel named after this process and starts the index program (by default
    // <installation>/bin/index) on it; throws HException "Failed to create shared memory",
    // "Failed to create call semaphore" or "Failed to create return semaphore".
    explicit ClangServer(const QString &libclangPath, const QString &indexProgram = QString());
    // Ends the server with command 23 and waits a second for it; one that does not end is killed.
    ~ClangServer() override;

    bool isDead() const { return m_dead; }
    pid_t serverProcessId() const { return Process::processId(); }

    bool isBusy() override { return m_busy && !m_dead; }
    uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsavedFiles, int unsavedCount,
                                  const QStringList &arguments, bool detailedPreprocessing,
                                  bool skipFunctionBodies) override;
    int collectDiagnostics(uint32_t unit) override;
    const DiagnosticRecord *nextDiagnostic() override;
    void disposeTranslationUnit(uint32_t unit) override;
    ClangCursor cursorAt(uint32_t unit, const QString &fileName, int line, int column) override;
    QString cursorLocation(const ClangCursor &cursor, int &line, int &column) override;
    void startCodeCompletion(uint32_t unit, const QString &fileName, int line, int column,
                             const ClangUnsavedFile *unsavedFiles, int unsavedCount, const QString &prefix,
                             bool acceptAllWhenPrefixEmpty, bool includeMacros) override;
    bool completionPending() override;
    bool hasCompletions() override;
    bool nextCompletion(QString &typedText, QString &insertText, QStringList &chunks, int &currentParameter,
                        int &cursorKind) override;
    int findFunctionDefinition(uint32_t unit, ClangCursor &cursor) override;
    void collectReferences(uint32_t unit, const QString &usr) override;
    void collectInclusions(uint32_t unit) override;
    const LocationRecord *nextLocation() override;
    void collectDeclarations(uint32_t unit, bool definitionsOnly) override;
    const DeclarationRecord *nextDeclaration() override;
    void collectSkippedRanges(uint32_t unit, const QString &fileName) override;
    bool nextSkippedRange(int &firstLine, int &lastLine) override;
    QString cursorDescription(uint32_t unit, const ClangCursor &cursor) override;
    ClangCursor cursorReferenced(const ClangCursor &cursor) override;
    QString cursorUSR(const ClangCursor &cursor) override;
    QString cursorSpelling(const ClangCursor &cursor) override;
    int isNullCursor(const ClangCursor &cursor) override;
    int equalCursors(const ClangCursor &a, const ClangCursor &b) override;
    ClangCursor cursorDefinition(const ClangCursor &cursor) override;
    int isCursorDefinition(const ClangCursor &cursor) override;

private:
    void handleOutputLine(bool, const char *) override {}

    // False when the request must not be written: the connection is dead, or another request is
    // outstanding (then only this one is refused).
    bool beginRequest() const { return !m_dead && !m_busy; }
    // Posts the request in the block; with wait, waits for the reply while pumping events.
    // False when no reply came (the connection is then dead).
    bool call(uint32_t command, bool wait);
    void markDead();
    bool serverGone();
    QString replyText();
    // Decodes ValueA records from the ValueB bytes of the data area; a malformed reply kills the
    // connection.
    template <typename Record> bool readRecords(std::vector<Record> &records);
    void readLocations();
    ClangCursor cursorCommand(uint32_t command, const ClangCursor &cursor);
    int flagCommand(uint32_t command, const ClangCursor &cursor);

    IndexBlock block() const;

    Semaphore m_callSemaphore;
    Semaphore m_returnSemaphore;
    uint32_t m_indexHandle = 0;
    bool m_dead = false;
    bool m_busy = false;
    bool m_completionOutstanding = false;
    QElapsedTimer m_completionTimer;

    std::vector<DiagnosticRecord> m_diagnostics;
    std::vector<DeclarationRecord> m_declarations;
    std::vector<LocationRecord> m_locations;
    std::vector<std::pair<int, int>> m_skippedRanges;
    std::vector<CompletionRecord> m_completions;
    size_t m_diagnosticPosition = 0, m_declarationPosition = 0, m_locationPosition = 0, m_skippedPosition = 0,
           m_completionPosition = 0;
};
