// The user's cancel request as it leaves a chunk loop: target operations catch it and turn
// it into their cancel text, so it never reaches a window on its own.
#pragma once

class KestCancelException {
public:
    KestCancelException() = default;
    virtual ~KestCancelException() = default;
};
