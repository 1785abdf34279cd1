#pragma once

// Where the checkout and its build lie, for tests that read the repository's files, start the
// programs built beside them or leave pictures in the build folder. Each test program has one
// generated source file that holds its paths (cmake/ModemTargets.cmake, modem_test_paths); the
// macros the tests use (MODEM_SOURCE_DIR, MODEM_TEST_PICTURES, MODEM_PROGRAM...) stand for
// BuildPath("<macro's name>"). A path on every object's compile line would make each checkout
// compile every test file anew instead of taking it from the compiler cache.
//
// The path of the given name; a name the program was not given ends it.
[[nodiscard]] const char* BuildPath(const char* name);
