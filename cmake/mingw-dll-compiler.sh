#!/bin/sh
# The compiler and linker launcher of Sonalith.dll in a MinGW build:
#   mingw-dll-compiler.sh COMPILER CHOSEN ARGUMENTS...
# runs COMPILER (the win32 thread model's) with the ARGUMENTS that CMake made
# for CHOSEN, the project's compiler: both are the same GCC with another runtime.
compiler=$1
shift 2
exec "$compiler" "$@"
