// The catalogue of target connections the MSP430 flavour can make, and the one place a
// target is created from its class name.
#pragma once

#include "target/TargetInterface.h"

class MSP430TargetInterfaceFactory : public TargetInterfaceFactory {
public:
    explicit MSP430TargetInterfaceFactory(TargetInterfaceHelperFunctions *helpers);
    // Exact class names only; a class whose target is not part of this build gives null.
    // The target belongs to the caller.
    TargetInterface *createTarget(const QString &className) override;
};
