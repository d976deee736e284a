# A Windows build with clang-cl and lld-link from LLVM 14, the Microsoft
# toolchain's conventions without its SDK: programs without a C runtime only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_MT llvm-mt-14)
# No SDK: CMake cannot link its test program, and no default library exists.
set(CMAKE_C_COMPILER_WORKS ON)
set(CMAKE_C_STANDARD_LIBRARIES "")
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
