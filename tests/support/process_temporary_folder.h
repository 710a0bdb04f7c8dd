#pragma once

// Each test process keeps whatever lands in the temporary folder inside one folder of its own,
// <TMPDIR>/wardrobe-test-<pid>, which it names as TMPDIR for the rest of its life: the tests' program
// directories and Wine prefixes, the runtime's directory, Qt's runtime folder, and the same of the
// death-test children it starts, which inherit the environment (a child that runs the executable anew
// makes a folder of its own inside). Removing that one folder as the process ends takes everything,
// also what a child left when it ended through _Exit or was killed.

namespace test {

// Makes the folder and names it as TMPDIR; the tests' main calls it before any test runs.
void EnterProcessTemporaryFolder();

// Removes the folder with everything in it. Only the process that made it does: a death-test child
// forked from it shares the folder with the parent, which is still running its tests.
void RemoveProcessTemporaryFolder();

} // namespace test
