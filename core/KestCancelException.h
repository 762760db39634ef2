// The user's cancel request as it leaves the operation that asked: a chunk loop of a target
// operation (which turns it into its cancel text) or a question of the IDE (the close of a
// solution ends where it is caught).
#pragma once

class KestCancelException {
public:
    KestCancelException() = default;
    virtual ~KestCancelException() = default;
};
