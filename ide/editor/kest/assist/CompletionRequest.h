// One libclang completion request of an editor: parses (or reparses) the file's translation
// unit, starts the completion and polls for the answer from a short repeating timer, so the
// user interface runs on while an out-of-process service works.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>

class ClangInterface;
struct ClangUnsavedFile;

class CompletionRequest : public QObject {
    Q_OBJECT

public:
    // A tick short enough not to be felt, long enough not to spin the GUI thread.
    static constexpr int PollInterval = 10;

    // With a timer of the caller's, the caller connects its timeout and calls poll(); without
    // one the request polls from its own and signals answered().
    explicit CompletionRequest(QTimer *timer = nullptr, QObject *parent = nullptr);

    // Line and column are 1-based. False, with nothing started, when no translation unit
    // results (an empty argument list, a failed parse, a dead service).
    bool start(ClangInterface &clang, const QStringList &arguments, const ClangUnsavedFile *unsavedFiles,
               int unsavedCount, const QString &fileName, int line, int column, const QString &prefix,
               bool memberContext, bool includeMacros);
    bool isRunning() const { return timer_->isActive(); }
    QTimer &timer() { return *timer_; }
    // One tick: false while the service still works; true once it has answered or has gone
    // (the timer is then stopped).
    bool poll();
    // Disposes the unit of the last request once its answer has been taken.
    static void disposeUnit(ClangInterface *clang);
    // The unit of the request running over the service; 0 when none (or no service).
    static uint32_t unit(const ClangInterface *clang);

signals:
    // The service has finished the request (or went away); the timer is stopped.
    void answered();

private:
    ClangInterface *clang_ = nullptr;
    QTimer *timer_;
};

// The service the editors use: the global one when libclang is supported and one is present.
ClangInterface *editorClangService();
