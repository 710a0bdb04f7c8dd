// The entry point of every test executable: gtest's own, run inside a temporary folder of the
// process's own that goes when the tests have run (support/process_temporary_folder.h).

#include "support/process_temporary_folder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    test::EnterProcessTemporaryFolder();
    const int result = RUN_ALL_TESTS();
    test::RemoveProcessTemporaryFolder();
    return result;
}
