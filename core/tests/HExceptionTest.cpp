#include "core/HException.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(HException, CarriesItsMessageThroughCopiesAndStreams)
{
    try {
        throw HException("can't open file x.kxo");
    } catch (const HException &e) {
        HException copy = e;
        std::ostringstream out;
        out << copy;
        EXPECT_EQ(out.str(), "can't open file x.kxo");
        EXPECT_EQ(copy.message(), e.message());
    }
}
