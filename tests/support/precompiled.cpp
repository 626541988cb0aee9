// The translation unit that builds the tests' precompiled header (see
// tests/CMakeLists.txt); it holds nothing of its own.
