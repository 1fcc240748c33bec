// Test programs run in shards (FF_TEST_SHARDS) learn their shard from the environment.
// A test that starts its own program again, a child running one test named by its filter,
// must not hand that shard on: the child's test may lie in another shard, and the child
// would then run nothing. GoogleTest picks the shard's tests before it sets up the
// environments, so forgetting the shard here changes nothing for this program.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class tForgetShard : public ::testing::Environment {
public:
    void SetUp() override {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("GTEST_SHARD_STATUS_FILE");
    }
};

[[maybe_unused]] ::testing::Environment* const kForgetShard =
    ::testing::AddGlobalTestEnvironment(new tForgetShard);

} // namespace
