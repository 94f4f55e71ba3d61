// The fuzzer's seeds, and every input with which it has found a fault.
#include <gtest/gtest.h>

#include "fuzz/stage.h"
#include "fuzz/targets.h"

namespace drelkan::fuzz {
namespace {

class FuzzCases : public testing::TestWithParam<Target> {};

TEST_P(FuzzCases, BreakNoPromise) {
    StandardFiles files;
    const std::string folder = DRELKAN_FUZZ_CASES "/" + std::string(GetParam().name) + "/";
    const Strings cases = files.list(folder).contentOr({});
    ASSERT_FALSE(cases.empty()) << "nothing in " << folder;
    for (const std::string& name : cases) {
        Stage stage;
        EXPECT_NO_THROW(GetParam().feed(stage, *files.read(folder + name))) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(, FuzzCases, testing::ValuesIn(targets().begin(), targets().end()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace drelkan::fuzz
