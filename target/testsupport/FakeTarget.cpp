// The recording test target.
#include "target/testsupport/FakeTarget.h"

#include "core/HException.h"

FakeTarget::FakeTarget(TargetInterfaceHelperFunctions *helpers, const QString &name, unsigned capabilities)
    : HMonitor(capabilities, name, helpers)
{
}

void FakeTarget::connect(const QString &connection, bool identify)
{
    calls.push_back("connect " + connection.toStdString() + (identify ? " identify" : ""));
    connected = true;
}

void FakeTarget::disconnect()
{
    calls.push_back("disconnect");
    connected = false;
}

void FakeTarget::reset(bool halt, bool forDownload)
{
    calls.push_back(std::string("reset ") + (halt ? "1" : "0") + (forDownload ? "1" : "0"));
}

void FakeTarget::goFrom(bool setPC, uint32_t address)
{
    if (setPC)
        registers.setPC(address);
    calls.push_back("goFrom");
}

void FakeTarget::operationStarted()
{
    calls.push_back("operationStarted");
}

void FakeTarget::operationFinished()
{
    calls.push_back("operationFinished");
    if (failOperationFinished) {
        failOperationFinished = false;
        throw HException("device access failed");
    }
}

void FakeTarget::startAt(bool setPC, uint32_t pc, bool stayStopped)
{
    if (setPC)
        registers.setPC(pc);
    calls.push_back(stayStopped ? "startAt stopped" : "startAt run");
}
