# Cross-compiles Sonalith.dll for 64-bit Windows with Debian's MinGW-w64, and
# runs the Windows test programs under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
# The test programs and the tool: the POSIX thread model gives the full C++
# thread library (std::thread, std::mutex); its winpthread is linked statically
# like the rest of the runtime.
find_program(SONALITH_MINGW_CC NAMES ${_mingw}-gcc-posix ${_mingw}-gcc REQUIRED)
find_program(SONALITH_MINGW_CXX NAMES ${_mingw}-g++-posix ${_mingw}-g++ REQUIRED)
# Sonalith.dll: the win32 thread model. The library starts no threads and takes
# no locks, and winpthread, once in the DLL, keeps a thread-local slot and some
# memory from every load that no unload gives back: a host that loads and
# unloads the DLL runs out of slots after about a thousand cycles.
find_program(SONALITH_MINGW_DLL_CXX NAMES ${_mingw}-g++-win32
             DOC "The C++ compiler of the win32 thread model, for Sonalith.dll")
# With clang and lld, Sonalith.dll is compiled by clang against the same C++
# library and linked by lld, which writes Sonalith.pdb for Windows debuggers
# (cmake/mingw-dll-clang.sh); without them GCC builds it, without a PDB.
find_program(SONALITH_MINGW_CLANG NAMES clang++-14 clang++
             DOC "clang++, which compiles Sonalith.dll for its PDB (Debian: clang-14)")
find_program(SONALITH_LLD NAMES ld.lld-14 ld.lld DOC "LLVM's linker (Debian: lld-14)")
if(SONALITH_MINGW_DLL_CXX AND NOT DEFINED SONALITH_MINGW_WIN32_DIR)
  execute_process(COMMAND ${SONALITH_MINGW_DLL_CXX} -print-file-name=libstdc++.a
                  OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_win32_dir "${_libstdcxx}" DIRECTORY)
  set(SONALITH_MINGW_WIN32_DIR ${_win32_dir} CACHE PATH
      "GCC's folder of the win32 thread model (libstdc++.a, include/c++)")
endif()
if(SONALITH_MINGW_CLANG AND SONALITH_LLD AND EXISTS "${SONALITH_MINGW_WIN32_DIR}/include/c++")
  set(_pdb ON)
else()
  set(_pdb OFF)
endif()
option(SONALITH_DLL_PDB "Build Sonalith.dll with clang and lld, with Sonalith.pdb" ${_pdb})
set(CMAKE_C_COMPILER ${SONALITH_MINGW_CC})
set(CMAKE_CXX_COMPILER ${SONALITH_MINGW_CXX})
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 keeps its loader in Wine's library folder, off PATH.
if(NOT SONALITH_WINE)
  execute_process(COMMAND dpkg -L wine64 OUTPUT_VARIABLE _wine_files ERROR_QUIET)
  string(REGEX MATCH "[^\n]*/wine64(\n|$)" _wine "${_wine_files}")
  string(STRIP "${_wine}" _wine)
  if(_wine)
    set(SONALITH_WINE ${_wine} CACHE FILEPATH "Wine's 64-bit loader, which runs the tests")
  else()
    find_program(SONALITH_WINE NAMES wine64 wine PATHS /usr/lib/wine
                 DOC "Wine's 64-bit loader, which runs the tests")
  endif()
endif()
if(SONALITH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SONALITH_WINE})
elseif(NOT CMAKE_IN_TRY_COMPILE)
  message(WARNING "wine64 not found (Debian: wine64): the tests build but cannot run")
endif()
