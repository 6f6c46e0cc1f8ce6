# OpenCASCADE (7.6 on Debian 12): the solid-modelling kernel. Only the
# foundation toolkits are linked for now; further toolkits are added to
# QV_OCCT_TOOLKITS as the modelling code needs them.
find_package(OpenCASCADE REQUIRED
    HINTS /usr/lib/x86_64-linux-gnu/cmake/opencascade /usr/lib/cmake/opencascade)

if(OpenCASCADE_VERSION VERSION_LESS 7.6)
    message(FATAL_ERROR "OpenCASCADE 7.6 or later is required (found ${OpenCASCADE_VERSION})")
endif()

# The toolkits are linked as library files rather than through the package's
# imported targets: those name the TBB development libraries (libtbb.so)
# in their link interface, which a runtime-only TBB install does not have.
# The toolkits' own dependencies resolve through their shared-library entries.
set(QV_OCCT_TOOLKITS TKernel TKMath)
foreach(toolkit IN LISTS QV_OCCT_TOOLKITS)
    find_library(QV_OCCT_${toolkit} NAMES ${toolkit}
        HINTS ${OpenCASCADE_LIBRARY_DIR} NO_DEFAULT_PATH)
    if(NOT QV_OCCT_${toolkit})
        find_library(QV_OCCT_${toolkit} NAMES ${toolkit} REQUIRED)
    endif()
    target_link_libraries(qv_deps INTERFACE ${QV_OCCT_${toolkit}})
endforeach()

target_include_directories(qv_deps SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
