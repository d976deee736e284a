#!/bin/sh
# The compiler and linker launcher of Sonalith.dll in a MinGW build with a PDB:
#   mingw-dll-clang.sh CLANG GCC_DIR ROOT CHOSEN ARGUMENTS...
# runs CLANG (clang++) for 64-bit MinGW with the ARGUMENTS that CMake made for
# CHOSEN, the project's GCC, against the C++ library of the win32 thread model
# in GCC_DIR (the same headers and libstdc++.a the GCC build of the DLL takes),
# linked by lld. Debug information is written twice: DWARF, which the build
# moves into Sonalith.dll.debug, and CodeView, which lld writes into
# Sonalith.pdb beside the DLL, the file Windows debuggers read. The DLL names
# its PDB without a folder; the debug prefix maps (SOURCE=ROOT, BUILD=ROOT/build)
# become Windows paths, C:/ROOT/..., for both.
clang=$1
gcc_dir=$2
root=$3
shift 4
for argument do
  shift
  case $argument in
  # GCC's form of hidden inline functions; clang has -fvisibility-inlines-hidden.
  -fno-keep-inline-dllexport) continue ;;
  -ffile-prefix-map=*=*)
    map=${argument#-ffile-prefix-map=}
    argument="-ffile-prefix-map=${map%%=*}=C:/${map#*=}"
    ;;
  esac
  set -- "$@" "$argument"
done
exec "$clang" --target=x86_64-w64-mingw32 -nostdinc++ \
  -isystem "$gcc_dir/include/c++" -isystem "$gcc_dir/include/c++/x86_64-w64-mingw32" \
  -isystem "$gcc_dir/include/c++/backward" -L"$gcc_dir" -gdwarf -gcodeview \
  -fuse-ld=lld -Wl,--pdb= -Wl,-Xlink=-pdbaltpath:%_PDB% "-Wl,-Xlink=-pdbsourcepath:C:\\$root\\build" \
  -Wno-unused-command-line-argument "$@"
