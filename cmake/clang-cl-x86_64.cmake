# A Windows build with the Microsoft toolchain's conventions: clang-cl, lld-link,
# llvm-lib and llvm-rc from LLVM 14, in place of cl, link, lib and rc. The
# linker writes the DLL's import library itself, as Microsoft's does.
#
# There is no Windows SDK and no Microsoft C++ library on a Linux machine: a
# project configures and generates with this file, and builds what needs
# neither (the version resource, programs without a C runtime); on a Windows
# machine with Visual Studio's libraries (INCLUDE and LIB set, as in its
# developer prompt) it builds everything.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
foreach(language C CXX)
  set(CMAKE_${language}_COMPILER clang-cl-14)
  set(CMAKE_${language}_COMPILER_TARGET x86_64-pc-windows-msvc)
endforeach()
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
# Without the SDK's libraries CMake's test programs do not link: its checks
# compile a static library instead, which still tells the compiler's ABI and
# features.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
