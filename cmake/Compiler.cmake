# Output is compared byte for byte: no fast-math, no FMA contraction anywhere.
if(NOT MSVC)
  add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
  if(KV_WERROR)
    add_compile_options(-Werror)
  endif()
  if(KV_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(KV_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  endif()
  if(KV_FUZZ)
    # Coverage for libFuzzer everywhere; only the fuzz targets take its main().
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# Only the C API marked for export leaves a shared library.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# kv_exports(target map): on Linux, only the symbols the version script `map`
# names leave the shared object, and it must name every library it needs.
# Clang keeps its sanitizers' runtime in the executable alone, so there the
# shared object leaves those symbols to the program that loads it.
function(kv_exports target map)
  if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (KV_SANITIZE OR KV_TSAN)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
