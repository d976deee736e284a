# The clang-cl toolchain of the project, for a host without a C runtime: no
# default library exists without the SDK.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/clang-cl-x86_64.cmake)
set(CMAKE_C_STANDARD_LIBRARIES "")
