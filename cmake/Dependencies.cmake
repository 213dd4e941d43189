# GMP and ICU come from their static archives: the program then starts without
# loading them, and a run that meets no non-ASCII character never touches ICU.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GMPXX REQUIRED IMPORTED_TARGET gmpxx)
pkg_check_modules(ICUUC REQUIRED IMPORTED_TARGET icu-uc)

find_library(GMPXX_ARCHIVE NAMES libgmpxx.a REQUIRED)
find_library(GMP_ARCHIVE NAMES libgmp.a REQUIRED)
find_library(ICUUC_ARCHIVE NAMES libicuuc.a REQUIRED)

add_library(tavro_gmp INTERFACE)
target_include_directories(tavro_gmp INTERFACE ${GMPXX_INCLUDE_DIRS})
target_link_libraries(tavro_gmp INTERFACE ${GMPXX_ARCHIVE} ${GMP_ARCHIVE})

add_library(tavro_icu INTERFACE)
target_include_directories(tavro_icu INTERFACE ${ICUUC_INCLUDE_DIRS})
target_link_libraries(tavro_icu INTERFACE ${ICUUC_ARCHIVE} ${CMAKE_DL_LIBS})
