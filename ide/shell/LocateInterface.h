// What a log's locator offers the main window: the next and previous location of the log shown.
#pragma once

class LocateInterface {
public:
    virtual ~LocateInterface() = default;
    virtual void locateNext() = 0;
    virtual void locatePrevious() = 0;
};
