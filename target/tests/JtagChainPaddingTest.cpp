// The chain position of an explored device lands in the project's "Common" configuration as
// four decimal numbers.
#include "target/JtagChainPadding.h"
#include "target/tests/TargetProjectFixture.h"

namespace {

class JtagChainPadding : public TargetProjectFixture {};

TEST_F(JtagChainPadding, FourDecimalPropertiesOfTheCommonConfiguration)
{
    setJtagChainPadding(*system, project, 5, 0, 12, 1);
    ProjectElement *common = project->findConfiguration(QStringLiteral("Common"));
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->attribute(QStringLiteral("arm_linker_jtag_pad_pre_ir")), QStringLiteral("5"));
    EXPECT_EQ(common->attribute(QStringLiteral("arm_linker_jtag_pad_post_ir")), QStringLiteral("0"));
    EXPECT_EQ(common->attribute(QStringLiteral("arm_linker_jtag_pad_pre_dr")), QStringLiteral("12"));
    EXPECT_EQ(common->attribute(QStringLiteral("arm_linker_jtag_pad_post_dr")), QStringLiteral("1"));
    // No project: nothing to write into, and nothing fails.
    setJtagChainPadding(*system, nullptr, 1, 2, 3, 4);
}

} // namespace
