# Shared build settings and helpers for every folder.

set(FF_WARNINGS -Wall -Wextra)

# The compiler hands its assembly to the assembler through a pipe, not temporary files.
add_compile_options(-pipe)

# Rebuilds of unchanged sources come from ccache when it is installed.
find_program(FF_CCACHE ccache)
if(FF_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${FF_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${FF_CCACHE})
endif()

if(FF_SANITIZE STREQUAL "address")
  # -fsanitize=undefined leaves out float-cast-overflow (a float out of an integer's range
  # converted to it); it is asked for by name.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  add_compile_definitions(FF_ASAN=1)
  # Test and benchmark sources leave out the checks that cost most to compile there
  # (alignment, null, vptr and pointer-overflow: about 30 % of a test file's compile
  # time); the unit's own sources keep every check.
  set(FF_TEST_SANITIZE_OPTIONS -fno-sanitize=alignment,null,vptr,pointer-overflow)
elseif(FF_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(FF_TSAN=1)
endif()

if(FF_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(FF_ASAN=1 FF_FUZZING=1)
endif()

# Tables built at compile time (case and collation tables, heap bins) need more
# constant-evaluation steps than clang allows by default.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fconstexpr-steps=100000000)
endif()

find_package(Threads REQUIRED)

# The unit's libraries build no global object at load time: every global is constant-
# initialised (constinit) or built by the initializer list (app/initializers.cpp). Clang
# (the fuzz preset) checks that while compiling; the front end's own files are exempt
# (ff_unit_exempt). Every build also checks the objects (scripts/check_static_init).
set(FF_UNIT_FLAGS "")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(FF_UNIT_FLAGS -Werror=global-constructors)
endif()

# ff_unit_exempt(<source>...): files of a unit library that belong to the front end.
function(ff_unit_exempt)
  if(FF_UNIT_FLAGS)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-global-constructors)
  endif()
endfunction()

# ff_layer(<name> [DEPENDS <layers or libraries>...])
# One static library per folder, made of every .cpp in the folder and its subfolders.
function(ff_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FF_WARNINGS} ${FF_UNIT_FLAGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
endfunction()

# ff_build_unit_globals(<target> <layer>)
# Programs that use the unit's libraries without the emulator's initializer list (tests,
# benchmarks, fuzz targets, tools) build the global objects of <layer> and the layers
# below it before main(), as the list does in the emulator.
set(FF_LAYER_GLOBALS_kernel "BuildKernelGlobals();")
set(FF_LAYER_GLOBALS_j2k "BuildKernelGlobals();") # the frame adapter runs on the kernel
set(FF_LAYER_GLOBALS_lib "BuildLibGlobals();")
set(FF_LAYER_GLOBALS_host "BuildHostGlobals();")
set(FF_LAYER_GLOBALS_storage "BuildStorageGlobals();")
set(FF_LAYER_GLOBALS_graphics "BuildGraphicsGlobals();")
set(FF_LAYER_GLOBALS_controls "BuildGraphicsGlobals();")
set(FF_LAYER_GLOBALS_windows "BuildGraphicsGlobals();BuildPageRegistry();")
set(FF_LAYER_GLOBALS_services "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();")
set(FF_LAYER_GLOBALS_sonar "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();")
set(FF_LAYER_GLOBALS_sonarui "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();")
set(FF_LAYER_GLOBALS_factory "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();BuildTestsServer();")
set(FF_LAYER_GLOBALS_systemui "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();BuildTestsServer();")
set(FF_LAYER_GLOBALS_app "BuildGraphicsGlobals();BuildServicesGlobals();BuildPageRegistry();BuildTestsServer();")
function(ff_build_unit_globals target layer)
  if(NOT DEFINED FF_LAYER_GLOBALS_${layer})
    return()
  endif()
  set(shim ${CMAKE_CURRENT_BINARY_DIR}/${target}_unit_globals.cpp)
  file(CONFIGURE OUTPUT ${shim} CONTENT
    "#define FF_BUILD_LAYER_GLOBALS ${FF_LAYER_GLOBALS_${layer}}\n#include \"cmake/build_unit_globals.cpp\"\n")
  target_sources(${target} PRIVATE ${shim})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
