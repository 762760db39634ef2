// The main window's status: the build counts and the state field of the status bar, the
// blinking state and the clock of the periodic tick, the caption with the solution and the
// state, and the status-bar toggles (which only flip settings: the window applies them when they
// change). The window owns one and forwards its status operations to it; the fields themselves
// are the window's (its user-interface description places them).
#pragma once

#include "ide/shell/ShellContext.h"

#include <QDate>

#include <array>
#include <memory>

class KestStatusBar;
class QDateTime;
class QLabel;
class TextIconLabel;

class StatusController {
public:
    // What the status needs of the main window: its state and its status-bar fields (null
    // until they are made, or when the description has none).
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool isAutoStepping() const = 0;
        virtual bool isTargetConnected() const = 0;
        virtual KestStatusBar *statusBar() const = 0;
        virtual TextIconLabel *stateField() const = 0;
        virtual TextIconLabel *buildCountsField() const = 0;
        virtual QLabel *clockField() const = 0;
    };

    StatusController(std::unique_ptr<Host> host, const ShellContext &context);
    ~StatusController();
    StatusController(const StatusController &) = delete;
    StatusController &operator=(const StatusController &) = delete;

    // The IDE state (the window's State values, 4 until the first is set). Only the value: the
    // window's setState applies a new state.
    int state() const { return ideState; }
    void recordState(int state) { ideState = state; }

    // The settings by catalogue id that the toggles flip or set.
    void flipSetting(int id);
    void storeSetting(int id, bool on);
    void copyStatusBarMessage();

    void setBuildErrorCounts(int errors, int warnings, int notes);
    std::array<int, 3> buildErrorCounts() const { return {errors, warnings, notes}; }
    // A new state: first the build counts field, after the commands the state field.
    void stateEntered(int state);
    void showState(int state);
    // A build command starts: from now on a clean finish shows " Built OK ". The building
    // state alone says nothing of the kind (loading a solution passes through it).
    void buildStarted() { buildRan = true; }
    void periodicTick(const QDateTime &now);
    // The window caption: the solution's name (or path), the product and the state.
    QString caption() const;

private:
    std::unique_ptr<Host> hostObject;
    Host &host;
    const ShellContext &context;
    int ideState = 4;
    bool blinkPhase = false;
    int errors = 0;
    int warnings = 0;
    int notes = 0;
    // "Built OK" is only true once a build has run.
    bool buildRan = false;
    QDate clockDate;
};
