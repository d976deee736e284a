# Provides GTest::gtest and GTest::gtest_main. A native build uses the installed
# GoogleTest; a cross build compiles GoogleTest's sources for the target, since
# the packaged libraries are built for the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

set(SONALITH_GTEST_SOURCE_DIR /usr/src/googletest/googletest
    CACHE PATH "GoogleTest's sources, built for cross-compiled tests (Debian: libgtest-dev)")
if(NOT EXISTS ${SONALITH_GTEST_SOURCE_DIR}/src/gtest-all.cc)
  message(FATAL_ERROR "GoogleTest sources not found in ${SONALITH_GTEST_SOURCE_DIR}: "
                      "install libgtest-dev or set SONALITH_GTEST_SOURCE_DIR")
endif()

add_library(gtest STATIC ${SONALITH_GTEST_SOURCE_DIR}/src/gtest-all.cc)
target_include_directories(gtest SYSTEM PUBLIC ${SONALITH_GTEST_SOURCE_DIR}/include
                           PRIVATE ${SONALITH_GTEST_SOURCE_DIR})
add_library(gtest_main STATIC ${SONALITH_GTEST_SOURCE_DIR}/src/gtest_main.cc)
target_link_libraries(gtest_main PUBLIC gtest)
add_library(GTest::gtest ALIAS gtest)
add_library(GTest::gtest_main ALIAS gtest_main)
