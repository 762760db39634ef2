// The project property with which a user states which MSP430 devices a project accepts: the
// project system reads it and every MSP430 target registers it, with one page, group and name,
// so the Properties window shows it wherever it was registered first.
#pragma once

class PropertyClass;

// A new property class of the name "msp430_identify_string", owned by the caller.
PropertyClass *newIdentifyStringProperty();
