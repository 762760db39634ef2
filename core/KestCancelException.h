// The user's cancel request, thrown out of a loop or a question inside a long operation:
// target operations catch it and turn it into their cancel text; the main window's build
// command catches it and answers false.
#pragma once

class KestCancelException {
public:
    KestCancelException() = default;
    virtual ~KestCancelException() = default;
};
