// The server side of the index channel: one command read from the shared block, performed on a
// ClangInterface (the server's in-process binding) and answered in the same block. The index
// program only waits for calls and hands each one to perform().
#pragma once

#include "ide/language/ClangInterface.h"
#include "ide/language/IndexBlock.h"

#include <functional>
#include <stdexcept>

// Thrown out of perform() when the client check finds the client gone in the middle of a command.
class IndexClientGone : public std::runtime_error {
public:
    IndexClientGone() : std::runtime_error("the index client has gone") {}
};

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

    // Asked now and then while a command reads a long request or writes a long reply: false
    // (the client has gone) ends the command with IndexClientGone.
    void setClientCheck(std::function<bool()> clientAlive) { m_clientAlive = std::move(clientAlive); }

    // No real request holds more compiler arguments or unsaved files than this; a count beyond
    // it, or beyond what the rest of the data could hold, is refused before anything is read.
    static constexpr uint32_t kMaximumRequestItems = 1u << 20;

private:
    // Every kClientCheckInterval items of a request or reply.
    void checkClient(uint32_t item);
    bool countFits(const BlockReader &in, uint32_t count, size_t smallestItem) const;
    void replyText(const QString &text);
    template <typename Next> void replyRecords(Next next);
    void parse();
    void complete();

    ClangInterface &m_clang;
    IndexBlock m_block;
    uint32_t m_indexHandle;
    std::function<void()> m_disposeIndex;
    std::function<bool()> m_clientAlive;
};
