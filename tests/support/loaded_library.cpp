#include "support/loaded_library.hpp"

namespace morvel_test {

// One definition in one translation unit. As a function-local static of an
// inline function, the instance was emitted in every test file that used it,
// and GCC may raise the alignment of such a copy where it moves the pointers
// with vector instructions: on 32-bit MinGW one copy came out 8-aligned and
// 24 bytes, the others 4-aligned and 20, and the linker, keeping one, warned
// of a duplicate section of different size.
LoadedLibrary& LoadedLibrary::Get() {
    static LoadedLibrary library;
    return library;
}

}  // namespace morvel_test
