// The server side of the index channel: one command read from the shared block, performed on a
// ClangInterface (the server's in-process binding) and answered in the same block. The index
// program only waits for calls and hands each one to perform().
#pragma once

#include "ide/language/ClangInterface.h"
#include "ide/language/IndexBlock.h"

#include <functional>

class IndexCommandServer {
public:
    // indexHandle is what command 0 reports (0 when the binding has no index); disposeIndex is
    // called by command 2 for that handle.
    IndexCommandServer(ClangInterface &clang, void *block, size_t size, uint32_t indexHandle,
                       std::function<void()> disposeIndex = {});

    // Performs the command in the block and writes its reply there; returns the command word.
    // Unknown commands leave the block as it is. A request whose data runs past the block, or a
    // reply too large for it, is answered as a failure (no unit, no records, empty text).
    uint32_t perform();

private:
    void replyText(const QString &text);
    template <typename Next> void replyRecords(Next next);
    void parse();
    void complete();

    ClangInterface &m_clang;
    IndexBlock m_block;
    uint32_t m_indexHandle;
    std::function<void()> m_disposeIndex;
};
