// The adapter-side program images of the remote-call adapters (products 3 and 4), one pair per
// image set: the first-generation image loaded at connect and the second-generation image that
// replaces it for second-generation devices. They are data of the installation, not of this
// library: an image that was never installed makes the connect fail with a clear message.
#pragma once

#include <cstdint>
#include <vector>

// generation 1 or 2; choice 0 or 1 (the table's imageChoice).
void setAdapterImage(int choice, int generation, std::vector<uint8_t> image);
// Throws HException "adapter image N.G is not installed" when the image is missing.
const std::vector<uint8_t> &adapterImage(int choice, int generation);
