// The build hands each Qt test program a list of variables: every one of them must arrive, not
// only the first, or the rest of the suite runs with the desktop's scaling.
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

TEST(TestEnvironment, EveryVariableOfTheListArrives) {
    std::istringstream list(U235_TEST_ENVIRONMENT);
    std::string entry;
    int count = 0;
    while (list >> entry) {
        const auto equals = entry.find('=');
        ASSERT_NE(equals, std::string::npos) << entry;
        const std::string name = entry.substr(0, equals);
        const char* value = std::getenv(name.c_str());
        ASSERT_NE(value, nullptr) << name << " is not set";
        EXPECT_EQ(value, entry.substr(equals + 1)) << name;
        ++count;
    }
    EXPECT_GE(count, 2) << "the list should hold several variables";
}
