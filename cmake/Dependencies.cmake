# Every dependency comes from Debian's packages; a missing one stops the configure step.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(tinyxml2 REQUIRED)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(NOT TARGET RapidJSON::RapidJSON)
  add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
  set_target_properties(RapidJSON::RapidJSON PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RapidJSON_INCLUDE_DIRS}${RAPIDJSON_INCLUDE_DIRS}")
endif()

# cpp-httplib, for the loopback servers of the simulator and the tests. Debian builds it as a
# shared library with TLS and compression on; the pkg-config file carries the matching switches.
add_library(httplib_header INTERFACE)
target_link_libraries(httplib_header INTERFACE PkgConfig::CPPHTTPLIB Threads::Threads)

if(ORRIN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(ORRIN_BENCH)
  find_package(benchmark REQUIRED)
endif()
