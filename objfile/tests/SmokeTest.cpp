#include "objfile/VobjReader.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { SUCCEED(); }
