// Game and engine code must not call std::sin & co directly (see NoLibmCalls.sh beside this file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

#ifndef __EMSCRIPTEN__
TEST(NoLibmCallsTest, SourcesUseTheEnginesOwnMath) {
    const std::string self = __FILE__;
    const std::string tail = "tests/engine/math/NoLibmCallsTests.cpp";
    ASSERT_GT(self.size(), tail.size());
    ASSERT_EQ(self.substr(self.size() - tail.size()), tail) << "built from " << self;
    const std::string root = self.substr(0, self.size() - tail.size());
    const std::string command = "bash '" + root + "tests/engine/math/NoLibmCalls.sh' '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "see the list above";
}
#endif

}  // namespace
